#pragma once

#include "core/DispatchView.h"
#include "core/TaskRecords.h"
#include "core/WorkerSteps.h"
#include "engine/WebThread.h"
#include "engine/WorkerHost.h"
#include "model/QueueItem.h"

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

namespace karvelo {

// Decides which Running tasks get a worker: the queue, the workers, the
// per-host count, the finish check, and the scheduler's decisions. It owns
// the workers, never the records: tasks are the task lists' records, addressed
// by identity. Everything runs on the thread that made it; workers reach it
// through Synchronize. Nothing here waits for a worker while the owning
// thread could be asked for something else: a stopped worker ends on its
// own and is collected later.
class TaskDispatcher : public WorkerHost {
public:
    using Clock = std::function<TDateTime()>;

    TaskDispatcher(TOptions& settings, TaskRecords& records, DispatchView& view, Clock clock);
    // Stops every worker and waits for them (Shutdown).
    ~TaskDispatcher() override;
    TaskDispatcher(const TaskDispatcher&) = delete;
    TaskDispatcher& operator=(const TaskDispatcher&) = delete;

    // Queues a task that may run: held back while starting up or in the
    // quiet hours.
    void StartTask(TOptions& task);
    // Unqueues the task and stops its workers; the task becomes ready.
    void StopTask(TOptions& task);
    // One dispatch pass: collects ended workers, runs the finish check,
    // and hands queued tasks to workers up to the limit.
    void ChkThreadsExecute();
    // Hands the task to a worker now (the one start sequence of a worker);
    // false when every worker is busy.
    bool Launch(TOptions& task, TStart workStart, bool boss = true);
    // The record is about to be freed: no worker or queue entry keeps it
    // (a worker still running it goes on without reporting to it).
    void Forget(TOptions& task);
    // Stops every worker and waits until each has ended, running only the
    // steps the workers hand over meanwhile.
    void Shutdown();

    // The scheduler's decisions.
    // When the task is due (kNotDue: not due); may hold it back for the
    // quiet hours.
    TDateTime NextStartOf(TOptions& task, TDateTime now);
    // The one-minute tick: starts what is due (the view runs a pass after).
    void TimerOneMinTimer();
    // The end of the start-up delay: starts the tasks it held back.
    void EndStartupDelay();
    // Stops every Running task (maximum work time).
    void StopEveryTask();

    bool TasksActive() const { return !threads_.empty() || !queue_.empty(); }
    // Whether every worker, stopped ones included, has ended its run.
    bool WorkersEnded() const;
    int ThreadCount() const { return static_cast<int>(threads_.size()); }
    int QueueCount() const { return static_cast<int>(queue_.size()); }
    // Whether a worker runs the task or it waits in the queue.
    bool IsBusy(const TOptions& task) const;
    TRunState RunStateOf(const TOptions& task) const;
    bool UserStopped() const { return userStopped_; }
    void SetUserStopped(bool stopped) { userStopped_ = stopped; }
    bool StartingUp() const { return startingUp_; }
    void SetStartingUp(bool startingUp) { startingUp_ = startingUp; }

    // On the owning thread: runs the steps workers handed over.
    void RunSteps() { steps_.RunWaiting(); }
    // The same, waiting up to maxWait for the first step (programs without
    // an event loop).
    void WaitForSteps(std::chrono::milliseconds maxWait) { steps_.WaitAndRun(maxWait); }

    // WorkerHost.
    void Synchronize(const std::function<void()>& step) override { steps_.Hand(step); }
    const TOptions& Settings() const override { return settings_; }
    int ConnectionsTo(const std::string& host, const TWebThread& self) const override;
    bool InRunningList(const TOptions& task) const override;
    void MoveToFinished(TOptions& task) override;
    void StatusChanged(const TOptions& task) override { view_.StatusChanged(task); }
    void StateChanged(const TOptions& task) override;
    void ProgressChanged(const TOptions& task, int percent) override {
        view_.ProgressChanged(task, percent);
    }
    void SpeedChanged(const TOptions& task) override { view_.SpeedChanged(task); }
    void AlternatesChanged(const TOptions& task) override { view_.AlternatesChanged(task); }
    void RunEnded(const TOptions& task, bool runsAtStart) override;
    void PlaySound(const std::string& file) override { view_.PlaySound(file); }
    void OpenInBrowser(const std::string& url) override { view_.OpenInBrowser(url); }
    bool OffersFoundCopies() const override { return view_.OffersFoundCopies(); }
    void WorkerEnded() override { view_.WorkerEnded(); }

    static constexpr TDateTime kNotDue = 401525;

private:
    using Worker = std::unique_ptr<TWebThread>;

    TWebThread* FindTaskThread(const TOptions& task) const;
    bool HasQueueItem(const TOptions& task) const;
    void Enqueue(TOptions& task);
    void Dequeue(const TOptions& task);
    void ClearQueue();
    TWebThread* ObtainThread();
    void StopThread(TWebThread* thread, bool fixState);
    // Frees the stopped workers whose runs are over.
    void CollectRetired();
    void FinishCheck(bool thereWasWork);
    int PendingRowCount() const;
    void ReduceThreads();
    void StartQueued();
    void MarkQueuedWaiting();
    void Changed(TOptions& task) { view_.RunStateChanged(task, RunStateOf(task)); }

    TOptions& settings_;
    TaskRecords& records_;
    DispatchView& view_;
    Clock clock_;
    WorkerSteps steps_;
    std::vector<Worker> threads_;
    // Stopped workers that have not ended yet; they still report to their
    // task until it is forgotten or handed to another worker.
    std::vector<Worker> retiring_;
    std::vector<TQueueItem> queue_;
    std::unordered_set<const TOptions*> queued_; // the tasks of queue_, found at once
    // Tasks whose last run ended unfinished, with the mark of that end.
    std::vector<std::pair<const TOptions*, TRunState>> ended_;
    bool passBusy_ = false;
    bool userStopped_ = false;
    bool startingUp_ = false;
    // The moment of the last one-minute tick (NaN before the first).
    double lastTickAt_ = std::numeric_limits<double>::quiet_NaN();
};

} // namespace karvelo
