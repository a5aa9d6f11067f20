/*
 * Keeps the process-wide values in one object made on first use, and guards the HTTPS trust with a
 * mutex, handing out copies.
 */
#include "engine/ProcessWide.h"

#include <mutex>

namespace karvelo {

namespace {

std::mutex trustMutex;
HttpTrust trustInForce;

} // namespace

ProcessWide& Globals() {
    static ProcessWide values;
    return values;
}

void SetHttpTrust(const HttpTrust& trust) {
    std::lock_guard lock(trustMutex);
    trustInForce = trust;
}

HttpTrust CurrentHttpTrust() {
    std::lock_guard lock(trustMutex);
    return trustInForce;
}

} // namespace karvelo
