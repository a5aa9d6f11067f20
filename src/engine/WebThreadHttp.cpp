// The HTTP branch of a worker: checking a URL, following redirects and
// downloading one attempt with resume, roll-back and truncation.
#include "engine/FileHelpers.h"
#include "engine/ProcessWide.h"
#include "engine/RemoveFile.h"
#include "engine/UrlHelpers.h"
#include "engine/WebThread.h"
#include "model/DateTime.h"
#include "model/Text.h"
#include "net/HttpClient.h"

#include <charconv>
#include <filesystem>
#include <thread>

namespace karvelo {

namespace {

int64_t TickMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t NumberOr(const std::string& text, int64_t fallback) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value
                                                                                  : fallback;
}

// "bytes FIRST-LAST/TOTAL" of a partial answer: first and last byte.
bool ParseContentRange(const std::string& value, int64_t& first, int64_t& last) {
    const std::string v = LowerCase(Trimmed(value));
    if (!v.starts_with("bytes "))
        return false;
    const auto dash = v.find('-', 6);
    const auto slash = v.find('/', 6);
    if (dash == std::string::npos || slash == std::string::npos || slash < dash)
        return false;
    first = NumberOr(v.substr(6, dash - 6), -1);
    last = NumberOr(v.substr(dash + 1, slash - dash - 1), -1);
    return first >= 0 && last >= first;
}

} // namespace

bool TWebThread::IsErrorRedirect(const std::string& oldUrl, const std::string& newUrl) {
    const std::string a = LowerCase(UrlFileName(oldUrl));
    const std::string b = LowerCase(UrlFileName(newUrl));
    if (!IsWebPageName(b) || IsWebPageName(a) || IsHttpQuery(oldUrl))
        return false;
    for (const char* word : {"404", "error", "found"})
        if (b.find(word) != std::string::npos && a.find(word) == std::string::npos)
            return true;
    return false;
}

void TWebThread::CreateHttpClient() {
    FreeHttpClient();
    auto client = std::make_unique<HttpClient>();
    const TOptions& task = *workCopy_;
    client->SetUserAgent(task.Identify());
    client->SetUser(task.TCPUser());
    client->SetPassword(task.TCPPassword());
    if (task.UseHTTPProxy()) {
        client->SetProxy(task.HTTPProxy());
        client->SetProxyPassword(task.HTTPProxyPassword());
        client->SetProxyPort(task.HTTPProxyPort());
        client->SetProxyUser(task.HTTPProxyUser());
    }
    client->SetOnRequestDone([this] {
        httpStatus_ = http_->StatusCode();
        requestDone_ = true;
    });
    client->SetOnDocumentData([this](size_t size) {
        if (OnData(transferred_ + static_cast<int64_t>(size))) {
            http_->Abort();
            timedOut_ = true;
        }
    });
    std::lock_guard lock(clientMutex_);
    http_ = std::move(client);
}

void TWebThread::WaitHttpIdle() {
    while (http_ && !http_->IsIdle()) {
        http_->Pump(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TWebThread::FreeHttpClient() {
    if (!http_)
        return;
    http_->Abort();
    WaitHttpIdle();
    std::lock_guard lock(clientMutex_);
    http_.reset();
}

void TWebThread::AbortHttp() {
    http_->Abort();
    WaitHttpIdle();
}

// Size and resume ability come from a successful answer only: the length
// of an error page says nothing about the file.
void TWebThread::OnHeaders() {
    const int status = http_->StatusCode();
    if (currentItem_ && status >= 200 && status < 300) {
        for (const std::string& line : http_->HeaderLines()) {
            if (LowerCase(line).find("content-length:") == std::string::npos)
                continue;
            const auto space = line.find(' ');
            currentItem_->SetSize(
                NumberOr(Trimmed(space == std::string::npos ? "" : line.substr(space + 1)), -1));
        }
        currentItem_->SetResuming(LowerCase(Trimmed(http_->AcceptRanges())) == "bytes");
    }
    headersDone_ = true;
}

void TWebThread::OnRedirect(const std::string& location) {
    if (terminated_ || http_->StatusCode() == 404)
        return;
    redirectLocation_ = location;
    if (currentItem_)
        currentItem_->SetServer(location);
}

void TWebThread::HttpHeaderRequest() {
    timedOut_ = false;
    headersDone_ = false;
    requestDone_ = false;
    http_->SetReferer(currentItem_->Referer());
    http_->Head();
    deadline_ = TickMs() + int64_t{timeoutSecs_} * 1000;
    // A request that gets no answer ends without headers.
    while (!headersDone_ && !requestDone_ && !terminated_) {
        http_->Pump(20);
        if (TickMs() > deadline_) {
            AbortHttp();
            timedOut_ = true;
            return;
        }
    }
    WaitHttpIdle(); // the answer's status arrives with the end of the request
}

bool TWebThread::HttpCheck() {
    const int savedTimeout = timeoutSecs_;
    timeoutSecs_ = workCopy_->TimeoutResume();
    ReportStatus("Checking " + currentItem_->Server(), false);
    httpStatus_ = ftpStatus_ = -1;
    CreateHttpClient();
    WaitOnline();
    if (terminated_) {
        FreeHttpClient();
        timeoutSecs_ = savedTimeout;
        return false;
    }
    http_->SetOnHeaderEnd([this] { OnHeaders(); });
    http_->SetUrl(currentItem_->ServerUrl());
    redirectLocation_.clear();
    http_->SetOnLocationChange([this](const std::string& location) { OnRedirect(location); });
    HttpHeaderRequest();
    if (!redirectLocation_.empty() && !terminated_) {
        AbortHttp();
        HttpHeaderRequest();
    }
    const bool ok = !IsPermanentError();
    FreeHttpClient();
    timeoutSecs_ = savedTimeout;
    if (ok) {
        currentItem_->SetLastCheck(Now());
        altDataChanged_ = true;
    }
    return ok;
}

void TWebThread::ApplyRedirectRule() {
    TOptions& task = *workCopy_;
    if (IsErrorRedirect(task.WebAddress(), redirectLocation_)) {
        // Treated as not found: whatever size the error page had is no
        // size of the file.
        httpStatus_ = 404;
        currentItem_->SetSize(-1);
        task.SetSize(-1);
        return;
    }
    if (task.EnteredAddress().empty())
        task.SetEnteredAddress(task.WebAddress());
    task.SetWebAddress(redirectLocation_);
}

// Decides where the body of the answer goes: a partial answer at the asked
// offset is staged for that offset; a whole-file answer to a ranged request
// restarts the file; an error answer writes nothing. A body is never taken
// beyond its announced length.
void TWebThread::OnDownloadHeaders() {
    const int status = http_->StatusCode();
    const int64_t announced = NumberOr(http_->HeaderValue("Content-Length"), -1);
    int64_t first = 0, last = 0;
    if (status == 206 && ParseContentRange(http_->HeaderValue("Content-Range"), first, last) &&
        first == resumeFrom_) {
        bodyAllowance_ = last - first + 1;
    } else if (status == 200) {
        if (resumeFrom_ > 0 || rollBackPending_)
            restartTarget_ = true;
        resumeFrom_ = 0;
        stagingBase_ = 0;
        rollBackPending_ = false;
        bodyAllowance_ = announced;
    } else {
        bodyAllowance_ = 0;
    }
}

// Steps every download attempt begins with: the resume decision (with
// roll-back), the target's folder and lock, the no-data time-out, the
// counters, the host claim and the staging file's place in the target.
void TWebThread::PrepareDownloadAttempt() {
    CloseTargetLock();
    nextProgress_ = 0;
    rollBackPending_ = false;
    const TOptions& task = *workCopy_;
    const std::string local = task.SaveToFile();
    if (currentItem_->Resuming()) {
        resumeFrom_ = std::max<int64_t>(0, LocalFileSize());
        if (resumeFrom_ > 0 && globalCopy_->UseRollBack()) {
            rollBackPending_ = true;
            rollBackBytes_ = std::min<int64_t>(resumeFrom_, globalCopy_->RollBack());
            resumeFrom_ = std::max<int64_t>(0, resumeFrom_ - rollBackBytes_);
            if (resumeFrom_ == 0) {
                RemoveFile(local);
                rollBackPending_ = false;
            }
        }
    } else {
        RemoveFile(local);
        resumeFrom_ = 0;
    }
    OpenTargetLock();
    timeoutSecs_ = currentItem_->Resuming() ? task.TimeoutResume() : task.TimeoutNoResume();
    flushed_ = 0;
    speedMarkBytes_ = 0;
    transferred_ = 0;
    ClaimHostWaiting(currentItem_->Server());
    stagingBase_ = resumeFrom_;
    restartTarget_ = false;
    bodyAllowance_ = -1;
}

// The attempt reached its goal when the file is whole (a dynamic URL has no
// known end and counts as whole once fetched).
void TWebThread::SettleDownloadAttempt() {
    if ((targetSize_ >= 0 && LocalFileSize() >= targetSize_) ||
        workCopy_->WebAddress().find('?') != std::string::npos)
        complete_ = true;
}

void TWebThread::HttpDownload() {
    PrepareDownloadAttempt();
    if (!terminated_ && MakeStagingFile()) {
        CreateHttpClient();
        if (resumeFrom_ > 0)
            http_->SetRangeBegin(resumeFrom_);
        if (targetSize_ != currentItem_->Size()) {
            http_->SetRangeEnd(targetSize_);
            if (resumeFrom_ == 0)
                http_->SetRangeBegin(0);
        }
        WaitOnline();
        if (terminated_) {
            FreeHttpClient();
        } else {
            http_->SetReceiveSink(
                [this](const char* data, size_t size) { return WriteStaging(data, size); });
            http_->SetOnHeaderEnd([this] { OnDownloadHeaders(); });
            http_->SetUrl(currentItem_->ServerUrl());
            http_->SetReferer(currentItem_->Referer());
            ReportStatus(attemptPrefix_ + "Downloading " + currentItem_->Server(), false);
            RunWatchdog([this] { return http_->Get(); }, false);
            FlushStaging(true);
            Sync([&] { ShowProgress(); });
            FreeHttpClient();
        }
        DropStagingFile();
    }
    SettleDownloadAttempt();
}

} // namespace karvelo
