/*
 * Wires a settings record, the task lists and a dispatcher together for a program without a
 * window. The owning thread pumps the steps that the workers hand over. Every change to the lists
 * goes through TaskLists::Change.
 */
#include "core/PlainTaskLists.h"

namespace karvelo {

PlainTaskLists::PlainTaskLists(TaskDispatcher::Clock clock)
    : lists_(nullptr, clock),
      dispatcher_(std::make_unique<TaskDispatcher>(settings, lists_, *this, std::move(clock))) {
    // The lists are built before the dispatcher exists, so they learn of it only here.
    lists_.Attach(dispatcher_.get());
}

PlainTaskLists::~PlainTaskLists() {
    // Stops the workers before the lists they report to are freed.
    dispatcher_->Shutdown();
}

TOptions& PlainTaskLists::AddRunning(std::unique_ptr<TOptions> task) {
    TOptions& record = *task;
    // The record is taken before the pointer moves. The shared_ptr keeps the closure copyable
    // while it carries the move-only pointer.
    lists_.Change(
        [owned = std::make_shared<std::unique_ptr<TOptions>>(std::move(task))](
            TaskLists::Edit& edit) { edit.Add(TaskListKind::Running, std::move(*owned)); });
    return record;
}

void PlainTaskLists::Clear(TaskListKind list) {
    lists_.Change([this, list](TaskLists::Edit& edit) {
        for (TOptions* task : lists_.Tasks(list))
            edit.Remove(list, TaskRef::Of(*task));
    });
}

bool PlainTaskLists::PumpUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // done() is checked before each 10 ms pump, so a condition that already holds returns without
    // pumping.
    while (!done() && std::chrono::steady_clock::now() < end)
        Pump(std::chrono::milliseconds(10));
    return done();
}

} // namespace karvelo
