// The alternate page's commands that run a task or open something for an
// address: Search for More, Ping, Check, the search page of an address, and
// running from an address (the same task or a new one).
#include "core/AlternateCommandRules.h"
#include "core/AlternateEntries.h"
#include "core/CapturedLink.h"
#include "core/TaskDispatcher.h"
#include "dialogs/DlgChkSrch.h"
#include "dialogs/DlgRunProperties.h"
#include "engine/ProcessWide.h"
#include "mainwindow/AlternateCommands.h"
#include "mainwindow/AlternatePage.h"
#include "mainwindow/Page.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/WindowContext.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QMainWindow>
#include <filesystem>

namespace karvelo {
namespace {

void ShowRefusal(Prompter& prompter, const AltRefusal& refusal) {
    prompter.Error(refusal.text, refusal.title);
}

// A warning question; only Yes goes on.
bool AnsweredYes(Prompter& prompter, const std::string& text, MsgIcon icon) {
    return prompter.Message({text, "Warning", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                             MsgButton::Cancel, icon}) == MsgButton::Yes;
}

} // namespace

// A search for more addresses of a Running download, with the options of
// checking what it finds; a running download goes on after it.
void AlternateCommands::SearchForMore() {
    const View view = Current();
    // Only downloads in the Running list get a search; a favourite (no list) or another task type
    // does nothing.
    if (!view.Running() || !view.task || view.task->TaskType() != TTaskType::tskDownload)
        return;
    // The reference is taken before any dialog so the task can be looked up again afterwards,
    // since it may leave the Running list while a modal dialog is open.
    const TaskRef ref = TaskRef::Of(*view.task);
    Prompter& prompter = host_.Prompts();
    if (const auto refusal = SearchMoreRefusal(*ref.task)) {
        ShowRefusal(prompter, *refusal);
        return;
    }
    // The flag is cleared before any question, so a refusal or a No leaves no forced search set;
    // it is set again only after the dialog is accepted.
    ref.task->SetForceSearch(false);
    // The question is asked only when the last search is recent by the host's clock; answering No
    // or Cancel ends the command.
    if (SearchedRecently(*ref.task, host_.Now()) &&
        !AnsweredYes(prompter,
                     "Last search for alternate URLs was made less than 1 day ago. It's "
                     "recommended to change search engines. Do you wish to continue?",
                     MsgIcon::Question))
        return;
    TDlgChkSrch dialog(&host_.Frame());
    dialog.ChkExisting().setChecked(ref.task->CheckExisting());
    dialog.ChkRemoveNonExisting().setChecked(ref.task->RemoveExisting());
    // Nothing changes when the dialog is cancelled or the task has left the Running list
    // meanwhile.
    if (!host_.Context().runDialog(dialog) || host_.Lists().RowOf(TaskListKind::Running, ref) < 0)
        return;
    TOptions& task = *ref.task;
    task.SetCheckExisting(dialog.ChkExisting().isChecked());
    task.SetRemoveExisting(dialog.ChkRemoveNonExisting().isChecked());
    task.SetForceSearch(true);
    task.SetOnlySearch(true);
    // Clears any start address that Run from this location set, so that address does not carry
    // over into the search.
    task.SetStartAddress("");
    TaskDispatcher& dispatcher = host_.Dispatcher();
    // A busy task is stopped and marked to download after the search; an idle task is not marked.
    if (dispatcher.IsBusy(task)) {
        dispatcher.StopTask(task);
        task.SetDownloadAfterSearch(true);
    }
    dispatcher.StartTask(task);
    // StartTask only hands the task to the dispatcher; RunDispatch follows each start here.
    host_.RunDispatch();
}

void AlternateCommands::PingAddresses() {
    const View view = Current();
    if (!view.Running() || !view.task)
        return;
    TOptions& task = *view.task;
    TaskDispatcher& dispatcher = host_.Dispatcher();
    // The refusal is decided from whether ICMP is available and whether the task is busy. Unlike
    // the search, a ping asks nothing and never stops a busy task.
    if (const auto refusal = PingRefusal(task, Globals().IcmpAvailable, dispatcher.IsBusy(task))) {
        ShowRefusal(host_.Prompts(), *refusal);
        return;
    }
    task.SetForceSearch(false);
    task.SetStartAddress("");
    task.SetOnlyPing(true);
    dispatcher.StartTask(task);
    host_.RunDispatch();
}

void AlternateCommands::CheckAddresses() {
    const View view = Current();
    if (!view.Running() || !view.task)
        return;
    const TaskRef ref = TaskRef::Of(*view.task);
    TaskDispatcher& dispatcher = host_.Dispatcher();
    if (const auto refusal = CheckRefusal(*ref.task, dispatcher.IsBusy(*ref.task))) {
        ShowRefusal(host_.Prompts(), *refusal);
        return;
    }
    TDlgChkSrch dialog(&host_.Frame());
    // The "check existing" box is hidden because a check only uses the remove option.
    dialog.ChkExisting().hide();
    dialog.ChkRemoveNonExisting().setChecked(ref.task->RemoveExisting());
    if (!host_.Context().runDialog(dialog) || host_.Lists().RowOf(TaskListKind::Running, ref) < 0)
        return;
    TOptions& task = *ref.task;
    task.SetRemoveExisting(dialog.ChkRemoveNonExisting().isChecked());
    task.SetForceSearch(false);
    // Clears the ping flag that PingAddresses may have left set, so that only the check flag is
    // set.
    task.SetOnlyPing(false);
    task.SetStartAddress("");
    task.SetOnlyChk(true);
    dispatcher.StartTask(task);
    host_.RunDispatch();
}

int AlternateCommands::SelectedEntry(const View& view) const {
    // The panel is dereferenced whenever a task is present, so a View with a task must also have a
    // panel. The result is -1 for no task, no selected row, or a row whose text matches no entry.
    if (!view.task)
        return -1;
    const AlternatePage& page = view.panel->Alternates();
    const auto rows = page.SelectedRows();
    return rows.empty() ? -1 : FindAltEntry(view.task->AltAdresses(), page.AddressAt(rows.front()));
}

// The result page in which a search engine found the selected address.
void AlternateCommands::GoToSearchPage() {
    const View view = Current();
    const int entry = SelectedEntry(view);
    if (entry < 0)
        return;
    // An empty path means no search engine page is recorded for the entry.
    const auto path = SearchPagePath(*view.task, view.task->AltAdresses().Items(entry));
    if (!path)
        host_.Prompts().Error(
            "This URL was not found with a search engine.\r\nWeb page containing this URL "
            "is not present on disk.",
            "Page doesn't exist");
    else if (std::error_code ec; !std::filesystem::exists(*path, ec))
        host_.Prompts().Error("File " + *path + " doesn't exist. It was deleted.",
                              "Page doesn't exist");
    else
        host_.Context().pageOpener(*path);
}

void AlternateCommands::AddToRunning() {
    const View view = Current();
    const int entry = SelectedEntry(view);
    if (entry < 0)
        return;
    // The entry's own address: the row may hide its password.
    const std::string address = view.task->AltAdresses().Items(entry).ServerUrl();
    const size_t rows = view.panel->Alternates().SelectedRows().size();
    // RunRoadOf takes whether the list is Running, the task and the number of selected rows, and
    // picks between going on in the same task and creating a new one.
    if (RunRoadOf(view.Running(), *view.task, rows) == AltRunRoad::SameTask)
        RunFromAddress(view, address);
    else
        NewTaskFromAddress(*view.task, address);
}

// The Running download goes on from the address (resuming there when its
// size is known), after a question when the address's file differs; the
// task is drawn and written again as edited.
void AlternateCommands::RunFromAddress(const View& view, const std::string& address) {
    const TaskRef ref = TaskRef::Of(*view.task);
    // The entry is looked up again by its address; if none is found, nothing happens.
    const int entry = FindAltEntry(ref.task->AltAdresses(), address);
    if (entry < 0)
        return;
    Prompter& prompter = host_.Prompts();
    bool takeAddress = false;
    // SizeQuestionOf compares the entry's size with the task's. For Empty, the user is asked about
    // a 0-byte file. For OtherSize, the user is asked and the address also becomes the task's web
    // address. For None, the command goes straight on.
    switch (SizeQuestionOf(ref.task->AltAdresses().Items(entry).Size(), ref.task->Size())) {
    case AltSizeQuestion::Empty:
        if (!AnsweredYes(prompter,
                         "Size of selected web file is 0 bytes. Do you wish to download it?",
                         MsgIcon::Warning))
            return;
        break;
    case AltSizeQuestion::OtherSize:
        if (!AnsweredYes(prompter,
                         "File size of selected alternate URL is not equal to original size. Do "
                         "you wish to download selected alternate URL?",
                         MsgIcon::Warning))
            return;
        takeAddress = true;
        break;
    case AltSizeQuestion::None:
        break;
    }
    TaskLists& lists = host_.Lists();
    // The edit captures the reference, address and flag by value, and runs inside the lists'
    // change.
    lists.Change([&lists, &dispatcher = host_.Dispatcher(), ref, address,
                  takeAddress](TaskLists::Edit& edit) {
        // The task is checked again because it may have left the Running list while a question was
        // open.
        if (lists.RowOf(TaskListKind::Running, ref) < 0)
            return;
        TOptions& task = *ref.task;
        if (takeAddress)
            task.SetWebAddress(address);
        if (dispatcher.IsBusy(task))
            dispatcher.StopTask(task);
        // With a known size the address becomes the start address, so the download resumes there.
        // With a size of 0 or an unknown size it replaces the web address.
        if (task.Size() > 0)
            task.SetStartAddress(address);
        else
            task.SetWebAddress(address);
        // Clears an only-search flag left by SearchForMore, so the start downloads instead of just
        // searching.
        task.SetOnlySearch(false);
        dispatcher.StartTask(task);
        edit.Edited(TaskListKind::Running, task);
    });
    host_.RunDispatch();
}

// A new download from the address through the new-task dialog; it takes
// the source's alternates of the same file.
void AlternateCommands::NewTaskFromAddress(const TOptions& source, const std::string& address) {
    TOptions alternates; // the source may change or go while the dialog is open
    alternates.CopyFrom(&source);
    TOptions& settings = host_.Settings();
    TDlgRunProperties dialog(settings, host_.Prompts(), &host_.Frame());
    host_.OfferOtherOptions(dialog);
    dialog.SetNewTask(true);
    dialog.LoadOptions(settings);
    // When LinkForDialog yields nothing, the dialog keeps the settings' defaults.
    if (const auto fill = LinkForDialog(address, true, settings.WorkDir()))
        dialog.FillFromLink(fill->user, fill->password, fill->port, fill->webAddress,
                            fill->localFile);
    dialog.ShowAsDownload(std::string());
    // A declined dialog adds nothing.
    if (!host_.AcceptedNewDownload(dialog))
        return;
    TOptions record;
    record.CopyFrom(&dialog.OwnOptions());
    // The new record takes the dialog's options first; then the saved alternates of the same file
    // are added to it.
    CopyAltsNamedLike(alternates, record);
    host_.ShowPage(kRunning);
    host_.AddNewTask(record);
}

} // namespace karvelo
