// Links that reach the window from outside: the browser filter's shared
// blocks, the clipboard, and the capture timer that takes them up.
#include "engine/MatchMask.h"
#include "engine/UrlHelpers.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "model/Text.h"
#include "model/Url.h"
#include "platform/SharedBlock.h"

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

} // namespace

void TLogoAppForm::BuildCapture() {
    toDll_ = std::make_unique<SharedBlock>("From Karvelo stream", kBlockSize);
    fromDll_ = std::make_unique<SharedBlock>("To Karvelo stream", kBlockSize);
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
    connect(captureTimer_, &QTimer::timeout, this, &TLogoAppForm::DownlNewExecute);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TLogoAppForm::ClipboardChanged);
}

// After start-up: the filter's old text is dropped, the block watched, the
// filter told what to monitor, and the capture timer armed so that a task
// file or a captured link is taken up just after start.
void TLogoAppForm::StartCapture() {
    fromDll_->Write("");
    fromDll_->PollChange();
    blockWatch_->start();
    RetransferToDll();
    if (!launch_.trayStart || !launch_.pendingTaskFile.empty()) {
        captureTimer_->setInterval(kFirstCaptureInterval);
        captureTimer_->start();
    }
}

// The filter monitors the enabled file patterns and the names of the
// Running downloads, while browser monitoring is on.
void TLogoAppForm::RetransferToDll() {
    if (!settings_->MonitorMSIE() || !settings_->MonitorClicks())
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

// 0: the link became an alternate of a Running download (or was one
// already); 1: it is a new task; 2: it is ignored.
int TLogoAppForm::AcceptCapturedUrl(const std::string& url) {
    const std::string name = UrlFileName(url);
    if (LowerCase(std::filesystem::path(name).extension().string()) == ".exe" && IsHttpQuery(url))
        return 2;
    const UrlParts parts = SplitUrl(url);
    const std::string scheme = LowerCase(parts.scheme);
    if (!LooksLikeUrl(parts.scheme + "://" + parts.host) || name.empty() ||
        (!scheme.empty() && scheme != "http" && scheme != "ftp"))
        return 2;
    const int row = RunningDownloadWithName(url);
    if (row < 0) {
        const std::string lower = LowerCase(name);
        for (const std::string& entry : settings_->MonitoredFiles())
            if (!entry.empty() && entry[0] == 'Y' &&
                MatchMask(entry.substr(1), lower) == MaskResult::Match) {
                pageControl_->setCurrentIndex(0);
                return 1;
            }
        return 2;
    }
    TOptions& task = *listRunning_->TaskAt(row);
    for (int i = 0; i < task.AltAdresses().Count(); ++i)
        if (LowerCase(task.AltAdresses().Items(i).ServerUrl()) == LowerCase(url))
            return 0;
    TServerItem& alternate = task.AltAdresses().Add();
    alternate.SetServer(url);
    if (settings_->UseReferer())
        alternate.SetReferer(capturedReferer_);
    alternate.SetSENo(-1);
    alternate.SetSize(-1);
    alternate.SetEnabled(true);
    listRunning_->SelectRow(row);
    return 0;
}

// The first Running download whose address has the same file name.
int TLogoAppForm::RunningDownloadWithName(const std::string& url) {
    const std::string name = LowerCase(UrlFileName(url));
    int found = -1;
    for (int row = 0; row < listRunning_->RowCount() && found < 0; ++row) {
        const TOptions& task = *listRunning_->TaskAt(row);
        if (task.TaskType() == TTaskType::tskDownload &&
            LowerCase(UrlFileName(task.WebAddress())) == name)
            found = row;
    }
    return found;
}

// The filter wrote a link, optionally followed by ":::" and its referer.
void TLogoAppForm::ShrObjTextChange() {
    const std::string text = Trimmed(fromDll_->Read());
    if (!text.empty()) {
        const size_t mark = text.find(":::");
        if (settings_->UseReferer() && mark != std::string::npos)
            capturedReferer_ = text.substr(mark + 3);
        // A link that arrives while the lists are being changed waits in line.
        dispatcher_->Lists().Run([this, url = text.substr(0, mark)] {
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
    const QString text = QGuiApplication::clipboard()->text();
    if (!settings_->MonitorClipboard() || text.isEmpty() || text == lastCopiedUrl_)
        return;
    const std::string link = text.trimmed().toStdString();
    if (link.find_first_of("\r\n") != std::string::npos)
        return;
    dispatcher_->Lists().Run([this, link] {
        if (AcceptCapturedUrl(link) == 1)
            captureTimer_->start();
    });
}

// The capture timer fired. Its first firing after start-up only ends the
// start-up capture; a waiting link is kept for the new-task dialog.
void TLogoAppForm::DownlNewExecute() {
    captureTimer_->stop();
    captureTimer_->setInterval(kCaptureIntervalAfterDialog);
    if (firstCaptureTick_) {
        firstCaptureTick_ = false;
        captureTimer_->setInterval(kCaptureInterval);
    }
}

} // namespace karvelo
