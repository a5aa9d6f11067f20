#include "viewer/NavigationFilter.h"

#include "shared/ImageType.h"
#include "viewer/ViewChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace karvelo {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Returns -1 for anything that is not a hex digit, so PercentDecoded keeps such a '%' as it is.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Cuts a fragment or query off the link when it follows a web page name
// (or starts the link), so that the page's own file is what is checked.
std::string WithoutQuery(const std::string& link) {
    const auto cut = link.find_first_of("#?");
    if (cut == std::string::npos)
        return link;
    // A link that starts with '#' or '?' becomes empty, which then gets the default decision in
    // FilterNavigation.
    if (cut == 0)
        return {};
    const std::string lower = Lower(link);
    for (const char mark : {'#', '?'})
        for (auto at = lower.find(mark); at != std::string::npos; at = lower.find(mark, at + 1)) {
            const auto dot = lower.rfind('.', at);
            if (dot != std::string::npos && IsWebPageExtension(lower.substr(dot + 1, at - dot - 1)))
                return link.substr(0, cut);
        }
    return link;
}

} // namespace

std::string PercentDecoded(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a '%' followed by two more characters is decoded: "%2F" gives "/", and "%zz" or a
        // trailing "%4" stays literal.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

NavigationDecision FilterNavigation(const std::string& url, const std::string& currentFile) {
    static constexpr std::array<std::string_view, 5> kRemote{"http://", "https://", "ftp://",
                                                             "gopher:", "telnet:"};
    std::string link = url;
    if (link.starts_with("file://"))
        link.erase(0, 7);
    link = WithoutQuery(link);
    const std::string lower = Lower(link);
    for (const auto scheme : kRemote)
        if (lower.find(scheme) != std::string::npos)
            return {false, {}};
    if (!link.starts_with('/'))
        return {};
    const std::string decoded = PercentDecoded(link);
    // The link as written is tried first, then decoded: "/my%20file.txt" opens "/my file.txt" when
    // no file has the raw name.
    const std::string* existing = IsFile(link) ? &link : IsFile(decoded) ? &decoded : nullptr;
    if (!existing)
        return {false, {}};
    // The link counts as the current file when either form equals currentFile; such a link gets
    // the default decision.
    if (link != currentFile && decoded != currentFile)
        return {true, *existing};
    return {};
}

} // namespace karvelo
