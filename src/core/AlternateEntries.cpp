/*
 * Keeps a task's alternates keyed by AltMatchKey, so lookup, the shown list, adding and removing
 * all treat addresses that differ only in case, user, password or port as one entry. Shown
 * addresses hide a password behind kHiddenPassword. When such an address is typed back,
 * WithKeptPassword restores the stored password, so editing a row never stores the placeholder.
 * CopyAltsNamedLike carries matching alternates into a task made from one of them.
 */
#include "core/AlternateEntries.h"

#include "engine/UrlHelpers.h"
#include "model/Text.h"
#include "model/Url.h"

namespace karvelo {

std::string AltMatchKey(const std::string& url) {
    const UrlParts parts = SplitUrl(url);
    return LowerCase(parts.scheme + "://" + parts.host + parts.path);
}

int FindAltEntry(const TServerCollection& entries, const std::string& url) {
    const std::string key = AltMatchKey(url);
    // The scan is linear and recomputes each entry's key. The first match wins, so a later
    // duplicate is never found.
    for (int i = 0; i < entries.Count(); ++i)
        if (AltMatchKey(entries.Items(i).ServerUrl()) == key)
            return i;
    return -1;
}

std::vector<int> ShownAltEntries(const TOptions& task) {
    // Every entry whose key equals the task's own address is left out. The vector maps list rows
    // back to indexes in AltAdresses.
    const std::string own = AltMatchKey(task.WebAddress());
    std::vector<int> shown;
    for (int i = 0; i < task.AltAdresses().Count(); ++i)
        if (AltMatchKey(task.AltAdresses().Items(i).ServerUrl()) != own)
            shown.push_back(i);
    return shown;
}

std::string ShownAltAddress(const TServerItem& entry, bool showPasswords) {
    const std::string url = entry.ServerUrl();
    const UrlParts parts = SplitUrl(url);
    // An address without a password is shown exactly as stored.
    if (showPasswords || parts.password.empty())
        return url;
    return BuildUrl(parts.scheme, parts.user, kHiddenPassword, parts.host, parts.port, parts.path);
}

std::string WithKeptPassword(const std::string& url, const TServerItem& entry) {
    const UrlParts parts = SplitUrl(url);
    // Only the exact placeholder is replaced, so a newly typed password is kept.
    if (parts.password != kHiddenPassword)
        return url;
    return BuildUrl(parts.scheme, parts.user, entry.Password(), parts.host, parts.port, parts.path);
}

bool PutAltEntry(TOptions& task, const std::string& url) {
    TServerCollection& entries = task.AltAdresses();
    const int found = FindAltEntry(entries, url);
    // An existing entry is updated in place; otherwise a fresh one is appended.
    TServerItem& entry = found >= 0 ? entries.Items(found) : entries.Add();
    // A new entry has no stored password to restore, so it takes the address as typed.
    entry.SetServer(found >= 0 ? WithKeptPassword(url, entry) : url);
    entry.SetEnabled(true);
    // Only a new entry gets the unknown size -1; an existing one keeps the size that checks
    // learnt.
    if (found < 0)
        entry.SetSize(-1);
    return found < 0;
}

bool RemoveAltEntry(TOptions& task, const std::string& url) {
    const int found = FindAltEntry(task.AltAdresses(), url);
    if (found >= 0)
        task.AltAdresses().Delete(found);
    return found >= 0;
}

void CopyAltsNamedLike(const TOptions& source, TOptions& target) {
    // Sources other than downloads and searches give nothing.
    if (source.TaskType() != TTaskType::tskDownload && !source.IsSearch())
        return;
    const std::string name = LowerCase(UrlFileName(target.WebAddress()));
    const TServerCollection& from = source.AltAdresses();
    for (int i = 0; i < from.Count(); ++i) {
        const TServerItem& entry = from.Items(i);
        // An entry already in target by match key is skipped. Because each copy is added before
        // the next test, duplicates within source are copied once.
        if (LowerCase(UrlFileName(entry.ServerUrl())) != name ||
            FindAltEntry(target.AltAdresses(), entry.ServerUrl()) >= 0)
            continue;
        TServerItem& copy = target.AltAdresses().Add();
        // Referer and SENo are not copied; the copy has only the fields set here.
        copy.SetServer(entry.ServerUrl());
        copy.SetEnabled(entry.Enabled());
        copy.SetResuming(entry.Resuming());
        copy.SetSize(entry.Size());
        copy.SetPingTime(entry.PingTime());
        copy.SetLastCheck(entry.LastCheck());
    }
}

} // namespace karvelo
