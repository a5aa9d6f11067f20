// The commands on the task lists that are not about running them.
#include "core/TaskRules.h"
#include "dialogs/DlgDeleteTask.h"
#include "engine/FileHelpers.h"
#include "engine/RemoveFile.h"
#include "engine/SearchFileName.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "platform/desktop/Autostart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>

namespace karvelo {

// The selected transfer of the current list: its full address with user,
// password and port when passwords may be shown, else its address as typed
// (with its port, without the login). On the Local page: the selected
// files.
void TLogoAppForm::EditCopy1Execute() {
    CurrentPage().Run(SharedCommand::CopyUrl);
}

// A download's or upload's address goes to the clipboard (with its login
// while passwords are shown); the clipboard monitor knows it as its own.
void TLogoAppForm::CopyTaskUrl(const TOptions& task) {
    if (!task.IsTransfer())
        return;
    const std::string url = settings_->ShowPasswords() ? task.TaskUrl() : ShownAddress(task);
    capture_->SetCopiedUrl(QString::fromStdString(url));
    QGuiApplication::clipboard()->setText(QString::fromStdString(url));
}

// Deletes the selected tasks of the Running or Finished page after the
// question, with their local files and search pages when asked to; on the
// Local page, the selected files and folders. While the shown alternate
// list has the focus, its selected addresses instead.
void TLogoAppForm::GeneralDeleteExecute() {
    if (alternates_->ListFocused()) {
        alternates_->Delete();
        return;
    }
    CurrentPage().Run(SharedCommand::Delete);
}

void TLogoAppForm::DeleteSelectedTasks(TaskListView& list) {
    const bool running = &list == listRunning_;
    const std::vector<TaskRef> tasks = SelectedTasks(list);
    if (tasks.empty())
        return;
    deleteDialog_->StartQuestion(QString::fromLatin1(TDlgDeleteTask::kDeleteTasks));
    if (!context_.runDeleteDialog(*deleteDialog_))
        return;
    // The tasks chosen before the question; those that left the list while
    // it was open (finished, deleted) are not touched.
    lists_.Change([this, &list, running, tasks](TaskLists::Edit& edit) {
        edit.Write(list.Kind());
        int firstRow = -1; // the row at the top of the deleted ones gets the selection
        for (const TaskRef& ref : tasks) {
            const int row = list.RowOf(ref);
            if (row < 0)
                continue;
            if (running)
                dispatcher_->StopTask(*ref.task);
            DeleteTaskFiles(*ref.task);
            edit.Remove(list.Kind(), ref);
            firstRow = firstRow < 0 ? row : std::min(firstRow, row);
        }
        if (firstRow >= 0 && list.RowCount() > 0)
            list.SelectRow(std::min(firstRow, list.RowCount() - 1));
        ShowTaskInfo(list);
        EnableCommands();
    });
}

void TLogoAppForm::DeleteTaskFiles(const TOptions& task) {
    if (deleteDialog_->ChkDownlFiles().isChecked() && task.TaskType() == TTaskType::tskDownload)
        RemoveFile(task.SaveToFile());
    if (deleteDialog_->ChkSEFiles().isChecked())
        RemoveFile(SearchFilePath(task));
}

// Copies the selected Finished tasks that are not in Running yet to the end
// of Running, to be downloaded again from the start.
void TLogoAppForm::GeneralMoveToRunExecute() {
    if (CurrentList() != listFinished_)
        return;
    std::vector<const TOptions*> tasks;
    for (int row : listFinished_->SelectedRows())
        tasks.push_back(listFinished_->TaskAt(row));
    AddCopiesToRunning(tasks);
}

// Copies of the tasks that are not in Running yet join its end, to run
// from the start. While the lists are held, every question is answered
// first (a copy taken before counts for the next ones); then the copies
// join together and the Running list is written at once.
void TLogoAppForm::AddCopiesToRunning(const std::vector<const TOptions*>& tasks) {
    auto copies = std::make_shared<TaskList>();
    for (const TOptions* task : tasks) {
        copies->push_back(std::make_unique<TOptions>());
        copies->back()->CopyFrom(task);
        copies->back()->SetCurrentSize(0);
        copies->back()->SetLastCheck(0);
    }
    lists_.Change([this, copies](TaskLists::Edit& edit) {
        std::vector<TOptions*> known = listRunning_->Tasks();
        std::vector<std::unique_ptr<TOptions>> taken;
        for (auto& copy : *copies) {
            if (!MayJoinRunning(*copy, known))
                continue;
            known.push_back(copy.get());
            taken.push_back(std::move(copy));
        }
        if (taken.empty())
            return;
        int added = -1;
        for (auto& copy : taken)
            added = edit.Add(TaskListKind::Running, std::move(copy));
        ShowPage(kRunning);
        listRunning_->SelectRow(added);
        ChkThreadsExecute();
    });
}

// Whether the copy of a task may join Running, after the duplicate checks
// and the "File already exists" question, whose choices act on the copy:
// another destination is asked for (the free name suggested) and checked
// in turn; resuming asks the server again and counts the bytes already on
// the disk; deleting starts from nothing.
bool TLogoAppForm::MayJoinRunning(TOptions& copy, const std::vector<TOptions*>& known) {
    for (;;) {
        const std::string asked = copy.SaveToFile();
        std::string destination = asked;
        ExistingFileChoice chosen = ExistingFileChoice::Cancel;
        const AskExistingFile ask = [&](const std::string& path, int64_t size) {
            chosen = context_.askExistingFile(path, size);
            return chosen;
        };
        if (!IsDuplicateTask(copy, known, &destination, true, prompter_, ask)) {
            if (chosen == ExistingFileChoice::Resume) {
                copy.SetSize(-1);
                copy.SetCurrentSize(std::max<int64_t>(FileSizeOf(asked), 0));
            }
            return true;
        }
        if (destination == asked)
            return false; // the same work, or the question cancelled
        const std::filesystem::path suggested(destination);
        FileDialogRequest request;
        request.kind = FileDialogKind::Save;
        request.title = "Choose another destination";
        request.initialDir = suggested.parent_path().string();
        request.fileName = suggested.filename().string();
        request.filter = "All files|*";
        const auto picked = prompter_.ChooseFile(request);
        if (!picked || picked->files.empty())
            return false;
        copy.SetSaveToFile(picked->files.front());
    }
}

// The menu item was toggled: ticked, tasks run at program start and new
// ones at once.
void TLogoAppForm::AutomaticDownloading1Click() {
    const bool on = autoRun_->isChecked();
    autoRunIcon_->setVisible(on);
    settings_->SetStartPrevious(on ? TStartPrevious::spAuto : TStartPrevious::spDontRun);
    settings_->SetStartNowNew(on);
    settings_->SetStart(on ? TStart::startNowAll : TStart::startPlay);
    SaveSettings();
}

void TLogoAppForm::BtnFinSortClick() {
    listFinished_->SortByFinishTime();
}

void TLogoAppForm::ApplyAutoStart() {
    SetAutostart(settings_->AutoStart(), QCoreApplication::applicationFilePath().toStdString());
    startWithSystem_->setChecked(settings_->AutoStart());
    autoStartIcon_->setVisible(settings_->AutoStart());
}

void TLogoAppForm::StartWithSystemExecute() {
    settings_->SetAutoStart(!settings_->AutoStart());
    ApplyAutoStart();
    SaveSettings();
}

} // namespace karvelo
