// The transfer machinery of a worker: staging file, flushing into the
// target, disk checks, the watchdog loop, data callbacks and progress.
#include "engine/FileHelpers.h"
#include "engine/ProcessWide.h"
#include "engine/UrlHelpers.h"
#include "engine/WebThread.h"
#include "model/ProgramPaths.h"
#include "net/FtpClient.h"
#include "net/HttpClient.h"
#include "platform/ProgramFolder.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace karvelo {

namespace {

constexpr int64_t kFlushIntervalMs = 180000;
constexpr size_t kStagingBufferBytes = 1 << 20;

int64_t TickMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CreateFolderOf(const std::string& file) {
    std::error_code ec;
    const auto folder = std::filesystem::path(file).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
}

// Copies length bytes from one file to another with the kernel's
// file-to-file copy, falling back to reading and writing.
bool CopyRange(int from, int64_t fromOffset, int to, int64_t toOffset, int64_t length) {
    loff_t in = fromOffset, out = toOffset;
    while (length > 0) {
        const ssize_t n = copy_file_range(from, &in, to, &out, static_cast<size_t>(length), 0);
        if (n > 0) {
            length -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return false;
        // Not supported between these files: copy through a buffer.
        std::vector<char> buffer(1 << 20);
        while (length > 0) {
            const ssize_t r = pread(from, buffer.data(),
                                    static_cast<size_t>(std::min<int64_t>(length, 1 << 20)), in);
            if (r <= 0)
                return false;
            for (ssize_t done = 0; done < r;) {
                const ssize_t w =
                    pwrite(to, buffer.data() + done, static_cast<size_t>(r - done), out + done);
                if (w <= 0)
                    return false;
                done += w;
            }
            in += r;
            out += r;
            length -= r;
        }
    }
    return true;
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
    targetLock_ = open(target.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
}

void TWebThread::CloseTargetLock() {
    if (targetLock_ >= 0)
        close(targetLock_);
    targetLock_ = -1;
}

bool TWebThread::MakeStagingFile() {
    DropStagingFile();
    std::string name = (StagingFolder() / "kvgXXXXXX").string();
    stagingFd_ = mkostemp(name.data(), O_CLOEXEC);
    if (stagingFd_ < 0)
        return false;
    stagingFile_ = name;
    stagingSize_ = 0;
    stagingBuffer_.clear();
    stagingBuffer_.reserve(kStagingBufferBytes);
    return true;
}

void TWebThread::DropStagingFile() {
    if (stagingFd_ >= 0)
        close(stagingFd_);
    stagingFd_ = -1;
    if (!stagingFile_.empty())
        unlink(stagingFile_.c_str());
    stagingFile_.clear();
}

// Body bytes are gathered and written to the staging file in large pieces.
bool TWebThread::WriteStaging(const char* data, size_t size) {
    size_t take = size;
    if (bodyAllowance_ >= 0) {
        take = static_cast<size_t>(std::min<int64_t>(bodyAllowance_, static_cast<int64_t>(size)));
        bodyAllowance_ -= static_cast<int64_t>(take);
    }
    stagingBuffer_.append(data, take);
    stagingSize_ += static_cast<int64_t>(take);
    return stagingBuffer_.size() < kStagingBufferBytes || WriteOutStagingBuffer();
}

bool TWebThread::WriteOutStagingBuffer() {
    size_t done = 0;
    while (done < stagingBuffer_.size()) {
        const ssize_t n =
            write(stagingFd_, stagingBuffer_.data() + done, stagingBuffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    stagingBuffer_.clear();
    return true;
}

// A transfer that brought the whole file from its first byte in one piece
// moves its staging file into place instead of copying it.
bool TWebThread::MoveStagingIntoPlace(const std::string& target) {
    if (fchmod(stagingFd_, 0644) != 0 || rename(stagingFile_.c_str(), target.c_str()) != 0)
        return false;
    stagingFile_.clear();
    return true;
}

void TWebThread::FlushStaging(bool last) {
    if (searchMode_ || stagingFd_ < 0)
        return;
    Sync([&] { CheckDisk(); });
    WaitOnline();
    if (diskFull_ || stagingSize_ == flushed_)
        return;
    CloseTargetLock();
    const std::string target = workCopy_->SaveToFile();
    CreateFolderOf(target);
    const bool staged = WriteOutStagingBuffer();
    const bool wholeFile = last && staged && flushed_ == 0 && stagingBase_ == 0 &&
                           (restartTarget_ || LocalFileSize() <= 0);
    if (wholeFile && MoveStagingIntoPlace(target)) {
        flushed_ = stagingSize_;
        restartTarget_ = false;
        rollBackPending_ = false;
        targetLock_ = open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (targetLock_ >= 0)
            Sync([&] { CheckDisk(); });
        return;
    }
    const int fd = staged ? open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644) : -1;
    if (fd < 0) {
        ReportStatus((staged ? "I can't create " : "Error writing to ") + target, true);
        reported_ = true;
        Terminate();
    } else {
        // The staging bytes belong in the target from stagingBase_ on; a
        // server that sent the whole file instead of the asked range
        // restarts the target from its first byte.
        bool ok = true;
        if (restartTarget_) {
            ok = ftruncate(fd, 0) == 0;
            restartTarget_ = false;
        }
        rollBackPending_ = false;
        ok = ok &&
             CopyRange(stagingFd_, flushed_, fd, stagingBase_ + flushed_, stagingSize_ - flushed_);
        if (!ok) {
            ReportStatus("Error writing to " + target, true);
            reported_ = true;
            Terminate();
        }
        flushed_ = stagingSize_;
        const int64_t free = FreeSpaceOf(stagingFile_);
        if (free >= 0 && free < int64_t{globalCopy_->MinDiskSpace()} * 1048576 + 5000000 &&
            stagingSize_ > 10000000)
            AbortClientForDisk();
        close(fd);
    }
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        targetLock_ = open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (targetLock_ >= 0)
            Sync([&] { CheckDisk(); });
    }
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
        reported_ = true;
        diskFull_ = true;
        Terminate();
    }
}

void TWebThread::PumpClient() {
    if (ftp_)
        ftp_->Pump(20);
    else
        http_->Pump(20);
}

void TWebThread::AbortClient() {
    if (ftp_)
        AbortFtp();
    else
        AbortHttp();
}

// The disk is nearly full: the running transfer stops where it is. An FTP
// client ends an aborted request without an event, so the request counts
// as done here.
void TWebThread::AbortClientForDisk() {
    if (http_) {
        std::lock_guard lock(clientMutex_);
        http_->Abort();
    } else if (ftp_) {
        AbortFtp();
        requestDone_ = true;
    }
}

// Runs one request to its end, watching its speed and its silence.
void TWebThread::RunWatchdog(const std::function<bool()>& startRequest, bool upload) {
    complete_ = false;
    requestDone_ = false;
    speedMarkTime_ = TickMs();
    speedMarkBytes_ = transferred_;
    if (!startRequest()) {
        requestDone_ = true;
        return;
    }
    deadline_ = TickMs() + int64_t{timeoutSecs_} * 1000;
    int64_t flushTime = TickMs() + kFlushIntervalMs;
    int measurements = 0;
    int checks = 0;
    bool slowAbortWindow = false;
    bool forced = false;
    try {
        while (!requestDone_ && !terminated_) {
            PumpClient();
            const int64_t now = TickMs();
            const int64_t sinceMark = now - speedMarkTime_;
            if (sinceMark > (measurements == 0 ? 2000 : 15000)) {
                const int64_t interval = ftp_ ? sinceMark + 1 : sinceMark;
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
                        AbortClient();
                        forced = true;
                        break;
                    }
                    if (speed < 1.5 * minSpeed_)
                        PingHost(UrlHost(currentItem_->Server()));
                    if (upload || checks % 5 == 0)
                        slowAbortWindow = !slowAbortWindow;
                }
            }
            if (!upload && now > flushTime) {
                FlushStaging();
                flushTime = TickMs() + kFlushIntervalMs;
            }
            if (TickMs() > deadline_) {
                AbortClient();
                forced = true;
                break;
            }
        }
    } catch (...) {
        requestDone_ = true;
    }
    if (forced) {
        timedOut_ = true;
        requestDone_ = true;
    }
}

bool TWebThread::OnData(int64_t transferredNow) {
    deadline_ = TickMs() + int64_t{timeoutSecs_} * 1000;
    transferred_ = transferredNow;
    totalDone_ = resumeFrom_ + BytesThisTransfer();
    if (transferred_ >= nextProgress_)
        Sync([&] { ShowProgress(); });
    if (workCopy_->UseTruncate() && targetSize_ >= 0 && totalDone_ >= targetSize_) {
        complete_ = true;
        return true;
    }
    return false;
}

// An upload counts what the FTP client has sent; a download counts what
// reached the staging file.
int64_t TWebThread::BytesThisTransfer() const {
    if (ftp_ && workCopy_->TaskType() == TTaskType::tskUpload)
        return ftp_->ByteCount();
    return stagingSize_;
}

void TWebThread::ShowProgress() {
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
    totalDone_ = resumeFrom_ + BytesThisTransfer();
    if (targetSize_ <= 0)
        return;
    const int percent = static_cast<int>(totalDone_ * 100 / targetSize_);
    nextProgress_ =
        std::llround((percent + 1) / 100.0 * static_cast<double>(targetSize_)) - resumeFrom_;
    work.SetCurrentSize(totalDone_);
    if (taskRecord_) {
        taskRecord_->SetSpeed(work.Speed());
        taskRecord_->SetCurrentSize(totalDone_);
        host_.ProgressChanged(*taskRecord_, percent);
    }
}

} // namespace karvelo
