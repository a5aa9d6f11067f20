// The transfer machinery of a worker: the steps around each download
// attempt, flushing the staging file into the target, disk checks, the
// watchdog loop, data callbacks and progress.
#include "engine/FileHelpers.h"
#include "engine/ProcessWide.h"
#include "engine/ProtocolSession.h"
#include "engine/RemoveFile.h"
#include "engine/RunLimits.h"
#include "engine/UrlHelpers.h"
#include "engine/WebThread.h"
#include "platform/ProgramFolder.h"

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace karvelo {

namespace {

constexpr std::chrono::milliseconds kFlushInterval{180000};
// The progress of a body of unknown length is shown every this many bytes.
constexpr int64_t kUnknownLengthStep = 1 << 20;

void CreateFolderOf(const std::string& file) {
    std::error_code ec;
    const auto folder = std::filesystem::path(file).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
}

} // namespace

int64_t TWebThread::LocalFileSize() const {
    return FileSizeOf(workCopy_->SaveToFile());
}

void TWebThread::OpenTargetLock() {
    CloseTargetLock();
    const std::string target = workCopy_->SaveToFile();
    if (target.empty())
        return;
    CreateFolderOf(target);
    targetLock_ = open(target.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
}

void TWebThread::CloseTargetLock() {
    if (targetLock_ >= 0)
        close(targetLock_);
    targetLock_ = -1;
}

// Steps every download attempt begins with: the resume decision (with
// roll-back), the target's folder and lock, the no-data time-out, the
// counters and the host claim. The staging file then starts at the resume
// position.
void TWebThread::PrepareDownloadAttempt() {
    CloseTargetLock();
    nextProgress_ = 0;
    const TOptions& task = *workCopy_;
    const std::string local = task.SaveToFile();
    if (currentItem_->Resuming()) {
        resumeFrom_ = std::max<int64_t>(0, LocalFileSize());
        if (resumeFrom_ > 0 && globalCopy_->UseRollBack()) {
            const int64_t rollBack = std::clamp<int64_t>(globalCopy_->RollBack(), 0, resumeFrom_);
            resumeFrom_ = std::max<int64_t>(0, resumeFrom_ - rollBack);
            if (resumeFrom_ == 0)
                RemoveFile(local);
        }
    } else {
        RemoveFile(local);
        resumeFrom_ = 0;
    }
    OpenTargetLock();
    // Staging files of earlier versions that were killed are not wanted.
    static std::once_flag cleaned;
    std::call_once(cleaned, [] { RemoveLeftStagingFiles(StagingFolder()); });
    request_.timeoutSecs =
        TimeoutSeconds(currentItem_->Resuming() ? task.TimeoutResume() : task.TimeoutNoResume());
    speedMarkBytes_ = 0;
    transferred_ = 0;
    ClaimHostWaiting(currentItem_->Server());
}

bool TWebThread::BeginDownload() {
    PrepareDownloadAttempt();
    return !terminated_ && StartStaging();
}

// The attempt reached its goal when the file is whole (a dynamic URL has no
// known end and counts as whole once fetched). A body of unknown length is
// whole when it arrived to its end, and its length is then the file's size.
// An attempt for an empty file is complete when the server answered it.
bool TWebThread::AttemptComplete(const Outcome& outcome) {
    const int64_t local = LocalFileSize();
    if ((targetSize_ > 0 && local >= targetSize_) ||
        (targetSize_ == 0 && outcome.kind == Outcome::Kind::Done) ||
        workCopy_->WebAddress().find('?') != std::string::npos)
        return true;
    if (targetSize_ < 0 && outcome.kind == Outcome::Kind::Done) {
        workCopy_->SetSize(local);
        return true;
    }
    return false;
}

bool TWebThread::ConfirmSize() {
    VerifySize();
    if (terminated_ || !currentItem_)
        return false;
    // A file restarted from the beginning (or shortened meanwhile) cannot
    // be resumed where it was: the bytes would land behind a hole.
    if (resumeFrom_ > 0 && LocalFileSize() < resumeFrom_) {
        resumeFrom_ = 0;
        staging_.Place({.base = 0, .skip = 0, .allowance = -1});
        if (!workCopy_->UseTruncate())
            targetSize_ = workCopy_->Size();
    }
    return true;
}

// As a changed size found by a check: the next attempt starts over.
void TWebThread::SizeChanged(int64_t size) {
    currentItem_->SetSize(size);
    VerifySize();
    if (!workCopy_->UseTruncate())
        targetSize_ = size;
    altDataChanged_ = true;
    MergeAlternates();
}

// The attempt's bytes go straight into the target; a target that cannot be
// opened for writing ends the run.
bool TWebThread::StartStaging() {
    const std::string target = workCopy_->SaveToFile();
    CreateFolderOf(target);
    if (staging_.Create(target, resumeFrom_))
        return true;
    Abandon("I can't create " + target);
    return false;
}

void TWebThread::FlushStaging() {
    if (searchMode_ || !staging_.IsOpen())
        return;
    Sync([&] { CheckDisk(); });
    WaitOnline();
    if (diskFull_ || !staging_.HasNewBytes())
        return;
    const std::string target = workCopy_->SaveToFile();
    if (staging_.FlushOut() == StagingFile::Flush::WriteError) {
        Abandon("Error writing to " + target);
        return;
    }
    // Nearly full: the running transfer stops where it is.
    const int64_t free = FreeSpaceOf(target);
    if (free >= 0 && free < int64_t{globalCopy_->MinDiskSpace()} * 1048576 + 5000000 &&
        staging_.Size() > 10000000 && session_)
        session_->Abort();
}

void TWebThread::CheckDisk() {
    diskFull_ = false;
    std::string path;
    switch (workCopy_->TaskType()) {
    case TTaskType::tskDownload:
        path = workCopy_->SaveToFile();
        break;
    case TTaskType::tskSearch:
    case TTaskType::tskMP3Search:
        path = ProgramFolder();
        break;
    default:
        return;
    }
    if (path.empty())
        return;
    const int64_t free = FreeSpaceOf(path);
    const int64_t limit = int64_t{globalCopy_->MinDiskSpace()} * 1048576 + 100000;
    if (free >= 0 && free <= limit) {
        ApplyStatus("Disk space below " + std::to_string(globalCopy_->MinDiskSpace()) +
                        "MB - aborting.",
                    true);
        end_.statusShown = true;
        diskFull_ = true;
        Terminate();
    }
}

// Runs one request to its end, watching its speed and its silence.
void TWebThread::RunWatchdog(const std::function<bool()>& startRequest, bool upload) {
    request_.done = false;
    request_.noAnswerSecs = 0;
    speedMarkTime_ = MonotonicMs();
    speedMarkBytes_ = transferred_;
    if (!startRequest()) {
        request_.done = true;
        return;
    }
    request_.ArmNoData();
    Deadline flush;
    flush.Start(kFlushInterval);
    int measurements = 0;
    int checks = 0;
    bool slowAbortWindow = false;
    bool forced = false;
    try {
        while (!request_.done && !terminated_) {
            session_->Pump(20);
            const int64_t now = MonotonicMs();
            const int64_t sinceMark = now - speedMarkTime_;
            if (sinceMark > (measurements == 0 ? 2000 : 15000)) {
                const int64_t interval = session_->SpeedInterval(sinceMark);
                const int64_t speed =
                    std::llround(static_cast<double>(transferred_ - speedMarkBytes_) * 1000.0 /
                                 static_cast<double>(interval));
                speedMarkTime_ = now;
                speedMarkBytes_ = transferred_;
                ++measurements;
                Sync([&] {
                    workCopy_->SetSpeed(speed);
                    if (taskRecord_) {
                        taskRecord_->SetSpeed(speed);
                        host_.SpeedChanged(*taskRecord_);
                    }
                });
                if (measurements % 4 == 0) {
                    ++checks;
                    if (slowAbortWindow && speed < minSpeed_ && currentItem_->Resuming()) {
                        session_->Abort();
                        forced = true;
                        break;
                    }
                    if (speed < 1.5 * minSpeed_)
                        PingHost(UrlHost(currentItem_->Server()));
                    if (upload || checks % 5 == 0)
                        slowAbortWindow = !slowAbortWindow;
                }
            }
            if (!upload && flush.Passed()) {
                FlushStaging();
                flush.Renew();
            }
            if (request_.noData.Passed()) {
                session_->Abort();
                request_.noAnswerSecs = request_.timeoutSecs;
                forced = true;
                break;
            }
        }
    } catch (...) {
        request_.done = true;
    }
    if (forced) {
        request_.timedOut = true;
        request_.done = true;
    }
}

bool TWebThread::OnData(int64_t transferredNow) {
    request_.noData.Renew();
    transferred_ = transferredNow;
    if (searchMode_) // a result page: no progress, no truncation
        return false;
    if (transferred_ >= nextProgress_)
        ShowProgress();
    return workCopy_->UseTruncate() && targetSize_ >= 0 &&
           resumeFrom_ + BytesThisTransfer() >= targetSize_;
}

// An upload counts what the client has sent; a download counts what reached
// the staging file.
int64_t TWebThread::BytesThisTransfer() const {
    if (workCopy_->TaskType() == TTaskType::tskUpload)
        return transferred_;
    return staging_.Size();
}

void TWebThread::ShowProgress() {
    Sync([&] { ApplyProgress(); });
}

void TWebThread::ApplyProgress() {
    TOptions& work = *workCopy_;
    if (searchMode_) {
        if (!work.IsSearch())
            return;
        const int percent = work.MaxHits() == 0
                                ? 0
                                : static_cast<int>(std::lround(100.0 * work.AltAdresses().Count() /
                                                               work.MaxHits()));
        if (taskRecord_)
            host_.ProgressChanged(*taskRecord_, percent);
        return;
    }
    const int64_t totalDone = resumeFrom_ + BytesThisTransfer();
    // Of a body of unknown length only the bytes so far are known.
    const int percent = targetSize_ > 0 ? static_cast<int>(totalDone * 100 / targetSize_) : 0;
    nextProgress_ =
        targetSize_ > 0
            ? std::llround((percent + 1) / 100.0 * static_cast<double>(targetSize_)) - resumeFrom_
            : BytesThisTransfer() + kUnknownLengthStep;
    work.SetCurrentSize(totalDone);
    if (taskRecord_) {
        taskRecord_->SetSpeed(work.Speed());
        taskRecord_->SetCurrentSize(totalDone);
        host_.ProgressChanged(*taskRecord_, percent);
    }
}

} // namespace karvelo
