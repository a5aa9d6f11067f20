// The runs of a worker: upload, download and search, with their retry loops.
#include "engine/FileHelpers.h"
#include "engine/ProcessWide.h"
#include "engine/UrlHelpers.h"
#include "engine/WebThread.h"
#include "model/DateTime.h"

#include <filesystem>
#include <random>

namespace karvelo {

namespace {
constexpr double kRecheckDays = 100;
} // namespace

// Checks with retries: a success ends the pattern; a failure that stops
// retrying runs onStop; any other failure pauses and counts. Returns true
// when the pattern gave up.
bool TWebThread::ConnectRetry(const std::function<bool()>& check,
                              const std::function<void()>& onSuccess,
                              const std::function<bool()>& stopsRetrying,
                              const std::function<void()>& onStop) {
    int failures = 0;
    do {
        if (check()) {
            failures = 0;
            onSuccess();
        } else if (stopsRetrying()) {
            onStop();
        } else {
            Pause(workCopy_->DelayConnect() * 1000);
            ++failures;
        }
    } while (failures != 0 && failures <= workCopy_->RetryConnect() && !terminated_);
    return failures > workCopy_->RetryConnect();
}

void TWebThread::ReportCheckFailure(bool upload) {
    const std::string& url = currentItem_->Server();
    std::string text;
    if (IsFtp(url)) {
        text = ftpStatus_ == 550
                   ? (upload ? "Access denided: " : "File not found or access denided: ")
                   : "I can't check ";
    } else {
        switch (httpStatus_) {
        case 401:
            text = "Invalid user or password: ";
            break;
        case 403:
            text = "Access denided: ";
            break;
        case 404:
            text = upload ? "I can't check " : "File not found: ";
            break;
        default:
            text = "I can't check ";
        }
    }
    ReportStatus(text + url, true);
}

// The failure report of a download check: by scheme and code while online,
// else the offline line.
void TWebThread::ReportCheckFailureOrOffline() {
    if (Globals().Online && !terminated_)
        ReportCheckFailure(false);
    else if (!Globals().Online)
        ReportStatus("Not connected to Internet", false);
}

// The waiting line between two transfer attempts; false when the run must
// stop (retries used up or terminated).
bool TWebThread::RetryPause(int attempt, const char* what) {
    const int retries = workCopy_->RetryDownl();
    if (attempt + 1 > retries) {
        ReportStatus(std::to_string(retries) + " times tried to " + what +
                         (std::string(what) == "upload"
                              ? " this file. Increase retry count or try later."
                              : " this file. Increase retry count, try another URL or try later."),
                     true);
        reported_ = true; // the final message of the run
        return false;
    }
    ReportStatus(std::to_string(attempt + 1) + "/" + std::to_string(retries) + " waiting " +
                     std::to_string(workCopy_->DelayDownl()) + " seconds for next " + what +
                     " retry",
                 false);
    Pause(workCopy_->DelayDownl() * 1000);
    WaitOnline();
    return !terminated_;
}

void TWebThread::UploadRun() {
    httpStatus_ = ftpStatus_ = -1;
    TOptions& task = *workCopy_;
    ForgetCurrentItem();
    task.SetSize(task.Size()); // stores the local file's size
    targetSize_ = task.UseTruncate() ? int64_t{task.TruncateLimit()} * 1024 : task.Size();
    ItemFromTask();

    bool permanent = false;
    if (std::abs(Now() - task.LastCheck()) > kRecheckDays) {
        const bool gaveUp = ConnectRetry([&] { return Check(); },
                                         [&] {
                                             task.SetLastCheck(Now());
                                             task.SetResuming(currentItem_->Resuming());
                                             task.SetCurrentSize(currentItem_->Size());
                                             MergeAlternates();
                                         },
                                         [&] { return IsPermanentError(); },
                                         [&] {
                                             if (currentItem_->Resuming())
                                                 task.SetResuming(true);
                                             task.SetLastCheck(Now());
                                             MergeAlternates();
                                         });
        if (gaveUp) {
            ReportCheckFailure(true);
            reported_ = true;
            ForgetCurrentItem();
            return;
        }
        permanent = IsPermanentError();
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
            std::to_string(attempt + 1) + "/" + std::to_string(task.RetryDownl()) + " ";
        FtpUpload();
        if (terminated_ || complete_ || !RetryPause(attempt, "upload"))
            break;
    }
    ForgetCurrentItem();
}

bool TWebThread::CheckTaskUrl() {
    TOptions& task = *workCopy_;
    return ConnectRetry([&] { return Check(); },
                        [&] {
                            task.SetLastCheck(Now());
                            task.SetResuming(currentItem_->Resuming());
                            task.SetSize(currentItem_->Size());
                            if (!redirectLocation_.empty())
                                ApplyRedirectRule();
                        },
                        [&] { return IsPermanentError() && Globals().Online; }, [] {});
}

int TWebThread::SearchAlternates() {
    // No search engine is queried in this build: a search finds nothing.
    newResults_ = 0;
    return 0;
}

void TWebThread::DownloadRun() {
    TOptions& task = *workCopy_;
    if (task.OnlySearch()) {
        SearchAlternates();
        if (task.Size() != -1) {
            ReportStatus("Searching for alternate URLs finished. Found " +
                             std::to_string(newResults_) + " results",
                         false);
            if (!task.DownloadAfterSearch()) {
                reported_ = true;
                complete_ = false;
                return;
            }
        }
    }
    ItemFromTask();
    OpenTargetLock();
    targetSize_ = task.UseTruncate() ? int64_t{task.TruncateLimit()} * 1024 : currentItem_->Size();
    if (targetSize_ >= 0 && LocalFileSize() >= targetSize_) {
        complete_ = true;
        return;
    }
    if (task.OnlySearch()) {
        ReportStatus("Searching for alternate URLs finished. Found " + std::to_string(newResults_) +
                         " results",
                     false);
        reported_ = true;
        complete_ = false;
        return;
    }

    redirectLocation_.clear();
    bool gaveUp = false;
    if ((task.StartAddress().empty() && std::abs(Now() - task.LastCheck()) > kRecheckDays) ||
        task.Size() == -1)
        gaveUp = CheckTaskUrl();
    StoreItem(*currentItem_);
    if (task.WebAddress().find('?') != std::string::npos && !IsPermanentError() &&
        Globals().Online && currentItem_->Size() == -1) {
        static thread_local std::mt19937 random{std::random_device{}()};
        currentItem_->SetSize(4000 + std::uniform_int_distribution<int>(0, 19999)(random));
    }
    const bool goOn =
        !task.StartAddress().empty() || terminated_ ||
        (!gaveUp && !IsPermanentError() && Globals().Online && currentItem_->Size() != -1);
    if (!goOn) {
        ReportCheckFailureOrOffline();
        if (Globals().Online && !terminated_) {
            currentItem_->SetSize(-1);
            task.SetSize(-1);
            VerifySize();
        }
        if (!terminated_)
            reported_ = true;
        ForgetCurrentItem();
        return;
    }

    WaitOnline();
    if (terminated_) {
        ForgetCurrentItem();
        return;
    }
    StoreItem(*currentItem_);
    if (task.StartAddress().empty())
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
            SearchAlternates();
    }
    WaitOnline();
    if (terminated_)
        return;
    MergeAlternates();

    if (task.WebAddress().find('?') != std::string::npos) {
        DynamicDownload();
        return;
    }
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0 && deferredSearch) {
            SearchAlternates();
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
            ReportStatus("Error downloading file. Try to search for alternate URLs.", true);
            Terminate();
            reported_ = true;
            return;
        }
        if (currentItem_->Size() == -1) {
            Check();
            const int64_t size = currentItem_->Size();
            if (size == -1 || (workCopy_->Size() != -1 && workCopy_->Size() != size)) {
                if (attempt + 1 > workCopy_->RetryDownl())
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

// One transfer of the download run; false when the run stops (done,
// terminated, or retries used up), else after the pause before the next.
bool TWebThread::DownloadAttempt(int attempt) {
    attemptPrefix_ =
        std::to_string(attempt + 1) + "/" + std::to_string(workCopy_->RetryDownl()) + " ";
    Transfer();
    WaitOnline();
    if (terminated_ || complete_ || !RetryPause(attempt, "download"))
        return false;
    workCopy_->SetStartAddress("");
    return true;
}

// A dynamic URL is never taken from the alternates.
void TWebThread::DynamicDownload() {
    LoadGlobals();
    RefreshWorkCopy();
    ItemFromTask();
    currentItem_->SetResuming(false);
    for (int attempt = 0; DownloadAttempt(attempt); ++attempt) {
    }
}

void TWebThread::SearchRun() {
    complete_ = false;
    const int found = SearchAlternates();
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
        ReportStatus("Files from search engines were saved on disk. Open them in your web "
                     "browser and choose which search result interests you",
                     false);
    else
        ReportStatus("Found " + std::to_string(found) + " results", false);
    reported_ = true;
    complete_ = true;
}

} // namespace karvelo
