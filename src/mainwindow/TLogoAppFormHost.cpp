// The main window as the view of its dispatcher: it owns the records the
// dispatcher works on and draws what it reports. Everything but
// StepsWaiting runs on the GUI thread.
#include "core/RepeatTime.h"
#include "mainwindow/FinishedPage.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListModel.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/TaskRow.h"
#include "mainwindow/WorkTimeClock.h"

#include <QTimer>

namespace karvelo {

TTaskMark TLogoAppForm::ShownMark(const TOptions& task) const {
    return MarkOfStateImage(running_->View().Model().StateImageOf(&task));
}

// Called on a worker's thread: the steps run on the GUI thread's next turn.
void TLogoAppForm::StepsWaiting() {
    QMetaObject::invokeMethod(
        this, [this] { dispatcher_->RunSteps(); }, Qt::QueuedConnection);
}

// Rows that join a list are drawn; a finished task's row takes its place
// in the sorted Finished list.
void TLogoAppForm::RowsJoined(TaskListPage& page, int first, int last) {
    for (int row = first; row <= last; ++row)
        page.DrawRow(row);
    if (page.View().Kind() == TaskListKind::Finished && !loadingLists_)
        page.View().SortAgain();
}

void TLogoAppForm::RowChanged(TaskListKind list, int row) {
    PageOf(list).DrawRow(row);
}

TaskListPage& TLogoAppForm::PageOf(TaskListKind list) const {
    if (list == TaskListKind::Running)
        return *running_;
    return *finished_;
}

// A run that ended unfinished shows how it ended until the task is drawn
// again; every other state shows the task's own mark.
void TLogoAppForm::RunStateChanged(TOptions& task, TRunState state) {
    const int row = running_->View().RowOf(&task);
    if (row < 0)
        return;
    if (state == TRunState::Ended || state == TRunState::EndedRunsAtStart)
        running_->View().SetRowImages(row, RowImageOf(task),
                                      state == TRunState::EndedRunsAtStart ? kStateRunsAtStart
                                                                           : kStateNone);
    else
        running_->DrawRow(row);
    if (running_->ShowsInInfo(task))
        running_->ShowTaskInfo();
}

void TLogoAppForm::WorkBegins() {
    if (isHidden())
        ShowFromTray();
    workTime_->WorkBegins();
}

// However work ended (a Stop, the quiet hours, by itself), the work-time
// tick and the maximum work time stop with it; the next start begins both
// anew.
void TLogoAppForm::WorkEnds() {
    workTime_->WorkEnds();
}

void TLogoAppForm::AllWorkDone() {
    emit allWorkDone();
    // The finish actions ask their questions after the dispatch pass.
    QMetaObject::invokeMethod(this, &TLogoAppForm::OnFinishExecute, Qt::QueuedConnection);
}

void TLogoAppForm::WorkerEnded() {
    timerThreads_->start(3000);
}

void TLogoAppForm::StatusChanged(const TOptions& task) {
    lists_.Log().Add(task.Id(), {task.Status(), task.Error()});
    Redraw(&task);
    if (running_->ShowsInInfo(task))
        running_->ShowTaskInfo();
    EnableCommands();
}

void TLogoAppForm::ProgressChanged(const TOptions& task, int percent) {
    Redraw(&task);
    ShowRunProgress(task, percent);
}

void TLogoAppForm::SpeedChanged(const TOptions& task) {
    ShowRunProgress(task, -1);
}

void TLogoAppForm::OpenInBrowser(const std::string& url) {
    context_.pageOpener(url);
}

void TLogoAppForm::ShowRunProgress(const TOptions& task, int percent) {
    if (!running_->ShowsInInfo(task))
        return;
    const int row = running_->View().RowOf(&task);
    running_->Panel()->SetProgress(*running_->View().TaskAt(row),
                                   running_->View().StateImageAt(row), percent, Now());
}

} // namespace karvelo
