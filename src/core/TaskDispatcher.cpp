// The queue of Running tasks and the workers that run them.
#include "core/TaskDispatcher.h"

#include "core/DialCycle.h"
#include "core/QuietHours.h"
#include "engine/ProcessWide.h"
#include "engine/UrlHelpers.h"
#include "model/ScopeExit.h"
#include "model/Text.h"

#include <algorithm>
#include <iterator>

namespace karvelo {

TaskDispatcher::TaskDispatcher(TOptions& settings, TaskRecords& records, DispatchView& view,
                               Clock clock)
    : settings_(settings), records_(records), view_(view), clock_(std::move(clock)),
      steps_([&view] { view.StepsWaiting(); }) {}

TaskDispatcher::~TaskDispatcher() {
    Shutdown();
}

TWebThread* TaskDispatcher::FindTaskThread(const TOptions& task) const {
    for (const Worker& thread : threads_)
        if (thread->TaskRecord() == &task && thread->RunState() != TWebThread::kIdle)
            return thread.get();
    return nullptr;
}

bool TaskDispatcher::HasQueueItem(const TOptions& task) const {
    return queued_.contains(&task);
}

void TaskDispatcher::Enqueue(TOptions& task) {
    queue_.push_back({&task, 0, 0, true});
    queued_.insert(&task);
}

void TaskDispatcher::Dequeue(const TOptions& task) {
    if (queued_.erase(&task))
        std::erase_if(queue_, [&](const TQueueItem& item) { return item.Opcje == &task; });
}

void TaskDispatcher::ClearQueue() {
    queue_.clear();
    queued_.clear();
}

bool TaskDispatcher::IsBusy(const TOptions& task) const {
    return FindTaskThread(task) || HasQueueItem(task);
}

bool TaskDispatcher::WorkersEnded() const {
    const auto ended = [](const Worker& thread) { return thread->RunState() == TWebThread::kIdle; };
    return std::all_of(threads_.begin(), threads_.end(), ended) &&
           std::all_of(retiring_.begin(), retiring_.end(), ended);
}

TRunState TaskDispatcher::RunStateOf(const TOptions& task) const {
    for (const auto& [ended, state] : ended_)
        if (ended == &task)
            return state;
    if (FindTaskThread(task))
        return TRunState::Running;
    if (HasQueueItem(task) || task.State() == TStanURL::stWaiting)
        return TRunState::Waiting;
    return TRunState::Ready;
}

void TaskDispatcher::StartTask(TOptions& task) {
    // A task handed to a worker counts as running before its worker says so.
    if (!task.Enabled() || task.State() == TStanURL::stRunning || FindTaskThread(task) ||
        !TaskIsRunnable(task))
        return;
    StoreFullAddress(task);
    std::erase_if(ended_, [&](const auto& entry) { return entry.first == &task; });
    if (startingUp_) {
        task.SetAutostartDelayed(true);
        Changed(task);
        return;
    }
    const TDateTime now = clock_();
    if (InQuietHours(settings_, task, now)) {
        task.SetState(TStanURL::stWaiting);
        Changed(task);
        return;
    }
    if (!TasksActive())
        settings_.SetLastStart(now);
    if (task.FirstStart() == 0)
        task.SetFirstStart(now);
    task.SetLastStart(now);
    view_.WorkBegins();
    if (!HasQueueItem(task)) {
        Enqueue(task);
        task.SetState(TStanURL::stWaiting);
    }
    Changed(task);
}

void TaskDispatcher::StopTask(TOptions& task) {
    task.SetAutostartDelayed(false);
    Dequeue(task);
    while (TWebThread* thread = FindTaskThread(task))
        StopThread(thread, false);
    if (records_.HasRunningRow(&task)) {
        task.SetState(TStanURL::stReady);
        Changed(task);
    }
    if (!TasksActive())
        view_.WorkEnds();
}

// The worker is told to finish and set aside; it ends on its own and is
// freed by a later pass.
void TaskDispatcher::StopThread(TWebThread* thread, bool fixState) {
    const auto it = std::find_if(threads_.begin(), threads_.end(),
                                 [&](const Worker& t) { return t.get() == thread; });
    if (it == threads_.end())
        return;
    retiring_.push_back(std::move(*it));
    threads_.erase(it);
    thread->Finish();
    TOptions* task = thread->TaskRecord();
    if (fixState && task && records_.HasRunningRow(task) && !FindTaskThread(*task)) {
        task->SetState(HasQueueItem(*task) ? TStanURL::stWaiting : TStanURL::stReady);
        std::erase_if(ended_, [&](const auto& entry) { return entry.first == task; });
        Changed(*task);
    }
    CollectRetired();
}

void TaskDispatcher::CollectRetired() {
    std::erase_if(retiring_,
                  [](const Worker& thread) { return thread->RunState() == TWebThread::kIdle; });
}

TWebThread* TaskDispatcher::ObtainThread() {
    for (Worker& slot : threads_)
        if (slot->RunState() == TWebThread::kIdle) {
            slot = std::make_unique<TWebThread>(*this);
            return slot.get();
        }
    if (static_cast<int>(threads_.size()) >= settings_.MaxConnections())
        return nullptr;
    threads_.push_back(std::make_unique<TWebThread>(*this));
    return threads_.back().get();
}

bool TaskDispatcher::Launch(TOptions& task, TStart workStart, bool boss) {
    TWebThread* thread = ObtainThread();
    if (!thread)
        return false;
    std::erase_if(ended_, [&](const auto& entry) { return entry.first == &task; });
    // A stopped run of the task that has not ended yet no longer reports to it.
    for (const Worker& old : retiring_)
        if (old->TaskRecord() == &task)
            old->Detach();
    thread->Start({.task = &task, .settings = &settings_, .workStart = workStart, .boss = boss});
    return true;
}

void TaskDispatcher::Forget(TOptions& task) {
    Dequeue(task);
    std::erase_if(ended_, [&](const auto& entry) { return entry.first == &task; });
    for (std::vector<Worker>* list : {&threads_, &retiring_})
        for (const Worker& thread : *list)
            if (thread->TaskRecord() == &task)
                thread->Detach();
}

void TaskDispatcher::Shutdown() {
    while (!threads_.empty())
        StopThread(threads_.back().get(), false);
    ClearQueue();
    while (!retiring_.empty()) {
        steps_.WaitAndRun(std::chrono::milliseconds(5));
        CollectRetired();
    }
}

void TaskDispatcher::ChkThreadsExecute() {
    if (passBusy_)
        return;
    passBusy_ = true;
    const ScopeExit release([this] { passBusy_ = false; });
    const bool wasActive = TasksActive();
    const bool thereWasWork = !threads_.empty();
    for (int i = static_cast<int>(threads_.size()) - 1; i >= 0; --i)
        if (threads_[i]->RunState() == TWebThread::kIdle)
            StopThread(threads_[i].get(), true);
    CollectRetired();
    FinishCheck(thereWasWork);
    // Work that ended by itself ends like stopped work.
    if (wasActive && !TasksActive())
        view_.WorkEnds();
    if (!Globals().Online)
        return;
    const int limit = settings_.MaxConnections();
    if (static_cast<int>(threads_.size()) > limit)
        ReduceThreads();
    else if (!queue_.empty() && static_cast<int>(threads_.size()) != limit)
        StartQueued();
    MarkQueuedWaiting();
}

int TaskDispatcher::PendingRowCount() const {
    int count = 0;
    for (TOptions* task : records_.RunningTasks()) {
        const TTaskMark mark = records_.ShownMark(*task);
        count += mark == TTaskMark::Waiting || mark == TTaskMark::ScheduledLater ? 1 : 0;
    }
    return count;
}

// When all work has ended by itself, or the dial-up rounds are used up
// while there is work and the machine is still offline, every task is set
// ready and the finish actions follow. A dial that connected leaves the work
// running. Only a Stop keeps them away: work started later, also by the
// scheduler, gets its own check. Nothing is left to check once it ran, so
// it runs once for each period of work.
void TaskDispatcher::FinishCheck(bool thereWasWork) {
    if (userStopped_)
        return;
    const bool allDone = thereWasWork && !TasksActive() && PendingRowCount() == 0;
    const bool dialingOver = (thereWasWork || TasksActive()) && !Globals().Online &&
                             Globals().DialRounds >= DialRoundsWanted(settings_);
    if (!allDone && !dialingOver)
        return;
    while (!threads_.empty())
        StopThread(threads_.back().get(), false);
    ClearQueue();
    records_.Serial().Run([this] {
        for (TOptions* task : records_.RunningTasks()) {
            task->SetState(TStanURL::stReady);
            Changed(*task);
        }
    });
    view_.AllWorkDone();
}

// The limit was lowered: workers of the lowest priority values go back to
// the queue until the limit holds.
void TaskDispatcher::ReduceThreads() {
    std::vector<TWebThread*> order;
    for (const Worker& thread : threads_)
        order.push_back(thread.get());
    const auto priority = [](const TWebThread* t) {
        return t->TaskRecord() ? static_cast<int>(t->TaskRecord()->Priority()) : -1;
    };
    std::stable_sort(order.begin(), order.end(), [&](const TWebThread* a, const TWebThread* b) {
        return priority(a) < priority(b);
    });
    for (TWebThread* thread : order) {
        if (static_cast<int>(threads_.size()) <= settings_.MaxConnections())
            break;
        TOptions* task = thread->TaskRecord();
        StopThread(thread, true);
        if (task && records_.HasRunningRow(task)) {
            Enqueue(*task);
            task->SetState(TStanURL::stWaiting);
            task->SetStatus("Waiting");
            Changed(*task);
        }
    }
}

// Hands queued tasks to workers: tasks the window queued (Boss) after the
// others, then by priority value, smaller first.
void TaskDispatcher::StartQueued() {
    std::vector<TQueueItem> order;
    std::copy_if(queue_.begin(), queue_.end(), std::back_inserter(order),
                 [](const TQueueItem& item) { return item.Opcje->Enabled(); });
    std::stable_sort(order.begin(), order.end(), [](const TQueueItem& a, const TQueueItem& b) {
        if (a.Boss != b.Boss)
            return !a.Boss;
        return a.Opcje->Priority() < b.Opcje->Priority();
    });
    const TStart workStart = settings_.StartPrevious() == TStartPrevious::spAuto
                                 ? TStart::startNowAll
                                 : TStart::startPlay;
    for (const TQueueItem& item : order) {
        if (!Launch(*item.Opcje, workStart, item.Boss))
            break;
        Dequeue(*item.Opcje);
    }
}

// A task that shows itself waiting already is not reported again: every
// other change of a task is reported when it happens.
void TaskDispatcher::MarkQueuedWaiting() {
    for (const TQueueItem& item : queue_)
        if (item.Opcje->State() != TStanURL::stWaiting && !FindTaskThread(*item.Opcje)) {
            item.Opcje->SetState(TStanURL::stWaiting);
            Changed(*item.Opcje);
        }
}

int TaskDispatcher::ConnectionsTo(const std::string& host, const TWebThread& self) const {
    return static_cast<int>(std::count_if(threads_.begin(), threads_.end(), [&](const Worker& t) {
        return t.get() != &self && LowerCase(UrlHost(t->CurrentUrl())) == host;
    }));
}

bool TaskDispatcher::InRunningList(const TOptions& task) const {
    return records_.HasRunningRow(&task);
}

// The move waits while another change holds the lists; by then the task
// may have been deleted, so it is found again by identity.
void TaskDispatcher::MoveToFinished(TOptions& task) {
    records_.MoveToFinished(task);
}

void TaskDispatcher::StateChanged(const TOptions& task) {
    if (TWebThread* thread = FindTaskThread(task))
        Changed(*thread->TaskRecord());
}

// Only the run of a live worker marks its task; a stopped run's task was
// set ready or waiting when it was stopped.
void TaskDispatcher::RunEnded(const TOptions& task, bool runsAtStart) {
    TWebThread* thread = FindTaskThread(task);
    if (!thread) {
        for (const Worker& old : retiring_)
            if (old->TaskRecord() == &task)
                Changed(*old->TaskRecord());
        return;
    }
    TOptions& record = *thread->TaskRecord();
    std::erase_if(ended_, [&](const auto& entry) { return entry.first == &record; });
    const TRunState state = runsAtStart ? TRunState::EndedRunsAtStart : TRunState::Ended;
    ended_.emplace_back(&record, state);
    view_.RunStateChanged(record, state);
}

} // namespace karvelo
