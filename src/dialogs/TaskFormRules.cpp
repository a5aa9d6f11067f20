/*
 * Gathers the widget-free rules of the task properties dialog. It tidies a typed web address into
 * address, user, password and port, checks hosts, and maps the three priority choices to thread
 * priorities. It also keeps used logins at the head of a list and decides when alternate searching
 * is on. The search helpers look only at each server entry's enabled flag.
 */
#include "dialogs/TaskFormRules.h"

#include "engine/UrlHelpers.h"
#include "model/Text.h"

#include <algorithm>
#include <cmath>

namespace karvelo {

namespace {

bool HasEnabled(const TSearchCollection& engines) {
    for (int i = 0; i < engines.Count(); ++i)
        if (engines.Items(i).Enabled())
            return true;
    return false;
}

bool IsServerScheme(const std::string& scheme) {
    const std::string upper = UpperCase(scheme);
    return upper == "HTTP" || upper == "HTTPS" || upper == "FTP";
}

} // namespace

WebLocation TidyWebLocation(const std::string& text, bool upload) {
    WebLocation result;
    result.address = text;
    std::replace(result.address.begin(), result.address.end(), '\\', '/');
    // FTP addresses are percent-decoded as a whole before they are split.
    if (UrlScheme(result.address) == "ftp")
        result.address = UrlDecode(result.address);
    UrlParts parts = SplitUrl(result.address);
    // Uploads always use FTP, whatever scheme was typed.
    if (upload)
        parts.scheme = "ftp";
    // An address that is not HTTP, HTTPS or FTP with a valid host comes back with its backslashes
    // turned to "/" and nothing split off.
    if (!IsServerScheme(parts.scheme) || !HasValidHost(parts.scheme + "://" + parts.host))
        return result;
    result.user = parts.user;
    result.password = parts.password;
    result.port = Trimmed(parts.port);
    // The rebuilt address leaves out the user, password and port, which are returned in their own
    // fields.
    result.address = parts.scheme + "://" + parts.host + parts.path;
    return result;
}

bool HasValidHost(const std::string& address) {
    const UrlParts parts = SplitUrl(address);
    // HTTPS hosts are held to the rule of HTTP hosts.
    return LooksLikeUrl((parts.scheme == "https" ? "http" : parts.scheme) + "://" + parts.host);
}

bool IsServerAddress(const std::string& address) {
    return HasValidHost(address) && IsServerScheme(UrlScheme(address));
}

PriorityChoice PriorityChoiceOf(TThreadPriority priority) {
    switch (priority) {
    case TThreadPriority::tpLowest:
        return PriorityChoice::Low;
    case TThreadPriority::tpNormal:
    case TThreadPriority::tpHigher:
        return PriorityChoice::High;
    default:
        return PriorityChoice::Normal;
    }
}

// Normal stands for tpLower, so a task at tpNormal shows as High and is saved back as tpHigher.
TThreadPriority PriorityOf(PriorityChoice choice) {
    switch (choice) {
    case PriorityChoice::Low:
        return TThreadPriority::tpLowest;
    case PriorityChoice::High:
        return TThreadPriority::tpHigher;
    case PriorityChoice::Normal:
        break;
    }
    return TThreadPriority::tpLower;
}

void RememberIdentification(TServerCollection& list, const std::string& user,
                            const std::string& password) {
    if (user.empty() && password.empty())
        return;
    // The first entry matching both user and password is used; if none matches, a new entry is
    // appended. An empty pair is never stored.
    int found = -1;
    for (int i = 0; i < list.Count() && found < 0; ++i)
        if (list.Items(i).User() == user && list.Items(i).Password() == password)
            found = i;
    if (found < 0) {
        TServerItem& added = list.Add();
        added.SetUser(user);
        added.SetPassword(password);
        found = list.Count() - 1;
    }
    // The used entry swaps user, password and enabled flag with the first entry, so [A, B, C] with
    // C used becomes [C, B, A]. The first entry's values are copied before the swap, because both
    // references name the same entry when the match is already first.
    TServerItem& first = list.Items(0);
    TServerItem& used = list.Items(found);
    const std::string firstUser = first.User();
    const std::string firstPassword = first.Password();
    const bool firstEnabled = first.Enabled();
    first.SetUser(used.User());
    first.SetPassword(used.Password());
    first.SetEnabled(used.Enabled());
    used.SetUser(firstUser);
    used.SetPassword(firstPassword);
    used.SetEnabled(firstEnabled);
}

bool HasFtpSearchServers(const TOptions& task) {
    return HasEnabled(task.FtpSearchServers());
}

bool HasHttpSearchServers(const TOptions& task) {
    return HasEnabled(task.HTTPSearchServers());
}

bool HasMp3SearchServers(const TOptions& task) {
    return HasEnabled(task.MP3SearchServers());
}

bool HasAudioTypes(const TOptions& task) {
    return std::any_of(task.Mp3Files().begin(), task.Mp3Files().end(),
                       [](const std::string& entry) { return !entry.empty() && entry[0] == 'Y'; });
}

bool SearchesForAlternates(const TOptions& task) {
    return (task.UseFtpSearch() && HasFtpSearchServers(task)) ||
           (task.UseHttpSearch() && HasHttpSearchServers(task)) ||
           (task.UseMp3Search() && HasMp3SearchServers(task));
}

void ApplyAlternateSearch(TOptions& task, bool searchChecked) {
    if (!searchChecked) {
        task.SetUseHttpSearch(false);
        task.SetUseMp3Search(false);
        task.SetUseFtpSearch(false);
        return;
    }
    // When the box is checked but neither HTTP nor MP3 search can run, FTP search is switched on,
    // even if there are no enabled FTP servers.
    if (!(task.UseHttpSearch() && HasHttpSearchServers(task)) &&
        (!task.UseMp3Search() || !HasMp3SearchServers(task)))
        task.SetUseFtpSearch(true);
}

bool IsStartTimeAhead(TDateTime chosen, TDateTime now) {
    // Compared in whole milliseconds, so that exactly two seconds ahead counts.
    constexpr double kMsecsPerDay = 86400000.0;
    // For example, now at 0.5 days is 43,200,000 ms, so the chosen time must reach at least
    // 43,202,000 ms.
    return std::llround(chosen * kMsecsPerDay) >= std::llround(now * kMsecsPerDay) + 2000;
}

} // namespace karvelo
