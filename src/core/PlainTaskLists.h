#pragma once

#include "core/DispatchView.h"
#include "core/TaskDispatcher.h"
#include "core/TaskLists.h"
#include "model/DateTime.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace karvelo {

// The records of a program without a window (the terminal client, the
// engine's tests): a settings record, the task lists, and the dispatcher
// that runs them. The owning thread pumps the steps the workers hand over.
class PlainTaskLists : public DispatchView {
public:
    TOptions settings;

    // The clock of the scheduler's decisions: the real one unless a test sets one.
    explicit PlainTaskLists(TaskDispatcher::Clock clock = Now);
    ~PlainTaskLists() override;

    TaskLists& Lists() { return lists_; }
    TaskDispatcher& Dispatcher() { return *dispatcher_; }
    // Appends the task to Running and returns its record.
    TOptions& AddRunning(std::unique_ptr<TOptions> task);
    std::vector<TOptions*> Running() const { return lists_.Tasks(TaskListKind::Running); }
    std::vector<TOptions*> Finished() const { return lists_.Tasks(TaskListKind::Finished); }
    void Clear(TaskListKind list);
    // Hands a Running task to a worker as it stands.
    bool Start(TOptions& task) { return dispatcher_->Launch(task, task.Start()); }
    // Runs the steps handed over, waiting up to maxWait for the first one.
    void Pump(std::chrono::milliseconds maxWait) { dispatcher_->WaitForSteps(maxWait); }
    // Pumps until done() holds or the time runs out; returns done().
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    void StepsWaiting() override {}
    // Nobody is there to choose among the copies a search found.
    bool OffersFoundCopies() const override { return false; }

private:
    TaskLists lists_;
    // Made last and freed first: its workers report to the lists above.
    std::unique_ptr<TaskDispatcher> dispatcher_;
};

} // namespace karvelo
