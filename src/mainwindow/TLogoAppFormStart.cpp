// Start-up, closing and shut-down of the main window, and its store files.
#include "engine/ProcessWide.h"
#include "mainwindow/DialUpService.h"
#include "mainwindow/FinishActions.h"
#include "mainwindow/FinishedPage.h"
#include "mainwindow/FreshWindowSize.h"
#include "mainwindow/GuiWait.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TSplashForm.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/TaskRow.h"
#include "mainwindow/WorkTimeClock.h"
#include "model/ProgramPaths.h"
#include "model/ScopeExit.h"
#include "net/Pinger.h"
#include "store/FirstRunSettings.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace karvelo {
namespace {

// The file that keeps the window's place and size.
QSettings PlacementSettings() {
    return QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         "/karvelo/Karvelo.ini",
                     QSettings::IniFormat);
}

// Whether the nearest existing folder of path can be entered.
bool FolderUsable(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return false;
    std::error_code ec;
    std::filesystem::path folder(path);
    while (!std::filesystem::is_directory(folder, ec) && folder.has_relative_path())
        folder = folder.parent_path();
    return ::access(folder.c_str(), X_OK) == 0;
}

} // namespace

void TLogoAppForm::FormCreate(const std::vector<std::string>& parameters) {
    createdAt_.start();
    // Records keep the paths inside the program folder in their short form.
    SetProgramFolder(context_.programFolder);
    settings_ = std::make_unique<TOptions>();
    DispatchView& view = *this;
    dispatcher_ =
        std::make_unique<TaskDispatcher>(*settings_, lists_, view, [this] { return Now(); });
    lists_.Attach(dispatcher_.get());
    dispatcher_->SetStartingUp(true);
    SplashStatus("Initializing");

    mirrors_.Load();
    if (!store_.LoadSettings(*settings_, header_))
        ApplyFirstRunSettings(*settings_);
    Globals().RecycledDel = settings_->RecycledDel();
    Globals().UseConnection = settings_->UseConnection();
    Globals().RetryConnect = settings_->RetryConnect();

    workTime_->ShowMaxWorkTime();
    ApplyLook();
    alternates_->ApplyPasswordsShown();
    ApplyHttpTrust();
    settings_->SetLastStart(0);
    SplashStatus("Reading and setting options");
    // Finish actions never carry over to a new run.
    settings_->SetTurnOffPC(false);
    settings_->SetExitProgram(false);
    settings_->SetCloseConnection(false);

    ApplyAutoStart();
    const bool autoRun = settings_->Start() == TStart::startNowAll;
    autoRun_->setChecked(autoRun);
    autoRunIcon_->setVisible(autoRun);
    monitorClipboard_->setChecked(settings_->MonitorClipboard());
    if (settings_->MonitorClicks())
        Monitorbrowser1Click();

    SplashStatus("Loading tasks");
    LoadLists();
    // Pinging needs an ICMP socket; without one the engine reports it.
    Globals().IcmpAvailable = Pinger().Available();

    SplashStatus("Setting interface");
    if (!FolderUsable(settings_->WorkDir()))
        settings_->SetWorkDir(
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
    RestoreWindowPlacement();
    RestoreStatusColumn();
    // The information panels open as they were left, Finished first.
    if (header_.finishedInfo) {
        ShowPage(kFinished);
        SetInfoShown(1, true);
    }
    if (header_.runningInfo)
        SetInfoShown(0, true);
    ShowPage(kRunning);
    PageChanged();

    // The first tick takes the start-up decisions: tasks due now wait for
    // the end of the start-up delay.
    ArmStartupDelay();
    TimerOneMinTimer();
    timerOneMin_->start();

    launch_ = ParseLaunchParameters(parameters);
    const auto tasks = running_->View().Tasks();
    if (std::any_of(tasks.begin(), tasks.end(),
                    [](const TOptions* t) { return t->State() == TStanURL::stRunning; }))
        launch_.trayStart = false;
}

// The certificates HTTPS servers are trusted by: the [Trust] section of the
// window's settings file (CAFile, CAPath, Insecure), else the environment's
// SSL_CERT_FILE and SSL_CERT_DIR, else the system's store. Turning the
// checks off is shown in the status bar for as long as it lasts.
void TLogoAppForm::ApplyHttpTrust() {
    QSettings file = PlacementSettings();
    HttpTrust trust;
    trust.caFile = file.value("Trust/CAFile").toString().toStdString();
    trust.caPath = file.value("Trust/CAPath").toString().toStdString();
    trust.insecure = file.value("Trust/Insecure", false).toBool();
    SetHttpTrust(trust);
    insecureMark_->setVisible(trust.insecure);
}

void TLogoAppForm::SplashStatus(const char* status) {
    if (splash_)
        splash_->SetStatus(tr(status));
}

void TLogoAppForm::SaveWindowPlacement() {
    PlacementSettings().setValue("LogoAppForm/Geometry", saveGeometry());
}

void TLogoAppForm::RestoreWindowPlacement() {
    if (!restoreGeometry(PlacementSettings().value("LogoAppForm/Geometry").toByteArray()))
        resize(FreshWindowSize(running_->View().header()->length(),
                               running_->Toolbar().sizeHint().width(),
                               screen()->availableGeometry()));
}

void TLogoAppForm::RestoreStatusColumn() {
    // Wide enough for the columns before it and a status line beside them.
    constexpr int kWideWindow = 1200;
    const QVariant chosen = PlacementSettings().value("LogoAppForm/StatusColumn");
    const bool shown = chosen.isValid() ? chosen.toBool() : width() >= kWideWindow;
    viewStatusColumn_->setChecked(shown);
    running_->View().setColumnHidden(kStatusColumn, !shown);
}

void TLogoAppForm::ViewStatusColumnClick(bool shown) {
    running_->View().setColumnHidden(kStatusColumn, !shown);
    PlacementSettings().setValue("LogoAppForm/StatusColumn", shown);
}

// The favourite groups in order of their names.
void TLogoAppForm::LoadLists() {
    loadingLists_ = true;
    const ScopeExit loaded([this] { loadingLists_ = false; });
    LoadList(*finished_, TaskStore::kFinished);
    std::vector<FavouriteGroup> groups = store_.LoadFavourites();
    std::stable_sort(groups.begin(), groups.end(),
                     [](const FavouriteGroup& a, const FavouriteGroup& b) {
                         return QString::fromStdString(a.name).localeAwareCompare(
                                    QString::fromStdString(b.name)) < 0;
                     });
    lists_.LoadFavourites(std::move(groups));
    LoadList(*running_, TaskStore::kRunning);
}

void TLogoAppForm::LoadList(TaskListPage& page, const std::string& base) {
    TaskListView& list = page.View();
    lists_.Load(list.Kind(), store_.LoadTaskList(base));
    for (int row = 0; row < list.RowCount(); ++row)
        page.DrawRow(row);
    list.SortBy(0, true);
    list.SelectRow(0);
}

bool TLogoAppForm::FormCloseQuery() {
    bool allow = true;
    if (forceClose_) {
        allow = true;
    } else if (TasksActive()) {
        allow =
            prompter_.Message({"There are running tasks. Do you really want to quit?",
                               "Exit Karvelo?", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                               MsgButton::Cancel, MsgIcon::Question}) == MsgButton::Yes;
    } else if (isHidden()) {
        allow = true;
    } else if (!context_.trayAvailable()) {
        // Without a tray a hidden window could not be found again: closing
        // ends the program, as the tray's Exit does.
        allow = true;
    } else {
        allow = false;
        SendToTray();
    }
    if (allow && !forceClose_)
        allow = dialUp_->AskCloseDialUp();
    forceClose_ = false;
    // The filter sees the program as gone, from now on.
    if (allow) {
        capture_->Release();
    }
    return allow;
}

void TLogoAppForm::FormDestroy() {
    destroying_ = true;
    capture_->Stop();
    for (QTimer* timer : {autostartDelayTimer_, timerOneMin_, timerThreads_})
        timer->stop();
    workTime_->WorkEnds();
    dialUp_->Stop();
    finishActions_->Stop();
    SaveWindowPlacement();
    header_.windowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    SaveSettings();
    dispatcher_->Shutdown();
    lists_.SaveAll();
}

void TLogoAppForm::SaveSettings() {
    if (!settings_)
        return;
    // The hourglass while the file is written, restored on every way out.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
    store_.SaveSettings(*settings_, header_);
}

void TLogoAppForm::SessionEnd() {
    lists_.SaveAll();
    forceClose_ = true;
    QTimer::singleShot(0, this, &QWidget::close);
}

void TLogoAppForm::Saved(TaskListKind list) {
    if (list == TaskListKind::Running)
        capture_->RetransferToDll();
}

} // namespace karvelo
