#pragma once

#include "core/DialCycle.h"
#include "core/DispatchView.h"
#include "core/FinishSequence.h"
#include "core/LaunchParameters.h"
#include "core/SoundQueue.h"
#include "core/TaskDispatcher.h"
#include "mainwindow/SplashPrompter.h"
#include "mainwindow/TaskListView.h"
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

class DialUp;
class PowerOff;
class SharedBlock;
class SoundPlayer;
class TaskInfoPanel;
class TaskListView;
class TDlgDeleteTask;
class TSplashForm;

// The main window: owns the settings record and every task record, shows
// the task lists, and draws what its dispatcher reports; the dispatcher
// queues the tasks and hands them to worker threads.
class TLogoAppForm : public QMainWindow, private DispatchView {
    Q_OBJECT
public:
    using Clock = std::function<TDateTime()>;

    // Reads the store files of the program folder and the command line,
    // telling the splash window (when given) what it does; the window is
    // shown (or goes to the tray) by ShowAtStart.
    TLogoAppForm(std::string programFolder, Prompter& prompter,
                 const std::vector<std::string>& parameters, TSplashForm* splash = nullptr,
                 QWidget* parent = nullptr);
    // Stops the workers and writes the settings and the lists.
    ~TLogoAppForm() override;

    // Keeps the splash window up for its minimum time, then frees it and
    // shows the window or the tray icon.
    void ShowAtStart();
    // The machine's facilities: the desktop's by default; tests hand in fakes.
    struct Facilities {
        std::unique_ptr<DialUp> dialUp;
        std::unique_ptr<PowerOff> powerOff;
        std::unique_ptr<SoundPlayer> soundPlayer;
    };
    void SetFacilities(Facilities facilities);
    // How the small dialogs are shown (tests answer them without a modal
    // loop); true when accepted.
    void SetDialogRunner(std::function<bool(QDialog&)> run) { runDialog_ = std::move(run); }
    // The desktop session ends: the lists are written and the program ends
    // without questions.
    void SessionEnd();
    // The answer to a message from a second start: show the window.
    std::string OnInstanceMessage(const std::string& message);
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    TOptions& GlobalSettings() { return *settings_; }
    TaskListView& ListRunning() const { return *listRunning_; }
    TaskListView& ListFinished() const { return *listFinished_; }
    const LaunchParameters& Launch() const { return launch_; }
    bool TrayStart() const { return launch_.trayStart; }
    TaskDispatcher& Dispatcher() const { return *dispatcher_; }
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
    // How the "File already exists" question is answered (tests script it).
    void SetExistingFileQuestion(AskExistingFile ask) { askExistingFile_ = std::move(ask); }
    TDlgDeleteTask& DeleteDialog() const { return *deleteDialog_; }
    // How the delete question is shown (tests answer it without a modal loop).
    void SetDeleteDialogRunner(std::function<bool(TDlgDeleteTask&)> run) {
        runDeleteDialog_ = std::move(run);
    }
    void StartWithSystemExecute();
    void BtnFinSortClick();

    // Finish actions: what happens once all work has ended by itself.
    void OnFinishExecute();
    void DownloadTurnOffPCExecute();
    void CloseConnection1Click();
    void exitprogram1Click();
    // The daily alarm of the turn-off moment.
    void RxClockAlarm();
    // The one-minute count-down; true when the computer is being turned off.
    bool BeginShutdown();
    const FinishFlags& Finish() const { return finish_; }
    QTimer& ShutdownCountdown() const { return *shutdownCountdown_; }
    void PlaySound(const std::string& file) override;

    // Dial-up: automatic dialing while work waits offline, dialing on
    // request, hanging up.
    void IntDialExecute();
    void DialEntry(const std::string& name);
    void DialTimerTimer();
    void DialTimer2Timer();
    void Dialto1Click();
    void CloseinternetconnectionNOW1Click();
    void IPWatchStatusChanged(bool online);
    const DialCounters& Dialing() const { return dialCounters_; }
    QTimer& DialTimer() const { return *dialTimer_; }
    QString DialStatus() const;

    // A link captured in the browser or copied: 0 it became (or was) an
    // alternate of a Running download, 1 it is a new task, 2 it is ignored.
    int AcceptCapturedUrl(const std::string& url);

    // Information panels: the Info button of the Running (0) or Finished (1)
    // page, and the panel filled for a list's selected row.
    void SetInfoShown(int page, bool shown);
    bool InfoShown(int page) const;
    void ShowTaskInfo(TaskListView& list);
    TaskInfoPanel& RunInfo() const { return *runInfo_; }

    // Scheduler: the timers' handlers, also run by tests with a set clock.
    void TimerOneMinTimer();
    void AutostartDelayTimerTimer();
    void Timer30sTimer();
    void WorkTimeTimerTimer();
    bool StartingUp() const { return dispatcher_->StartingUp(); }
    QTimer& AutostartDelayTimer() const { return *autostartDelayTimer_; }
    QString WorkTimeText() const;

    // A dispatch pass, with the dispatch timer off meanwhile.
    void ChkThreadsExecute();
    void DrawTaskRow(TaskListView& list, int row);

signals:
    // Closing was allowed: the program ends.
    void closed();
    // All work ended by itself (not by a Stop): the finish actions follow.
    void allWorkDone();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // DispatchView; every call runs on the GUI thread but StepsWaiting.
    std::vector<TOptions*> RunningTasks() const override;
    bool HasRunningRow(const TOptions* task) const override;
    void MoveToFinished(TOptions& task) override;
    TTaskMark ShownMark(TOptions& task) const override;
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

    // Building the window.
    void BuildPages();
    void BuildActions();
    void BuildToolbars();
    void BuildStatusIcons();
    void BuildTray();
    void EnableCommands();
    void PageChanged(int page);
    // The task list of the current page; null on the other pages.
    TaskListView* CurrentList() const;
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
    void LoadLists();
    void LoadList(TaskListView& list, const std::string& base);
    bool FormCloseQuery();
    void FormDestroy();
    void SendToTray();
    void ShowFromTray();
    void SaveSettings();
    void SaveRunningList();
    void SaveFinishedList();
    void SaveFavourites();

    // Captured links: the browser filter's blocks, the clipboard, the
    // capture timer.
    void BuildCapture();
    void StartCapture();
    void RetransferToDll();
    void ClearFilterText();
    int RunningDownloadWithName(const std::string& url);
    void ShrObjTextChange();
    void ClipboardChanged();
    void DownlNewExecute();

    // Start with the system: the autostart entry and the menu tick.
    void ApplyAutoStart();
    void DeleteTaskFiles(const TOptions& task);
    void AutomaticDownloading1Click();
    void Monitorclipboard1Click();

    // Finish actions and dial-up: menus, indicators, timers.
    void BuildFinishActions(QMenu* menu);
    void BuildDialUp(QMenu* menu);
    void ShowFinishFlags();
    void SetTurnOffAnimation(bool running);
    // The line of the own dial-up connection was checked: a drop redials.
    void WatchOwnLine();
    // Asks whether to hang up an open dial-up connection when closing;
    // false when closing is cancelled.
    bool AskCloseDialUp();

    // Scheduler.
    void BuildTimers();
    void ShowMaxWorkTime();
    void ArmStartupDelay();
    void StartWorkTime();
    void StopEveryTask();
    std::string MaxWorkTimePart() const;

    // The records of the selected rows of a list, taken before any dialog
    // so that a command acts on the tasks chosen whatever the list does.
    std::vector<TaskRef> SelectedTasks(const TaskListView& list) const;
    void Redraw(const TOptions* task);

    TDateTime Now() const { return clock_(); }

    std::string programFolder_;
    SplashPrompter prompter_;
    TaskStore store_;
    MirrorList mirrors_;
    Clock clock_;
    LaunchParameters launch_;

    std::unique_ptr<TOptions> settings_;
    SettingsHeader header_;
    std::vector<FavouriteGroup> favourites_;
    std::unique_ptr<TaskDispatcher> dispatcher_;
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
    QTimer* timer30s_ = nullptr;
    QTimer* workTimeTimer_ = nullptr;
    QTimer* autostartDelayTimer_ = nullptr;
    QLabel* workTimeLabel_ = nullptr;
    TDateTime workTime_ = 0;
    QSystemTrayIcon* trayIcon_ = nullptr;
    QAction* showWindowAction_ = nullptr;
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
    QAction* autoRun_ = nullptr;
    QAction* monitorClipboard_ = nullptr;
    QAction* startWithSystem_ = nullptr;
    TDlgDeleteTask* deleteDialog_ = nullptr;
    std::function<bool(TDlgDeleteTask&)> runDeleteDialog_;
    AskExistingFile askExistingFile_;
    // What Copy URL put on the clipboard; the clipboard monitor ignores it.
    QString lastCopiedUrl_;
    std::unique_ptr<SharedBlock> toDll_;
    std::unique_ptr<SharedBlock> fromDll_;
    QTimer* blockWatch_ = nullptr;
    QTimer* captureTimer_ = nullptr;
    // A link from the browser filter waiting for the new-task dialog.
    std::string capturedUrl_;
    std::string capturedReferer_;
    bool firstCaptureTick_ = false;

    std::function<bool(QDialog&)> runDialog_;
    // Finish actions.
    Facilities facilities_;
    std::unique_ptr<SoundQueue> sounds_;
    FinishFlags finish_;
    TDateTime shutdownTime_ = 0;
    QTimer* clockAlarm_ = nullptr;
    QTimer* shutdownCountdown_ = nullptr;
    bool countdownEnded_ = false;
    QTimer* turnOffAnimation_ = nullptr;
    QAction* turnOffPC_ = nullptr;
    QAction* closeConnection_ = nullptr;
    QAction* exitProgram_ = nullptr;
    QLabel* animTurnOffPC_ = nullptr;
    QLabel* imageDisconnect_ = nullptr;
    QLabel* imageExit_ = nullptr;

    // Dial-up.
    DialCounters dialCounters_;
    QTimer* dialTimer_ = nullptr;
    QTimer* dialTimer2_ = nullptr;
    QTimer* ipWatch_ = nullptr;
    std::string dialEntry_;
    std::string requestedEntry_;
    bool dialAborted_ = false;
    bool lineUp_ = false;
};

} // namespace karvelo
