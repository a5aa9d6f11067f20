// The worker's work on alternate URLs: pinging, checking, recording what it
// learns, and choosing the URL of each download attempt.
#include "engine/FileHelpers.h"
#include "engine/ProcessWide.h"
#include "engine/UrlHelpers.h"
#include "engine/WebThread.h"
#include "model/DateTime.h"
#include "model/Text.h"
#include "net/Pinger.h"

#include <map>

namespace karvelo {

// The pinger is created and freed under clientMutex_ so Finish can cancel it, while the echo
// itself runs outside the lock. No ICMP, no reply or a cancel all give kNoPing.
int TWebThread::PingHost(const std::string& host) {
    if (!Globals().IcmpAvailable)
        return TServerItem::kNoPing;
    {
        std::lock_guard lock(clientMutex_);
        hostPinger_ = std::make_unique<Pinger>();
    }
    const PingResult result = hostPinger_->Echo(host, 4000, 128);
    std::lock_guard lock(clientMutex_);
    hostPinger_.reset();
    return result.status == PingStatus::Replied ? result.roundTripMs : TServerItem::kNoPing;
}

void TWebThread::PingAlternates() {
    TServerCollection& alts = workCopy_->AltAdresses();
    // With at most one enabled alternate there is no order to learn, so nothing is pinged.
    if (workCopy_->EnabledAltCount() <= 1)
        return;
    if (!Globals().IcmpAvailable) {
        Conclude("I can't ping. Missing DLL: icmp.dll", true);
        return;
    }
    ReportStatus("Pinging alternate URLs", false);
    std::map<std::string, int> cache;
    {
        std::lock_guard lock(clientMutex_);
        altPinger_ = std::make_unique<Pinger>();
    }
    // Goes from the end of the list. The count check skips an index past the end should the list
    // have shrunk.
    for (int j = alts.Count() - 1; j >= 0 && !terminated_; --j) {
        if (j >= alts.Count() || !alts.Items(j).Enabled())
            continue;
        TServerItem& entry = alts.Items(j);
        const std::string host = UrlHost(entry.Server());
        // Each host is pinged once per pass; later entries of the same host reuse the cached time.
        if (const auto cached = cache.find(host); cached != cache.end()) {
            entry.SetPingTime(static_cast<Word>(cached->second));
        } else {
            ReportStatus("Pinging " + host, false);
            WaitOnline();
            if (terminated_)
                break;
            const PingResult result = altPinger_->Echo(host, 2000, 128);
            altDataChanged_ = true;
            // A reply's time is capped at kNoPing before it is narrowed to Word, and no reply
            // stores kNoPing itself.
            const int time = result.status == PingStatus::Replied
                                 ? std::min<int>(result.roundTripMs, TServerItem::kNoPing)
                                 : TServerItem::kNoPing;
            entry.SetPingTime(static_cast<Word>(time));
            cache[host] = time;
        }
        WaitOnline();
    }
    altDataChanged_ = true;
    {
        std::lock_guard lock(clientMutex_);
        altPinger_.reset();
    }
    // The merge hands the ping times to the task record and rebuilds the work list sorted by them.
    MergeAlternates();
}

// The check may run inside a transfer (VerifySize), whose item is the
// current one again afterwards: the task's own item is set aside meanwhile,
// and an alternate is found anew by its URL, since the merges rebuild the
// list.
void TWebThread::CheckAlternates() {
    std::unique_ptr<TServerItem> callersOwn;
    std::string callersUrl;
    if (currentItem_ && currentItem_ == ownItem_.get())
        callersOwn = std::move(ownItem_);
    else if (currentItem_)
        callersUrl = currentItem_->ServerUrl();
    TServerCollection& alts = workCopy_->AltAdresses();
    // Goes from the end of the list. The merge after each entry rebuilds and re-sorts the list, so
    // j can point past a shrunk list, which the count check skips.
    for (int j = alts.Count() - 1; j >= 0; --j) {
        if (j >= alts.Count() || !alts.Items(j).Enabled())
            continue;
        // An entry whose LastCheck lies no more than 1.0 before Now() is not checked again.
        if (Now() - alts.Items(j).LastCheck() <= 1.0)
            continue;
        currentItem_ = &alts.Items(j);
        Check();
        WaitOnline();
        if (terminated_)
            break;
        // A failed check while offline neither removes nor disables the entry.
        if (Globals().Online) {
            // A permanent failure moves the entry to AltDeleted, so the merge deletes it from the
            // task record. Otherwise the entry is disabled and its URL is recorded in AltDisabled.
            if (lastCheck_.Permanent()) {
                if (workCopy_->RemoveExisting()) {
                    alts.MoveTo(j, workCopy_->AltDeleted());
                    currentItem_ = nullptr;
                } else {
                    alts.Items(j).SetEnabled(false);
                    workCopy_->AltDisabled().Add().SetServer(alts.Items(j).ServerUrl());
                }
            } else {
                altDataChanged_ = true;
            }
        }
        currentItem_ = nullptr;
        WaitOnline();
        if (terminated_)
            break;
        MergeAlternates();
    }
    currentItem_ = nullptr;
    MergeAlternates();
    // The caller's own item comes back as it was. An alternate is found again by its URL in the
    // rebuilt list and stays null when the merge removed it.
    if (callersOwn) {
        ownItem_ = std::move(callersOwn);
        currentItem_ = ownItem_.get();
    } else {
        for (int j = 0; j < alts.Count() && !callersUrl.empty() && !currentItem_; ++j)
            if (alts.Items(j).ServerUrl() == callersUrl)
                currentItem_ = &alts.Items(j);
    }
}

// An entry with the same Server() gets the item's fields in place. Otherwise the item is appended
// both to the list and to AltAdded, so the next merge adds it to the task record.
void TWebThread::StoreItem(const TServerItem& item) {
    TServerCollection& alts = workCopy_->AltAdresses();
    for (int j = 0; j < alts.Count(); ++j) {
        TServerItem& entry = alts.Items(j);
        if (entry.Server() != item.Server())
            continue;
        entry.SetEnabled(item.Enabled());
        entry.SetResuming(item.Resuming());
        entry.SetPort(item.Port());
        entry.SetUser(item.User());
        entry.SetPassword(item.Password());
        entry.SetSize(item.Size());
        entry.SetPingTime(item.PingTime());
        return;
    }
    for (TServerCollection* list : {&alts, &workCopy_->AltAdded()}) {
        TServerItem& copy = list->Add();
        copy.SetEnabled(item.Enabled());
        copy.SetServer(item.Server());
        copy.SetSearchEngine(item.SearchEngine());
        copy.SetSENo(item.SENo());
        copy.SetResuming(item.Resuming());
        copy.SetServerType(item.ServerType());
        copy.SetPort(item.Port());
        copy.SetUser(item.User());
        copy.SetPassword(item.Password());
        copy.SetSize(item.Size());
        copy.SetPingTime(item.PingTime());
    }
}

// The entry is disabled under the URL it is listed with, which a redirect
// met by its check may have changed since.
void TWebThread::DisableAlternate(int j, const std::string& listedUrl) {
    workCopy_->AltAdresses().Items(j).SetEnabled(false);
    workCopy_->AltDisabled().Add().SetServer(listedUrl);
    MergeAlternates();
}

std::optional<std::string> TWebThread::TryAlternate(int j) {
    const int64_t taskSize = workCopy_->Size();
    const std::string listedUrl = workCopy_->AltAdresses().Items(j).ServerUrl();
    bool checked = false;
    if (workCopy_->AltAdresses().Items(j).Size() != taskSize) {
        currentItem_ = &workCopy_->AltAdresses().Items(j);
        Check();
        currentItem_ = nullptr;
        checked = true;
    }
    WaitOnline();
    if (terminated_)
        return std::nullopt;
    // A permanent failure disables the entry only while online, as in CheckAlternates.
    if (checked && lastCheck_.Permanent() && Globals().Online) {
        DisableAlternate(j, listedUrl);
        return std::nullopt;
    }
    if (workCopy_->AltAdresses().Items(j).Size() == taskSize)
        return workCopy_->AltAdresses().Items(j).ServerUrl();
    DisableAlternate(j, listedUrl);
    return std::nullopt;
}

// The start address is matched case-insensitively. When it is not listed, the run uses the task's
// own URL. When it is listed and the task's size is known, the entry is taken as is and
// targetSize_ is left unchanged.
TWebThread::Choice TWebThread::ChooseStartAddress() {
    TOptions& task = *workCopy_;
    TServerCollection& alts = task.AltAdresses();
    const std::string wanted = LowerCase(task.StartAddress());
    int found = -1;
    for (int j = 0; j < alts.Count() && found < 0; ++j)
        if (LowerCase(alts.Items(j).ServerUrl()) == wanted)
            found = j;
    if (found < 0) {
        ItemFromTask();
        return Choice::Chosen;
    }
    currentItem_ = &alts.Items(found);
    // With truncation on the target is TruncateLimit KB; for example, 300 gives 307200 bytes.
    // Otherwise it is the item's size.
    auto setTargetSize = [&] {
        targetSize_ =
            task.UseTruncate() ? int64_t{task.TruncateLimit()} * 1024 : currentItem_->Size();
    };
    if (task.Size() == -1) {
        if (currentItem_->Size() < 0) {
            const bool gaveUp = CheckTaskUrl();
            setTargetSize();
            MergeAlternates();
            // The run ends when the check gave up, failed permanently, ran offline or still left
            // the size unknown. Its cause and failure are reported first.
            if (!terminated_ && (gaveUp || lastCheck_.Permanent() || !Globals().Online ||
                                 currentItem_->Size() == -1)) {
                ReportCause();
                ReportCheckFailure(lastCheck_, CheckFor::Download);
                currentItem_->SetSize(-1);
                end_.statusShown = true;
                currentItem_ = nullptr;
                return Choice::EndRun;
            }
        } else {
            task.SetSize(currentItem_->Size());
            setTargetSize();
        }
    }
    return Choice::Chosen;
}

// Only enabled entries whose file name matches the task's URL are candidates. Pass 1 skips entries
// with a known size that differs from the task's known size, and pass 2 takes them.
TWebThread::Choice TWebThread::ChooseForAttempt() {
    if (!workCopy_->StartAddress().empty())
        return ChooseStartAddress();
    const std::string name = UrlFileName(workCopy_->WebAddress());
    const int64_t localSize = LocalFileSize();
    for (int pass = 1; pass <= 2; ++pass) {
        for (int j = 0; j < workCopy_->AltAdresses().Count(); ++j) {
            TServerItem& entry = workCopy_->AltAdresses().Items(j);
            if (!entry.Enabled() || UrlFileName(entry.Server()) != name)
                continue;
            const int64_t taskSize = workCopy_->Size();
            if (pass == 1 && entry.Size() >= 0 && taskSize >= 0 && entry.Size() != taskSize)
                continue;
            claimUrl_ = entry.Server();
            // The worker waits for the host only when no other enabled alternate exists; otherwise
            // it goes on to TryAlternate without the claim.
            if (!ClaimHost(entry.Server()) && workCopy_->EnabledAltCount() <= 1) {
                ReportStatus("Connection count with " + UrlHost(entry.Server()) +
                                 " is too large. Waiting for other tasks to finish.",
                             false);
                while (!terminated_ && !ClaimHost(entry.Server()))
                    Pause(30000);
            }
            if (terminated_)
                return Choice::EndRun;
            // The URL after the check, which follows a redirect.
            if (const auto url = TryAlternate(j)) {
                // The list may have been rebuilt by a merge: find the entry again.
                TServerItem* chosen = nullptr;
                for (int k = 0; k < workCopy_->AltAdresses().Count() && !chosen; ++k)
                    if (workCopy_->AltAdresses().Items(k).ServerUrl() == *url)
                        chosen = &workCopy_->AltAdresses().Items(k);
                // In pass 1, when part of the file is already saved, only an entry that can resume
                // is taken. Pass 2 or an empty local file accepts any.
                const bool usable = pass == 2 || localSize <= 0 || (chosen && chosen->Resuming());
                if (chosen && usable) {
                    currentItem_ = chosen;
                    return Choice::Chosen;
                }
            }
            WaitOnline();
            if (terminated_)
                return Choice::EndRun;
        }
    }
    // None: no entry fit in either pass.
    return Choice::None;
}

} // namespace karvelo
