#pragma once

#include <algorithm>
#include <cstdint>

namespace karvelo {

// The numbers a task brings to its run come from dialogs, the command line
// and files; a file may hold any 32-bit value. A run takes each through the
// same limits as the command line, so no count or wait overflows or turns
// negative.

// The longest delay or time-out in seconds: counted in milliseconds it
// still fits 32 bits.
constexpr int kMostSeconds = 2147483;

// Seconds between two retries: 0 to kMostSeconds.
inline int DelaySeconds(int seconds) {
    return std::clamp(seconds, 0, kMostSeconds);
}

inline int64_t DelayMs(int seconds) {
    return int64_t{DelaySeconds(seconds)} * 1000;
}

// Seconds without data before a request is given up: at least one, so that
// a request is never abandoned before it could be answered.
inline int TimeoutSeconds(int seconds) {
    return std::clamp(seconds, 1, kMostSeconds);
}

// How many times a failure is retried: never fewer than none.
inline int RetryCount(int count) {
    return std::max(count, 0);
}

} // namespace karvelo
