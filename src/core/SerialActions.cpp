#include "core/SerialActions.h"

namespace karvelo {

void SerialActions::Run(std::function<void()> action) {
    waiting_.push_back(std::move(action));
    if (busy_)
        return;
    busy_ = true;
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{busy_};
    while (!waiting_.empty()) {
        const std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        next();
    }
}

} // namespace karvelo
