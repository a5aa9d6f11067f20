#pragma once

#include "net/HttpClient.h"

#include <atomic>

namespace karvelo {

// Values that the main window owns and keeps current for code without
// access to it (worker threads, file removal): copies of three settings,
// the online state, the dial rounds and whether pinging is possible.
struct ProcessWide {
    std::atomic<bool> RecycledDel{false};
    std::atomic<bool> UseConnection{false};
    std::atomic<int> RetryConnect{0};
    std::atomic<bool> Online{true};
    std::atomic<int> DialRounds{0};
    // Whether ICMP echo can be sent on this machine (probed at start-up).
    std::atomic<bool> IcmpAvailable{false};
};

ProcessWide& Globals();

// The certificates HTTPS servers are trusted by, for every worker.
void SetHttpTrust(const HttpTrust& trust);
HttpTrust CurrentHttpTrust();

} // namespace karvelo
