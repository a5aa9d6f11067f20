/*
 * Merges the standard and the user mirror lists into one ordered list of group headers and mirror
 * lines, and uses that list to give a download alternate addresses. Load re-reads both files only
 * when the standard list's path or either file's date changes, so ApplyMirrors can call it for
 * every task. AddFile filters and trims the lines, and AddLine keeps headers unique and puts new
 * mirrors under a known header. ApplyMirrors finds the first entry that matches the address, walks
 * back to its header, and turns each other mirror of that group into an alternate.
 */
#include "store/MirrorList.h"

#include "engine/UrlHelpers.h"
#include "model/Text.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace karvelo {
namespace fs = std::filesystem;

namespace {

fs::file_time_type DateOf(const std::string& path) {
    std::error_code ec;
    const auto date = fs::last_write_time(path, ec);
    // A missing file gets the default time point, so a file that later appears counts as a change.
    return ec ? fs::file_time_type{} : date;
}

} // namespace

MirrorList::MirrorList(std::string programFolder) : folder_(std::move(programFolder)) {
    if (!folder_.empty() && folder_.back() != '/')
        folder_ += '/';
}

std::string MirrorList::StandardListPath() const {
    const std::string own = folder_ + "StdMirr.txt";
    std::error_code ec;
    return fs::exists(own, ec) ? own : ShippedDataFile("StdMirr.txt").string();
}

bool MirrorList::Load() {
    const std::string stdFile = StandardListPath();
    const std::string usrFile = folder_ + "UsrMirr.txt";
    const auto stdDate = DateOf(stdFile);
    const auto usrDate = DateOf(usrFile);
    // The path is part of the check because a StdMirr.txt appearing in the program folder changes
    // the source even when the dates match.
    if (loaded_ && stdFile == stdFile_ && stdDate == stdDate_ && usrDate == usrDate_)
        return false;
    stdFile_ = stdFile;
    stdDate_ = stdDate;
    usrDate_ = usrDate;
    loaded_ = true;
    // The standard list is read first, so its headers come first and the user's mirrors can join
    // the known groups.
    entries_.clear();
    AddFile(stdFile);
    AddFile(usrFile);
    return true;
}

void MirrorList::AddFile(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // Reset for each file, so that the last header of the standard list does not place the user
    // file's first mirrors.
    insertAfter_ = -1;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (line.empty() || line.starts_with("//"))
            continue;
        if (line[0] != '.') {
            const auto space = line.find(' ');
            // A mirror line needs a country before the first space and text after it that passes
            // LooksLikeUrl; any other line is dropped.
            if (space == 0 || space == std::string::npos ||
                !LooksLikeUrl(Trimmed(line.substr(space + 1))))
                continue;
            while (!line.empty() && line.back() == '/')
                line.pop_back();
        }
        AddLine(line);
    }
}

// A header already present makes the following new entries go directly
// after it (so they end in reverse order); a new header and the entries
// after it are appended; an entry already present is not added again.
void MirrorList::AddLine(std::string line) {
    const std::string key = LowerCase(line);
    auto same = [&](const std::string& e) { return LowerCase(e) == key; };
    const auto found = std::find_if(entries_.begin(), entries_.end(), same);
    const bool known = found != entries_.end();
    if (line[0] == '.') {
        // Example: with entries [.a., us x, .b.], a new ".A." sets insertAfter_ to 0; mirrors m1
        // and then m2 give [.a., m2, m1, us x, .b.].
        insertAfter_ = known ? static_cast<int>(found - entries_.begin()) : -1;
        if (!known)
            entries_.push_back(std::move(line));
        return;
    }
    if (known)
        return;
    if (insertAfter_ >= 0)
        entries_.insert(entries_.begin() + insertAfter_ + 1, std::move(line));
    else
        entries_.push_back(std::move(line));
}

namespace {

constexpr TDateTime kMirrorPause = 14;

bool IsHeader(const std::string& entry) {
    return !entry.empty() && entry[0] == '.';
}

// Where the rest of the address begins after a group's text in it (lower
// case both): after the header, the header without its dot, or "/" and
// the header without its dots, then on to the next "/"; npos when the
// header is not in the address.
size_t AfterHeader(const std::string& address, const std::string& header) {
    size_t cut = std::string::npos;
    if (const size_t at = address.find(header); at != std::string::npos)
        cut = at + header.size();
    else if (const size_t at = address.find(header.substr(1)); at != std::string::npos)
        cut = at + header.size() - 1;
    else if (header.size() > 2)
        if (const size_t at = address.find("/" + header.substr(1, header.size() - 2));
            at != std::string::npos)
            cut = at + header.size() - 2;
    // The ".simtel." group is also matched as "/simtelnet", and 10 is the length of that text.
    if (cut == std::string::npos && header == ".simtel.")
        if (const size_t at = address.find("/simtelnet"); at != std::string::npos)
            cut = at + 10;
    // A header that is found but has no "/" after it still gives npos, so it does not match.
    return cut == std::string::npos ? cut : address.find('/', cut);
}

// A mirror line: its country code and base address.
std::pair<std::string, std::string> MirrorOf(const std::string& entry) {
    const size_t space = entry.find(' ');
    return {entry.substr(0, space), Trimmed(entry.substr(space + 1))};
}

// After a mirror's base address in the address (lower case both), when a
// "/" follows it there; npos otherwise.
size_t AfterBase(const std::string& address, const std::string& base) {
    const size_t at = address.find(base);
    if (at == std::string::npos)
        return at;
    const size_t cut = at + base.size();
    // Requiring "/" here stops the base "x.org/pub" from matching "x.org/public".
    return cut < address.size() && address[cut] == '/' ? cut : std::string::npos;
}

bool InCountries(const std::string& country, const std::string& countries) {
    std::istringstream words(LowerCase(countries));
    std::string word;
    while (words >> word)
        if (word == LowerCase(country))
            return true;
    return false;
}

bool HasAlternate(const TOptions& task, const std::string& url) {
    for (int i = 0; i < task.AltAdresses().Count(); ++i)
        if (task.AltAdresses().Items(i).ServerUrl() == url)
            return true;
    return false;
}

} // namespace

void ApplyMirrors(TOptions& task, MirrorList& mirrors, TDateTime now) {
    if (task.TaskType() != TTaskType::tskDownload || !task.UseMirrors() ||
        (task.UseCountries() && task.Countries().empty()) ||
        std::abs(now - task.LastMirrorUse()) < kMirrorPause)
        return;
    mirrors.Load();
    const std::vector<std::string>& entries = mirrors.Entries();
    const std::string address = task.WebAddress();
    const std::string lower = LowerCase(address);
    size_t cut = std::string::npos;
    size_t matched = 0;
    // The loop stops one past the first matching entry, hence matched - 1 below.
    for (; matched < entries.size() && cut == std::string::npos; ++matched) {
        const std::string entry = LowerCase(entries[matched]);
        cut =
            IsHeader(entry) ? AfterHeader(lower, entry) : AfterBase(lower, MirrorOf(entry).second);
    }
    if (cut == std::string::npos)
        return;
    // Walks back to the group's header; entries before the first header form an unnamed group that
    // starts at index 0.
    size_t group = matched - 1;
    while (group > 0 && !IsHeader(entries[group]))
        --group;
    const std::string host = LowerCase(UrlHost(address));
    for (size_t i = IsHeader(entries[group]) ? group + 1 : group;
         i < entries.size() && !IsHeader(entries[i]); ++i) {
        auto [country, base] = MirrorOf(entries[i]);
        if (task.UseCountries() && !InCountries(country, task.Countries()))
            continue;
        const std::string scheme = UrlScheme(base) + "://";
        // A base that does not begin with its own UrlScheme and "://" has them put in front.
        if (!StartsWithNoCase(base, scheme))
            base = scheme + base;
        // Mirrors on the download's own host are skipped, and so are candidates already among the
        // alternates.
        if (LowerCase(UrlHost(base)) == host)
            continue;
        const std::string candidate = base + address.substr(cut);
        if (HasAlternate(task, candidate))
            continue;
        TServerItem& item = task.AltAdresses().Add();
        item.SetServer(candidate);
        item.SetEnabled(true);
        item.SetResuming(false);
        item.SetSize(-1);
        // Set only when an alternate is added, so a group with nothing new does not start the
        // 14-day pause.
        task.SetLastMirrorUse(now);
    }
}

} // namespace karvelo
