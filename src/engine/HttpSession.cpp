// The HTTP side of a worker: checking a URL with its redirect, and one
// download attempt with resume and truncation ranges.
#include "engine/HttpSession.h"

#include "engine/ProcessWide.h"
#include "engine/StagingFile.h"
#include "engine/UrlHelpers.h"

#include <thread>

namespace karvelo {

// The login is the item's: for the task's own URL it is the task's, and a
// mirror or search hit never receives the task's password.
void HttpSession::Configure() {
    const TOptions& task = w_.Task();
    client_.SetUserAgent(task.Identify());
    client_.SetTrust(CurrentHttpTrust());
    client_.SetUser(w_.Item().User());
    client_.SetPassword(w_.Item().Password());
    if (task.UseHTTPProxy()) {
        client_.SetProxy(task.HTTPProxy());
        client_.SetProxyPassword(task.HTTPProxyPassword());
        client_.SetProxyPort(task.HTTPProxyPort());
        client_.SetProxyUser(task.HTTPProxyUser());
    }
    client_.SetOnRequestDone([this] {
        status_ = client_.StatusCode();
        w_.Request().done = true;
    });
    client_.SetOnDocumentData([this](size_t size) {
        received_ += static_cast<int64_t>(size);
        if (w_.OnData(received_)) {
            client_.Abort();
            w_.Request().timedOut = true;
            limitReached_ = true;
        }
    });
}

void HttpSession::Abort() {
    client_.Abort();
    WaitIdle();
}

void HttpSession::WaitIdle() {
    while (!client_.IsIdle()) {
        client_.Pump(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A failed request names its trouble, even where a check counts it as no
// verdict: the certificate, the connection, or the answer's status and
// reason (a GET that a check aborted keeps its status).
Outcome HttpSession::Ended(bool ok) const {
    const bool stopped = w_.Terminated();
    const int noAnswerSecs = w_.Request().noAnswerSecs;
    if (!ok && !stopped && noAnswerSecs > 0) {
        // The client reads an aborted request as 404; a server that stayed
        // silent has said nothing about the file and is asked again.
        return {Outcome::Kind::Retry, Protocol::Http, -1,
                "no answer within " + std::to_string(noAnswerSecs) + " s", Trouble::Connection};
    }
    Outcome outcome = OutcomeOf(Protocol::Http, status_, ok, stopped, client_.ErrorText());
    if (stopped)
        return outcome;
    const HttpFailure failure = client_.Failure();
    if (failure == HttpFailure::Certificate) {
        outcome.trouble = Trouble::Certificate;
    } else if (failure == HttpFailure::Network || failure == HttpFailure::Url) {
        outcome.trouble = Trouble::Connection;
    } else if (failure == HttpFailure::Malformed) {
        outcome.trouble = Trouble::Answer;
    } else if (status_ >= 400 &&
               (failure == HttpFailure::None || failure == HttpFailure::Aborted)) {
        outcome.trouble = status_ == 401   ? Trouble::Login
                          : status_ == 407 ? Trouble::ProxyLogin
                                           : Trouble::Answer;
        outcome.error = std::to_string(status_);
        if (failure == HttpFailure::None && !client_.ReasonPhrase().empty())
            outcome.error += " " + client_.ReasonPhrase();
    }
    return outcome;
}

// Size and resume ability come from a successful answer only: the length
// of an error page says nothing about the file.
void HttpSession::OnHeaders() {
    const int status = client_.StatusCode();
    if (status >= 200 && status < 300) {
        if (const auto length = client_.ContentLength())
            w_.Item().SetSize(*length);
        w_.Item().SetResuming(client_.AcceptsByteRanges());
    }
    headersDone_ = true;
}

void HttpSession::OnRedirect(const std::string& location) {
    if (w_.Terminated() || client_.StatusCode() == 404)
        return;
    redirect_ = location;
    w_.Item().SetServer(location);
}

// A request that gets no answer within the no-data time-out is aborted and
// ends without headers. A GET is aborted once its headers are in, and keeps
// the status they brought.
void HttpSession::HeaderRequest(bool get) {
    RequestState& request = w_.Request();
    request.timedOut = false;
    request.noAnswerSecs = 0;
    headersDone_ = false;
    request.done = false;
    client_.SetReferer(w_.Item().Referer());
    if (get)
        client_.Get();
    else
        client_.Head();
    request.ArmNoData();
    while (!headersDone_ && !request.done && !w_.Terminated()) {
        client_.Pump(20);
        if (request.noData.Passed()) {
            Abort();
            request.timedOut = true;
            request.noAnswerSecs = request.timeoutSecs;
            return;
        }
    }
    if (get && headersDone_) {
        const int status = client_.StatusCode();
        Abort();
        status_ = status;
        return;
    }
    WaitIdle(); // the answer's status arrives with the end of the request
}

// A check succeeds unless its last answer is a permanent error, breaks HTTP,
// or no answer came within the no-data time-out; the size it found, or left
// as it was, is for the caller to judge. The result names the address a
// redirect led to.
AttemptResult HttpSession::Result(bool ok) const {
    AttemptResult result;
    result.outcome = Ended(ok);
    result.complete = limitReached_;
    result.newAddress = redirect_;
    return result;
}

AttemptResult HttpSession::Check() {
    Configure();
    w_.WaitOnline();
    if (w_.Terminated())
        return Result(false);
    client_.SetOnHeaderEnd([this] { OnHeaders(); });
    client_.SetUrl(w_.Item().ServerUrl());
    client_.SetOnLocationChange([this](const std::string& location) { OnRedirect(location); });
    // Servers that do not know HEAD (405, 501) are asked with a GET.
    HeaderRequest(false);
    const bool get = (status_ == 405 || status_ == 501) && !w_.Terminated();
    if (get)
        HeaderRequest(true);
    if (!redirect_.empty() && !w_.Terminated()) {
        Abort();
        HeaderRequest(get);
    }
    const bool ok = w_.Request().noAnswerSecs == 0 && !IsPermanentStatus(Protocol::Http, status_) &&
                    client_.Failure() != HttpFailure::Malformed;
    return Result(ok);
}

// Decides at the end of the answer's headers where its body goes. A
// partial answer that gives the file another length than the task knows
// belongs to a changed file: none of it is kept and the request ends.
void HttpSession::OnDownloadHeaders() {
    const auto range = client_.ContentRange();
    const int64_t known = w_.Task().Size();
    if (client_.StatusCode() == 206 && range && range->total && known >= 0 &&
        *range->total != known) {
        changedSize_ = *range->total;
        w_.Staging().Place({.base = w_.ResumeFrom(), .skip = 0, .allowance = 0});
        client_.Abort();
        return;
    }
    const BodyPlacement placement =
        PlaceBody(client_.StatusCode(), w_.ResumeFrom(), client_.ContentLength(), range);
    w_.Staging().Place(placement);
    w_.SetResumeFrom(placement.base);
}

// A GET from the resume position (to the truncation limit), staged and
// flushed into the target.
AttemptResult HttpSession::Download() {
    if (!w_.BeginDownload())
        return Result(false);
    const TServerItem& item = w_.Item();
    Configure();
    const int64_t from = w_.ResumeFrom();
    if (from > 0)
        client_.SetRangeBegin(from);
    if (w_.TargetSize() != item.Size()) {
        client_.SetRangeEnd(w_.TargetSize());
        if (from == 0)
            client_.SetRangeBegin(0);
    }
    w_.WaitOnline();
    if (w_.Terminated()) {
        w_.Staging().Drop();
        return Result(false);
    }
    client_.SetReceiveSink(
        [this](const char* data, size_t size) { return w_.Staging().Write(data, size); });
    client_.SetOnHeaderEnd([this] { OnDownloadHeaders(); });
    client_.SetUrl(item.ServerUrl());
    client_.SetReferer(item.Referer());
    w_.ReportStatus(w_.AttemptPrefix() + "Downloading " + ShownUrl(item.Server(), item.Port()),
                    false);
    w_.RunWatchdog([this] { return client_.Get(); }, false);
    w_.FlushStaging();
    w_.ShowProgress();
    Abort();
    w_.Staging().Drop();
    if (changedSize_)
        w_.SizeChanged(*changedSize_);
    const bool ok = client_.Failure() == HttpFailure::None && !w_.Request().timedOut &&
                    (status_ == 200 || status_ == 206);
    return Result(ok);
}

} // namespace karvelo

namespace karvelo {

AttemptResult HttpSession::FetchPage(std::FILE* out) {
    Configure();
    client_.SetReceiveSink(
        [out](const char* data, size_t size) { return std::fwrite(data, 1, size, out) == size; });
    client_.SetUrl(w_.Item().ServerUrl());
    w_.RunWatchdog([this] { return client_.Get(); }, false);
    Abort();
    const bool ok = client_.Failure() == HttpFailure::None && !w_.Request().timedOut &&
                    status_ >= 200 && status_ < 300;
    return Result(ok);
}

} // namespace karvelo
