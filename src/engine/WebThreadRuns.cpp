// The runs of a worker: upload, download and search, with their retry loops.
#include "engine/FileHelpers.h"
#include "engine/ProcessWide.h"
#include "engine/ProtocolSession.h"
#include "engine/RunLimits.h"
#include "engine/UrlHelpers.h"
#include "engine/WebThread.h"
#include "model/DateTime.h"
#include "model/Text.h"

#include <filesystem>
#include <random>

namespace karvelo {

namespace {
constexpr double kRecheckDays = 100;
} // namespace

// Checks with retries: a success ends the pattern; a failure that stops
// retrying runs onStop; any other failure pauses and counts. Returns true
// when the pattern gave up.
bool TWebThread::ConnectRetry(const std::function<void()>& onSuccess,
                              const std::function<bool()>& stopsRetrying,
                              const std::function<void()>& onStop) {
    int failures = 0;
    do {
        if (Check().kind == Outcome::Kind::Done) {
            failures = 0;
            onSuccess();
        } else if (stopsRetrying()) {
            onStop();
        } else {
            Pause(DelayMs(workCopy_->DelayConnect()));
            ++failures;
        }
    } while (failures != 0 && failures <= RetryCount(workCopy_->RetryConnect()) && !terminated_);
    return failures > RetryCount(workCopy_->RetryConnect());
}

void TWebThread::ReportCause() {
    if (const auto line = CauseLine(lastTrouble_); line && !terminated_)
        ReportStatus(line->text, line->error);
}

// The failure report of a check of the current item, by its outcome; a
// run that was stopped meanwhile has no download check to report.
void TWebThread::ReportCheckFailure(const Outcome& outcome, CheckFor use) {
    Outcome seen = outcome;
    if (terminated_)
        seen.kind = Outcome::Kind::Stopped;
    if (const auto line = CheckFailureLine(
            seen, use, ShownUrl(currentItem_->Server(), currentItem_->Port()), Globals().Online))
        ReportStatus(line->text, line->error);
}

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

void TWebThread::ApplyRedirectRule() {
    TOptions& task = *workCopy_;
    if (IsErrorRedirect(task.WebAddress(), redirectLocation_)) {
        // Treated as not found: whatever size the error page had is no
        // size of the file.
        lastCheck_ = OutcomeOf(Protocol::Http, 404, false, false);
        currentItem_->SetSize(-1);
        task.SetSize(-1);
        return;
    }
    if (task.EnteredAddress().empty())
        task.SetEnteredAddress(task.WebAddress());
    task.SetWebAddress(redirectLocation_);
}

// The waiting line between two transfer attempts; false when the run must
// stop (retries used up or terminated).
bool TWebThread::RetryPause(int attempt, const char* what) {
    const int retries = RetryCount(workCopy_->RetryDownl());
    if (attempt + 1 > retries) {
        ReportCause();
        Conclude(std::to_string(retries) + " times tried to " + what +
                     (std::string(what) == "upload"
                          ? " this file. Increase retry count or try later."
                          : " this file. Increase retry count, try another URL or try later."),
                 true);
        return false;
    }
    ReportStatus(std::to_string(attempt + 1) + "/" + std::to_string(retries) + " waiting " +
                     std::to_string(DelaySeconds(workCopy_->DelayDownl())) + " seconds for next " +
                     what + " retry",
                 false);
    Pause(DelayMs(workCopy_->DelayDownl()));
    WaitOnline();
    return !terminated_;
}

void TWebThread::UploadRun() {
    lastCheck_ = {};
    lastTrouble_ = {};
    TOptions& task = *workCopy_;
    ForgetCurrentItem();
    task.SetSize(task.Size()); // stores the local file's size
    targetSize_ = task.UseTruncate() ? int64_t{task.TruncateLimit()} * 1024 : task.Size();
    ItemFromTask();

    bool permanent = false;
    if (std::abs(Now() - task.LastCheck()) > kRecheckDays) {
        const bool gaveUp = ConnectRetry(
            [&] {
                task.SetLastCheck(Now());
                task.SetResuming(currentItem_->Resuming());
                task.SetCurrentSize(currentItem_->Size());
                MergeAlternates();
            },
            [&] { return lastCheck_.Permanent(); },
            [&] {
                if (currentItem_->Resuming())
                    task.SetResuming(true);
                task.SetLastCheck(Now());
                MergeAlternates();
            });
        if (gaveUp) {
            ReportCause();
            ReportCheckFailure(lastCheck_, CheckFor::Upload);
            end_.statusShown = true;
            ForgetCurrentItem();
            return;
        }
        permanent = lastCheck_.Permanent();
    }
    if (permanent) {
        task.SetSize(0);
        task.SetLastCheck(Now());
    }
    if (terminated_) {
        ForgetCurrentItem();
        return;
    }
    for (int attempt = 0;; ++attempt) {
        attemptPrefix_ =
            std::to_string(attempt + 1) + "/" + std::to_string(RetryCount(task.RetryDownl())) + " ";
        const Outcome outcome = UploadAttempt();
        if (terminated_ || outcome.kind == Outcome::Kind::Done || !RetryPause(attempt, "upload"))
            break;
    }
    ForgetCurrentItem();
}

// One upload attempt: the steps before the protocol's own. Uploads go over
// FTP only: over HTTP nothing is sent.
Outcome TWebThread::UploadAttempt() {
    end_.statusShown = false;
    CloseTargetLock();
    nextProgress_ = 0;
    request_.timeoutSecs = TimeoutSeconds(workCopy_->TimeoutNoResume());
    speedMarkBytes_ = transferred_ = 0;
    resumeFrom_ = 0;
    ClaimHostWaiting(currentItem_->Server());
    if (terminated_)
        return OutcomeOf(Protocol::Ftp, -1, false, true);
    return Settle(RunSession(&ProtocolSession::Upload));
}

bool TWebThread::CheckTaskUrl() {
    TOptions& task = *workCopy_;
    return ConnectRetry(
        [&] {
            task.SetLastCheck(Now());
            task.SetResuming(currentItem_->Resuming());
            task.SetSize(currentItem_->Size());
            if (!redirectLocation_.empty())
                ApplyRedirectRule();
        },
        [&] { return lastCheck_.Permanent() && Globals().Online; }, [] {});
}

void TWebThread::DownloadRun() {
    TOptions& task = *workCopy_;
    lastTrouble_ = {};
    if (task.OnlySearch()) {
        SearchForAlternates();
        if (task.Size() != -1) {
            const std::string line = "Searching for alternate URLs finished. Found " +
                                     std::to_string(newResults_) + " results";
            if (!task.DownloadAfterSearch()) {
                Conclude(line, false);
                return;
            }
            ReportStatus(line, false);
        }
    }
    ItemFromTask();
    OpenTargetLock();
    targetSize_ = task.UseTruncate() ? int64_t{task.TruncateLimit()} * 1024 : currentItem_->Size();
    // An empty target proves nothing (the lock has just created it): a
    // download of size 0 still asks the server.
    if (targetSize_ > 0 && LocalFileSize() >= targetSize_) {
        end_.complete = true;
        return;
    }
    if (task.OnlySearch()) {
        Conclude("Searching for alternate URLs finished. Found " + std::to_string(newResults_) +
                     " results",
                 false);
        return;
    }

    redirectLocation_.clear();
    bool gaveUp = false;
    if ((task.StartAddress().empty() && std::abs(Now() - task.LastCheck()) > kRecheckDays) ||
        task.Size() == -1)
        gaveUp = CheckTaskUrl();
    StoreItem(*currentItem_);
    if (task.WebAddress().find('?') != std::string::npos && !lastCheck_.Permanent() &&
        Globals().Online && currentItem_->Size() == -1) {
        static thread_local std::mt19937 random{std::random_device{}()};
        currentItem_->SetSize(4000 + std::uniform_int_distribution<int>(0, 19999)(random));
    }
    // A server that answered the check without a length (a chunked body)
    // has the file all the same: it is fetched to its end, without resume.
    const bool unknownLength = !gaveUp && lastCheck_.kind == Outcome::Kind::Done &&
                               lastCheck_.status >= 200 && lastCheck_.status < 300 &&
                               Globals().Online && currentItem_->Size() == -1 &&
                               task.StartAddress().empty() && !IsFtp(task.WebAddress());
    const bool goOn = !task.StartAddress().empty() || terminated_ ||
                      (!gaveUp && !lastCheck_.Permanent() && Globals().Online &&
                       (currentItem_->Size() != -1 || unknownLength));
    if (!goOn) {
        // The cause in plain words, then the check's own line.
        ReportCause();
        ReportCheckFailure(lastCheck_, CheckFor::Download);
        bool fromCopies = false;
        if (Globals().Online && !terminated_) {
            currentItem_->SetSize(-1);
            task.SetSize(-1);
            fromCopies = VerifySize(true);
        }
        if (fromCopies)
            DisableOwnAddress();
        ForgetCurrentItem();
        if (fromCopies) {
            DownloadAttempts(false);
            return;
        }
        if (!terminated_)
            end_.statusShown = true;
        return;
    }

    WaitOnline();
    if (terminated_) {
        ForgetCurrentItem();
        return;
    }
    StoreItem(*currentItem_);
    if (task.StartAddress().empty() && !unknownLength)
        VerifySize();
    MergeAlternates();
    WaitOnline();
    if (terminated_)
        return;

    targetSize_ = task.UseTruncate() ? int64_t{task.TruncateLimit()} * 1024 : currentItem_->Size();
    ForgetCurrentItem();
    bool deferredSearch = false;
    if (boss_ && task.StartAddress().empty() && task.UseFtpSearch() && task.Size() > 102400 &&
        !IsTextFile(task.WebAddress(), *globalCopy_) &&
        task.AltAdresses().Count() < task.MaxHits()) {
        if (PingHost(UrlHost(task.WebAddress())) < 71)
            deferredSearch = true;
        else
            SearchForAlternates();
    }
    WaitOnline();
    if (terminated_)
        return;
    MergeAlternates();

    if (task.WebAddress().find('?') != std::string::npos || unknownLength) {
        DynamicDownload();
        return;
    }
    DownloadAttempts(deferredSearch);
}

// The attempts of a download from the task's address and its alternates,
// each from the one that answers best; a deferred search runs before the
// second.
void TWebThread::DownloadAttempts(bool deferredSearch) {
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0 && deferredSearch) {
            ForgetCurrentItem();
            SearchForAlternates();
            deferredSearch = false;
        }
        ForgetCurrentItem();
        LoadGlobals();
        RefreshWorkCopy();
        if (workCopy_->AltAdresses().Count() > 0 && workCopy_->StartAddress().empty())
            PingAlternates();
        WaitOnline();
        if (terminated_)
            return;
        const Choice choice = ChooseForAttempt();
        if (choice == Choice::EndRun)
            return;
        workCopy_->SetStartAddress("");
        if (choice == Choice::None || !currentItem_) {
            ReportCause();
            Abandon("Error downloading file. Try to search for alternate URLs.");
            return;
        }
        if (currentItem_->Size() == -1) {
            Check();
            const int64_t size = currentItem_->Size();
            if (size == -1 || (workCopy_->Size() != -1 && workCopy_->Size() != size)) {
                if (attempt + 1 > RetryCount(workCopy_->RetryDownl()))
                    return;
                continue;
            }
        }
        if (workCopy_->Size() == -1) {
            workCopy_->SetSize(currentItem_->Size());
            workCopy_->SetResuming(currentItem_->Resuming());
            MergeAlternates();
        }
        if (!DownloadAttempt(attempt))
            return;
    }
}

// The task's own address is missing: no attempt chooses it among the copies.
void TWebThread::DisableOwnAddress() {
    const std::string own = currentItem_->ServerUrl();
    const TServerCollection& alternates = workCopy_->AltAdresses();
    for (int j = 0; j < alternates.Count(); ++j)
        if (alternates.Items(j).ServerUrl() == own) {
            DisableAlternate(j, own);
            return;
        }
}

// One transfer of the download run; false when the run stops (done,
// terminated, or retries used up), else after the pause before the next.
bool TWebThread::DownloadAttempt(int attempt) {
    attemptPrefix_ = std::to_string(attempt + 1) + "/" +
                     std::to_string(RetryCount(workCopy_->RetryDownl())) + " ";
    const Outcome outcome = Transfer();
    WaitOnline();
    if (terminated_ || outcome.kind == Outcome::Kind::Done || !RetryPause(attempt, "download"))
        return false;
    workCopy_->SetStartAddress("");
    return true;
}

// A dynamic URL, or a body of unknown length, is never taken from the
// alternates and never resumed.
void TWebThread::DynamicDownload() {
    LoadGlobals();
    RefreshWorkCopy();
    ItemFromTask();
    currentItem_->SetResuming(false);
    for (int attempt = 0; DownloadAttempt(attempt); ++attempt) {
    }
}

void TWebThread::SearchRun() {
    const int found = SearchForAlternates();
    ForgetCurrentItem();
    WaitOnline();
    if (terminated_)
        return;
    if (workCopy_->CheckExisting()) {
        CheckAlternates();
        if (terminated_)
            return;
    }
    const TSearchType type = workCopy_->SearchType();
    if (workCopy_->TaskType() == TTaskType::tskSearch &&
        type >= TSearchType::CaseInsensitiveSubstringMatch)
        Conclude("Files from search engines were saved on disk. Open them in your web "
                 "browser and choose which search result interests you",
                 false);
    else
        Conclude("Found " + std::to_string(found) + " results", false);
    end_.complete = true;
}

} // namespace karvelo
