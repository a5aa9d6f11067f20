// The FTP branch of a worker: checking a URL, one download attempt with
// resume and one upload attempt with resume, delete or rename.
#include "engine/FileHelpers.h"
#include "engine/ProcessWide.h"
#include "engine/SinkStream.h"
#include "engine/UrlHelpers.h"
#include "engine/WebThread.h"
#include "model/DateTime.h"
#include "net/FtpClient.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace karvelo {

namespace {

// The password of anonymous logins: by custom an e-mail address, which
// public servers ask for but do not check. KARVELO_FTP_ANONYMOUS_PASSWORD
// replaces the program's own.
std::string AnonymousPassword() {
    const char* own = std::getenv("KARVELO_FTP_ANONYMOUS_PASSWORD");
    return own ? own : "karvelo@example.com";
}
constexpr const char* kAnonymousUser = "anonymous";
// Sent while checking: a server that takes it can restart transfers.
constexpr const char* kRestartProbe = "rest 1";

int64_t TickMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

FtpConnectionType ConnectionTypeOf(TFtpConnectionType type) {
    switch (type) {
    case TFtpConnectionType::ftpProxy:
        return FtpConnectionType::FtpProxy;
    case TFtpConnectionType::ftpSocks4:
        return FtpConnectionType::Socks4;
    case TFtpConnectionType::ftpSocks4A:
        return FtpConnectionType::Socks4A;
    case TFtpConnectionType::ftpSocks5:
        return FtpConnectionType::Socks5;
    default:
        return FtpConnectionType::Direct;
    }
}

// The name an upload takes instead of an existing file's: a space and a
// number from 0 to 9999 before the last dot, or in front of a name without one.
std::string RenamedUploadName(const std::string& name) {
    static thread_local std::mt19937 random{std::random_device{}()};
    const std::string tag =
        " " + std::to_string(std::uniform_int_distribution<int>(0, 9999)(random));
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? tag + name : name.substr(0, dot) + tag + name.substr(dot);
}

} // namespace

// A new client for the current item. The login and port are the item's:
// for the task's own URL they are the task's, and an alternate on another
// server never receives the task's password.
void TWebThread::CreateFtpClient() {
    FreeFtpClient();
    auto client = std::make_unique<FtpClient>();
    const TOptions& task = *workCopy_;
    const TServerItem& item = *currentItem_;
    client->SetHost(SplitUrl(item.Server()).host);
    if (task.UseFTPProxy()) {
        client->SetConnectionType(ConnectionTypeOf(task.FTPProxyType()));
        if (task.FTPProxyType() == TFtpConnectionType::ftpProxy) {
            client->SetProxyHost(task.FTPProxy());
            if (task.FTPProxyPort() != -1)
                client->SetProxyPort(task.FTPProxyPort());
        } else if (task.FTPProxyType() != TFtpConnectionType::ftpDirect) {
            client->SetSocksServer(task.FTPProxy());
            client->SetSocksUserCode(task.FTPProxyUser());
            client->SetSocksPassword(task.FTPProxyPassword());
            if (task.FTPProxyPort() != -1)
                client->SetSocksPort(task.FTPProxyPort());
        }
    }
    if (item.Port() != -1)
        client->SetPort(item.Port());
    client->SetUser(item.User().empty() ? kAnonymousUser : item.User());
    client->SetPassword(item.Password().empty() ? AnonymousPassword() : item.Password());
    client->SetPassive(task.Passive());
    client->SetTimeoutSecs(timeoutSecs_);
    client->SetOnRequestDone([this](FtpRequest request, bool error) { OnFtpDone(request, error); });
    client->SetOnProgress(
        [this](int64_t, bool&) { deadline_ = TickMs() + int64_t{timeoutSecs_} * 1000; });
    ftp_ = std::move(client);
}

void TWebThread::FreeFtpClient() {
    if (!ftp_)
        return;
    ftp_->Abort();
    ftp_.reset();
    stagingStream_.reset();
}

// A failed SIZE leaves the size unknown (-1): a size of 0 would pass an
// unreachable file for an empty one.
void TWebThread::OnFtpDone(FtpRequest request, bool error) {
    ftpStatus_ = ftp_->StatusCode();
    requestFailed_ = error;
    if (request == FtpRequest::Size) {
        currentItem_->SetSize(error ? -1 : ftp_->SizeResult());
    } else if (request == FtpRequest::Raw && ftp_->LocalFileName() == kRestartProbe) {
        if (!error)
            currentItem_->SetResuming(true);
        else if (ftpStatus_ == 202 || (ftpStatus_ >= 500 && ftpStatus_ <= 504))
            currentItem_->SetResuming(false);
    }
    requestDone_ = true;
}

// Waits for the running request; past the no-data deadline the client is
// aborted and the request ends as the client's own time-out would.
void TWebThread::WaitFtp() {
    requestDone_ = false;
    deadline_ = TickMs() + int64_t{timeoutSecs_} * 1000;
    try {
        while (!requestDone_ && !terminated_) {
            ftp_->Pump(20);
            if (!requestDone_ && TickMs() > deadline_) {
                AbortFtp();
                ftpStatus_ = 426;
                requestFailed_ = true;
                requestDone_ = true;
            }
        }
    } catch (...) {
        requestDone_ = true;
    }
}

// The client closes everything at once and is ready when Abort returns.
void TWebThread::AbortFtp() {
    ftp_->Abort();
}

// Connects and logs in, retrying as the task's connect retries say. A
// refused login (530) is retried; a server that wants an account (332)
// is not, while online. True when logged in.
bool TWebThread::FtpLogin() {
    const std::string host = UrlHost(currentItem_->Server());
    const int retries = workCopy_->RetryConnect();
    int n = 0;
    do {
        ReportStatus("Connecting to " + host, false);
        ftp_->Connect();
        WaitFtp();
        WaitOnline();
        if (terminated_ || ftp_->Connected())
            break;
        if (ftpStatus_ != 332)
            ftpStatus_ = -1;
        if (!IsPermanentError() || !Globals().Online) {
            ++n;
            if (n <= retries) {
                ReportStatus(std::to_string(n) + "/" + std::to_string(retries) + " waiting " +
                                 std::to_string(workCopy_->DelayConnect()) +
                                 " seconds for next login to " + host,
                             false);
                Pause(workCopy_->DelayConnect() * 1000);
            }
        }
    } while (n > 0 && n <= retries && !terminated_);
    if (n > retries) {
        ReportStatus("I can't connect to " + host, true);
        reported_ = true;
    }
    return !terminated_ && ftp_->Connected();
}

// Logs in and changes to the item's folder for a transfer, with the data
// callback in place; false when the attempt cannot go on.
bool TWebThread::FtpEnterFolder() {
    if (terminated_ || !FtpLogin())
        return false;
    WaitOnline();
    if (terminated_)
        return false;
    SetFtpNames();
    ftp_->Cwd();
    WaitFtp();
    if (terminated_)
        return false;
    ftp_->SetOnProgress([this](int64_t count, bool& abort) {
        if (OnData(count))
            abort = true;
    });
    transferred_ = 0;
    return true;
}

void TWebThread::SetFtpNames() {
    ftp_->SetHostFileName(UrlFileName(currentItem_->Server()));
    ftp_->SetHostFolder(UrlFolder(currentItem_->Server()));
}

// Files matching the settings' text masks travel as text (TYPE A).
void TWebThread::FtpTransferType() {
    if (IsTextFile(currentItem_->Server(), *globalCopy_))
        ftp_->TypeA();
    else
        ftp_->TypeI();
    WaitFtp();
}

// Logs in, probes for restarts, and asks for the size. A failed SIZE fails
// the check, permanently or to be retried by its code.
bool TWebThread::FtpCheck() {
    const int savedTimeout = timeoutSecs_;
    timeoutSecs_ = workCopy_->TimeoutResume();
    ReportStatus("Checking " + currentItem_->Server(), false);
    httpStatus_ = ftpStatus_ = -1;
    CreateFtpClient();
    ClaimHostWaiting(currentItem_->Server());
    bool ok = false;
    const auto step = [&](bool (FtpClient::*request)()) {
        (ftp_.get()->*request)();
        WaitFtp();
        return !terminated_;
    };
    if (!terminated_) {
        ftp_->Connect();
        WaitFtp();
        WaitOnline();
    }
    if (!terminated_ && ftp_->Connected()) {
        ftp_->SetLocalFileName(kRestartProbe);
        const bool probed = step(&FtpClient::Raw);
        WaitOnline();
        SetFtpNames();
        if (probed && !terminated_ && step(&FtpClient::Cwd)) {
            FtpTransferType();
            if (!terminated_ && step(&FtpClient::Size))
                ok = !IsPermanentError() && !requestFailed_;
        }
    } else if (!terminated_ && ftpStatus_ != 332 && ftpStatus_ != 500) {
        ftpStatus_ = -1;
    }
    WaitOnline();
    if (!terminated_) {
        ftp_->SetOnRequestDone([this](FtpRequest, bool) { requestDone_ = true; });
        if (ftp_->Connected()) {
            ftp_->Quit();
            WaitFtp();
        }
    }
    FreeFtpClient();
    timeoutSecs_ = savedTimeout;
    if (ok) {
        currentItem_->SetLastCheck(Now());
        altDataChanged_ = true;
    }
    return ok;
}

void TWebThread::FtpDownload() {
    reported_ = false;
    PrepareDownloadAttempt();
    if (terminated_ || !MakeStagingFile()) {
        SettleDownloadAttempt();
        return;
    }
    CreateFtpClient();
    stagingStream_ = std::make_unique<SinkStream>(
        [this](const char* data, size_t size) { return WriteStaging(data, size); });
    ftp_->SetLocalStream(stagingStream_.get());
    ftp_->SetNoAutoResumeAt(true);
    ftp_->SetResumeAt(resumeFrom_);
    ftp_->SetFileBeginOffset(0);
    WaitOnline();

    const auto fetch = [&] {
        if (!FtpEnterFolder())
            return;
        ReportStatus(attemptPrefix_ + "Downloading " + currentItem_->Server(), false);
        FtpTransferType();
        if (terminated_)
            return;
        ftp_->Size();
        WaitFtp();
        if (terminated_)
            return;
        if (IsPermanentError()) {
            ReportCheckFailureOrOffline();
            reported_ = true;
            return;
        }
        VerifySize();
        if (terminated_)
            return;
        // A file restarted from the beginning (or shortened meanwhile) cannot
        // be resumed where it was: the bytes would land behind a hole.
        if (resumeFrom_ > 0 && LocalFileSize() < resumeFrom_) {
            resumeFrom_ = stagingBase_ = 0;
            rollBackPending_ = false;
            if (!workCopy_->UseTruncate())
                targetSize_ = workCopy_->Size();
        }
        RunWatchdog(
            [this] {
                if (resumeFrom_ == 0)
                    return ftp_->Retr();
                ftp_->SetResumeAt(resumeFrom_);
                ftp_->SetFileBeginOffset(resumeFrom_);
                return ftp_->RestRetr();
            },
            false);
        if (ftp_->Connected())
            AbortFtp();
    };
    if (!terminated_)
        fetch();

    if (!reported_)
        ReportStatus("Disconnected", false);
    AbortFtp();
    FlushStaging(true);
    Sync([&] { ShowProgress(); });
    ftp_->SetLocalStream(nullptr);
    FreeFtpClient();
    DropStagingFile();
    SettleDownloadAttempt();
}

// The upload takes another name: the task's address follows it, and the
// task forgets the overwrite so that a later attempt resumes that file.
void TWebThread::RenameUploadTarget() {
    TServerItem& item = *currentItem_;
    const UrlParts parts = SplitUrl(item.Server());
    const std::string name = RenamedUploadName(UrlFileName(item.Server()));
    const std::string url =
        BuildUrl(parts.scheme, item.User(), item.Password(), parts.host,
                 item.Port() == -1 ? std::string() : std::to_string(item.Port()),
                 UrlFolder(item.Server()) + name);
    ftp_->SetHostFileName(name);
    item.SetServer(url);
    workCopy_->SetWebAddress(url);
    workCopy_->SetForceOverwrite(false);
    Sync([&] {
        if (taskRecord_) {
            taskRecord_->SetWebAddress(url);
            taskRecord_->SetForceOverwrite(false);
        }
    });
}

// One upload attempt: the remote file's size says where to go on. The
// upload is complete only when the server took the file without error.
void TWebThread::FtpUpload() {
    TOptions& task = *workCopy_;
    reported_ = false;
    CloseTargetLock();
    nextProgress_ = 0;
    rollBackPending_ = false;
    timeoutSecs_ = task.TimeoutNoResume();
    flushed_ = speedMarkBytes_ = transferred_ = 0;
    resumeFrom_ = 0;
    ClaimHostWaiting(currentItem_->Server());
    if (terminated_ || !IsFtp(currentItem_->Server()))
        return;
    CreateFtpClient();
    ftp_->SetLocalFileName(task.SaveToFile());
    WaitOnline();

    bool stored = false;
    const auto send = [&] {
        if (!FtpEnterFolder())
            return;
        if (task.ForceOverwrite() && task.OverWrite() == TOverwrite::ovDelete && !terminated_) {
            ftp_->Dele();
            WaitFtp();
            if (terminated_)
                return;
            task.SetForceOverwrite(false);
            Sync([&] {
                if (taskRecord_)
                    taskRecord_->SetForceOverwrite(false);
            });
        } else if (task.ForceOverwrite() && task.OverWrite() == TOverwrite::ovRename) {
            RenameUploadTarget();
        }
        if (terminated_)
            return;
        ReportStatus(attemptPrefix_ + "Uploading " +
                         std::filesystem::path(task.SaveToFile()).filename().string() + " to " +
                         currentItem_->Server(),
                     false);
        FtpTransferType();
        ftp_->Size();
        WaitFtp();
        if (terminated_)
            return;
        resumeFrom_ = std::max<int64_t>(0, currentItem_->Size());
        task.SetCurrentSize(resumeFrom_);
        if (targetSize_ > 0 && resumeFrom_ >= targetSize_) {
            complete_ = true;
            reported_ = true;
            return;
        }
        ReportStatus(attemptPrefix_ + "Uploading " + task.SaveToFile() + " to " + task.WebAddress(),
                     false);
        requestFailed_ = true; // until the server's reply says otherwise
        RunWatchdog(
            [this] {
                if (resumeFrom_ == 0)
                    return ftp_->Stor();
                ftp_->SetNoAutoResumeAt(true);
                ftp_->SetResumeAt(resumeFrom_);
                return ftp_->RestAppe();
            },
            true);
        stored = requestDone_ && !timedOut_ && !requestFailed_;
        if (ftp_->Connected())
            AbortFtp();
    };
    timedOut_ = false;
    send();

    if (!reported_)
        ReportStatus("Disconnected", false);
    AbortFtp();
    Sync([&] { ShowProgress(); });
    FreeFtpClient();
    if (stored && targetSize_ >= 0 && task.CurrentSize() >= targetSize_)
        complete_ = true;
}

} // namespace karvelo
