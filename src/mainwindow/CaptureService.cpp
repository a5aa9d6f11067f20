#include "mainwindow/CaptureService.h"

#include "core/CapturedLink.h"
#include "core/TaskLists.h"
#include "engine/UrlHelpers.h"
#include "mainwindow/LinkDropTarget.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"
#include "model/Text.h"
#include "platform/Prompter.h"
#include "platform/SharedBlock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <filesystem>
#include <utility>

namespace karvelo {
namespace {

constexpr size_t kBlockSize = 50000;
constexpr int kBlockWatchInterval = 100;
constexpr int kCaptureInterval = 10;
constexpr int kFirstCaptureInterval = 200;
constexpr int kCaptureIntervalWhileOpen = 20;
constexpr int kApplicationsInterval = 10000;

bool IsTaskFile(const std::string& text) {
    std::error_code ec;
    return LowerCase(std::filesystem::path(text).extension().string()) == ".kvt" &&
           std::filesystem::is_regular_file(text, ec);
}

} // namespace

CaptureService::CaptureService(Window window, const CaptureBlocks& blocks,
                               std::unique_ptr<BrowserFinder> browserFinder, QObject* parent)
    : QObject(parent), window_(std::move(window)), browserFinder_(std::move(browserFinder)),
      toDll_(std::make_unique<SharedBlock>(blocks.fromKarvelo, kBlockSize)),
      fromDll_(std::make_unique<SharedBlock>(blocks.toKarvelo, kBlockSize)) {
    setObjectName("CaptureService");
    blockWatch_ = new QTimer(this);
    blockWatch_->setObjectName("BlockWatchTimer");
    blockWatch_->setInterval(kBlockWatchInterval);
    connect(blockWatch_, &QTimer::timeout, this, [this] {
        if (fromDll_->PollChange())
            ShrObjTextChange();
    });
    captureTimer_ = new QTimer(this);
    captureTimer_->setObjectName("FClipboardTimer");
    captureTimer_->setSingleShot(true);
    captureTimer_->setInterval(kCaptureInterval);
    connect(captureTimer_, &QTimer::timeout, this,
            [this] { window_.newTask(NewTaskSource::Capture, {}); });
    timerApplications_ = new QTimer(this);
    timerApplications_->setObjectName("TimerApplications");
    timerApplications_->setInterval(kApplicationsInterval);
    connect(timerApplications_, &QTimer::timeout, this, &CaptureService::TimerApplicationsTimer);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &CaptureService::ClipboardChanged);
    // Links and task files dropped on the Running list or its panel.
    for (QWidget* target : {static_cast<QWidget*>(window_.running.viewport()),
                            static_cast<QWidget*>(&window_.runningPanel)})
        new LinkDropTarget(target, [this](const std::string& text) { Drop(text); });
}

CaptureService::~CaptureService() = default;

// Also after a start in the tray: the capture timer's first firing ends
// the start-up, so that the first link copied later opens its dialog.
void CaptureService::Start() {
    fromDll_->Write("");
    fromDll_->PollChange();
    blockWatch_->start();
    RetransferToDll();
    if (Settings().MonitorClicks())
        TimerApplicationsTimer();
    timerApplications_->start();
    captureTimer_->setInterval(kFirstCaptureInterval);
    captureTimer_->start();
}

void CaptureService::Release() {
    filterReleased_ = true;
    ClearFilterText();
}

void CaptureService::Stop() {
    stopped_ = true;
    for (QTimer* timer : {captureTimer_, blockWatch_, timerApplications_})
        timer->stop();
    if (!Settings().MonitorClicks())
        ClearFilterText();
}

// The filter monitors the enabled file patterns and the names of the
// Running downloads, while browser monitoring is on and the program has
// not begun to close (the lists written on the way out leave it empty).
void CaptureService::RetransferToDll() {
    if (filterReleased_ || !Settings().MonitorMSIE() || !Settings().MonitorClicks())
        return;
    std::string text;
    for (const std::string& entry : Settings().MonitoredFiles())
        if (!entry.empty() && entry[0] == 'Y')
            text += entry.substr(1) + "\r\n";
    for (const TOptions* task : window_.running.Tasks())
        if (task->TaskType() == TTaskType::tskDownload)
            text += LowerCase(UrlFileName(task->WebAddress())) + "\r\n";
    toDll_->Write(text);
}

void CaptureService::ClearFilterText() {
    toDll_->Write("");
}

void CaptureService::TimerApplicationsTimer() {
    timerApplications_->stop();
    if (!browserTick_ || !Settings().MonitorMSIE()) {
        ClearFilterText();
        filterListSent_ = false;
    }
    // Registering the filter with the browser comes with the browser's own
    // side; until then the list is sent to whatever filter reads the block.
    if (Settings().MonitorClicks() && Settings().MonitorMSIE() && !stopped_ && !filterListSent_) {
        filterListSent_ = true;
        RetransferToDll();
    }
    if (!stopped_)
        timerApplications_->start();
}

int CaptureService::AcceptCapturedUrl(const std::string& url) {
    if (!IsCapturableUrl(url))
        return 2;
    const int row = RunningDownloadWithName(url);
    if (row < 0) {
        if (!MatchesMonitoredFiles(UrlFileName(url), Settings().MonitoredFiles()))
            return 2;
        window_.showRunning();
        return 1;
    }
    TOptions& task = *window_.running.TaskAt(row);
    // Selecting the row refills its panel: an open alternate page lists it.
    if (AddCapturedAlternate(task, url, Settings().UseReferer() ? capturedReferer_ : ""))
        window_.running.SelectRow(row);
    return 0;
}

// The first Running download whose address has the same file name.
int CaptureService::RunningDownloadWithName(const std::string& url) const {
    const std::string name = LowerCase(UrlFileName(url));
    for (int row = 0; row < window_.running.RowCount(); ++row) {
        const TOptions& task = *window_.running.TaskAt(row);
        if (task.TaskType() == TTaskType::tskDownload &&
            LowerCase(UrlFileName(task.WebAddress())) == name)
            return row;
    }
    return -1;
}

// The filter wrote a link, optionally followed by ":::" and its referer.
void CaptureService::ShrObjTextChange() {
    if (const auto text = SplitFilterText(fromDll_->Read())) {
        if (Settings().UseReferer() && text->referer)
            capturedReferer_ = *text->referer;
        // A link that arrives while the lists are being changed waits in line.
        window_.lists.Serial().Run([this, url = text->url] {
            if (AcceptCapturedUrl(url) == 1) {
                capturedUrl_ = url;
                captureTimer_->start();
            } else {
                capturedReferer_.clear();
            }
        });
    }
    fromDll_->Write("");
}

// A link copied by the user, unless Copy URL put it there.
void CaptureService::ClipboardChanged() {
    if (!Settings().MonitorClipboard())
        return;
    const auto link = ClipboardLink(QGuiApplication::clipboard()->text().toStdString(),
                                    lastCopiedUrl_.toStdString());
    if (!link)
        return;
    window_.lists.Serial().Run([this, link = *link] {
        if (AcceptCapturedUrl(link) == 1)
            captureTimer_->start();
    });
}

// A dropped task file waits for import (it opens no dialog of its own);
// a dropped link goes to the new-download dialog.
void CaptureService::Drop(const std::string& text) {
    if (IsTaskFile(text))
        window_.pendingTaskFile = text;
    window_.newTask(NewTaskSource::Drop, text);
}

// The capture timer's first firing after start-up loads the task file
// named on the command line (or dropped before), without a file dialog.
bool CaptureService::FirstCaptureTick() {
    if (!firstCaptureTick_)
        return false;
    firstCaptureTick_ = false;
    captureTimer_->setInterval(kCaptureInterval);
    if (!window_.pendingTaskFile.empty())
        window_.loadTaskFile();
    else
        window_.firstTickWithoutFile();
    return true;
}

bool CaptureService::BeginNewTask(NewTaskSource source, const std::string& droppedText) {
    captureTimer_->stop();
    captureTimer_->setInterval(kCaptureIntervalWhileOpen);
    if (newTaskOpen_) {
        // One new-task dialog at a time: a link captured meanwhile waits.
        captureWaiting_ = captureWaiting_ || source == NewTaskSource::Capture;
        return false;
    }
    if (source == NewTaskSource::Drop && !LooksLikeUrl(droppedText) &&
        window_.pendingTaskFile.empty() && !capturedUrl_.empty())
        return false;
    // A command or drop that comes before the first firing takes its place
    // (the timer was just stopped), and goes on to its dialog.
    return !(FirstCaptureTick() && source == NewTaskSource::Capture && capturedUrl_.empty());
}

std::string CaptureService::TakeCapturedUrl() {
    return std::exchange(capturedUrl_, {});
}

std::string CaptureService::TakeCapturedReferer() {
    std::string referer = std::exchange(capturedReferer_, {});
    return Settings().UseReferer() ? referer : std::string();
}

// The next captured link: one the filter wrote or the timer took up while
// the dialog was open, then the next address of a command line.
void CaptureService::NewTaskClosed() {
    if (!Trimmed(fromDll_->Read()).empty())
        ShrObjTextChange();
    if (std::exchange(captureWaiting_, false))
        captureTimer_->start();
    TakeNextLaunchLink();
}

// A task file is loaded at once (this start's own waits for the first
// capture tick, which loads it); each address goes the way of a captured
// link, without the file patterns' say.
void CaptureService::TakeLaunch(const LaunchParameters& launch) {
    if (!launch.pendingTaskFile.empty()) {
        window_.pendingTaskFile = launch.pendingTaskFile;
        if (!firstCaptureTick_)
            window_.loadTaskFile();
    }
    TakeLaunchLinks(launch.addresses);
}

void CaptureService::TakeLaunchLinks(const std::vector<std::string>& addresses) {
    launchLinks_.insert(launchLinks_.end(), addresses.begin(), addresses.end());
    TakeNextLaunchLink();
}

// The next address from a command line, once no link waits for the dialog:
// a Running download of its file name takes it as an alternate, otherwise
// the new-download dialog opens with it.
void CaptureService::TakeNextLaunchLink() {
    window_.lists.Serial().Run([this] {
        while (!launchLinks_.empty() && capturedUrl_.empty() && !newTaskOpen_) {
            const std::string url = launchLinks_.front();
            launchLinks_.pop_front();
            const int row = UrlFileName(url).empty() ? -1 : RunningDownloadWithName(url);
            if (row < 0) {
                capturedUrl_ = url;
                captureTimer_->start();
                return;
            }
            AddCapturedAlternate(*window_.running.TaskAt(row), url, "");
            window_.bringUp();
            window_.running.SelectRow(row);
        }
    });
}

// Watching links needs a file pattern to watch for; without one the
// toggle keeps its tick and says why.
bool CaptureService::RefusedWithoutPatterns() {
    if (WatchesFileNames(Settings().MonitoredFiles()))
        return false;
    window_.prompter.Error("Please specify at least one filename for automatic downloading. "
                           "Choose Tools - Options in menu.",
                           "Missing file patterns");
    return true;
}

bool CaptureService::ToggleClipboard() {
    if (RefusedWithoutPatterns())
        return Settings().MonitorClipboard();
    Settings().SetMonitorClipboard(!Settings().MonitorClipboard());
    window_.saveSettings();
    return Settings().MonitorClipboard();
}

// Browser monitoring: the filter is told what to watch, or that nothing
// is watched any more.
bool CaptureService::ToggleBrowser() {
    if (RefusedWithoutPatterns())
        return browserTick_;
    browserTick_ = !browserTick_;
    if (browserTick_ && !Settings().MonitorMSIE() && !Settings().MonitorNetscape()) {
        Settings().SetMonitorNetscape(true);
        Settings().SetMonitorMSIE(BrowserCheckPasses());
    }
    Settings().SetMonitorClicks(browserTick_);
    if (browserTick_) {
        TimerApplicationsTimer();
    } else {
        ClearFilterText();
        filterListSent_ = false;
    }
    window_.saveSettings();
    return browserTick_;
}

// Only while the window shows may the user say so: hidden, the check fails.
bool CaptureService::BrowserCheckPasses() {
    const auto question = BrowserQuestion(browserFinder_->Installed());
    if (!question)
        return true;
    if (!window_.visible())
        return false;
    return window_.prompter.Message({*question, "Warning",
                                     MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                     MsgButton::Cancel, MsgIcon::Warning}) == MsgButton::Yes;
}

} // namespace karvelo
