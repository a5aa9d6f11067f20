// The main window as the host of the worker threads. Workers call these
// inside Synchronize, so all of them run on the GUI thread.
#include "core/RepeatTime.h"
#include "engine/UrlHelpers.h"
#include "mainwindow/GuiWait.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/TaskRow.h"
#include "model/Text.h"
#include "model/Url.h"

#include <QThread>
#include <QTimer>
#include <exception>

namespace karvelo {

void TLogoAppForm::Synchronize(const std::function<void()>& step) {
    if (QThread::currentThread() == thread()) {
        step();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        this,
        [&] {
            try {
                step();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

int TLogoAppForm::ConnectionsTo(const std::string& host, const TWebThread& self) const {
    int count = 0;
    for (const auto& thread : threads_)
        if (thread.get() != &self && LowerCase(UrlHost(thread->CurrentUrl())) == host)
            ++count;
    return count;
}

bool TLogoAppForm::InRunningList(const TOptions& task) const {
    return listRunning_->RowOf(&task) >= 0;
}

// A task that completes while the Running list is locked moves when the
// lock is released: waiting for it here could wait on the very code that
// is waiting for this worker to end.
void TLogoAppForm::MoveToFinished(TOptions& task) {
    if (listLock_) {
        pendingFinished_.push_back(&task);
        return;
    }
    LockList();
    MoveRowToFinished(&task);
    UnlockList();
}

void TLogoAppForm::MoveRowToFinished(TOptions* task) {
    const int row = listRunning_->RowOf(task);
    if (row < 0)
        return;
    auto copy = std::make_unique<TOptions>();
    copy->CopyFrom(task);
    DrawTaskRow(*listFinished_, listFinished_->AddTask(std::move(copy)));

    const auto selected = listRunning_->SelectedRows();
    const bool wasSelected = selected.size() == 1 && selected.front() == row;
    const bool search =
        task->TaskType() == TTaskType::tskSearch || task->TaskType() == TTaskType::tskMP3Search;
    const bool repeats = task->UseRepeatEvery() && search &&
                         !(task->RetryNotFoundSearch() && task->AltAdresses().Count() > 0);
    if (repeats) {
        task->SetStart(TStart::startAt);
        task->SetStartTime(NextRepeatTime(*task, Now()));
        DrawTaskRow(*listRunning_, row);
    } else {
        listRunning_->TakeTask(row);
    }
    if (wasSelected && listRunning_->RowCount() > 0)
        listRunning_->SelectRow(std::min(row, listRunning_->RowCount() - 1));
    SaveRunningList();
    SaveFinishedList();
}

void TLogoAppForm::LockList() {
    WaitProcessingEvents([this] { return !listLock_; });
    listLock_ = true;
}

void TLogoAppForm::UnlockList() {
    while (!pendingFinished_.empty()) {
        TOptions* task = pendingFinished_.back();
        pendingFinished_.pop_back();
        MoveRowToFinished(task);
    }
    listLock_ = false;
}

// Whether the task is the selected Running row shown by the information panel.
bool TLogoAppForm::ShownInRunInfo(const TOptions& task) const {
    if (!InfoShown(0))
        return false;
    const auto rows = listRunning_->SelectedRows();
    return !rows.empty() && listRunning_->TaskAt(rows.front()) == &task;
}

void TLogoAppForm::StatusChanged(const TOptions& task) {
    Redraw(&task);
    if (ShownInRunInfo(task))
        ShowTaskInfo(*listRunning_);
    EnableCommands();
}

// The row shows the running mark as soon as the run begins.
void TLogoAppForm::StateChanged(const TOptions& task) {
    Redraw(&task);
    if (ShownInRunInfo(task))
        ShowTaskInfo(*listRunning_);
}

void TLogoAppForm::ProgressChanged(const TOptions& task, int percent) {
    Redraw(&task);
    ShowRunProgress(task, percent);
}

void TLogoAppForm::SpeedChanged(const TOptions& task) {
    ShowRunProgress(task, -1);
}

void TLogoAppForm::ShowRunProgress(const TOptions& task, int percent) {
    if (!ShownInRunInfo(task))
        return;
    const int row = listRunning_->RowOf(&task);
    runInfo_->SetProgress(*listRunning_->TaskAt(row), listRunning_->StateImageAt(row), percent,
                          Now());
}

void TLogoAppForm::RunEnded(const TOptions& task, bool runsAtStart) {
    const int row = listRunning_->RowOf(&task);
    if (row >= 0)
        listRunning_->SetRowImages(row, RowImageOf(task),
                                   runsAtStart ? kStateRunsAtStart : kStateNone);
}

void TLogoAppForm::WorkerEnded() {
    timerThreads_->start(3000);
}

} // namespace karvelo
