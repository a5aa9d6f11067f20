// The queue of Running tasks and the dispatch of worker threads.
#include "core/QuietHours.h"
#include "engine/ProcessWide.h"
#include "mainwindow/GuiWait.h"
#include "mainwindow/ProgramVersion.h"
#include "mainwindow/ScopeExit.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/TaskRow.h"
#include "platform/desktop/ShellOpen.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace karvelo {
namespace {

constexpr int kDispatchInterval = 30000;

bool IsSearch(const TOptions& task) {
    return task.TaskType() == TTaskType::tskSearch || task.TaskType() == TTaskType::tskMP3Search;
}

} // namespace

void TLogoAppForm::DrawTaskRow(TaskListView& list, int row) {
    list.DrawRow(row, Now());
}

void TLogoAppForm::Redraw(const TOptions* task) {
    const int row = listRunning_->RowOf(task);
    if (row >= 0)
        DrawTaskRow(*listRunning_, row);
}

int TLogoAppForm::PendingRowCount() const {
    int count = 0;
    for (int row = 0; row < listRunning_->RowCount(); ++row) {
        const int image = listRunning_->StateImageAt(row);
        count += image == kStateWaiting || image == kStateScheduledLater ? 1 : 0;
    }
    return count;
}

TWebThread* TLogoAppForm::FindTaskThread(const TOptions& task) const {
    for (const auto& thread : threads_)
        if (thread->TaskRecord() == &task && thread->RunState() != TWebThread::kIdle)
            return thread.get();
    return nullptr;
}

bool TLogoAppForm::HasQueueItem(const TOptions& task) const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [&](const TQueueItem& item) { return item.Opcje == &task; });
}

void TLogoAppForm::StartTask(int row) {
    TOptions& task = *listRunning_->TaskAt(row);
    // A task handed to a thread counts as running before its worker says so.
    if (!task.Enabled() || task.State() == TStanURL::stRunning || FindTaskThread(task) ||
        !TaskIsRunnable(task))
        return;
    if (startingUp_) {
        task.SetAutostartDelayed(true);
        DrawTaskRow(*listRunning_, row);
        return;
    }
    const TDateTime now = Now();
    if (InQuietHours(*settings_, task, now)) {
        if (FindTaskThread(task))
            StopTask(row);
        task.SetState(TStanURL::stWaiting);
        Redraw(&task);
        return;
    }
    if (!TasksActive())
        settings_->SetLastStart(now);
    if (task.FirstStart() == 0)
        task.SetFirstStart(now);
    task.SetLastStart(now);
    if (isHidden())
        ShowFromTray();
    if (!HasQueueItem(task)) {
        queue_.push_back({&task, 0, 0, true});
        task.SetState(TStanURL::stWaiting);
    }
    if (!timer30s_->isActive())
        StartWorkTime();
    DrawTaskRow(*listRunning_, row);
}

void TLogoAppForm::StopTask(int row) {
    const bool timerWasOn = timerThreads_->isActive();
    timerThreads_->stop();
    TOptions* task = listRunning_->TaskAt(row);
    task->SetAutostartDelayed(false);
    std::erase_if(queue_, [&](const TQueueItem& item) { return item.Opcje == task; });
    WaitProcessingEvents([this] { return !dispatchLock_; });
    while (TWebThread* thread = FindTaskThread(*task))
        StopThread(thread, false);
    if (listRunning_->RowOf(task) >= 0) {
        task->SetState(TStanURL::stReady);
        Redraw(task);
    }
    if (timerWasOn)
        timerThreads_->start();
    if (!TasksActive())
        timer30s_->stop();
}

void TLogoAppForm::EndThread(TWebThread& thread) {
    thread.Finish();
    WaitProcessingEvents([&] { return thread.RunState() == TWebThread::kIdle; });
}

void TLogoAppForm::StopThread(TWebThread* thread, bool fixState) {
    WaitProcessingEvents([this] { return !threadListLock_; });
    threadListLock_ = true;
    const auto it = std::find_if(threads_.begin(), threads_.end(),
                                 [&](const auto& t) { return t.get() == thread; });
    std::unique_ptr<TWebThread> owned = std::move(*it);
    threads_.erase(it);
    EndThread(*owned);
    TOptions* task = owned->TaskRecord();
    if (fixState && task && listRunning_->RowOf(task) >= 0 && !FindTaskThread(*task)) {
        task->SetState(HasQueueItem(*task) ? TStanURL::stWaiting : TStanURL::stReady);
        Redraw(task);
    }
    owned.reset();
    threadListLock_ = false;
}

void TLogoAppForm::StopAllThreads() {
    while (!threads_.empty()) {
        std::unique_ptr<TWebThread> thread = std::move(threads_.back());
        threads_.pop_back();
        EndThread(*thread);
    }
}

TWebThread* TLogoAppForm::ObtainThread() {
    for (auto& slot : threads_)
        if (slot->RunState() == TWebThread::kIdle) {
            slot = std::make_unique<TWebThread>(*this);
            return slot.get();
        }
    if (static_cast<int>(threads_.size()) >= settings_->MaxConnections())
        return nullptr;
    threads_.push_back(std::make_unique<TWebThread>(*this));
    return threads_.back().get();
}

void TLogoAppForm::ChkThreadsExecute() {
    if (dispatchLock_)
        return;
    dispatchLock_ = true;
    timerThreads_->stop();
    const ScopeExit end([this] {
        if (isHidden() && !threads_.empty() && !destroying_)
            ShowFromTray();
        dispatchLock_ = false;
        if (!destroying_)
            timerThreads_->start(kDispatchInterval);
    });
    if (threadListLock_ || destroying_)
        return;
    const bool thereWasWork = !threads_.empty();
    for (int i = static_cast<int>(threads_.size()) - 1; i >= 0; --i)
        if (i < static_cast<int>(threads_.size()) && threads_[i]->RunState() == TWebThread::kIdle)
            StopThread(threads_[i].get(), true);
    FinishCheck(thereWasWork);
    if (!Globals().Online)
        return;
    const int limit = settings_->MaxConnections();
    if (static_cast<int>(threads_.size()) > limit)
        ReduceThreads();
    else if (!queue_.empty() && static_cast<int>(threads_.size()) != limit)
        StartQueued();
    MarkQueuedWaiting();
}

// When all work has ended by itself, every task is set ready and the work
// counts as finished: the finish check does not run again until the user
// starts something.
void TLogoAppForm::FinishCheck(bool thereWasWork) {
    if (userStopped_)
        return;
    const bool allDone = threads_.empty() && queue_.empty() && PendingRowCount() == 0;
    if (!(allDone && thereWasWork) && Globals().DialRounds < settings_->RepeatDialing())
        return;
    StopAllThreads();
    queue_.clear();
    LockList();
    for (int row = 0; row < listRunning_->RowCount(); ++row) {
        listRunning_->TaskAt(row)->SetState(TStanURL::stReady);
        DrawTaskRow(*listRunning_, row);
    }
    UnlockList();
    userStopped_ = true;
}

// The limit was lowered: threads of the lowest priority values go back to
// the queue until the limit holds.
void TLogoAppForm::ReduceThreads() {
    std::vector<TWebThread*> order;
    for (const auto& thread : threads_)
        order.push_back(thread.get());
    const auto priority = [](const TWebThread* t) {
        return t->TaskRecord() ? static_cast<int>(t->TaskRecord()->Priority()) : -1;
    };
    std::stable_sort(order.begin(), order.end(), [&](const TWebThread* a, const TWebThread* b) {
        return priority(a) < priority(b);
    });
    for (TWebThread* thread : order) {
        if (static_cast<int>(threads_.size()) <= settings_->MaxConnections())
            break;
        TOptions* task = thread->TaskRecord();
        StopThread(thread, true);
        if (task && listRunning_->RowOf(task) >= 0) {
            queue_.push_back({task, 0, 0, true});
            task->SetState(TStanURL::stWaiting);
            task->SetStatus("Waiting");
            Redraw(task);
        }
    }
}

// Hands queued tasks to threads: tasks the window queued (Boss) after the
// others, then by priority value, smaller first.
void TLogoAppForm::StartQueued() {
    std::erase_if(queue_, [](const TQueueItem& item) { return item.Opcje == nullptr; });
    std::vector<TQueueItem> order;
    std::copy_if(queue_.begin(), queue_.end(), std::back_inserter(order),
                 [](const TQueueItem& item) { return item.Opcje->Enabled(); });
    std::stable_sort(order.begin(), order.end(), [](const TQueueItem& a, const TQueueItem& b) {
        if (a.Boss != b.Boss)
            return !a.Boss;
        return a.Opcje->Priority() < b.Opcje->Priority();
    });
    for (const TQueueItem& item : order) {
        TWebThread* thread = ObtainThread();
        if (!thread)
            break;
        thread->SetOpcje(item.Opcje);
        thread->SetWorkStart(settings_->StartPrevious() == TStartPrevious::spAuto
                                 ? TStart::startNowAll
                                 : TStart::startPlay);
        thread->SetGOpcje(*settings_);
        thread->SetQueueValues(item.MinSize, item.MaxSize, item.Boss);
        const auto entry = std::find_if(queue_.begin(), queue_.end(),
                                        [&](const TQueueItem& q) { return q.Opcje == item.Opcje; });
        queue_.erase(entry);
        thread->SetRunState(TWebThread::kRunning);
        thread->Start();
    }
}

// A row that shows its task waiting already is not drawn again: every
// other change of the task draws its row when it happens.
void TLogoAppForm::MarkQueuedWaiting() {
    for (const TQueueItem& item : queue_)
        if (item.Opcje->State() != TStanURL::stWaiting && !FindTaskThread(*item.Opcje)) {
            item.Opcje->SetState(TStanURL::stWaiting);
            Redraw(item.Opcje);
        }
}

// The update check leaves the newest version in the settings; a version
// other than this one is offered before a run.
void TLogoAppForm::OfferNewVersion() {
    bool number = false;
    const double newest = QString::fromStdString(settings_->NewestVersion()).toDouble(&number);
    if (!number || newest <= 0 || std::abs(newest - kProgramVersion) <= 0.001)
        return;
    if (prompter_.Message({"There is a new version of Karvelo available. Do you wish to download "
                           "it now?",
                           "New version available", MsgButton::Yes | MsgButton::No, MsgButton::None,
                           MsgIcon::Question}) == MsgButton::Yes)
        ShellOpen(kHomePage);
}

void TLogoAppForm::DownlPlayExecute() {
    if (listRunning_->SelectedRows().empty() && listRunning_->currentItem())
        listRunning_->currentItem()->setSelected(true);
    std::vector<TOptions*> tasks;
    for (int row : listRunning_->SelectedRows())
        tasks.push_back(listRunning_->TaskAt(row));
    if (tasks.empty())
        return;
    OfferNewVersion();
    timerThreads_->stop();
    for (TOptions* task : tasks) {
        const int row = listRunning_->RowOf(task);
        if (row < 0)
            continue;
        if (!TasksActive())
            Globals().DialRounds = 0;
        task->SetAutostartDelayed(false);
        if (!TaskIsRunnable(*task)) {
            prompter_.Message({"Some properties for task " +
                                   listRunning_->topLevelItem(row)->text(0).toStdString() +
                                   " are not correct.\r\nPlease set them by pressing Alt-Enter.",
                               "Invalid properties", static_cast<uint32_t>(MsgButton::Ok),
                               MsgButton::None, MsgIcon::Error});
            continue;
        }
        if (IsSearch(*task)) {
            const TDateTime since = Now() - task->LastSearchTime();
            if (since >= 0 && since < 1) {
                if (prompter_.Message({"Last search was made less than 1 day ago. It's "
                                       "recommended to change search engines. Do you wish to "
                                       "continue?",
                                       "Warning",
                                       MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                       MsgButton::Cancel, MsgIcon::Question}) != MsgButton::Yes)
                    return;
                task->SetForceSearch(true);
            }
            if (task->AltAdresses().Count() >= task->MaxHits()) {
                prompter_.Message({"Number of search results is bigger than " +
                                       std::to_string(task->MaxHits()) +
                                       ". Increase \"Minimum results\" on properties dialog.",
                                   "Error", static_cast<uint32_t>(MsgButton::Ok), MsgButton::None,
                                   MsgIcon::Error});
                return;
            }
        }
        task->SetStartAddress("");
        task->SetOnlySearch(false);
        StartTask(row);
        userStopped_ = false;
    }
    ChkThreadsExecute();
}

void TLogoAppForm::DownlPauseExecute() {
    WaitProcessingEvents([this] { return !stopLock_ && !listLock_; });
    stopLock_ = true;
    std::vector<TOptions*> tasks;
    for (int row : listRunning_->SelectedRows())
        tasks.push_back(listRunning_->TaskAt(row));
    if (!tasks.empty())
        userStopped_ = true;
    for (TOptions* task : tasks) {
        const int row = listRunning_->RowOf(task);
        if (row >= 0)
            StopTask(row);
    }
    if (!TasksActive()) {
        settings_->SetLastStart(0);
        Globals().DialRounds = 0;
    }
    stopLock_ = false;
}

void TLogoAppForm::DownlDisableExecute() {
    const auto rows = listRunning_->SelectedRows();
    if (rows.empty() || listLock_ || stopLock_)
        return;
    std::vector<TOptions*> tasks;
    for (int row : rows)
        tasks.push_back(listRunning_->TaskAt(row));
    LockList();
    const bool enable = !tasks.front()->Enabled();
    for (TOptions* task : tasks) {
        const int row = listRunning_->RowOf(task);
        if (row < 0)
            continue;
        if (task->State() == TStanURL::stRunning || task->State() == TStanURL::stWaiting ||
            task->AutostartDelayed())
            StopTask(row);
        task->SetEnabled(enable);
        Redraw(task);
    }
    UnlockList();
    EnableCommands();
}

} // namespace karvelo
