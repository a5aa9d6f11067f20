// Links that reach the window from outside: the browser filter's shared
// blocks, the clipboard, drops, and the capture timer that takes them up;
// the monitor toggles.
#include "core/CapturedLink.h"
#include "engine/UrlHelpers.h"
#include "mainwindow/DesktopBrowsers.h"
#include "mainwindow/LinkDropTarget.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"
#include "model/Text.h"
#include "platform/SharedBlock.h"
#include "platform/UserNames.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>

namespace karvelo {
namespace {

constexpr size_t kBlockSize = 50000;
constexpr int kBlockWatchInterval = 100;
constexpr int kCaptureInterval = 10;
constexpr int kFirstCaptureInterval = 200;
constexpr int kCaptureIntervalAfterDialog = 20;
constexpr int kApplicationsInterval = 10000;

bool IsTaskFile(const std::string& text) {
    std::error_code ec;
    return LowerCase(std::filesystem::path(text).extension().string()) == ".kvt" &&
           std::filesystem::is_regular_file(text, ec);
}

} // namespace

void TLogoAppForm::BuildCapture() {
    toDll_ = std::make_unique<SharedBlock>(UserBlockName(kFromKarveloBlock), kBlockSize);
    fromDll_ = std::make_unique<SharedBlock>(UserBlockName(kToKarveloBlock), kBlockSize);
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
            [this] { DownlNewExecute(NewTaskSource::Capture); });
    timerApplications_ = new QTimer(this);
    timerApplications_->setObjectName("TimerApplications");
    timerApplications_->setInterval(kApplicationsInterval);
    connect(timerApplications_, &QTimer::timeout, this, &TLogoAppForm::TimerApplicationsTimer);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TLogoAppForm::ClipboardChanged);
    browserFinder_ = std::make_unique<DesktopBrowsers>();
    // Links and task files dropped on the Running list or its panel.
    for (QWidget* target :
         {static_cast<QWidget*>(listRunning_->viewport()), static_cast<QWidget*>(runInfo_)})
        new LinkDropTarget(target, [this](const std::string& text) { DropURLTarget1Drop(text); });
}

// After start-up: the filter's old text is dropped, the block watched, the
// filter told what to monitor, and the capture timer armed so that a task
// file or a captured link is taken up just after start. Also after a start
// in the tray: its first firing ends the start-up, so that the first link
// copied later opens its dialog.
void TLogoAppForm::StartCapture() {
    fromDll_->Write("");
    fromDll_->PollChange();
    blockWatch_->start();
    RetransferToDll();
    if (settings_->MonitorClicks())
        TimerApplicationsTimer();
    timerApplications_->start();
    captureTimer_->setInterval(kFirstCaptureInterval);
    captureTimer_->start();
}

// The filter monitors the enabled file patterns and the names of the
// Running downloads, while browser monitoring is on and the program has
// not begun to close (the lists written on the way out leave it empty).
void TLogoAppForm::RetransferToDll() {
    if (filterReleased_ || !settings_->MonitorMSIE() || !settings_->MonitorClicks())
        return;
    std::string text;
    for (const std::string& entry : settings_->MonitoredFiles())
        if (!entry.empty() && entry[0] == 'Y')
            text += entry.substr(1) + "\r\n";
    for (const TOptions* task : listRunning_->Tasks())
        if (task->TaskType() == TTaskType::tskDownload)
            text += LowerCase(UrlFileName(task->WebAddress())) + "\r\n";
    toDll_->Write(text);
}

void TLogoAppForm::ClearFilterText() {
    toDll_->Write("");
}

void TLogoAppForm::TimerApplicationsTimer() {
    timerApplications_->stop();
    if (!browserTick_ || !settings_->MonitorMSIE()) {
        ClearFilterText();
        filterListSent_ = false;
    }
    // Registering the filter with the browser comes with the browser's own
    // side; until then the list is sent to whatever filter reads the block.
    if (settings_->MonitorClicks() && settings_->MonitorMSIE() && !destroying_ &&
        !filterListSent_) {
        filterListSent_ = true;
        RetransferToDll();
    }
    if (!destroying_)
        timerApplications_->start();
}

// 0: the link became an alternate of a Running download (or was one
// already); 1: it is a new task; 2: it is ignored.
int TLogoAppForm::AcceptCapturedUrl(const std::string& url) {
    if (!IsCapturableUrl(url))
        return 2;
    const int row = RunningDownloadWithName(url);
    if (row < 0) {
        if (!MatchesMonitoredFiles(UrlFileName(url), settings_->MonitoredFiles()))
            return 2;
        pageControl_->setCurrentIndex(kRunning);
        return 1;
    }
    TOptions& task = *listRunning_->TaskAt(row);
    // Selecting the row refills its panel: an open alternate page lists it.
    if (AddCapturedAlternate(task, url, settings_->UseReferer() ? capturedReferer_ : ""))
        listRunning_->SelectRow(row);
    return 0;
}

// The first Running download whose address has the same file name.
int TLogoAppForm::RunningDownloadWithName(const std::string& url) {
    const std::string name = LowerCase(UrlFileName(url));
    for (int row = 0; row < listRunning_->RowCount(); ++row) {
        const TOptions& task = *listRunning_->TaskAt(row);
        if (task.TaskType() == TTaskType::tskDownload &&
            LowerCase(UrlFileName(task.WebAddress())) == name)
            return row;
    }
    return -1;
}

// The filter wrote a link, optionally followed by ":::" and its referer.
void TLogoAppForm::ShrObjTextChange() {
    if (const auto text = SplitFilterText(fromDll_->Read())) {
        if (settings_->UseReferer() && text->referer)
            capturedReferer_ = *text->referer;
        // A link that arrives while the lists are being changed waits in line.
        lists_.Serial().Run([this, url = text->url] {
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
void TLogoAppForm::ClipboardChanged() {
    if (!settings_->MonitorClipboard())
        return;
    const auto link = ClipboardLink(QGuiApplication::clipboard()->text().toStdString(),
                                    lastCopiedUrl_.toStdString());
    if (!link)
        return;
    lists_.Serial().Run([this, link = *link] {
        if (AcceptCapturedUrl(link) == 1)
            captureTimer_->start();
    });
}

// A dropped task file waits for import (it opens no dialog of its own);
// a dropped link goes to the new-download dialog.
void TLogoAppForm::DropURLTarget1Drop(const std::string& text) {
    if (IsTaskFile(text))
        launch_.pendingTaskFile = text;
    DownlNewExecute(NewTaskSource::Drop, text);
}

// The capture timer's first firing after start-up loads the task file
// named on the command line (or dropped before), without a file dialog;
// without one, the tip of the day shows when the window is up and the
// settings ask for it.
bool TLogoAppForm::FirstCaptureTick() {
    if (!firstCaptureTick_)
        return false;
    firstCaptureTick_ = false;
    captureTimer_->setInterval(kCaptureInterval);
    if (!launch_.pendingTaskFile.empty())
        DownlLoadListExecute();
    else if (isActiveWindow() && isVisible() && settings_->ShowTipOfTheDay())
        Tipoftheday1Click();
    return true;
}

// A task file is loaded at once (this start's own waits for the first
// capture tick, which loads it); each address goes the way of a captured
// link, without the file patterns' say.
void TLogoAppForm::TakeLaunch(const LaunchParameters& launch) {
    if (!launch.pendingTaskFile.empty()) {
        launch_.pendingTaskFile = launch.pendingTaskFile;
        if (!firstCaptureTick_)
            DownlLoadListExecute();
    }
    launchLinks_.insert(launchLinks_.end(), launch.addresses.begin(), launch.addresses.end());
    TakeNextLaunchLink();
}

// The next address from a command line, once no link waits for the dialog:
// a Running download of its file name takes it as an alternate, otherwise
// the new-download dialog opens with it.
void TLogoAppForm::TakeNextLaunchLink() {
    lists_.Serial().Run([this] {
        while (!launchLinks_.empty() && capturedUrl_.empty() && !newTaskOpen_) {
            const std::string url = launchLinks_.front();
            launchLinks_.pop_front();
            const int row = UrlFileName(url).empty() ? -1 : RunningDownloadWithName(url);
            if (row < 0) {
                capturedUrl_ = url;
                captureTimer_->start();
                return;
            }
            AddCapturedAlternate(*listRunning_->TaskAt(row), url, "");
            BringToFront();
            pageControl_->setCurrentIndex(kRunning);
            listRunning_->SelectRow(row);
        }
    });
}

// The window comes up from the tray or from behind others for the dialog.
void TLogoAppForm::BringToFront() {
    if (isHidden())
        ShowFromTray();
    raise();
    activateWindow();
}

// Watching links needs a file pattern to watch for; without one the
// toggle keeps its tick and says why.
bool TLogoAppForm::RefusedWithoutPatterns(QAction* toggle, bool tick) {
    toggle->setChecked(tick);
    if (WatchesFileNames(settings_->MonitoredFiles()))
        return false;
    prompter_.Error("Please specify at least one filename for automatic downloading. "
                    "Choose Tools - Options in menu.",
                    "Missing file patterns");
    return true;
}

void TLogoAppForm::Monitorclipboard1Click() {
    if (RefusedWithoutPatterns(monitorClipboard_, settings_->MonitorClipboard()))
        return;
    settings_->SetMonitorClipboard(!settings_->MonitorClipboard());
    monitorClipboard_->setChecked(settings_->MonitorClipboard());
    SaveSettings();
}

// Browser monitoring: the filter is told what to watch, or that nothing
// is watched any more.
void TLogoAppForm::Monitorbrowser1Click() {
    if (RefusedWithoutPatterns(monitorBrowser_, browserTick_))
        return;
    browserTick_ = !browserTick_;
    monitorBrowser_->setChecked(browserTick_);
    if (browserTick_ && !settings_->MonitorMSIE() && !settings_->MonitorNetscape()) {
        settings_->SetMonitorNetscape(true);
        settings_->SetMonitorMSIE(BrowserCheckPasses());
    }
    settings_->SetMonitorClicks(browserTick_);
    if (browserTick_) {
        TimerApplicationsTimer();
    } else {
        ClearFilterText();
        filterListSent_ = false;
    }
    SaveSettings();
}

// A browser that runs the filter is installed; else the user may say so
// (only while the window shows: hidden, the check fails).
bool TLogoAppForm::BrowserCheckPasses() {
    const auto question = BrowserQuestion(browserFinder_->Installed());
    if (!question)
        return true;
    if (!isVisible())
        return false;
    return prompter_.Message({*question, "Warning",
                              MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Cancel,
                              MsgIcon::Warning}) == MsgButton::Yes;
}

} // namespace karvelo
