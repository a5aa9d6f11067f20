#pragma once

#include "core/DialCycle.h"
#include "core/DispatchView.h"
#include "core/FinishSequence.h"
#include "core/LaunchParameters.h"
#include "core/StatusLog.h"
#include "core/TaskDispatcher.h"
#include "core/TaskLists.h"
#include "mainwindow/AlternateCommands.h"
#include "mainwindow/CaptureService.h"
#include "mainwindow/Page.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/ServiceFrame.h"
#include "mainwindow/SplashPrompter.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/WindowContext.h"
#include "store/DuplicateTask.h"
#include "store/MirrorList.h"
#include "store/TaskStore.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QMenu;
class QLabel;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;

namespace karvelo {

struct OptionsServices;
class FavouritesPage;
class FinishedPage;
class NewTasks;
class RunningPage;
class TaskListPage;
class LocalPage;
class DialUpService;
class FinishActions;
class TaskInfoPanel;
class TaskListView;
class TDlgDeleteTask;
class TDlgRunProperties;
class TDlgScheduleAll;
class TSplashForm;
class WorkTimeClock;

// The main window's frame: the tabs with their pages, the main menu, the
// status bar, the tray, placement, start-up and closing. It holds the
// settings record, the task lists (whose records TaskLists owns) and the
// dispatcher, lends them to its pages and services (PageHost), sends the
// shared commands to the page shown, and draws what the dispatcher reports.
class TLogoAppForm : public QMainWindow,
                     private DispatchView,
                     private TaskListsObserver,
                     private PageHost {
    Q_OBJECT
public:
    // Reads the store files of the context's program folder and the command
    // line, telling the splash window (when given) what it does; the window
    // is shown (or goes to the tray) by ShowAtStart.
    TLogoAppForm(WindowContext context, Prompter& prompter,
                 const std::vector<std::string>& parameters, TSplashForm* splash = nullptr,
                 QWidget* parent = nullptr);
    // Stops the workers and writes the settings and the lists.
    ~TLogoAppForm() override;

    // Keeps the splash window up for its minimum time, then frees it and
    // shows the window or the tray icon.
    void ShowAtStart();
    // The desktop session ends: the lists are written and the program ends
    // without questions.
    void SessionEnd();
    // The answer to a message from a second start: shows the window, and
    // takes the task file and addresses the message carries.
    std::string OnInstanceMessage(const std::string& message);
    // A task file to load and addresses for the new-download dialog (an
    // address whose file name a Running download has becomes its
    // alternate), from the command line of this start or a later one.
    void TakeLaunch(const LaunchParameters& launch);
    // The note that the program keeps running in the tray was shown.
    bool TrayNoticeShown() const { return trayNoticeShown_; }

    TOptions& GlobalSettings() { return *settings_; }
    TaskLists& Lists() override { return lists_; }
    TaskListView& ListRunning() const;
    TaskListView& ListFinished() const;
    RunningPage& Running() const { return *running_; }
    FinishedPage& Finished() const { return *finished_; }
    const LaunchParameters& Launch() const { return launch_; }
    bool TrayStart() const { return launch_.trayStart; }
    TaskDispatcher& Dispatcher() override { return *dispatcher_; }
    int ThreadCount() const { return dispatcher_->ThreadCount(); }
    int QueueCount() const { return dispatcher_->QueueCount(); }
    bool TasksActive() const { return dispatcher_->TasksActive(); }
    bool UserStopped() const { return dispatcher_->UserStopped(); }
    QTimer& TimerThreads() const { return *timerThreads_; }

    // The shared commands of the menus, the toolbars and the lists' keys,
    // which go to the current page.
    void GeneralNewExecute();
    void EditCopy1Execute();
    void GeneralDeleteExecute();
    void GeneralMoveToRunExecute();
    void EditPropertiesExecute();
    TDlgDeleteTask& DeleteDialog() override { return *deleteDialog_; }
    void StartWithSystemExecute();

    // The roads by which tasks join Running.
    NewTasks& Joining() const { return *newTasks_; }
    // A task file dropped or named on the command line, waiting for import.
    const std::string& PendingTaskFile() const { return launch_.pendingTaskFile; }
    // The monitor toggles of the Options menu.
    void Monitorclipboard1Click();
    void Monitorbrowser1Click();
    bool MonitoringBrowser() const { return capture_->MonitoringBrowser(); }
    // "&View...": the file selected on the page shown, or the selected
    // task's file, in Lumetrix, started through the context's launcher.
    void FileViewExecute();
    // The Local page: a file manager of the download folders, and "G&o to
    // Disk Location", which shows a task's file there.
    LocalPage& Local() const { return *localPage_; }
    // The Help menu: the help pages, the tips, the plans.
    void Context1Click();
    void Index1Click();
    void Tipoftheday1Click();
    void ComingSoon1Click();
    // The personal password: toReveal checks it before passwords are shown
    // (true when it was given); otherwise it is set, changed or removed.
    bool ToolsPasswordExecute(bool toReveal = false);
    // "&Options...": edits the settings; after OK the window follows them.
    void ToolsOptionsExecute();
    // Finish actions (FinishActions): what happens once all work has ended
    // by itself, the daily alarm of the turn-off moment, the one-minute
    // count-down (true when the computer is being turned off).
    void OnFinishExecute();
    void RxClockAlarm();
    bool BeginShutdown();
    const FinishFlags& Finish() const;
    void PlaySound(const std::string& file) override;

    // Dial-up (DialUpService): automatic dialing while work waits offline,
    // dialing on request, hanging up.
    void IntDialExecute();
    void Dialto1Click();
    void CloseinternetconnectionNOW1Click();
    void IPWatchStatusChanged(bool online);
    const DialCounters& Dialing() const;
    QTimer& DialTimer() const;
    QString DialStatus() const;

    // Links captured from the clipboard, the browser filter, drops and
    // command lines.
    CaptureService& Capture() const { return *capture_; }

    // Information panels: the Info button of the Running (0), Finished (1)
    // or Favourites (2) page.
    void SetInfoShown(int page, bool shown);
    bool InfoShown(int page) const;
    TaskInfoPanel& RunInfo() const;

    // Scheduler: the timers' handlers, also run by tests with a set clock.
    void TimerOneMinTimer();
    void AutostartDelayTimerTimer();
    // The work-time clock's 30 s tick (WorkTimeClock).
    void Timer30sTimer();
    bool StartingUp() const { return dispatcher_->StartingUp(); }
    QTimer& AutostartDelayTimer() const { return *autostartDelayTimer_; }
    QString WorkTimeText() const;

    // A dispatch pass, with the dispatch timer off meanwhile.
    void ChkThreadsExecute();

    // Task files and text lists: "Sa&ve Tasks..." writes the selected tasks
    // of the page, "&Load Tasks..." adds tasks to Running through an import
    // dialog (from the pending task file when one waits, without asking).
    void DownlSaveListExecute();
    void DownlLoadListExecute();
    void LoadTasks() override { DownlLoadListExecute(); }
    // The Favourites page: groups of task records kept for reuse.
    FavouritesPage& Favourites() const { return *favourites_; }

    TaskInfoPanel& FinishedInfo() const;
    // The commands of the panels' alternate page, on the current page's
    // selected task.
    AlternateCommands& Alternates() const { return *alternates_; }

signals:
    // Closing was allowed: the program ends.
    void closed();
    // All work ended by itself (not by a Stop): the finish actions follow.
    void allWorkDone();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // DispatchView; every call runs on the GUI thread but StepsWaiting.
    void StepsWaiting() override;
    void RunStateChanged(TOptions& task, TRunState state) override;
    void WorkBegins() override;
    void WorkEnds() override;
    void AllWorkDone() override;
    bool AskStartOverdue() override;
    void WorkerEnded() override;
    void StatusChanged(const TOptions& task) override;
    void ProgressChanged(const TOptions& task, int percent) override;
    void SpeedChanged(const TOptions& task) override;
    // A search engine's query opens in the desktop's browser, as saved
    // result pages do.
    void OpenInBrowser(const std::string& url) override;
    // TaskListsObserver: rows that join or change are drawn; the filter
    // learns the Running names each time they are written.
    void RowChanged(TaskListKind list, int row) override;
    void RowsJoined(TaskListPage& page, int first, int last);
    void Saved(TaskListKind list) override;
    // The list page of a list.
    TaskListPage& PageOf(TaskListKind list) const;
    // The mark the Running row of the task shows.
    TTaskMark ShownMark(const TOptions& task) const;

    // Building the window.
    void BuildPages();
    void BuildActions();
    // PageHost: what the pages use of the frame.
    WindowContext& Context() override { return context_; }
    Prompter& Prompts() override { return prompter_; }
    TOptions& Settings() override { return *settings_; }
    QMainWindow& Frame() override { return *this; }
    QMenu* AddPageMenu(const char* name, const QString& caption) override;
    const SharedActions& Shared() const override { return shared_; }
    void ShowStatus(const QString& text) override;
    void ShowPage(PageIndex page) override;
    bool AutoRunOn() const override;
    bool Destroying() const override { return destroying_; }
    MirrorList& Mirrors() override { return mirrors_; }
    void PanelChanged() override;
    void HoldDispatch() override;
    void RunDispatch() override { ChkThreadsExecute(); }
    void OfferNewVersion() override;
    void BuildToolbars();
    void BuildStatusIcons();
    void BuildTray();
    void EnableCommands() override;
    void PageChanged();
    // The task list of the current page; null on the other pages.
    TaskListView* CurrentList() const;
    // The pages behind the tabs: the shared commands go to the one shown.
    Page& CurrentPage() const override;
    void BuildPageObjects();
    std::unique_ptr<Page> pages_[4];
    // The progress part of the Running panel, when it shows the task.
    void ShowRunProgress(const TOptions& task, int percent);

    // Start-up and shut-down.
    void FormCreate(const std::vector<std::string>& parameters);
    // The progress colours, grid lines and font of the settings.
    void ApplyLook();
    void ApplyHttpTrust();
    void SplashStatus(const char* status);
    void SaveWindowPlacement();
    void RestoreWindowPlacement();
    // The Running list's status column: as chosen in View, else shown only
    // when the window is wide enough for it.
    void RestoreStatusColumn();
    void ViewStatusColumnClick(bool shown);
    void LoadLists();
    void LoadList(TaskListPage& page, const std::string& base);
    bool FormCloseQuery();
    void FormDestroy();
    void SendToTray();
    void ShowFromTray();
    void SaveSettings();

    // Task files and text lists.
    void BuildTaskFileCommands();
    void LoadTaskFile(const std::string& path) override;
    void ImportTextFile(const std::string& path);
    // The Favourites page's commands, its "Add to &Favorites" on the
    // Running and Finished toolbars and its Info button.
    void BuildFavouriteCommands();
    // Shared by the pages: copies of tasks join Running, an address goes to
    // the clipboard.
    void AddCopiesToRunning(const std::vector<const TOptions*>& tasks) override;
    void AddNewTask(const TOptions& record, bool alwaysStartNow = false) override;
    void NewDownload() override;
    bool AcceptedNewTask(TDlgRunProperties& dialog) override;
    bool AcceptedNewDownload(TDlgRunProperties& dialog) override;
    void CopyTaskUrl(const TOptions& task) override;

    // Captured links: the service and what it asks of the window.
    void BuildCapture();
    // Brings the window up for a dialog about a captured link.
    void BringToFront();

    // Start with the system: the autostart entry and the menu tick.
    void ApplyAutoStart();
    void DeleteTaskFiles(const TOptions& task) override;
    void AutomaticDownloading1Click();

    void BuildToolCommands(QMenu* file, QMenu* tools);
    // What the services beside the pages use of the window.
    ServiceFrame Services();

    // Scheduler.
    void BuildTimers();
    void ArmStartupDelay();
    void RunningTasksFollowProxies(std::shared_ptr<const TOptions> before);
    // What the options dialog uses of the desktop and of this window (also
    // for a task's options opened from the task dialog).
    OptionsServices OptionsDialogServices();
    // The task dialog's "Other options..." opens the options dialog.
    void OfferOtherOptions(TDlgRunProperties& dialog) override;

    void Redraw(const TOptions* task);

    TDateTime Now() const override { return context_.clock(); }

    WindowContext context_;
    SplashPrompter prompter_;
    TaskStore store_;
    MirrorList mirrors_;
    LaunchParameters launch_;

    std::unique_ptr<TOptions> settings_;
    SettingsHeader header_;
    TaskLists lists_;
    std::unique_ptr<TaskDispatcher> dispatcher_;
    bool loadingLists_ = false;
    bool forceClose_ = false;
    bool destroying_ = false;

    QElapsedTimer createdAt_;
    TSplashForm* splash_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    RunningPage* running_ = nullptr;
    FinishedPage* finished_ = nullptr;
    std::unique_ptr<NewTasks> newTasks_;
    QLabel* statusText_ = nullptr;
    QLabel* insecureMark_ = nullptr;
    QLabel* autoRunIcon_ = nullptr;
    QLabel* autoStartIcon_ = nullptr;
    QTimer* timerThreads_ = nullptr;
    QTimer* timerOneMin_ = nullptr;
    QTimer* autostartDelayTimer_ = nullptr;
    WorkTimeClock* workTime_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
    bool trayNoticeShown_ = false;
    QAction* showWindowAction_ = nullptr;
    SharedActions shared_;
    QAction* viewInfo_ = nullptr;
    QAction* viewStatusColumn_ = nullptr;
    QAction* autoRun_ = nullptr;
    QAction* monitorClipboard_ = nullptr;
    QAction* monitorBrowser_ = nullptr;
    QAction* startWithSystem_ = nullptr;
    TDlgDeleteTask* deleteDialog_ = nullptr;
    // Task files: the names last chosen in the file dialogs.
    std::string exportFileName_;
    std::string importFileName_;
    // The Favourites page, owned by pages_.
    FavouritesPage* favourites_ = nullptr;
    CaptureService* capture_ = nullptr;

    // The Local page, also held by pages_.
    LocalPage* localPage_ = nullptr;
    // The services that use the machine's facilities.
    FinishActions* finishActions_ = nullptr;
    DialUpService* dialUp_ = nullptr;

    // A worker's merge into a task reaches the alternate page of the
    // Running panel that shows it.
    void AlternatesChanged(const TOptions& task) override;
    // The alternate page's commands; declared last, so the first member to
    // go (while the pages' widgets go they see Destroying()).
    std::unique_ptr<AlternateCommands> alternates_;
};

} // namespace karvelo
