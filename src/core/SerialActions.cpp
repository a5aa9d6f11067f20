#include "core/SerialActions.h"

#include "model/ScopeExit.h"

namespace karvelo {

void SerialActions::Run(std::function<void()> action) {
    waiting_.push_back(std::move(action));
    if (busy_)
        return;
    busy_ = true;
    // The flag drops even if an action throws. An action that calls Run meanwhile only queues, and
    // this loop runs it.
    const ScopeExit release([this] { busy_ = false; });
    while (!waiting_.empty()) {
        const std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        next();
    }
}

} // namespace karvelo
