#pragma once

#include <atomic>

namespace karvelo {

// Values that the main window owns and keeps current for code without
// access to it (worker threads, file removal): copies of three settings,
// the online state and the dial rounds.
struct ProcessWide {
    std::atomic<bool> RecycledDel{false};
    std::atomic<bool> UseConnection{false};
    std::atomic<int> RetryConnect{0};
    std::atomic<bool> Online{true};
    std::atomic<int> DialRounds{0};
};

ProcessWide& Globals();

} // namespace karvelo
