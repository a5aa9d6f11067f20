#include "core/PlainTaskLists.h"

#include <algorithm>

namespace karvelo {

PlainTaskLists::PlainTaskLists(TaskDispatcher::Clock clock)
    : clock_(std::move(clock)),
      dispatcher_(std::make_unique<TaskDispatcher>(settings, *this, clock_)) {}

PlainTaskLists::~PlainTaskLists() {
    dispatcher_->Shutdown();
}

bool PlainTaskLists::PumpUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < end)
        Pump(std::chrono::milliseconds(10));
    return done();
}

std::vector<TOptions*> PlainTaskLists::RunningTasks() const {
    std::vector<TOptions*> tasks;
    for (const auto& task : running)
        tasks.push_back(task.get());
    return tasks;
}

bool PlainTaskLists::HasRunningRow(const TOptions* task) const {
    return std::any_of(running.begin(), running.end(),
                       [&](const auto& r) { return r.get() == task; });
}

void PlainTaskLists::MoveToFinished(TOptions& task) {
    const auto it = std::find_if(running.begin(), running.end(),
                                 [&](const auto& r) { return r.get() == &task; });
    if (it == running.end())
        return;
    finished.push_back(std::move(*it));
    running.erase(it);
}

TTaskMark PlainTaskLists::ShownMark(TOptions& task) const {
    return TaskMarkOf(task, clock_());
}

} // namespace karvelo
