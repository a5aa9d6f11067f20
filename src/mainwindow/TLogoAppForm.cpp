#include "mainwindow/TLogoAppForm.h"

#include "dialogs/DlgDeleteTask.h"
#include "engine/RemoveFile.h"
#include "engine/SearchFileName.h"
#include "mainwindow/TaskListView.h"
#include "model/DateTime.h"
#include "platform/Autostart.h"
#include "tools/RepairZipCommand.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace karvelo {
namespace {

constexpr int kDispatchInterval = 30000;

// A page of the page control holding one widget that fills it.
QWidget* Page(const QString& name, QWidget* content) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    return page;
}

} // namespace

TLogoAppForm::TLogoAppForm(std::string programFolder, Prompter& prompter,
                           const std::vector<std::string>& parameters, QWidget* parent)
    : QMainWindow(parent), programFolder_(std::move(programFolder)), prompter_(prompter),
      store_(programFolder_, prompter_), mirrors_(programFolder_),
      clock_([] { return karvelo::Now(); }) {
    setObjectName("LogoAppForm");
    setWindowTitle("Karvelo");
    BuildPages();
    BuildActions();
    BuildTray();
    BuildTimers();
    // The delete question is made once; its check boxes keep their state.
    deleteDialog_ = new TDlgDeleteTask(this);
    runDeleteDialog_ = [](TDlgDeleteTask& dialog) { return dialog.exec() == QDialog::Accepted; };
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { SessionEnd(); });
    timerThreads_ = new QTimer(this);
    timerThreads_->setObjectName("TimerThreads");
    timerThreads_->setInterval(kDispatchInterval);
    connect(timerThreads_, &QTimer::timeout, this, &TLogoAppForm::ChkThreadsExecute);
    FormCreate(parameters);
    EnableCommands();
    timerThreads_->start();
}

TLogoAppForm::~TLogoAppForm() {
    FormDestroy();
}

void TLogoAppForm::BuildPages() {
    listRunning_ = new TaskListView("ListRunning");
    listFinished_ = new TaskListView("ListFinished");
    pageControl_ = new QTabWidget;
    pageControl_->setObjectName("PageControl");
    pageControl_->addTab(Page("TabRunning", listRunning_), tr("Running"));
    pageControl_->addTab(Page("TabFinished", listFinished_), tr("Finished"));
    pageControl_->addTab(Page("TabFavourites", nullptr), tr("Favorites"));
    pageControl_->addTab(Page("TabLocal", nullptr), tr("Local"));
    setCentralWidget(pageControl_);

    statusText_ = new QLabel;
    statusText_->setObjectName("StatusText");
    statusBar()->setObjectName("StatusBar");
    statusBar()->addWidget(statusText_, 1);
    connect(listRunning_, &QTreeWidget::itemSelectionChanged, this, &TLogoAppForm::EnableCommands);
}

void TLogoAppForm::BuildActions() {
    const auto action = [this](QMenu* menu, const char* name, const QString& caption,
                               void (TLogoAppForm::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName("MenuFile");
    QAction* exit = file->addAction(tr("E&xit"));
    exit->setObjectName("FileExit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* download = menuBar()->addMenu(tr("&Download"));
    download->setObjectName("MenuDownload");
    downlPlay_ = action(download, "DownlPlay", tr("&Run"), &TLogoAppForm::DownlPlayExecute);
    downlPause_ = action(download, "DownlPause", tr("&Stop"), &TLogoAppForm::DownlPauseExecute);
    downlDisable_ =
        action(download, "DownlDisable", tr("Disa&ble/Enable"), &TLogoAppForm::DownlDisableExecute);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName("MenuEdit");
    action(edit, "EditCopy1", tr("Copy URL"), &TLogoAppForm::EditCopy1Execute);
    action(edit, "GeneralDelete", tr("&Delete"), &TLogoAppForm::GeneralDeleteExecute);
    for (TaskListView* list : {listRunning_, listFinished_}) {
        auto* key = new QShortcut(QKeySequence(Qt::Key_Delete), list);
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, &TLogoAppForm::GeneralDeleteExecute);
    }

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName("MenuView");
    action(view, "BtnFinSort", tr("Sort by finish time"), &TLogoAppForm::BtnFinSortClick);

    QMenu* options = menuBar()->addMenu(tr("&Options"));
    options->setObjectName("MenuOptions");
    startWithSystem_ = action(options, "StartWithSystem", tr("&Start with System"),
                              &TLogoAppForm::StartWithSystemExecute);
    startWithSystem_->setCheckable(true);

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    tools->setObjectName("MenuTools");
    QAction* repair = tools->addAction(tr("&Repair ZIP..."));
    repair->setObjectName("ToolsRepairZip");
    connect(repair, &QAction::triggered, this, [this] { RepairZipCommand(prompter_, this); });
}

// The selected transfer of the current list: its full address with user,
// password and port when passwords may be shown, else its address.
void TLogoAppForm::EditCopy1Execute() {
    TaskListView& list = pageControl_->currentIndex() == 1 ? *listFinished_ : *listRunning_;
    const auto rows = list.SelectedRows();
    if (rows.empty())
        return;
    const TOptions& task = *list.TaskAt(rows.front());
    if (task.TaskType() != TTaskType::tskDownload && task.TaskType() != TTaskType::tskUpload)
        return;
    const std::string url = settings_->ShowPasswords() ? task.TaskUrl() : task.WebAddress();
    QGuiApplication::clipboard()->setText(QString::fromStdString(url));
}

// Deletes the selected tasks of the Running or Finished page after the
// question, with their local files and search pages when asked to.
void TLogoAppForm::GeneralDeleteExecute() {
    const bool running = pageControl_->currentIndex() == 0;
    if (!running && pageControl_->currentIndex() != 1)
        return;
    TaskListView& list = running ? *listRunning_ : *listFinished_;
    auto rows = list.SelectedRows();
    if (rows.empty())
        return;
    deleteDialog_->SetQuestion(QString::fromLatin1(TDlgDeleteTask::kDeleteTasks));
    if (!runDeleteDialog_(*deleteDialog_))
        return;
    std::sort(rows.rbegin(), rows.rend()); // from the bottom, so indexes stay valid
    if (running)
        LockList();
    for (int row : rows) {
        if (running)
            StopTask(row);
        DeleteTaskFiles(*list.TaskAt(row));
        list.TakeTask(row);
    }
    if (running)
        UnlockList();
    if (list.RowCount() > 0)
        list.SelectRow(std::min(rows.back(), list.RowCount() - 1));
    if (running)
        SaveRunningList();
    else
        SaveFinishedList();
}

void TLogoAppForm::DeleteTaskFiles(const TOptions& task) {
    if (deleteDialog_->ChkDownlFiles().isChecked() && task.TaskType() == TTaskType::tskDownload)
        RemoveFile(task.SaveToFile());
    if (deleteDialog_->ChkSEFiles().isChecked())
        RemoveFile(SearchFilePath(task));
}

void TLogoAppForm::BtnFinSortClick() {
    listFinished_->SortByFinishTime();
}

void TLogoAppForm::ApplyAutoStart() {
    SetAutostart(settings_->AutoStart(), QCoreApplication::applicationFilePath().toStdString());
    startWithSystem_->setChecked(settings_->AutoStart());
}

void TLogoAppForm::StartWithSystemExecute() {
    settings_->SetAutoStart(!settings_->AutoStart());
    ApplyAutoStart();
    SaveSettings();
}

void TLogoAppForm::BuildTray() {
    trayIcon_ = new QSystemTrayIcon(windowIcon(), this);
    trayIcon_->setObjectName("TrayIcon");
    trayIcon_->setToolTip("Karvelo");
    auto* menu = new QMenu(this);
    menu->setObjectName("TrayMenu");
    showWindowAction_ = menu->addAction(tr("Show Window"));
    showWindowAction_->setObjectName("TrayShowWindow");
    connect(showWindowAction_, &QAction::triggered, this, &TLogoAppForm::ShowFromTray);
    QAction* exit = menu->addAction(tr("Exit"));
    exit->setObjectName("TrayExit");
    connect(exit, &QAction::triggered, this, [this] {
        trayIcon_->hide();
        close();
    });
    trayIcon_->setContextMenu(menu);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    ShowFromTray();
            });
}

// Run, Stop and Disable/Enable need a selected Running row.
void TLogoAppForm::EnableCommands() {
    const bool selected = !listRunning_->SelectedRows().empty();
    for (QAction* a : {downlPlay_, downlPause_, downlDisable_})
        a->setEnabled(selected);
    const TOptions* task =
        selected ? listRunning_->TaskAt(listRunning_->SelectedRows().front()) : nullptr;
    const bool transfer = task && (task->TaskType() == TTaskType::tskDownload ||
                                   task->TaskType() == TTaskType::tskUpload);
    statusText_->setText(transfer ? QString::fromStdString(task->WebAddress()) : QString());
}

void TLogoAppForm::ShowAtStart() {
    if (launch_.trayStart) {
        trayIcon_->show();
        return;
    }
    if (header_.windowState == 2)
        showMaximized();
    else
        show();
    activateWindow();
}

std::string TLogoAppForm::OnInstanceMessage(const std::string& /*message*/) {
    ShowFromTray();
    raise();
    activateWindow();
    return "shown";
}

void TLogoAppForm::SendToTray() {
    if (!threads_.empty()) {
        showMinimized();
        return;
    }
    showWindowAction_->setVisible(true);
    hide();
    trayIcon_->show();
}

void TLogoAppForm::ShowFromTray() {
    trayIcon_->hide();
    showWindowAction_->setVisible(false);
    if (isMinimized())
        showNormal();
    else
        show();
}

void TLogoAppForm::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        event->accept();
        emit closed();
    } else {
        event->ignore();
    }
}

} // namespace karvelo
