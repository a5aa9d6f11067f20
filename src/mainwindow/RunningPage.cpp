/*
 * Drives the Running page. The constructor puts the Run, Stop, Disable/Enable and Schedule
 * commands into the Download menu. Run checks each selected task and starts it, with HoldDispatch
 * before the loop and RunDispatch after it. Stop, disable and schedule make their changes through
 * the task lists' Serial runner. Stop and schedule check each task's row again first, because a
 * task may have left the list since the selection was taken. After the properties dialog, a task
 * moved to a new location may take its partial file along, and its state follows its schedule.
 */
#include "mainwindow/RunningPage.h"

#include "core/QuietHours.h"
#include "core/TaskDispatcher.h"
#include "core/TaskEditRules.h"
#include "core/TaskLists.h"
#include "core/TaskRules.h"
#include "dialogs/DlgScheduleAll.h"
#include "dialogs/HelpContexts.h"
#include "engine/FileHelpers.h"
#include "engine/MoveFile.h"
#include "engine/ProcessWide.h"
#include "icons/IconSet.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/WindowContext.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace karvelo {
namespace {

constexpr TaskListPage::Names kNames{"ListRunning", "Run", "SplitRunning", "RunBtnInfo",
                                     "TBarRunning"};

} // namespace

RunningPage::RunningPage(PageHost& host, bool& infoShown, QMenu& downloadMenu)
    : TaskListPage(host, TaskListKind::Running, kNames, kRunning, help::kRunningPage, infoShown) {
    // Each command is added to the Download menu with an icon and an object name, and its trigger
    // calls the given member of this page.
    const auto action = [&](const char* name, const QString& caption, const char* icon,
                            void (RunningPage::*handler)()) {
        QAction* a = downloadMenu.addAction(icons::Named(icon), caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    play_ = action("DownlPlay", tr("&Run"), "run", &RunningPage::DownlPlayExecute);
    pause_ = action("DownlPause", tr("&Stop"), "stop", &RunningPage::DownlPauseExecute);
    disable_ =
        action("DownlDisable", tr("Disa&ble/Enable"), "disable", &RunningPage::DownlDisableExecute);
    schedule_ =
        action("DownlSchedule", tr("Sc&hedule..."), "schedule", &RunningPage::DownlScheduleExecute);
}

// The four Download commands need only some selected task; whether the page is shown does not
// count.
void RunningPage::EnableOwnCommands(bool /*shown*/, const TOptions* selected) {
    for (QAction* a : {play_, pause_, disable_, schedule_})
        a->setEnabled(selected != nullptr);
}

// The dispatcher stops the task before the task leaves the list.
void RunningPage::BeforeDelete(TOptions& task) {
    host_.Dispatcher().StopTask(task);
}

void RunningPage::DownlPlayExecute() {
    TaskListView& list = View();
    // If a row has the focus but nothing is selected, that row is selected so that Run acts on it.
    if (list.SelectedRows().empty() && list.currentIndex().isValid())
        list.SelectRow(list.currentIndex().row());
    const std::vector<TaskRef> tasks = SelectedTasks();
    if (tasks.empty())
        return;
    // A newer version is offered, and dispatching is held, before any task is started; the single
    // RunDispatch after the loop then handles all the starts together.
    host_.OfferNewVersion();
    host_.HoldDispatch();
    TaskDispatcher& dispatcher = host_.Dispatcher();
    Prompter& prompter = host_.Prompts();
    for (const TaskRef& ref : tasks) {
        // A row of -1 means the task has left the list since the selection was taken, so it is
        // skipped.
        const int row = list.RowOf(ref);
        if (row < 0)
            continue;
        TOptions& task = *ref.task;
        // When no task is active, the DialRounds counter starts again from zero.
        if (!dispatcher.TasksActive())
            Globals().DialRounds = 0;
        // A start by hand clears the task's delayed-autostart flag.
        task.SetAutostartDelayed(false);
        // A task that fails TaskIsRunnable gets an error that names it by its first column, and
        // the remaining tasks are still tried.
        if (!TaskIsRunnable(task)) {
            prompter.Error("Some properties for task " + list.Text(row, 0).toStdString() +
                               " are not correct.\r\nPlease set them by pressing Alt-Enter.",
                           "Invalid properties");
            continue;
        }
        if (task.IsSearch()) {
            // since is measured in days: a search six hours ago gives 0.25 and asks the question.
            // A negative value, from a search time later than now, skips the question.
            const TDateTime since = host_.Now() - task.LastSearchTime();
            if (since >= 0 && since < 1) {
                // Any answer but Yes, Cancel included, ends the whole command, so the remaining
                // tasks are not started.
                if (prompter.Message({"Last search was made less than 1 day ago. It's "
                                      "recommended to change search engines. Do you wish to "
                                      "continue?",
                                      "Warning", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                      MsgButton::Cancel, MsgIcon::Question}) != MsgButton::Yes)
                    return;
                // The question let the list change: the task may be gone.
                if (list.RowOf(ref) < 0)
                    continue;
                // The search is forced to run again even though one was made less than a day ago.
                task.SetForceSearch(true);
            }
            // When the alternates found already reach MaxHits, for example 20 of 20, the error
            // asks for a higher limit and the command ends.
            if (task.AltAdresses().Count() >= task.MaxHits()) {
                prompter.Error("Number of search results is bigger than " +
                                   std::to_string(task.MaxHits()) +
                                   ". Increase \"Minimum results\" on properties dialog.",
                               "Error");
                return;
            }
        }
        // The start address and the search-only flag are cleared before the dispatcher starts the
        // task.
        task.SetStartAddress("");
        task.SetOnlySearch(false);
        dispatcher.StartTask(task);
        // A start by hand clears the user-stopped state that Stop sets.
        dispatcher.SetUserStopped(false);
    }
    host_.RunDispatch();
}

void RunningPage::DownlPauseExecute() {
    // The selection is captured by value at the moment the command is given.
    host_.Lists().Serial().Run([this, tasks = SelectedTasks()] {
        TaskDispatcher& dispatcher = host_.Dispatcher();
        // Only a non-empty selection marks the dispatcher as stopped by the user.
        if (!tasks.empty())
            dispatcher.SetUserStopped(true);
        for (const TaskRef& ref : tasks)
            if (View().RowOf(ref) >= 0)
                dispatcher.StopTask(*ref.task);
        // Once nothing is active, the settings' last-start time is set to zero and DialRounds is
        // reset.
        if (!dispatcher.TasksActive()) {
            host_.Settings().SetLastStart(0);
            Globals().DialRounds = 0;
        }
    });
}

void RunningPage::DownlDisableExecute() {
    const std::vector<TaskRef> tasks = SelectedTasks();
    // Nothing happens with no selection, or while the task lists report that they are busy.
    if (tasks.empty() || host_.Lists().Busy())
        return;
    host_.Lists().Serial().Run([&] {
        // The first selected task sets the direction: if it is disabled, every selected task is
        // enabled, and otherwise every one is disabled. A mixed selection therefore ends up
        // uniform.
        const bool enable = !tasks.front().task->Enabled();
        for (const TaskRef& ref : tasks) {
            TOptions& task = *ref.task;
            // A task that is running, waiting or delayed for autostart is stopped before its
            // enabled flag changes.
            if (task.State() == TStanURL::stRunning || task.State() == TStanURL::stWaiting ||
                task.AutostartDelayed())
                host_.Dispatcher().StopTask(task);
            task.SetEnabled(enable);
            Redraw(&task);
        }
    });
    // The information panel and the shared commands then follow the new enabled state.
    ShowTaskInfo();
    host_.EnableCommands();
}

// When the selected tasks start. The list file is written later, with the
// next change that writes it.
void RunningPage::DownlScheduleExecute() {
    const std::vector<TaskRef> tasks = SelectedTasks();
    if (tasks.empty())
        return;
    // The dialog opens with the start mode and time from the settings, not with those of the
    // selected task.
    TDlgScheduleAll dialog(host_.Prompts(), host_.Context().clock, &host_.Frame());
    dialog.Preset(host_.Settings().Start(), host_.Settings().StartTime());
    // The context's runner shows the dialog; a false result leaves every task as it was.
    if (!host_.Context().runScheduleDialog(dialog))
        return;
    const TStart start = dialog.Start();
    const TDateTime startTime = dialog.StartTime();
    // The start mode and time are copied into the closure together with the tasks.
    host_.Lists().Serial().Run([this, tasks, start, startTime] {
        for (const TaskRef& ref : tasks) {
            if (View().RowOf(ref) < 0)
                continue;
            ref.task->SetStart(start);
            // The time is stored only for startAt; with any other mode the task keeps its earlier
            // start time.
            if (start == TStart::startAt)
                ref.task->SetStartTime(startTime);
            Redraw(ref.task);
        }
        ShowTaskInfo();
    });
}

// The task dialog is read only while the task runs or waits in the queue.
void RunningPage::DownlPropertiesExecute() {
    // The first function decides whether the dialog is read only (the task is busy in the
    // dispatcher). The second receives the edited task and the file path it had before the edit.
    ShowTaskProperties(
        [this](const TOptions& task) { return host_.Dispatcher().IsBusy(task); },
        [this](TOptions& task, const std::string& previousFile) {
            RecheckOwnAddress(task);
            KeepPartialFile(task, previousFile);
            // AfterTaskEdited is told whether the task now lies in quiet hours, and it chooses
            // between making the task ready, stopping it to wait, or leaving it as it is.
            switch (AfterTaskEdited(task, InQuietHours(host_.Settings(), task, host_.Now()))) {
            case TEditFollowUp::MakeReady:
                task.SetState(TStanURL::stReady);
                break;
            case TEditFollowUp::StopAndWait:
                // The dispatcher lets go of the task before the task is marked as waiting.
                host_.Dispatcher().StopTask(task);
                task.SetState(TStanURL::stWaiting);
                break;
            case TEditFollowUp::None:
                break;
            }
            ShowTaskInfo();
        });
}

// The user chooses between moving the partial file with the task and
// resuming it where it is (the task keeps its old location then, as it
// does when the file cannot be moved or the task has started meanwhile).
void RunningPage::KeepPartialFile(TOptions& task, const std::string& previousFile) {
    // LeavesPartialFile decides whether the edit leaves a partial download behind; if it does not,
    // the new location stands as it is.
    if (!LeavesPartialFile(task, previousFile))
        return;
    // The new location is kept aside and the task points back at the old file; only a successful
    // move below switches it.
    const std::string moved = task.SaveToFile();
    task.SetSaveToFile(previousFile);
    // A task that the dispatcher holds keeps its old location, and no question is asked.
    if (host_.Dispatcher().IsBusy(task))
        return;
    Prompter& prompter = host_.Prompts();
    const MsgButton answer = prompter.Message(
        {"The file " + previousFile + " holds " + std::to_string(FileSizeOf(previousFile)) +
             " bytes of this download.\r\nMove it to " + moved +
             " and go on from there?\r\n\r\nYes moves the file with the task; No goes on with "
             "the file where it is.",
         "Partly downloaded file", MsgButton::Yes | MsgButton::No, MsgButton::Yes,
         MsgIcon::Question});
    // No keeps the old location, and the download resumes from the file where it is.
    if (answer != MsgButton::Yes)
        return;
    // MoveFileTo reports a failure as a non-zero error_code. The message names both paths, and the
    // task stays at the old location.
    if (const std::error_code ec = MoveFileTo(previousFile, moved)) {
        prompter.Error("I can't move file " + previousFile + " to " + moved + ": " + ec.message(),
                       "Error");
        return;
    }
    // Only after a successful move does the task point at the new location.
    task.SetSaveToFile(moved);
}

} // namespace karvelo
