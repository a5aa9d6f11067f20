// The commands on the task lists that are not about running them.
#include "core/TaskRules.h"
#include "dialogs/DlgDeleteTask.h"
#include "engine/FileHelpers.h"
#include "engine/RemoveFile.h"
#include "engine/SearchFileName.h"
#include "mainwindow/NewTasks.h"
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

void TLogoAppForm::DeleteTaskFiles(const TOptions& task) {
    if (deleteDialog_->ChkDownlFiles().isChecked() && task.TaskType() == TTaskType::tskDownload)
        RemoveFile(task.SaveToFile());
    if (deleteDialog_->ChkSEFiles().isChecked())
        RemoveFile(SearchFilePath(task));
}

void TLogoAppForm::GeneralMoveToRunExecute() {
    CurrentPage().Run(SharedCommand::AddToRunning);
}

void TLogoAppForm::GeneralNewExecute() {
    CurrentPage().Run(SharedCommand::New);
}

void TLogoAppForm::EditPropertiesExecute() {
    CurrentPage().Run(SharedCommand::Properties);
}

void TLogoAppForm::NewDownload() {
    newTasks_->NewDownload();
}

void TLogoAppForm::AddNewTask(const TOptions& record, bool alwaysStartNow) {
    newTasks_->Add(record, alwaysStartNow);
}

bool TLogoAppForm::AcceptedNewTask(TDlgRunProperties& dialog) {
    return newTasks_->Accepted(dialog);
}

bool TLogoAppForm::AcceptedNewDownload(TDlgRunProperties& dialog) {
    return newTasks_->AcceptedDownload(dialog);
}

void TLogoAppForm::AddCopiesToRunning(const std::vector<const TOptions*>& tasks) {
    newTasks_->AddCopies(tasks);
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
