// The road of a new task (the new-download dialog for a command, a captured
// link or a drop) and the commands that open the task and schedule dialogs
// on existing tasks.
#include "core/CapturedLink.h"
#include "core/QuietHours.h"
#include "core/TaskEditRules.h"
#include "dialogs/DlgRunProperties.h"
#include "dialogs/DlgScheduleAll.h"
#include "engine/FileHelpers.h"
#include "engine/MoveFile.h"
#include "engine/UrlHelpers.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "model/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTimer>
#include <utility>

namespace karvelo {
namespace {} // namespace

void TLogoAppForm::GeneralNewExecute() {
    CurrentPage().Run(SharedCommand::New);
}

void TLogoAppForm::DownlNewExecute(NewTaskSource source, const std::string& droppedText) {
    if (!capture_->BeginNewTask(source, droppedText))
        return;
    const bool drop = source == NewTaskSource::Drop;
    BringToFront();
    ShowPage(kRunning);

    TDlgRunProperties dialog(*settings_, prompter_, this);
    OfferOtherOptions(dialog);
    dialog.SetNewTask(true);
    dialog.LoadOptions(*settings_);
    const std::string clipboard = Trimmed(QGuiApplication::clipboard()->text().toStdString());
    const std::string captured = capture_->TakeCapturedUrl();
    const std::string link = drop ? droppedText : !captured.empty() ? captured : clipboard;
    if (const auto fill = LinkForDialog(link, drop, settings_->WorkDir()))
        dialog.FillFromLink(fill->user, fill->password, fill->port, fill->webAddress,
                            fill->localFile);
    dialog.ShowAsDownload(capture_->TakeCapturedReferer());

    if (AcceptedNewDownload(dialog))
        AddNewTask(dialog.OwnOptions());
    capture_->NewTaskClosed();
}

// OK is taken only for a task that may be added; otherwise the dialog
// shows again, with a free local file name where one was suggested.
bool TLogoAppForm::AcceptedNewTask(TDlgRunProperties& dialog) {
    while (context_.runTaskDialog(dialog)) {
        std::string localFile = dialog.LocalFile();
        if (!IsDuplicateTask(dialog.OwnOptions(), listRunning_->Tasks(), &localFile, true,
                             prompter_, context_.askExistingFile))
            return true;
        dialog.SetLocalFile(localFile);
    }
    return false;
}

bool TLogoAppForm::AcceptedNewDownload(TDlgRunProperties& dialog) {
    capture_->SetNewTaskOpen(true);
    const bool accepted = AcceptedNewTask(dialog);
    capture_->SetNewTaskOpen(false);
    return accepted;
}

// The new task joins the end of the Running list (in line with other list
// changes) and starts at once when it is to.
void TLogoAppForm::AddNewTask(const TOptions& record, bool alwaysStartNow) {
    // Held for the action, which may run later and must be copyable.
    auto task = std::make_shared<std::unique_ptr<TOptions>>(std::make_unique<TOptions>());
    TOptions& added = **task;
    added.CopyFrom(&record);
    ApplyMirrors(added, mirrors_, Now());
    PrepareNewTask(added, Now());
    lists_.Change([this, task, &added, alwaysStartNow](TaskLists::Edit& edit) {
        listRunning_->SelectRow(edit.Add(TaskListKind::Running, std::move(*task)));
        if (StartsAtOnce(added, *settings_) ||
            (alwaysStartNow && added.Start() == TStart::startNowAll)) {
            added.SetStartAddress("");
            added.SetOnlySearch(false);
            dispatcher_->StartTask(added);
            ChkThreadsExecute();
        }
    });
}

void TLogoAppForm::EditPropertiesExecute() {
    CurrentPage().Run(SharedCommand::Properties);
}

// After an edit of an idle task its state follows its new schedule.
void TLogoAppForm::DownlPropertiesExecute() {
    ShowTaskProperties(*listRunning_, [this](TOptions& task, const std::string& previousFile) {
        RecheckOwnAddress(task);
        KeepPartialFile(task, previousFile);
        switch (AfterTaskEdited(task, InQuietHours(*settings_, task, Now()))) {
        case TEditFollowUp::MakeReady:
            task.SetState(TStanURL::stReady);
            break;
        case TEditFollowUp::StopAndWait:
            dispatcher_->StopTask(task);
            task.SetState(TStanURL::stWaiting);
            break;
        case TEditFollowUp::None:
            break;
        }
        ShowTaskInfo(*listRunning_);
    });
}

// A download given another location keeps the bytes it has: the user
// chooses between moving the partial file with the task and resuming it
// where it is (the task keeps its old location then, as it does when the
// file cannot be moved or the task has started meanwhile).
void TLogoAppForm::KeepPartialFile(TOptions& task, const std::string& previousFile) {
    if (!LeavesPartialFile(task, previousFile))
        return;
    const std::string moved = task.SaveToFile();
    task.SetSaveToFile(previousFile);
    if (dispatcher_->IsBusy(task))
        return;
    const MsgButton answer = prompter_.Message(
        {"The file " + previousFile + " holds " + std::to_string(FileSizeOf(previousFile)) +
             " bytes of this download.\r\nMove it to " + moved +
             " and go on from there?\r\n\r\nYes moves the file with the task; No goes on with "
             "the file where it is.",
         "Partly downloaded file", MsgButton::Yes | MsgButton::No, MsgButton::Yes,
         MsgIcon::Question});
    if (answer != MsgButton::Yes)
        return;
    if (const std::error_code ec = MoveFileTo(previousFile, moved)) {
        prompter_.Error("I can't move file " + previousFile + " to " + moved + ": " + ec.message(),
                        "Error");
        return;
    }
    task.SetSaveToFile(moved);
}

// The task dialog on the one selected row; a Running task that runs or
// waits in the queue is shown read only. After OK the row's record takes
// the dialog's (with its mirrors), then afterEdit runs on it, in line with
// other changes of the lists.
void TLogoAppForm::ShowTaskProperties(
    TaskListView& list, std::function<void(TOptions&, const std::string&)> afterEdit) {
    const std::vector<TaskRef> selected = SelectedTasks(list);
    if (selected.size() != 1)
        return;
    const TaskRef ref = selected.front();
    TDlgRunProperties dialog(*settings_, prompter_, this);
    OfferOtherOptions(dialog);
    dialog.LoadOptions(*ref.task);
    const bool busy = &list == listRunning_ && dispatcher_->IsBusy(*ref.task);
    if (busy)
        dialog.SetReadOnly();
    if (!context_.runTaskDialog(dialog) || busy)
        return;
    auto edited = std::make_shared<TOptions>();
    edited->CopyFrom(&dialog.OwnOptions());
    ApplyMirrors(*edited, mirrors_, Now());
    lists_.Change([&list, ref, edited, afterEdit = std::move(afterEdit)](TaskLists::Edit& edit) {
        if (list.RowOf(ref) < 0)
            return; // the task left the list while the dialog was open
        const std::string previousFile = ref.task->SaveToFile();
        TakeEditedTask(*ref.task, *edited);
        afterEdit(*ref.task, previousFile);
        edit.Edited(list.Kind(), *ref.task);
    });
}

// When the selected Running tasks start. The list file is written later,
// with the next change that writes it.
void TLogoAppForm::DownlScheduleExecute() {
    const std::vector<TaskRef> tasks = SelectedTasks(*listRunning_);
    if (tasks.empty())
        return;
    TDlgScheduleAll dialog(prompter_, context_.clock, this);
    dialog.Preset(settings_->Start(), settings_->StartTime());
    if (!context_.runScheduleDialog(dialog))
        return;
    const TStart start = dialog.Start();
    const TDateTime startTime = dialog.StartTime();
    lists_.Serial().Run([this, tasks, start, startTime] {
        for (const TaskRef& ref : tasks) {
            if (listRunning_->RowOf(ref) < 0)
                continue;
            ref.task->SetStart(start);
            if (start == TStart::startAt)
                ref.task->SetStartTime(startTime);
            Redraw(ref.task);
        }
        ShowTaskInfo(*listRunning_);
    });
}

} // namespace karvelo
