// The HTTP side of a worker: checking a URL with its redirect, and one
// download attempt with resume and truncation ranges.
#include "engine/HttpSession.h"

#include "model/DateTime.h"
#include "platform/ProgramFolder.h"

#include <thread>

namespace karvelo {

void TWebThread::HttpSession::Configure() {
    const TOptions& task = *w_.workCopy_;
    client_.SetUserAgent(task.Identify());
    client_.SetUser(task.TCPUser());
    client_.SetPassword(task.TCPPassword());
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

Outcome TWebThread::HttpSession::Ended(bool ok) const {
    return OutcomeOf(Protocol::Http, status_, ok, w_.terminated_, client_.ErrorText());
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

// A HEAD that gets no answer within the no-data time-out is aborted and
// ends without headers.
void TWebThread::HttpSession::HeaderRequest() {
    w_.timedOut_ = false;
    headersDone_ = false;
    w_.requestDone_ = false;
    client_.SetReferer(w_.currentItem_->Referer());
    client_.Head();
    w_.ArmNoDataDeadline();
    while (!headersDone_ && !w_.requestDone_ && !w_.terminated_) {
        client_.Pump(20);
        if (w_.noData_.Passed()) {
            Abort();
            w_.timedOut_ = true;
            return;
        }
    }
    WaitIdle(); // the answer's status arrives with the end of the request
}

// A check succeeds unless its last answer is a permanent error; the size
// it found, or left as it was, is for the caller to judge.
Outcome TWebThread::HttpSession::Check() {
    TServerItem& item = *w_.currentItem_;
    const int savedTimeout = w_.timeoutSecs_;
    w_.timeoutSecs_ = w_.workCopy_->TimeoutResume();
    w_.ReportStatus("Checking " + item.Server(), false);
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
    HeaderRequest();
    if (!w_.redirectLocation_.empty() && !w_.terminated_) {
        Abort();
        HeaderRequest();
    }
    const bool ok = !IsPermanentStatus(Protocol::Http, status_);
    w_.timeoutSecs_ = savedTimeout;
    if (ok) {
        item.SetLastCheck(Now());
        w_.altDataChanged_ = true;
    }
    return Ended(ok);
}

// Decides at the end of the answer's headers where its body goes.
void TWebThread::HttpSession::OnDownloadHeaders() {
    const BodyPlacement placement = PlaceBody(client_.StatusCode(), w_.resumeFrom_,
                                              client_.ContentLength(), client_.ContentRange());
    w_.staging_.Place(placement);
    w_.resumeFrom_ = placement.base;
}

// A GET from the resume position (to the truncation limit), staged and
// flushed into the target.
Outcome TWebThread::HttpSession::Download() {
    w_.PrepareDownloadAttempt();
    if (w_.terminated_ || !w_.staging_.Create(StagingFolder(), w_.resumeFrom_))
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
    w_.ReportStatus(w_.attemptPrefix_ + "Downloading " + item.Server(), false);
    w_.RunWatchdog([this] { return client_.Get(); }, false);
    w_.FlushStaging(true);
    w_.Sync([&] { w_.ShowProgress(); });
    Abort();
    w_.staging_.Drop();
    const bool ok = client_.Failure() == HttpFailure::None && !w_.timedOut_ &&
                    (status_ == 200 || status_ == 206);
    return Ended(ok);
}

} // namespace karvelo
