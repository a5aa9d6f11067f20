/*
 * Runs one task on a worker thread. Start copies the task and the settings and launches Execute.
 * Execute marks the run running, merges the alternates, loads the settings, checks the disk and
 * waits to be online. It then runs a ping-only or check-only step, or the upload, download or
 * search run. EndRun always follows on the GUI thread through Sync; it writes the work copy back
 * into the task record and shows the closing line. Finish only sets terminated_ and interrupts the
 * active session or pinger, and the loops end themselves when they see the flag.
 */
#include "engine/WebThread.h"

#include "engine/FileHelpers.h"
#include "engine/FtpSession.h"
#include "engine/HttpSession.h"
#include "engine/ProcessWide.h"
#include "engine/RemoveFile.h"
#include "engine/RunLimits.h"
#include "engine/UrlHelpers.h"
#include "model/DateTime.h"
#include "model/Text.h"
#include "net/Pinger.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace karvelo {

namespace {

// Makes the count-and-claim of the per-host limit one step across workers.
std::atomic<bool> hostCountBusy{false};

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

TWebThread::TWebThread(WorkerHost& host) : host_(host) {}

// Finish asks the run to stop and join waits for it, so the lock is closed only once the worker
// can no longer touch it.
TWebThread::~TWebThread() {
    if (thread_.joinable()) {
        Finish();
        thread_.join();
    }
    CloseTargetLock();
}

// The task record is kept by pointer and reached later only through Sync. The run itself works on
// workCopy_, a copy made here on the GUI thread. runState_ is kRunning before the thread exists,
// so a caller polling RunState never sees the run as idle between Start and Execute.
void TWebThread::Start(const WorkerStart& start) {
    taskRecord_ = start.task;
    if (start.task) {
        workCopy_ = std::make_unique<TOptions>();
        workCopy_->CopyFrom(start.task);
        workCopy_->SetStart(start.workStart);
    }
    if (start.settings) {
        globalCopy_ = std::make_unique<TOptions>();
        globalCopy_->CopyFrom(start.settings);
    }
    boss_ = start.boss;
    runState_ = kRunning;
    // The lambda captures this, so the object must outlive the thread; the destructor's join
    // provides that.
    thread_ = std::thread([this] { Execute(); });
}

// terminated_ is set before the interrupts, so a loop woken by an interrupted request already sees
// the stop. The session and the pingers are touched under clientMutex_ because WithSession,
// PingHost and PingAlternates swap or free them under the same mutex. Clearing alive_ stops EndRun
// from playing a sound.
void TWebThread::Finish() {
    terminated_ = true;
    {
        std::lock_guard lock(clientMutex_);
        if (session_)
            session_->Interrupt();
        if (altPinger_)
            altPinger_->Cancel();
        if (hostPinger_)
            hostPinger_->Cancel();
    }
    alive_ = false;
}

// The worker writes currentUrl_ in ClaimHost and Execute, so the text is copied under urlMutex_
// rather than returned by reference.
std::string TWebThread::CurrentUrl() const {
    std::lock_guard lock(urlMutex_);
    return currentUrl_;
}

// For example, speed 1 with 4 connections gives k = 56, and (56 - 4) / 4 * 128 = 1664. Speed 0
// with 3 connections gives 10 / 3 * 128 = 426.67, which becomes 427. A connection count of 0 or
// less counts as 1.
int TWebThread::MinSpeedFor(int internetSpeed, int maxConnections) {
    const int k = internetSpeed == 0 ? 14 : internetSpeed == 2 ? 128 : 56;
    const double share = static_cast<double>(k - 4) / std::max(1, maxConnections) * 128.0;
    return static_cast<int>(std::nearbyint(share)); // halves to even
}

void TWebThread::Sync(const std::function<void()>& step) {
    host_.Synchronize(step);
}

void TWebThread::ReportStatus(const std::string& text, bool error) {
    Sync([&] { ApplyStatus(text, error); });
}

void TWebThread::Conclude(const std::string& text, bool error) {
    ReportStatus(text, error);
    end_.statusShown = true;
}

void TWebThread::Abandon(const std::string& text) {
    Conclude(text, true);
    Terminate();
}

// Both copies get the line, so the later CopyFrom of the work copy into the record in
// MergeOnGuiThread carries the same status and error flag.
void TWebThread::ApplyStatus(const std::string& text, bool error) {
    workCopy_->SetStatus(text);
    workCopy_->SetError(error);
    if (taskRecord_) {
        taskRecord_->SetStatus(text);
        taskRecord_->SetError(error);
        host_.StatusChanged(*taskRecord_);
    }
}

// Sleeps in slices of at most 100 ms, so a stop is noticed within one slice. For example,
// Pause(250) sleeps 100, 100 and 50 ms, and a stop returns early.
void TWebThread::Pause(int64_t ms) {
    const int64_t end = MonotonicMs() + ms;
    while (!terminated_) {
        const int64_t left = end - MonotonicMs();
        if (left <= 0)
            return;
        SleepMs(static_cast<int>(std::min<int64_t>(100, left)));
    }
}

// Returns at once when online or when UseConnection is off. Otherwise it waits in rounds of up to
// 30 s, in 100 ms steps, and gives up once DialRounds exceeds RetryConnect.
void TWebThread::WaitOnline() {
    ProcessWide& g = Globals();
    while (!terminated_ && !g.Online && g.UseConnection) {
        if (g.DialRounds > g.RetryConnect)
            return;
        for (int waited = 0; waited < 30000 && !terminated_ && !g.Online; waited += 100)
            SleepMs(100);
    }
}

// The settings are copied on the GUI thread. A MaxConnections of 0 becomes 1 before the speed
// floor is derived from it.
void TWebThread::LoadGlobals() {
    Sync([&] {
        if (!globalCopy_)
            globalCopy_ = std::make_unique<TOptions>();
        globalCopy_->CopyFrom(&host_.Settings());
    });
    if (globalCopy_->MaxConnections() == 0)
        globalCopy_->SetMaxConnections(1);
    minSpeed_ = MinSpeedFor(globalCopy_->InternetSpeed(), globalCopy_->MaxConnections());
}

void TWebThread::RefreshWorkCopy() {
    Sync([&] {
        if (taskRecord_)
            workCopy_->CopyFrom(taskRecord_);
    });
}

// Only the exact scheme "ftp" counts; every other scheme gets an HTTP session in RunSession.
bool TWebThread::IsFtp(const std::string& url) const {
    return UrlScheme(url) == "ftp";
}

// The host is compared in lower case. The limit comes from the FTP or HTTP setting and is at least
// 1. The claim stores claimUrl_, not url, so callers set claimUrl_ first. On a stop while waiting
// for the flag it returns false without claiming.
bool TWebThread::ClaimHost(const std::string& url) {
    const std::string host = LowerCase(UrlHost(url));
    const int limit =
        std::max(1, IsFtp(url) ? workCopy_->FtpMaxConnections() : workCopy_->HttpMaxConnections());
    bool expected = false;
    // A failed compare_exchange writes the current value into expected, and it can also fail
    // spuriously, so expected is reset before every retry.
    while (!hostCountBusy.compare_exchange_weak(expected, true)) {
        expected = false;
        if (terminated_)
            return false;
        SleepMs(100);
    }
    int count = 0;
    Sync([&] {
        try {
            // When counting throws, the count is taken as 0, so the host is claimed.
            count = host_.ConnectionsTo(host, *this);
        } catch (...) {
            count = 0;
        }
        if (count < limit) {
            std::lock_guard lock(urlMutex_);
            currentUrl_ = claimUrl_;
        }
    });
    // The flag is released only after the Sync step returns, so no other worker counts between
    // this count and the claim.
    hostCountBusy = false;
    return count < limit;
}

// Retries every 30 s with a status line until the claim succeeds. On a stop it returns without a
// claim.
void TWebThread::ClaimHostWaiting(const std::string& url) {
    claimUrl_ = url;
    while (!terminated_ && !ClaimHost(url)) {
        ReportStatus("Connection count with " + UrlHost(url) +
                         " is too large. Waiting for other tasks to finish.",
                     false);
        Pause(30000);
    }
}

// ownItem_ is reused when it exists. The port follows the scheme of the task's address: the FTP
// port for "ftp", else the HTTP port.
void TWebThread::ItemFromTask() {
    if (!ownItem_)
        ownItem_ = std::make_unique<TServerItem>();
    currentItem_ = ownItem_.get();
    TServerItem& item = *currentItem_;
    const TOptions& task = *workCopy_;
    item.SetEnabled(true);
    item.SetResuming(task.Resuming());
    item.SetServer(task.WebAddress());
    item.SetReferer(task.Referer());
    item.SetPort(IsFtp(task.WebAddress()) ? task.FtpPort() : task.HttpPort());
    item.SetUser(task.TCPUser());
    item.SetPassword(task.TCPPassword());
    item.SetSize(task.Size());
}

void TWebThread::ForgetCurrentItem() {
    currentItem_ = nullptr;
    ownItem_.reset();
}

// Each step gets a fresh session, chosen by the current item's scheme. WithSession restores
// session_ under the lock before returning, and only then does the unique_ptr free the session, so
// Finish never interrupts a freed one.
AttemptResult TWebThread::RunSession(AttemptResult (ProtocolSession::*step)()) {
    SessionHost& host = *this;
    std::unique_ptr<ProtocolSession> session;
    if (IsFtp(currentItem_->Server()))
        session = std::make_unique<FtpSession>(host);
    else
        session = std::make_unique<HttpSession>(host);
    return WithSession(*session, [&] { return (session.get()->*step)(); });
}

// The swap happens under clientMutex_ so Finish interrupts the session whose request runs.
// lastTrouble_ changes only on a result naming a trouble, so a later success leaves the earlier
// trouble in place.
AttemptResult TWebThread::WithSession(ProtocolSession& session,
                                      const std::function<AttemptResult()>& step) {
    // A check may run inside a transfer (VerifySize): the transfer's session
    // is the active one again once the check is over.
    ProtocolSession* outer = nullptr;
    {
        std::lock_guard lock(clientMutex_);
        outer = std::exchange(session_, &session);
    }
    const AttemptResult result = step();
    if (result.outcome.trouble != Trouble::None)
        lastTrouble_ = result.outcome;
    std::lock_guard lock(clientMutex_);
    session_ = outer;
    return result;
}

// A check runs within the time-out of a resumed transfer. The result of
// every check is kept, with the address a redirect led to: the steps after
// it judge by them. A check that succeeded dates the item.
Outcome TWebThread::Check() {
    TServerItem& item = *currentItem_;
    ReportStatus("Checking " + ShownUrl(item.Server(), item.Port()), false);
    // The caller's timeout is saved and restored, so a check run inside a transfer does not leave
    // the resume timeout on the transfer's request.
    const int savedTimeout = request_.timeoutSecs;
    request_.timeoutSecs = TimeoutSeconds(workCopy_->TimeoutResume());
    const AttemptResult result = RunSession(&ProtocolSession::Check);
    request_.timeoutSecs = savedTimeout;
    if (result.outcome.kind == Outcome::Kind::Done) {
        item.SetLastCheck(Now());
        altDataChanged_ = true;
    }
    // Kept even when the check failed; redirectLocation_ is overwritten by every check as well.
    lastCheck_ = result.outcome;
    redirectLocation_ = result.newAddress;
    return lastCheck_;
}

// One download attempt of the current item.
Outcome TWebThread::Transfer() {
    // Only this attempt's lines count toward the closing line; Settle ORs in what the session
    // reported.
    end_.statusShown = false;
    AttemptResult result = RunSession(&ProtocolSession::Download);
    // The attempt counts as complete when the session said so or when AttemptComplete judges its
    // outcome complete.
    result.complete = result.complete || AttemptComplete(result.outcome);
    return Settle(result);
}

Outcome TWebThread::Settle(const AttemptResult& result) {
    // Each attempt replaces the run's completeness, so a later failed attempt clears an earlier
    // complete.
    end_.complete = result.complete;
    end_.statusShown = end_.statusShown || result.statusShown;
    if (result.overwriteDone) {
        // Later attempts resume the remote file instead of replacing it, at
        // the address the upload went to.
        const std::string address = result.newAddress;
        workCopy_->SetForceOverwrite(false);
        if (!address.empty())
            workCopy_->SetWebAddress(address);
        Sync([&] {
            if (!taskRecord_)
                return;
            taskRecord_->SetForceOverwrite(false);
            if (!address.empty())
                taskRecord_->SetWebAddress(address);
        });
    }
    // Completeness wins over a stop: a complete attempt reports Done even when terminated_ is set.
    Outcome outcome = result.outcome;
    if (result.complete)
        outcome.kind = Outcome::Kind::Done;
    else if (terminated_)
        outcome.kind = Outcome::Kind::Stopped;
    return outcome;
}

bool TWebThread::VerifySize(bool causeSaid) {
    TOptions& task = *workCopy_;
    const int64_t itemSize = currentItem_->Size();
    // Only when both sizes are known and differ. For example, with task 1000 and item 1200 the
    // saved file is removed and the task takes 1200. The false return means the run does not go on
    // from copies a search found.
    if (task.Size() >= 0 && itemSize != -1 && itemSize != task.Size()) {
        ReportStatus("File size has been changed. Restarting download from the beginning.", false);
        RemoveFile(task.SaveToFile());
        task.SetSize(itemSize);
        return false;
    }
    // The file's size is unknown on both sides, which is treated as a missing file.
    if (itemSize == -1 && task.Size() == -1) {
        if (globalCopy_->SearchUnknown()) {
            const int found = SearchForAlternates();
            if (terminated_)
                return false;
            if (globalCopy_->CheckExisting() && task.AltAdresses().Count() > 1) {
                CheckAlternates();
                if (terminated_)
                    return false;
            }
            // Going on from a found copy needs at least one new alternate and a host that does not
            // offer the copies for choosing.
            if (found > 0 && !host_.OffersFoundCopies()) {
                ReportStatus("This file was not found on the original location. Downloading it "
                             "from an alternate URL",
                             false);
                return true;
            }
        }
        // A check that a login, a certificate or the connection stopped
        // says nothing about the file: the line naming that stays the last.
        if (!causeSaid)
            ReportCause();
        if (!causeSaid || MayBeMissing(lastCheck_))
            ReportStatus(task.AltAdresses().Count() > 1
                             ? "This file was not found on the original location. Try to "
                               "download it from an alternate URL"
                             : "This file was not found on the original location. Try to "
                               "search for alternate URLs",
                         true);
        end_.statusShown = true;
        Terminate();
        return false;
    }
    // An item size of -1 with a known task size falls through here and changes nothing.
    if (itemSize >= 0)
        task.SetSize(itemSize);
    return false;
}

void TWebThread::MergeAlternates() {
    Sync([&] { MergeOnGuiThread(); });
}

// Hands the run's changes of the alternates to the task record, which the
// user may have edited meanwhile, then takes the merged list back.
void TWebThread::MergeOnGuiThread() {
    if (!taskRecord_)
        return;
    TOptions& work = *workCopy_;
    TServerCollection& taskAlts = taskRecord_->AltAdresses();
    auto findIn = [](TServerCollection& list, const std::string& url) -> TServerItem* {
        for (int i = 0; i < list.Count(); ++i)
            if (list.Items(i).ServerUrl() == url)
                return &list.Items(i);
        return nullptr;
    };

    for (int i = 0; i < work.AltDeleted().Count(); ++i) {
        const std::string url = work.AltDeleted().Items(i).ServerUrl();
        for (int k = 0; k < taskAlts.Count(); ++k)
            if (taskAlts.Items(k).ServerUrl() == url) {
                taskAlts.Delete(k);
                break;
            }
    }
    work.AltDeleted().Clear();
    for (int i = 0; i < work.AltAdded().Count(); ++i) {
        const TServerItem& added = work.AltAdded().Items(i);
        if (findIn(taskAlts, added.ServerUrl()))
            continue;
        taskAlts.Add().CopyListingFrom(added);
    }
    work.AltAdded().Clear();
    for (int i = 0; i < work.AltDisabled().Count(); ++i)
        if (TServerItem* entry = findIn(taskAlts, work.AltDisabled().Items(i).ServerUrl()))
            entry->SetEnabled(false);
    work.AltDisabled().Clear();
    if (altDataChanged_)
        for (int i = 0; i < work.AltAdresses().Count(); ++i) {
            const TServerItem& mine = work.AltAdresses().Items(i);
            if (TServerItem* entry = findIn(taskAlts, mine.ServerUrl()))
                entry->CopyFindingsFrom(mine);
        }

    // The item being worked on may be one of the alternates rebuilt below:
    // it is copied before the list lets it go.
    std::unique_ptr<TServerItem> current;
    if (currentItem_ && currentItem_ != ownItem_.get())
        current = std::make_unique<TServerItem>(*currentItem_);
    // Clearing frees the entries currentItem_ may point into, hence the copy above. The rebuilt
    // list is sorted by ascending ping time.
    work.AltAdresses().Clear();
    for (int i = 0; i < taskAlts.Count(); ++i)
        work.AltAdresses().Add().CopyEntryFrom(taskAlts.Items(i));
    work.AltAdresses().Sort(
        [](const TServerItem& a, const TServerItem& b) { return a.PingTime() < b.PingTime(); });
    if (current) {
        TServerItem* again = findIn(work.AltAdresses(), current->ServerUrl());
        if (!again) { // removed by the user: go on with the copy as its own
            ownItem_ = std::move(current);
            again = ownItem_.get();
        }
        currentItem_ = again;
    }
    taskRecord_->CopyFrom(&work);
    host_.AlternatesChanged(*taskRecord_);
    altDataChanged_ = false;
}

// Runs on the GUI thread inside Execute's Sync step, so it calls MergeOnGuiThread directly. It
// clears the one-run flags first, so the record receives them cleared.
void TWebThread::EndRun() {
    TOptions& work = *workCopy_;
    work.SetState(TStanURL::stReady);
    work.SetLastFinish(Now());
    work.SetStartAddress("");
    work.SetOnlyPing(false);
    work.SetOnlyChk(false);
    work.SetDownloadAfterSearch(false);
    work.SetOnlySearch(false);
    work.SetForceSearch(false);
    MergeOnGuiThread();
    if (taskRecord_)
        taskRecord_->SetStartAddress(""); // an empty text does not travel with the copy

    // A download is also complete when the local file has reached targetSize_. A targetSize_ of -1
    // or 0 never counts.
    if (work.TaskType() == TTaskType::tskDownload && targetSize_ > 0 &&
        LocalFileSize() >= targetSize_)
        end_.complete = true;
    const bool complete = end_.complete;
    // A download found whole shows all its bytes done, however few of them
    // this run moved.
    if (complete && work.TaskType() == TTaskType::tskDownload) {
        work.SetCurrentSize(LocalFileSize());
        if (taskRecord_)
            taskRecord_->SetCurrentSize(work.CurrentSize());
    }

    // A closing line is added when the run is complete or none was shown. Done beats Stopped, and
    // Stopped beats Retry. RunEndLine may give no line.
    if (complete || !end_.statusShown) {
        const Outcome::Kind end = complete      ? Outcome::Kind::Done
                                  : terminated_ ? Outcome::Kind::Stopped
                                                : Outcome::Kind::Retry;
        if (const auto line = RunEndLine(end, work.IsSearch()))
            ApplyStatus(line->text, line->error);
    }

    // A complete run that was not stopped moves to the finished list. taskRecord_ is then dropped
    // so nothing later writes to the moved record.
    if (taskRecord_ && host_.InRunningList(*taskRecord_)) {
        if (complete && !terminated_) {
            host_.MoveToFinished(*taskRecord_);
            taskRecord_ = nullptr;
        } else {
            host_.RunEnded(*taskRecord_, work.Start() == TStart::startNowAll);
        }
    }
    // No sound after Finish, which clears alive_.
    if (alive_) {
        const TOptions& s = host_.Settings();
        if (work.Error()) {
            if (s.UseSndError())
                host_.PlaySound(s.SndError());
        } else if (s.UseSndFinish()) {
            host_.PlaySound(s.SndFinish());
        }
    }
    // WorkerEnded comes last, after the record has been handed back.
    host_.WorkerEnded();
}

void TWebThread::Execute() {
    try {
        alive_ = true;
        altDataChanged_ = false;
        runState_ = kRunning;
        ReportStatus("Running", false);
        // A lock still open is closed before this run starts.
        CloseTargetLock();
        {
            std::lock_guard lock(urlMutex_);
            currentUrl_.clear();
        }
        // Without a work copy nothing runs, and EndRun below is skipped as well.
        if (workCopy_) {
            Sync([&] {
                workCopy_->SetState(TStanURL::stRunning);
                if (taskRecord_) {
                    taskRecord_->SetState(TStanURL::stRunning);
                    host_.StateChanged(*taskRecord_);
                }
            });
            MergeAlternates();
            LoadGlobals();
            // A full disk reports and ends the run; a stop while waiting to
            // be online ends it with the stop's line.
            end_ = {};
            targetSize_ = -1;
            Sync([&] { CheckDisk(); });
            WaitOnline();
            if (!terminated_) {
                const bool download = workCopy_->TaskType() == TTaskType::tskDownload;
                // A run that only pings or only checks ends with its own line.
                auto onlyStep = [&](void (TWebThread::*step)(), const char* downloadLine,
                                    const char* otherLine) {
                    (this->*step)();
                    if (!terminated_)
                        Conclude(download ? downloadLine : otherLine, false);
                };
                // Ping-only takes precedence over check-only. Either replaces the task type's own
                // run.
                if (workCopy_->OnlyPing()) {
                    onlyStep(&TWebThread::PingAlternates, "Pinging alternate URLs finished.",
                             "Pinging search results finished.");
                } else if (workCopy_->OnlyChk()) {
                    onlyStep(&TWebThread::CheckAlternates, "Alternate URLs checking finished.",
                             "Search results checking finished.");
                } else {
                    switch (workCopy_->TaskType()) {
                    case TTaskType::tskUpload:
                        UploadRun();
                        break;
                    case TTaskType::tskDownload:
                        DownloadRun();
                        break;
                    case TTaskType::tskSearch:
                    case TTaskType::tskMP3Search:
                        SearchRun();
                        break;
                    // Any other task type ends the run without work.
                    default:
                        break;
                    }
                }
            }
        }
    } catch (...) {
        // A failure of the run ends it like any other end.
    }
    {
        std::lock_guard lock(urlMutex_);
        currentUrl_.clear();
    }
    // EndRun runs after a stop or an exception too. Its own exceptions are swallowed so the file
    // cleanup and kIdle below still happen.
    try {
        if (workCopy_)
            Sync([&] { EndRun(); });
    } catch (...) {
    }
    CloseTargetLock();
    // An empty file left by a run that did not finish is no download; a
    // finished download of an empty file keeps it.
    if (workCopy_ && workCopy_->TaskType() == TTaskType::tskDownload && !end_.complete &&
        FileSizeOf(workCopy_->SaveToFile()) == 0)
        RemoveFileForGood(workCopy_->SaveToFile());
    // Set last, after every cleanup, because Finish's caller waits for kIdle.
    runState_ = kIdle;
}

} // namespace karvelo
