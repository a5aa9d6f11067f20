#pragma once

#include "core/DispatchView.h"
#include "core/TaskDispatcher.h"
#include "model/DateTime.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace karvelo {

// The records of a program without a window (the terminal client, the
// engine's tests): a settings record, the Running and Finished lists, and
// the dispatcher that runs them. The owning thread pumps the steps the
// workers hand over.
class PlainTaskLists : public DispatchView {
public:
    TOptions settings;
    std::vector<std::unique_ptr<TOptions>> running;
    std::vector<std::unique_ptr<TOptions>> finished;

    // The clock of the scheduler's decisions: the real one unless a test sets one.
    explicit PlainTaskLists(TaskDispatcher::Clock clock = Now);
    ~PlainTaskLists() override;

    TaskDispatcher& Dispatcher() { return *dispatcher_; }
    // Hands a Running task to a worker as it stands.
    bool Start(TOptions& task) { return dispatcher_->Launch(task, task.Start()); }
    // Runs the steps handed over, waiting up to maxWait for the first one.
    void Pump(std::chrono::milliseconds maxWait) { dispatcher_->WaitForSteps(maxWait); }
    // Pumps until done() holds or the time runs out; returns done().
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    std::vector<TOptions*> RunningTasks() const override;
    bool HasRunningRow(const TOptions* task) const override;
    void MoveToFinished(TOptions& task) override;
    TTaskMark ShownMark(TOptions& task) const override;
    void StepsWaiting() override {}

private:
    TaskDispatcher::Clock clock_;
    // Made last and freed first: its workers report to the lists above.
    std::unique_ptr<TaskDispatcher> dispatcher_;
};

} // namespace karvelo
