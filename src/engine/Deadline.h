#pragma once

#include <chrono>
#include <cstdint>

namespace karvelo {

// The worker's millisecond clock: monotonic, for intervals only.
int64_t MonotonicMs();

// A moment that a wait must not pass, set an interval ahead of now and set
// ahead again by every sign of life (a no-data time-out), or once per
// period (the flush of the staging file).
class Deadline {
public:
    // Sets the interval and arms the deadline that far from now.
    void Start(std::chrono::milliseconds interval) {
        interval_ = interval.count();
        Renew();
    }
    // Arms the deadline one interval from now again.
    void Renew() { at_ = MonotonicMs() + interval_; }
    bool Passed() const { return MonotonicMs() > at_; }

private:
    int64_t interval_ = 0;
    int64_t at_ = 0;
};

} // namespace karvelo
