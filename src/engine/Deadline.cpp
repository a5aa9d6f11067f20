/*
 * Reads the steady clock in milliseconds for interval deadlines.
 */
#include "engine/Deadline.h"

namespace karvelo {

int64_t MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace karvelo
