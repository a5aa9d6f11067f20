// The commands on the task lists that are not about running them.
#include "dialogs/DlgDeleteTask.h"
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

namespace karvelo {

// The selected transfer of the current list: its full address with user,
// password and port when passwords may be shown, else its address. On the
// Local page: the selected files.
void TLogoAppForm::EditCopy1Execute() {
    if (pageControl_->currentIndex() == kLocalPage) {
        LocalCopyExecute();
        return;
    }
    TaskListView* list = CurrentList();
    const auto rows = list ? list->SelectedRows() : std::vector<int>{};
    if (rows.empty())
        return;
    CopyTaskUrl(*list->TaskAt(rows.front()));
}

// A download's or upload's address goes to the clipboard (with its login
// while passwords are shown); the clipboard monitor knows it as its own.
void TLogoAppForm::CopyTaskUrl(const TOptions& task) {
    if (!task.IsTransfer())
        return;
    const std::string url = settings_->ShowPasswords() ? task.TaskUrl() : task.WebAddress();
    lastCopiedUrl_ = QString::fromStdString(url);
    QGuiApplication::clipboard()->setText(lastCopiedUrl_);
}

// Deletes the selected tasks of the Running or Finished page after the
// question, with their local files and search pages when asked to; on the
// Local page, the selected files and folders.
void TLogoAppForm::GeneralDeleteExecute() {
    if (pageControl_->currentIndex() == kLocalPage) {
        LocalDeleteExecute(false);
        return;
    }
    const bool running = pageControl_->currentIndex() == 0;
    if (!running && pageControl_->currentIndex() != 1)
        return;
    TaskListView& list = running ? *listRunning_ : *listFinished_;
    const std::vector<TaskRef> tasks = SelectedTasks(list);
    if (tasks.empty())
        return;
    deleteDialog_->StartQuestion(QString::fromLatin1(TDlgDeleteTask::kDeleteTasks));
    if (!runDeleteDialog_(*deleteDialog_))
        return;
    // The tasks chosen before the question; those that left the list while
    // it was open (finished, deleted) are not touched.
    dispatcher_->Lists().Run([this, &list, running, tasks] {
        int firstRow = -1; // the row at the top of the deleted ones gets the selection
        for (const TaskRef& ref : tasks) {
            const int row = list.RowOf(ref);
            if (row < 0)
                continue;
            if (running) {
                dispatcher_->StopTask(*ref.task);
                dispatcher_->Forget(*ref.task);
            }
            DeleteTaskFiles(*ref.task);
            list.TakeTask(row);
            firstRow = firstRow < 0 ? row : std::min(firstRow, row);
        }
        if (firstRow >= 0 && list.RowCount() > 0)
            list.SelectRow(std::min(firstRow, list.RowCount() - 1));
        if (running)
            SaveRunningList();
        else
            SaveFinishedList();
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
// from the start.
void TLogoAppForm::AddCopiesToRunning(const std::vector<const TOptions*>& tasks) {
    int added = -1;
    for (const TOptions* task : tasks) {
        if (IsDuplicateTask(*task, listRunning_->Tasks(), nullptr, true, prompter_,
                            askExistingFile_))
            continue;
        auto copy = std::make_unique<TOptions>();
        copy->CopyFrom(task);
        copy->SetCurrentSize(0);
        copy->SetLastCheck(0);
        added = listRunning_->AddTask(std::move(copy));
        DrawTaskRow(*listRunning_, added);
    }
    if (added < 0)
        return;
    pageControl_->setCurrentIndex(0);
    listRunning_->SelectRow(added);
    ChkThreadsExecute();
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
