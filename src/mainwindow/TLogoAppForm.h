#pragma once

#include "core/DialCycle.h"
#include "core/DispatchView.h"
#include "core/FinishSequence.h"
#include "core/LaunchParameters.h"
#include "core/StatusLog.h"
#include "core/TaskDispatcher.h"
#include "core/TaskLists.h"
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
#include <QKeySequence>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QMenu;
class QTreeWidget;
class QLabel;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;

namespace karvelo {

struct OptionsServices;
class FavouriteListView;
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

// The main window: owns the settings record and every task record, shows
// the task lists, and draws what its dispatcher reports; the dispatcher
// queues the tasks and hands them to worker threads.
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
    TaskListView& ListRunning() const { return *listRunning_; }
    TaskListView& ListFinished() const { return *listFinished_; }
    const LaunchParameters& Launch() const { return launch_; }
    bool TrayStart() const { return launch_.trayStart; }
    TaskDispatcher& Dispatcher() override { return *dispatcher_; }
    int ThreadCount() const { return dispatcher_->ThreadCount(); }
    int QueueCount() const { return dispatcher_->QueueCount(); }
    bool TasksActive() const { return dispatcher_->TasksActive(); }
    bool UserStopped() const { return dispatcher_->UserStopped(); }
    QTimer& TimerThreads() const { return *timerThreads_; }

    // Commands on the selected Running rows.
    void DownlPlayExecute();
    void DownlPauseExecute();
    void DownlDisableExecute();
    void EditCopy1Execute();
    void GeneralDeleteExecute();
    // Copies the selected Finished tasks back to Running.
    void GeneralMoveToRunExecute();
    TDlgDeleteTask& DeleteDialog() override { return *deleteDialog_; }
    void StartWithSystemExecute();
    void BtnFinSortClick();

    // New tasks. "&New..." on the Running and Finished pages opens the
    // new-download dialog; so do the capture timer (for a captured link)
    // and a drop (with the dropped text).
    using NewTaskSource = CaptureService::NewTaskSource;
    void GeneralNewExecute();
    void DownlNewExecute(NewTaskSource source = NewTaskSource::Command,
                         const std::string& droppedText = {});
    // A task file dropped or named on the command line, waiting for import.
    const std::string& PendingTaskFile() const { return launch_.pendingTaskFile; }
    // The task dialog on the selected task of the page (Running: read only
    // while it runs or waits in the queue).
    void EditPropertiesExecute();
    void DownlPropertiesExecute();
    void DownlScheduleExecute();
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

    // Information panels: the Info button of the Running (0) or Finished (1)
    // page, and the panel filled for a list's selected row.
    void SetInfoShown(int page, bool shown);
    bool InfoShown(int page) const;
    void ShowTaskInfo(TaskListView& list);
    TaskInfoPanel& RunInfo() const { return *runInfo_; }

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
    void DrawTaskRow(TaskListView& list, int row);

    // Task files and text lists: "Sa&ve Tasks..." writes the selected tasks
    // of the page, "&Load Tasks..." adds tasks to Running through an import
    // dialog (from the pending task file when one waits, without asking).
    void DownlSaveListExecute();
    void DownlLoadListExecute();
    void LoadTasks() override { DownlLoadListExecute(); }
    // Favourites: groups of task records kept for reuse.
    void FavNewGroupExecute();
    void FavNewExecute(bool fromToolbar = false);
    void FavAddExecute();
    void FavPropertiesExecute();
    const std::vector<FavouriteGroup>& Favourites() const { return lists_.Favourites(); }
    QTreeWidget& TreeFavourites() const { return *treeFavourites_; }
    FavouriteListView& ListFavourites() const { return *listFavourites_; }

    // The alternate page of the information panels (Running, Finished and
    // Favourites), with its own toolbar: the Alternate menu shows while the
    // page does (other pages hide it), and the commands act on the selected
    // task of the current page.
    void ShowAlternateMenu(bool shown);
    TaskInfoPanel& FinishedInfo() const { return *finishedInfo_; }
    TaskInfoPanel& FavouritesInfo() const { return *favouritesInfo_; }
    void AlternateAddExecute();
    void AlternateSetExecute();
    void AlternateDeleteExecute();
    void AltDisableExecute();
    void AlternateSaveExecute();
    void AlternateLoadExecute();
    void AlternateSearchExecute();
    void AlternateGoToPageExecute();
    void PingAltUrlsExecute();
    void ChkAltUrlsExecute();
    // "&Run from this location" / "Add to &running": the download goes on
    // from the selected address, or a new task is made from it.
    void AlternateAddToRunExecute();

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
    // TaskListsObserver: rows that join or change are drawn; the filter
    // learns the Running names each time they are written.
    void RowChanged(TaskListKind list, int row) override;
    void RowsJoined(TaskListView& list, int first, int last);
    void Saved(TaskListKind list) override;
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
    void BuildToolbars();
    void BuildStatusIcons();
    void BuildTray();
    void EnableCommands() override;
    void PageChanged();
    // The task list of the current page; null on the other pages.
    TaskListView* CurrentList() const;
    // The pages behind the tabs: the shared commands go to the one shown.
    class ListPage;
    class FavouritesTab;
    void BuildPageObjects();
    Page& CurrentPage() const override;
    bool OnPage(int page) const;
    std::unique_ptr<Page> pages_[4];
    // Delete on the Running or Finished page.
    void DeleteSelectedTasks(TaskListView& list);
    void SelectionChanged(TaskListView& list);
    bool ShownInRunInfo(const TOptions& task) const;
    // The progress part of the Running panel, when it shows the task.
    void ShowRunProgress(const TOptions& task, int percent);
    // Asks about a newer version of the program before a run.
    void OfferNewVersion();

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
    void LoadList(TaskListView& list, TaskListKind kind, const std::string& base);
    bool FormCloseQuery();
    void FormDestroy();
    void SendToTray();
    void ShowFromTray();
    void SaveSettings();

    // Task files and text lists.
    void BuildTaskFileCommands();
    void LoadTaskFile(const std::string& path) override;
    void ImportTextFile(const std::string& path);
    // The Favourites page.
    QWidget* BuildFavouritesPage();
    void BuildFavouriteCommands();
    void FillFavouriteGroups();
    // Entering or leaving the page shows or hides its toolbar and menu.
    void TabFavouritesEnter(bool entered);
    void EnableFavouriteCommands();
    void TreeFavouritesSelectItem();
    void ListFavouritesSelectItem();
    void ShowGroup(int group, int selectRow);
    void SelectGroup(int group);
    void FavDeleteExecute();
    void FavMoveToRunExecute();
    void FavCopyUrlExecute();
    // Shared by the pages: copies of tasks join Running, an address goes to
    // the clipboard.
    void AddCopiesToRunning(const std::vector<const TOptions*>& tasks) override;
    bool MayJoinRunning(TOptions& copy, const std::vector<TOptions*>& known);
    void CopyTaskUrl(const TOptions& task) override;

    // Captured links: the service and what it asks of the window.
    void BuildCapture();
    // Brings the window up for a dialog about a captured link.
    void BringToFront();
    // The part of the road that every new task shares (a download here, an
    // upload chosen on the Local page once that page exists): the dialog
    // shown until it is cancelled or its task may be added (true then), and
    // the task added to Running. A task set to start now starts at once when
    // new tasks start at once, and (an upload of a file chosen on the Local
    // page) always when alwaysStartNow is given.
    bool AcceptedNewTask(TDlgRunProperties& dialog) override;
    void AddNewTask(const TOptions& record, bool alwaysStartNow = false) override;
    // afterEdit gets the edited task and its local file before the edit.
    void ShowTaskProperties(TaskListView& list,
                            std::function<void(TOptions&, const std::string&)> afterEdit);
    void KeepPartialFile(TOptions& task, const std::string& previousFile);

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

    // The records of the selected rows of a list, taken before any dialog
    // so that a command acts on the tasks chosen whatever the list does.
    std::vector<TaskRef> SelectedTasks(const TaskListView& list) const;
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
    TaskListView* listRunning_ = nullptr;
    TaskListView* listFinished_ = nullptr;
    QSplitter* splitRunning_ = nullptr;
    QSplitter* splitFinished_ = nullptr;
    TaskInfoPanel* runInfo_ = nullptr;
    TaskInfoPanel* finishedInfo_ = nullptr;
    QToolBar* tbarRunning_ = nullptr;
    QToolBar* tbarFinished_ = nullptr;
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
    QAction* downlPlay_ = nullptr;
    QAction* downlPause_ = nullptr;
    QAction* downlDisable_ = nullptr;
    QAction* generalDelete_ = nullptr;
    QAction* editCopy_ = nullptr;
    QAction* moveToRun_ = nullptr;
    QAction* finSort_ = nullptr;
    QAction* runBtnInfo_ = nullptr;
    QAction* finishedBtnInfo_ = nullptr;
    QAction* viewInfo_ = nullptr;
    QAction* viewStatusColumn_ = nullptr;
    QAction* autoRun_ = nullptr;
    QAction* monitorClipboard_ = nullptr;
    QAction* monitorBrowser_ = nullptr;
    QAction* generalNew_ = nullptr;
    QAction* editProperties_ = nullptr;
    QAction* downlSchedule_ = nullptr;
    QAction* startWithSystem_ = nullptr;
    TDlgDeleteTask* deleteDialog_ = nullptr;
    // Task files and favourites: the names last chosen in the file dialogs,
    // the Favourites page and the group it shows.
    std::string exportFileName_;
    std::string importFileName_;
    QTreeWidget* treeFavourites_ = nullptr;
    FavouriteListView* listFavourites_ = nullptr;
    QToolBar* tbarFavourites_ = nullptr;
    QMenu* menuFavourites_ = nullptr;
    int shownGroup_ = -1;
    bool favouritesChanged_ = false;
    // The context of the page's connections: it goes with the members, so
    // that nothing the page's widgets report while the window's children are
    // deleted reaches the favourites.
    std::unique_ptr<QObject> favouritesLife_ = std::make_unique<QObject>();
    CaptureService* capture_ = nullptr;

    QAction* viewFile_ = nullptr;
    // The selected task of the Running, Finished or Favourites page.
    TOptions* SelectedTaskOfPage() const override;
    // The Local page, also held by pages_.
    LocalPage* localPage_ = nullptr;
    // The services that use the machine's facilities.
    FinishActions* finishActions_ = nullptr;
    DialUpService* dialUp_ = nullptr;

    // The alternate page: the page, task and panel a command acts on.
    struct AltView {
        int page = -1;
        TOptions* task = nullptr;
        TaskInfoPanel* panel = nullptr;
    };
    AltView CurrentAlternates() const;
    // The shown alternate list of the current page has the focus: Delete
    // acts on its rows.
    bool AlternateListFocused() const;
    // The entry of the first selected row of the view's page; -1 for none.
    int SelectedAltEntry(const AltView& view) const;
    void BuildAlternateCommands();
    // The menu follows the current page's panel.
    void FollowAlternatePage();
    void AlternatesChanged(const TOptions& task) override;
    void ShowFavouriteInfo();
    // The current page's rows again from its task's entries (select: the
    // address whose row is selected), then the commands.
    void RefreshAlternates(const std::string& select = {});
    // The alternate pages show the servers' passwords only while the
    // settings show passwords.
    void ApplyPasswordsShown();
    void EnableAlternateCommands();
    // Runs a change of the task's entries in line with other changes of the
    // lists, and only while the task is still in its list; the change says
    // whether the list is to be written.
    void ChangeAlternates(const AltView& view, std::function<bool(TOptions&)> change);
    // Add and Set: the typed address checked and completed for the task.
    std::optional<std::string> CheckedEditAddress(const AltView& view);
    void PutAlternate(const AltView& view, const std::string& url, bool replaceSelected);
    void AltEntryChecked(int page, const std::string& address, bool checked);
    void RunFromAlternate(const AltView& view, const std::string& address);
    void NewTaskFromAlternate(const TOptions& source, const std::string& address);
    TaskInfoPanel* favouritesInfo_ = nullptr;
    QSplitter* splitFavouritesInfo_ = nullptr;
    QAction* favouritesBtnInfo_ = nullptr;
    QMenu* menuAlternate_ = nullptr;
    QAction* alternateAdd_ = nullptr;
    QAction* alternateSet_ = nullptr;
    QAction* alternateDelete_ = nullptr;
    QAction* altDisable_ = nullptr;
    QAction* alternateSave_ = nullptr;
    QAction* alternateLoad_ = nullptr;
    QAction* alternateSearch_ = nullptr;
    QAction* alternateGoToPage_ = nullptr;
    QAction* pingAltUrls_ = nullptr;
    QAction* chkAltUrls_ = nullptr;
    QAction* alternateAddToRun_ = nullptr;
    // The name last chosen for a list of addresses.
    std::string altListFileName_;
    // The commands' copy and paste keys, held while an alternate edit box
    // has the focus.
    std::vector<std::pair<QAction*, QList<QKeySequence>>> heldClipboardKeys_;
};

} // namespace karvelo
