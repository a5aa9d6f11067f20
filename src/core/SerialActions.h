#pragma once

#include <deque>
#include <functional>

namespace karvelo {

// Runs the changes of the task lists one after another on the owning
// thread. An action that arrives while another one holds the lists (one
// that waits for an answer in a modal dialog, say) waits in line and runs
// when the holder lets go; nothing ever waits for the lists in a loop.
class SerialActions {
public:
    // Runs the action now, or after the actions before it.
    void Run(std::function<void()> action);
    bool Busy() const { return busy_; }

private:
    bool busy_ = false;
    std::deque<std::function<void()>> waiting_;
};

} // namespace karvelo
