#pragma once

#include "core/BrowserCheck.h"
#include "core/LaunchParameters.h"
#include "mainwindow/WindowContext.h"
#include "model/Options.h"

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace karvelo {

class Prompter;
class SharedBlock;
class TaskInfoPanel;
class TaskListView;
class TaskLists;

// Links that reach the program from outside: the browser filter's shared
// blocks (watched every 100 ms), the clipboard, drops on the Running list
// and its panel, addresses of a command line, and the capture timer that
// takes them up for the new-download dialog; the monitor toggles' rules.
class CaptureService : public QObject {
    Q_OBJECT
public:
    enum class NewTaskSource { Command, Capture, Drop };

    // What the service uses of the window.
    struct Window {
        // The settings record (made while the window starts).
        const std::unique_ptr<TOptions>& settings;
        TaskLists& lists;
        TaskListView& running;
        TaskInfoPanel& runningPanel;
        Prompter& prompter;
        // A task file dropped or named on a command line, waiting for import.
        std::string& pendingTaskFile;
        // The new-download dialog, for a captured link or a dropped text.
        std::function<void(NewTaskSource, const std::string& dropped)> newTask;
        // "&Load Tasks..." on the pending task file.
        std::function<void()> loadTaskFile;
        // The first capture tick found no task file to load.
        std::function<void()> firstTickWithoutFile;
        // The Running page becomes the current one; bringUp also shows the
        // window from the tray or from behind others.
        std::function<void()> showRunning;
        std::function<void()> bringUp;
        std::function<bool()> visible;
        std::function<void()> saveSettings;
    };

    CaptureService(Window window, const CaptureBlocks& blocks,
                   std::unique_ptr<BrowserFinder> browserFinder, QObject* parent);
    ~CaptureService() override;

    // After start-up: the filter's old text is dropped, the block watched,
    // the filter told what to monitor, and the capture timer armed.
    void Start();
    // Closing was allowed: the filter's text stays empty from now on.
    void Release();
    // The window goes: the timers stop; the filter's text is emptied unless
    // browser monitoring stays on for the next start.
    void Stop();

    // 0: the link became (or was) an alternate of a Running download;
    // 1: it is a new task; 2: it is ignored.
    int AcceptCapturedUrl(const std::string& url);
    // A link or file dropped on the Running list or its panel.
    void Drop(const std::string& text);
    // The task file and addresses of a command line.
    void TakeLaunch(const LaunchParameters& launch);
    void TakeLaunchLinks(const std::vector<std::string>& addresses);
    // Copy URL put this text on the clipboard: it is no capture.
    void SetCopiedUrl(const QString& url) { lastCopiedUrl_ = url; }

    // The new-download dialog's side: false when the dialog is not to open
    // now (one is open, a captured link waits for the timer, or the first
    // tick took the firing).
    bool BeginNewTask(NewTaskSource source, const std::string& droppedText);
    // The captured link and referer the dialog shows, taken once.
    std::string TakeCapturedUrl();
    std::string TakeCapturedReferer();
    // A new-task dialog is open; links captured meanwhile wait for it.
    void SetNewTaskOpen(bool open) { newTaskOpen_ = open; }
    // The dialog closed: the next captured link follows.
    void NewTaskClosed();

    // The monitor toggles: the new state of the tick (unchanged, with an
    // error box, without a file pattern to watch).
    bool ToggleClipboard();
    bool ToggleBrowser();
    bool MonitoringBrowser() const { return browserTick_; }
    // A browser that runs the filter is installed, or the user says so.
    bool BrowserCheckPasses();
    // Tells the filter what to watch, once after monitoring was switched on
    // and again after something emptied the text.
    void TimerApplicationsTimer();
    // The Running list was written: the filter learns its names.
    void RetransferToDll();

private:
    void ClearFilterText();
    int RunningDownloadWithName(const std::string& url) const;
    void ShrObjTextChange();
    void ClipboardChanged();
    bool FirstCaptureTick();
    void TakeNextLaunchLink();
    bool RefusedWithoutPatterns();
    TOptions& Settings() const { return *window_.settings; }

    Window window_;
    std::unique_ptr<BrowserFinder> browserFinder_;
    std::unique_ptr<SharedBlock> toDll_;
    std::unique_ptr<SharedBlock> fromDll_;
    QTimer* blockWatch_ = nullptr;
    QTimer* captureTimer_ = nullptr;
    QTimer* timerApplications_ = nullptr;
    // What Copy URL put on the clipboard; the clipboard monitor ignores it.
    QString lastCopiedUrl_;
    // A link from the browser filter waiting for the new-task dialog.
    std::string capturedUrl_;
    std::string capturedReferer_;
    bool firstCaptureTick_ = true;
    // A new-task dialog is open; a capture that fires meanwhile waits for it.
    bool newTaskOpen_ = false;
    bool captureWaiting_ = false;
    // Addresses from the command line waiting for their dialog.
    std::deque<std::string> launchLinks_;
    bool browserTick_ = false;    // "Monitor &Browser" is on
    bool filterListSent_ = false; // the filter has the list since then
    bool filterReleased_ = false; // closing: the filter's text stays empty
    bool stopped_ = false;
};

} // namespace karvelo
