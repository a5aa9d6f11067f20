// The FTP side of a worker: checking a URL, one download attempt with
// resume, and one upload attempt with resume, delete or rename.
#include "engine/FtpSession.h"

#include "engine/ProcessWide.h"
#include "engine/RunLimits.h"
#include "engine/StagingFile.h"
#include "engine/UrlHelpers.h"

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
// How the SOCKS connector words a refused login.
constexpr const char* kSocksLoginRefused = "refused the user or password";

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

// The host to connect to: an IPv6 literal without its brackets.
std::string ConnectHost(const std::string& url) {
    const std::string host = SplitUrl(url).host;
    return host.size() > 2 && host.front() == '[' && host.back() == ']'
               ? host.substr(1, host.size() - 2)
               : host;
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

// A failure names its trouble by the client's last reply or its own words:
// a refused login (530, or an account wanted), a SOCKS server refusing its
// login, another error reply, or no connection at all.
Outcome FtpSession::Ended(bool ok) const {
    Outcome outcome = OutcomeOf(Protocol::Ftp, status_, ok, w_.Terminated(), client_.StatusText());
    if (ok || w_.Terminated() || outcome.error.empty())
        return outcome;
    const int code = client_.StatusCode();
    if (outcome.error.find(kSocksLoginRefused) != std::string::npos)
        outcome.trouble = Trouble::ProxyLogin;
    else if (code == 530 || code == 332)
        outcome.trouble = Trouble::Login;
    else if (code >= 400)
        outcome.trouble = Trouble::Answer;
    else if (code == 0)
        outcome.trouble = Trouble::Connection;
    return outcome;
}

AttemptResult FtpSession::Result(bool ok) const {
    AttemptResult result = result_;
    result.outcome = Ended(ok);
    return result;
}

FtpSession::FtpSession(SessionHost& host)
    : w_(host),
      staging_([this](const char* data, size_t size) { return w_.Staging().Write(data, size); }) {}

// The login and port are the item's: for the task's own URL they are the
// task's, and an alternate on another server never receives the task's
// password.
void FtpSession::Configure() {
    const TOptions& task = w_.Task();
    const TServerItem& item = w_.Item();
    client_.SetHost(ConnectHost(item.Server()));
    if (task.UseFTPProxy()) {
        client_.SetConnectionType(ConnectionTypeOf(task.FTPProxyType()));
        if (task.FTPProxyType() == TFtpConnectionType::ftpProxy) {
            client_.SetProxyHost(task.FTPProxy());
            if (task.FTPProxyPort() != -1)
                client_.SetProxyPort(task.FTPProxyPort());
        } else if (task.FTPProxyType() != TFtpConnectionType::ftpDirect) {
            client_.SetSocksServer(task.FTPProxy());
            client_.SetSocksUserCode(task.FTPProxyUser());
            client_.SetSocksPassword(task.FTPProxyPassword());
            if (task.FTPProxyPort() != -1)
                client_.SetSocksPort(task.FTPProxyPort());
        }
    }
    if (item.Port() != -1)
        client_.SetPort(item.Port());
    client_.SetUser(item.User().empty() ? kAnonymousUser : item.User());
    client_.SetPassword(item.Password().empty() ? AnonymousPassword() : item.Password());
    client_.SetPassive(task.Passive());
    client_.SetTimeoutSecs(w_.Request().timeoutSecs);
    client_.SetOnRequestDone([this](FtpRequest request, bool error) { OnDone(request, error); });
    client_.SetOnProgress([this](int64_t, bool&) { w_.Request().noData.Renew(); });
}

// A failed SIZE leaves the size unknown (-1): a size of 0 would pass an
// unreachable file for an empty one. The only command sent raw is the
// restart probe: 202 ("not implemented, superfluous") or 500 to 504 say the
// server cannot restart; another refusal leaves the item as it was.
void FtpSession::OnDone(FtpRequest request, bool error) {
    if (recording_) {
        status_ = client_.StatusCode();
        failed_ = error;
        if (request == FtpRequest::Size) {
            w_.Item().SetSize(error ? -1 : client_.SizeResult());
        } else if (request == FtpRequest::Raw) {
            if (status_ == 202 || (status_ >= 500 && status_ <= 504))
                w_.Item().SetResuming(false);
            else if (!error)
                w_.Item().SetResuming(true);
        }
    }
    w_.Request().done = true;
}

void FtpSession::Abort() {
    client_.Abort();
    w_.Request().done = true;
}

// Past the no-data deadline the client is aborted and the request ends as
// the client's own time-out would.
void FtpSession::Wait() {
    RequestState& request = w_.Request();
    request.done = false;
    request.ArmNoData();
    try {
        while (!request.done && !w_.Terminated()) {
            client_.Pump(20);
            if (!request.done && request.noData.Passed()) {
                client_.Abort();
                status_ = 426;
                failed_ = true;
                request.done = true;
            }
        }
    } catch (...) {
        request.done = true;
    }
}

// Connects and logs in, retrying as the task's connect retries say. A
// refused login (530) is retried; a server that wants an account (332)
// is not, while online. True when logged in.
bool FtpSession::Login() {
    const std::string host = UrlHost(w_.Item().Server());
    const TOptions& task = w_.Task();
    const int retries = RetryCount(task.RetryConnect());
    int n = 0;
    do {
        w_.ReportStatus("Connecting to " + host, false);
        client_.Connect();
        Wait();
        w_.WaitOnline();
        if (w_.Terminated() || client_.Connected())
            break;
        if (status_ != 332)
            status_ = -1;
        if (!IsPermanentStatus(Protocol::Ftp, status_) || !Globals().Online) {
            ++n;
            if (n <= retries) {
                w_.ReportStatus(std::to_string(n) + "/" + std::to_string(retries) + " waiting " +
                                    std::to_string(DelaySeconds(task.DelayConnect())) +
                                    " seconds for next login to " + host,
                                false);
                w_.Pause(DelayMs(task.DelayConnect()));
            }
        }
    } while (n > 0 && n <= retries && !w_.Terminated());
    if (n > retries) {
        w_.ReportStatus("I can't connect to " + host, true);
        result_.statusShown = true;
    }
    return !w_.Terminated() && client_.Connected();
}

// A URL names its folders from the login folder on, so a file in a user's
// home folder is reached without knowing where that lies. A name that no
// command may carry fails the request as the server's refusal would.
bool FtpSession::ChangeFolder() {
    const auto place = FtpPathOf(w_.Item().Server());
    if (!place) {
        status_ = 501;
        failed_ = true;
        return false;
    }
    file_ = place->file;
    for (const std::string& folder : place->folders) {
        client_.Cwd(folder);
        Wait();
        if (w_.Terminated() || failed_)
            return false;
    }
    return true;
}

// Logs in and changes to the item's folder for a transfer, with the data
// callback in place; false when the attempt cannot go on.
bool FtpSession::EnterFolder() {
    if (w_.Terminated() || !Login())
        return false;
    w_.WaitOnline();
    if (w_.Terminated() || !ChangeFolder())
        return false;
    client_.SetOnProgress([this](int64_t count, bool& abort) {
        if (w_.OnData(count)) {
            abort = true;
            result_.complete = true;
        }
    });
    return true;
}

// Files matching the settings' text masks travel as text (TYPE A).
void FtpSession::SetTransferType() {
    if (IsTextFile(w_.Item().Server(), w_.Settings()))
        client_.TypeA();
    else
        client_.TypeI();
    Wait();
}

// Logs in, probes for restarts, and asks for the size. A failed SIZE fails
// the check, permanently or to be retried by its code.
AttemptResult FtpSession::Check() {
    Configure();
    w_.ClaimHostWaiting(w_.Item().Server());
    bool ok = false;
    const auto done = [&] {
        Wait();
        return !w_.Terminated();
    };
    if (!w_.Terminated()) {
        client_.Connect();
        Wait();
        w_.WaitOnline();
    }
    if (!w_.Terminated() && client_.Connected()) {
        // Servers refuse restarts in text mode, the mode a session begins in.
        client_.TypeI();
        bool probed = done();
        if (probed) {
            client_.Raw(kRestartProbe);
            probed = done();
        }
        w_.WaitOnline();
        if (probed && !w_.Terminated() && ChangeFolder()) {
            SetTransferType();
            if (!w_.Terminated()) {
                client_.Size(file_);
                if (done())
                    ok = !IsPermanentStatus(Protocol::Ftp, status_) && !failed_;
            }
        }
    } else if (!w_.Terminated() && status_ != 332 && status_ != 500) {
        status_ = -1; // only these two refusals of a login are permanent
    }
    w_.WaitOnline();
    if (!w_.Terminated()) {
        recording_ = false; // the check's result stands
        if (client_.Connected()) {
            client_.Quit();
            Wait();
        }
    }
    client_.Abort();
    return Result(ok);
}

// The transfer of a download attempt after login: type, size, the size
// check, and RETR from the resume position.
void FtpSession::Fetch() {
    if (!EnterFolder())
        return;
    w_.ReportStatus(w_.AttemptPrefix() + "Downloading " +
                        ShownUrl(w_.Item().Server(), w_.Item().Port()),
                    false);
    SetTransferType();
    if (w_.Terminated())
        return;
    client_.Size(file_);
    Wait();
    if (w_.Terminated())
        return;
    if (IsPermanentStatus(Protocol::Ftp, status_)) {
        w_.ReportCheckFailure(OutcomeOf(Protocol::Ftp, status_, false, false), CheckFor::Download);
        result_.statusShown = true;
        return;
    }
    if (!w_.ConfirmSize())
        return;
    w_.RunWatchdog(
        [this] {
            const int64_t from = w_.ResumeFrom();
            return from == 0 ? client_.Retr(file_, staging_)
                             : client_.RestRetr(file_, staging_, from, from);
        },
        false);
    if (client_.Connected())
        client_.Abort();
}

AttemptResult FtpSession::Download() {
    if (!w_.BeginDownload())
        return Result(false);
    Configure();
    w_.WaitOnline();
    if (!w_.Terminated())
        Fetch();
    if (!result_.statusShown && !w_.ClosingLineShown())
        w_.ReportStatus("Disconnected", false);
    client_.Abort();
    w_.FlushStaging();
    w_.ShowProgress();
    w_.Staging().Drop();
    return Result(!failed_ && !w_.Request().timedOut);
}

// The upload takes another name: the task's address follows it once the
// attempt is over.
void FtpSession::RenameTarget() {
    TServerItem& item = w_.Item();
    const UrlParts parts = SplitUrl(item.Server());
    const std::string name = RenamedUploadName(UrlFileName(item.Server()));
    const std::string url =
        BuildUrl(parts.scheme, item.User(), item.Password(), parts.host,
                 item.Port() == -1 ? std::string() : std::to_string(item.Port()),
                 UrlFolder(item.Server()) + name);
    file_ = UrlDecode(name);
    item.SetServer(url);
    result_.newAddress = url;
    result_.overwriteDone = true;
}

// The transfer of an upload attempt after login: the existing remote file
// deleted or renamed as the task says, then its size says where to go on.
// True when the server took the file without error.
bool FtpSession::Send() {
    const TOptions& task = w_.Task();
    if (!EnterFolder())
        return false;
    if (task.ForceOverwrite() && task.OverWrite() == TOverwrite::ovDelete && !w_.Terminated()) {
        client_.Dele(file_);
        Wait();
        if (w_.Terminated())
            return false;
        result_.overwriteDone = true;
    } else if (task.ForceOverwrite() && task.OverWrite() == TOverwrite::ovRename) {
        RenameTarget();
    }
    if (w_.Terminated())
        return false;
    const std::string shown = ShownUrl(w_.Item().Server(), w_.Item().Port());
    w_.ReportStatus(w_.AttemptPrefix() + "Uploading " +
                        std::filesystem::path(task.SaveToFile()).filename().string() + " to " +
                        shown,
                    false);
    SetTransferType();
    client_.Size(file_);
    Wait();
    if (w_.Terminated())
        return false;
    const int64_t remoteSize = std::max<int64_t>(0, w_.Item().Size());
    w_.SetResumeFrom(remoteSize);
    if (w_.TargetSize() > 0 && remoteSize >= w_.TargetSize()) {
        result_.complete = true;
        result_.statusShown = true;
        return false;
    }
    w_.ReportStatus(w_.AttemptPrefix() + "Uploading " + task.SaveToFile() + " to " + shown, false);
    failed_ = true; // until the server's reply says otherwise
    const std::string local = task.SaveToFile();
    w_.RunWatchdog(
        [this, &local, remoteSize] {
            // The remote file was just found this long: APPE adds at its end.
            // REST before APPE is refused by many servers.
            return remoteSize == 0 ? client_.Stor(local, file_)
                                   : client_.Appe(local, file_, remoteSize);
        },
        true);
    const bool stored = w_.Request().done && !w_.Request().timedOut && !failed_;
    if (client_.Connected())
        client_.Abort();
    return stored;
}

// One upload attempt. The upload is complete only when the server took the
// file without error.
AttemptResult FtpSession::Upload() {
    Configure();
    w_.WaitOnline();
    w_.Request().timedOut = false;
    const bool stored = Send();
    if (!result_.statusShown && !w_.ClosingLineShown())
        w_.ReportStatus("Disconnected", false);
    client_.Abort();
    w_.ShowProgress();
    const int64_t target = w_.TargetSize();
    if (stored && target >= 0 && w_.Task().CurrentSize() >= target)
        result_.complete = true;
    return Result(stored);
}

} // namespace karvelo
