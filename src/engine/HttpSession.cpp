// The HTTP side of a worker: checking a URL with its redirect, and one
// download attempt with resume and truncation ranges.
#include "engine/HttpSession.h"

#include "engine/ProcessWide.h"
#include "engine/RunLimits.h"
#include "engine/UrlHelpers.h"
#include "model/DateTime.h"

#include <thread>

namespace karvelo {

// The login is the item's: for the task's own URL it is the task's, and a
// mirror or search hit never receives the task's password.
void TWebThread::HttpSession::Configure() {
    const TOptions& task = *w_.workCopy_;
    client_.SetUserAgent(task.Identify());
    client_.SetTrust(CurrentHttpTrust());
    client_.SetUser(w_.currentItem_->User());
    client_.SetPassword(w_.currentItem_->Password());
    if (task.UseHTTPProxy()) {
        client_.SetProxy(task.HTTPProxy());
        client_.SetProxyPassword(task.HTTPProxyPassword());
        client_.SetProxyPort(task.HTTPProxyPort());
        client_.SetProxyUser(task.HTTPProxyUser());
    }
    client_.SetOnRequestDone([this] {
        status_ = client_.StatusCode();
        w_.requestDone_ = true;
    });
    client_.SetOnDocumentData([this](size_t size) {
        if (w_.OnData(w_.transferred_ + static_cast<int64_t>(size))) {
            client_.Abort();
            w_.timedOut_ = true;
        }
    });
}

void TWebThread::HttpSession::Abort() {
    client_.Abort();
    WaitIdle();
}

void TWebThread::HttpSession::WaitIdle() {
    while (!client_.IsIdle()) {
        client_.Pump(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A failed request names its trouble, even where a check counts it as no
// verdict: the certificate, the connection, or the answer's status and
// reason (a GET that a check aborted keeps its status).
Outcome TWebThread::HttpSession::Ended(bool ok) const {
    if (!ok && !w_.terminated_ && w_.noAnswerSecs_ > 0) {
        // The client reads an aborted request as 404; a server that stayed
        // silent has said nothing about the file and is asked again.
        return {Outcome::Kind::Retry, Protocol::Http, -1,
                "no answer within " + std::to_string(w_.noAnswerSecs_) + " s", Trouble::Connection};
    }
    Outcome outcome = OutcomeOf(Protocol::Http, status_, ok, w_.terminated_, client_.ErrorText());
    if (w_.terminated_)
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
void TWebThread::HttpSession::OnHeaders() {
    const int status = client_.StatusCode();
    if (w_.currentItem_ && status >= 200 && status < 300) {
        if (const auto length = client_.ContentLength())
            w_.currentItem_->SetSize(*length);
        w_.currentItem_->SetResuming(client_.AcceptsByteRanges());
    }
    headersDone_ = true;
}

void TWebThread::HttpSession::OnRedirect(const std::string& location) {
    if (w_.terminated_ || client_.StatusCode() == 404)
        return;
    w_.redirectLocation_ = location;
    if (w_.currentItem_)
        w_.currentItem_->SetServer(location);
}

// A request that gets no answer within the no-data time-out is aborted and
// ends without headers. A GET is aborted once its headers are in, and keeps
// the status they brought.
void TWebThread::HttpSession::HeaderRequest(bool get) {
    w_.timedOut_ = false;
    w_.noAnswerSecs_ = 0;
    headersDone_ = false;
    w_.requestDone_ = false;
    client_.SetReferer(w_.currentItem_->Referer());
    if (get)
        client_.Get();
    else
        client_.Head();
    w_.ArmNoDataDeadline();
    while (!headersDone_ && !w_.requestDone_ && !w_.terminated_) {
        client_.Pump(20);
        if (w_.noData_.Passed()) {
            Abort();
            w_.timedOut_ = true;
            w_.noAnswerSecs_ = w_.timeoutSecs_;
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
// as it was, is for the caller to judge.
Outcome TWebThread::HttpSession::Check() {
    TServerItem& item = *w_.currentItem_;
    const int savedTimeout = w_.timeoutSecs_;
    w_.timeoutSecs_ = TimeoutSeconds(w_.workCopy_->TimeoutResume());
    w_.ReportStatus("Checking " + ShownUrl(item.Server(), item.Port()), false);
    Configure();
    w_.WaitOnline();
    if (w_.terminated_) {
        w_.timeoutSecs_ = savedTimeout;
        return Ended(false);
    }
    client_.SetOnHeaderEnd([this] { OnHeaders(); });
    client_.SetUrl(item.ServerUrl());
    w_.redirectLocation_.clear();
    client_.SetOnLocationChange([this](const std::string& location) { OnRedirect(location); });
    // Servers that do not know HEAD (405, 501) are asked with a GET.
    HeaderRequest(false);
    const bool get = (status_ == 405 || status_ == 501) && !w_.terminated_;
    if (get)
        HeaderRequest(true);
    if (!w_.redirectLocation_.empty() && !w_.terminated_) {
        Abort();
        HeaderRequest(get);
    }
    const bool ok = w_.noAnswerSecs_ == 0 && !IsPermanentStatus(Protocol::Http, status_) &&
                    client_.Failure() != HttpFailure::Malformed;
    w_.timeoutSecs_ = savedTimeout;
    if (ok) {
        item.SetLastCheck(Now());
        w_.altDataChanged_ = true;
    }
    return Ended(ok);
}

// Decides at the end of the answer's headers where its body goes. A
// partial answer that gives the file another length than the task knows
// belongs to a changed file: none of it is kept and the request ends.
void TWebThread::HttpSession::OnDownloadHeaders() {
    const auto range = client_.ContentRange();
    const int64_t known = w_.workCopy_->Size();
    if (client_.StatusCode() == 206 && range && range->total && known >= 0 &&
        *range->total != known) {
        changedSize_ = *range->total;
        w_.staging_.Place({.base = w_.resumeFrom_, .skip = 0, .allowance = 0});
        client_.Abort();
        return;
    }
    const BodyPlacement placement =
        PlaceBody(client_.StatusCode(), w_.resumeFrom_, client_.ContentLength(), range);
    w_.staging_.Place(placement);
    w_.resumeFrom_ = placement.base;
}

// A GET from the resume position (to the truncation limit), staged and
// flushed into the target.
Outcome TWebThread::HttpSession::Download() {
    w_.PrepareDownloadAttempt();
    if (w_.terminated_ || !w_.StartStaging())
        return Ended(false);
    const TServerItem& item = *w_.currentItem_;
    Configure();
    if (w_.resumeFrom_ > 0)
        client_.SetRangeBegin(w_.resumeFrom_);
    if (w_.targetSize_ != item.Size()) {
        client_.SetRangeEnd(w_.targetSize_);
        if (w_.resumeFrom_ == 0)
            client_.SetRangeBegin(0);
    }
    w_.WaitOnline();
    if (w_.terminated_) {
        w_.staging_.Drop();
        return Ended(false);
    }
    client_.SetReceiveSink(
        [this](const char* data, size_t size) { return w_.staging_.Write(data, size); });
    client_.SetOnHeaderEnd([this] { OnDownloadHeaders(); });
    client_.SetUrl(item.ServerUrl());
    client_.SetReferer(item.Referer());
    w_.ReportStatus(w_.attemptPrefix_ + "Downloading " + ShownUrl(item.Server(), item.Port()),
                    false);
    w_.RunWatchdog([this] { return client_.Get(); }, false);
    w_.FlushStaging();
    w_.Sync([&] { w_.ShowProgress(); });
    Abort();
    w_.staging_.Drop();
    if (changedSize_) {
        // As a changed size found by a check: the next attempt starts over.
        w_.currentItem_->SetSize(*changedSize_);
        w_.VerifySize();
        if (!w_.workCopy_->UseTruncate())
            w_.targetSize_ = *changedSize_;
        w_.altDataChanged_ = true;
        w_.MergeAlternates();
    }
    const bool ok = client_.Failure() == HttpFailure::None && !w_.timedOut_ &&
                    (status_ == 200 || status_ == 206);
    return Ended(ok);
}

} // namespace karvelo
