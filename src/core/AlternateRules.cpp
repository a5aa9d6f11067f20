/*
 * Validates an address typed as an alternate and completes it for the task. It also formats the
 * Size and Ping columns and the numbers they sort by. CompleteAltUrl trims the text, turns
 * backslashes into slashes and tests the host and scheme, with HTTPS tested as HTTP. It then
 * either appends the task's file name or demands that the address name a file. An FTP address is
 * percent-decoded last.
 */
#include "core/AlternateRules.h"

#include "engine/UrlHelpers.h"
#include "model/Text.h"
#include "model/Url.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace karvelo {
namespace {

AltUrlCheck Refused(std::string text, std::string title) {
    // Not accepted, no address, and a message to show.
    return {false, {}, std::move(text), std::move(title)};
}

// The path's file name part (after its last "/").
std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // A path without a slash is all name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The address with name in place of a missing or other file name.
std::string WithFileName(std::string address, const std::string& path, const std::string& name) {
    // A name equal except for case leaves the address unchanged.
    if (!path.empty() && LowerCase(NameOf(path)) == LowerCase(name))
        return address;
    if (path.empty() || path.back() != '/')
        address += '/';
    return address + name;
}

} // namespace

AltUrlCheck CompleteAltUrl(const std::string& typed, const TOptions& task) {
    std::string text = Trimmed(typed);
    if (text.empty())
        return {};
    // Backslashes are replaced before SplitUrl, so a path typed with them splits like a URL.
    std::replace(text.begin(), text.end(), '\\', '/');
    const UrlParts parts = SplitUrl(text);
    const std::string scheme = LowerCase(parts.scheme);
    const std::string tested = scheme == "https" ? "http" : scheme;
    if (!LooksLikeUrl(tested + "://" + parts.host))
        return Refused("This server name is not valid: " + parts.host, "Invalid address");
    if (tested != "http" && tested != "ftp")
        return Refused("Protocol " + parts.scheme +
                           " is not supported! You can use only HTTP and FTP servers.",
                       "Invalid Internet protocol");
    const bool search = task.TaskType() == TTaskType::tskSearch;
    // For a search, the task's WebAddress is itself the searched name; otherwise it is the file
    // name in that address.
    const std::string name = search ? task.WebAddress() : UrlFileName(task.WebAddress());
    const bool namesAFile = !parts.path.empty() && parts.path.back() != '/';
    std::string url = text;
    // Other searches add nothing, so an empty path or one ending in "/" is refused.
    if (task.IsTransfer() || (search && task.SearchType() == TSearchType::ExactSearch))
        url = WithFileName(text, parts.path, name);
    else if (!namesAFile)
        return Refused("Please specify filename!", "Missing filename");
    // Decoding comes after completion, so an appended name is decoded too. Only a lowercase-equal
    // "ftp" scheme is decoded.
    if (scheme == "ftp")
        url = UrlDecode(url);
    return {true, url, {}, {}};
}

std::string AltSizeText(int64_t size) {
    // -1 shows "?", while 0 shows "0".
    return size < 0 ? "?" : std::to_string(size);
}

std::string AltPingText(Word pingTime) {
    // 0 means never pinged and shows "?"; kNoPing shows "N/A".
    if (pingTime == 0)
        return "?";
    if (pingTime == TServerItem::kNoPing)
        return "N/A";
    return std::to_string(pingTime);
}

long long AltSortNumber(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse. "12ms", "?" and "" all give the maximum, so they sort after 999.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::numeric_limits<long long>::max();
    return value;
}

} // namespace karvelo
