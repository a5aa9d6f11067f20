// The commands that run and stop tasks, and the dispatch pass with its timer.
#include "engine/ProcessWide.h"
#include "mainwindow/DialUpService.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/TaskRow.h"
#include "model/ProgramVersion.h"
#include "platform/desktop/ShellOpen.h"

#include <QTimer>
#include <cmath>

namespace karvelo {
namespace {

constexpr int kDispatchInterval = 30000;

} // namespace

// Drawing a row is where the row's rules change its record; painting it
// later only reads the record.
void TLogoAppForm::DrawTaskRow(TaskListView& list, int row) {
    TOptions& task = *list.TaskAt(row);
    ResetMissingDownload(task);
    StoreFullAddress(task);
    list.DrawRow(row, Now());
}

void TLogoAppForm::Redraw(const TOptions* task) {
    const int row = listRunning_->RowOf(task);
    if (row >= 0)
        DrawTaskRow(*listRunning_, row);
}

std::vector<TaskRef> TLogoAppForm::SelectedTasks(const TaskListView& list) const {
    std::vector<TaskRef> tasks;
    for (int row : list.SelectedRows())
        tasks.push_back(TaskRef::Of(*list.TaskAt(row)));
    return tasks;
}

void TLogoAppForm::ChkThreadsExecute() {
    timerThreads_->stop();
    dispatcher_->ChkThreadsExecute();
    if (destroying_)
        return;
    dialUp_->FollowWork();
    if (isHidden() && dispatcher_->ThreadCount() > 0)
        ShowFromTray();
    timerThreads_->start(kDispatchInterval);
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
    if (listRunning_->SelectedRows().empty() && listRunning_->currentIndex().isValid())
        listRunning_->SelectRow(listRunning_->currentIndex().row());
    const std::vector<TaskRef> tasks = SelectedTasks(*listRunning_);
    if (tasks.empty())
        return;
    OfferNewVersion();
    timerThreads_->stop();
    for (const TaskRef& ref : tasks) {
        const int row = listRunning_->RowOf(ref);
        if (row < 0)
            continue;
        TOptions& task = *ref.task;
        if (!TasksActive())
            Globals().DialRounds = 0;
        task.SetAutostartDelayed(false);
        if (!TaskIsRunnable(task)) {
            prompter_.Error("Some properties for task " + listRunning_->Text(row, 0).toStdString() +
                                " are not correct.\r\nPlease set them by pressing Alt-Enter.",
                            "Invalid properties");
            continue;
        }
        if (task.IsSearch()) {
            const TDateTime since = Now() - task.LastSearchTime();
            if (since >= 0 && since < 1) {
                if (prompter_.Message({"Last search was made less than 1 day ago. It's "
                                       "recommended to change search engines. Do you wish to "
                                       "continue?",
                                       "Warning",
                                       MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                       MsgButton::Cancel, MsgIcon::Question}) != MsgButton::Yes)
                    return;
                // The question let the list change: the task may be gone.
                if (listRunning_->RowOf(ref) < 0)
                    continue;
                task.SetForceSearch(true);
            }
            if (task.AltAdresses().Count() >= task.MaxHits()) {
                prompter_.Error("Number of search results is bigger than " +
                                    std::to_string(task.MaxHits()) +
                                    ". Increase \"Minimum results\" on properties dialog.",
                                "Error");
                return;
            }
        }
        task.SetStartAddress("");
        task.SetOnlySearch(false);
        dispatcher_->StartTask(task);
        dispatcher_->SetUserStopped(false);
    }
    ChkThreadsExecute();
}

void TLogoAppForm::DownlPauseExecute() {
    lists_.Serial().Run([this, tasks = SelectedTasks(*listRunning_)] {
        if (!tasks.empty())
            dispatcher_->SetUserStopped(true);
        for (const TaskRef& ref : tasks)
            if (listRunning_->RowOf(ref) >= 0)
                dispatcher_->StopTask(*ref.task);
        if (!TasksActive()) {
            settings_->SetLastStart(0);
            Globals().DialRounds = 0;
        }
    });
}

void TLogoAppForm::DownlDisableExecute() {
    const std::vector<TaskRef> tasks = SelectedTasks(*listRunning_);
    if (tasks.empty() || lists_.Busy())
        return;
    lists_.Serial().Run([&] {
        const bool enable = !tasks.front().task->Enabled();
        for (const TaskRef& ref : tasks) {
            TOptions& task = *ref.task;
            if (task.State() == TStanURL::stRunning || task.State() == TStanURL::stWaiting ||
                task.AutostartDelayed())
                dispatcher_->StopTask(task);
            task.SetEnabled(enable);
            Redraw(&task);
        }
    });
    ShowTaskInfo(*listRunning_);
    EnableCommands();
}

} // namespace karvelo
