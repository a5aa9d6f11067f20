#include "core/CapturedLink.h"

#include "engine/MatchMask.h"
#include "engine/UrlHelpers.h"
#include "model/Text.h"
#include "model/Url.h"

#include <algorithm>
#include <filesystem>

namespace karvelo {
namespace {

bool IsEnabledEntry(const std::string& entry) {
    return !entry.empty() && entry[0] == 'Y';
}

// The schemes a task can download from; an address without one is HTTP.
bool IsTransferScheme(const std::string& rawScheme) {
    const std::string scheme = LowerCase(rawScheme);
    return scheme.empty() || scheme == "http" || scheme == "https" || scheme == "ftp";
}

// The URL test of scheme and host. It knows "http://" and "ftp://" only,
// and HTTPS goes wherever HTTP goes, so an HTTPS host is tested as HTTP.
bool PlausibleHost(const UrlParts& parts) {
    const std::string scheme = parts.scheme == "https" ? "http" : parts.scheme;
    return LooksLikeUrl(scheme + "://" + parts.host);
}

// A name from a link as a local file name: no characters a file name cannot
// hold, no NUL bytes, and never "." or "..", which name folders.
std::string LocalName(const std::string& name) {
    std::string safe = SafeFileName(name);
    std::erase(safe, '\0');
    return safe == "." || safe == ".." ? std::string() : safe;
}

} // namespace

bool IsCapturableUrl(const std::string& url) {
    const std::string name = UrlFileName(url);
    if (LowerCase(std::filesystem::path(name).extension().string()) == ".exe" && IsHttpQuery(url))
        return false;
    const UrlParts parts = SplitUrl(url);
    return !name.empty() && IsTransferScheme(ParseUrl(url).scheme) && PlausibleHost(parts);
}

bool WatchesFileNames(const std::vector<std::string>& monitoredFiles) {
    return std::any_of(monitoredFiles.begin(), monitoredFiles.end(), IsEnabledEntry);
}

bool MatchesMonitoredFiles(const std::string& fileName,
                           const std::vector<std::string>& monitoredFiles) {
    const std::string lower = LowerCase(fileName);
    return std::any_of(monitoredFiles.begin(), monitoredFiles.end(), [&](const std::string& e) {
        return IsEnabledEntry(e) && MatchMask(e.substr(1), lower) == MaskResult::Match;
    });
}

std::optional<std::string> ClipboardLink(const std::string& text, const std::string& lastCopied) {
    if (text.empty() || text == lastCopied)
        return std::nullopt;
    std::string link = Trimmed(text);
    if (link.empty() || link.find_first_of("\r\n") != std::string::npos)
        return std::nullopt;
    return link;
}

std::optional<FilterText> SplitFilterText(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty())
        return std::nullopt;
    const size_t mark = trimmed.find(":::");
    if (mark == std::string::npos)
        return FilterText{trimmed, std::nullopt};
    return FilterText{trimmed.substr(0, mark), trimmed.substr(mark + 3)};
}

bool AddCapturedAlternate(TOptions& task, const std::string& url, const std::string& referer) {
    const std::string lower = LowerCase(url);
    for (int i = 0; i < task.AltAdresses().Count(); ++i)
        if (LowerCase(task.AltAdresses().Items(i).ServerUrl()) == lower)
            return false;
    TServerItem& alternate = task.AltAdresses().Add();
    alternate.SetServer(url);
    alternate.SetReferer(referer);
    alternate.SetSENo(-1);
    alternate.SetResuming(false);
    alternate.SetSize(-1);
    alternate.SetEnabled(true);
    return true;
}

std::optional<LinkFill> LinkForDialog(const std::string& link, bool dropped,
                                      const std::string& workDir) {
    // An FTP link is decoded as a whole; of another only the file name is.
    const bool ftp = UrlScheme(link) == "ftp";
    const std::string text = ftp ? UrlDecode(link) : link;
    const UrlParts raw = ParseUrl(text);
    if (!IsTransferScheme(raw.scheme) || !PlausibleHost(SplitUrl(text)))
        return std::nullopt;
    const std::string name = UrlFileName(text);
    if (name.empty() && !dropped)
        return std::nullopt;
    LinkFill fill;
    fill.user = raw.user;
    fill.password = raw.password;
    if (PortNumber(raw.port) >= 0)
        fill.port = raw.port;
    fill.webAddress =
        raw.scheme.empty() ? raw.host + raw.path : raw.scheme + "://" + raw.host + raw.path;
    const std::string local = LocalName(ftp ? name : UrlDecode(name));
    if (!local.empty())
        fill.localFile = (std::filesystem::path(workDir) / local).string();
    return fill;
}

} // namespace karvelo
