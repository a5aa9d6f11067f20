#include "mainwindow/TimerInterval.h"

#include <cmath>
#include <limits>

namespace karvelo {
namespace {

// Milliseconds of a time value; -1 when it is negative, no number, or
// does not fit 32 bits of milliseconds.
long long MillisecondsOf(TDateTime t) {
    if (!(t >= 0 && t < 49.71026961805))
        return -1;
    return std::llround(t * 86400000.0);
}

} // namespace

int TimerInterval(TDateTime t) {
    constexpr long long kLargest = std::numeric_limits<int>::max();
    const long long ms = MillisecondsOf(t);
    return static_cast<int>(ms < 0 || ms > kLargest ? kLargest : ms);
}

} // namespace karvelo
