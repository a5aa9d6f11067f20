#include "engine/UrlHelpers.h"

#include "engine/MatchMask.h"
#include "model/Options.h"
#include "model/Text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace karvelo {

namespace {

// 1-based position of the first occurrence, 0 when absent.
size_t Pos(const std::string& text, char c) {
    const auto p = text.find(c);
    return p == std::string::npos ? 0 : p + 1;
}

bool IsDottedQuad(const std::string& text) {
    int numbers = 0;
    size_t i = 0;
    while (true) {
        size_t digits = 0;
        int value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        if (++numbers == 4)
            return i == text.size();
        if (i >= text.size() || text[i] != '.')
            return false;
        ++i;
    }
}

bool MatchesAnyMaskInForce(const TStringList& masks, const std::string& name) {
    return std::any_of(masks.begin(), masks.end(), [&](const std::string& entry) {
        return !entry.empty() && entry[0] == 'Y' &&
               MatchMask(entry.substr(1), name) == MaskResult::Match;
    });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

bool IsHttpQuery(const std::string& url) {
    return url.find('?') != std::string::npos && UrlScheme(url) == "http";
}

std::string UrlFileName(const std::string& url) {
    const std::string path = SplitUrl(url).path;
    const auto sep = path.find_last_of("/\\");
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    if (!name.empty() && IsHttpQuery(url))
        name = name.substr(0, name.find('?'));
    return name;
}

std::string UrlFolder(const std::string& url) {
    const std::string path = SplitUrl(url).path;
    const auto sep = path.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::optional<FtpPath> FtpPathOf(const std::string& url) {
    FtpPath place;
    const std::string path = SplitUrl(url).path;
    size_t start = path.starts_with('/') ? 1 : 0;
    for (;;) {
        const size_t end = path.find('/', start);
        const std::string segment =
            UrlDecode(path.substr(start, end == std::string::npos ? end : end - start));
        if (segment.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return std::nullopt;
        if (end == std::string::npos) {
            place.file = segment;
            return place;
        }
        if (!segment.empty())
            place.folders.push_back(segment);
        start = end + 1;
    }
}

std::string ShownUrl(const std::string& url, int port) {
    const UrlParts parts = SplitUrl(url);
    if (port == -1)
        port = PortNumber(parts.port);
    const int standard = parts.scheme == "ftp" ? 21 : parts.scheme == "https" ? 443 : 80;
    return BuildUrl(parts.scheme, "", "", parts.host,
                    port == -1 || port == standard ? std::string() : std::to_string(port),
                    parts.path);
}

std::string UrlHost(const std::string& url) {
    return SplitUrl(url).host;
}

bool LooksLikeUrl(const std::string& text) {
    static constexpr std::string_view kForbidden = ";*<>{}[]|\\()^!";
    if (text.size() <= 5 || text.back() == '.' || text.find("..") != std::string::npos)
        return false;
    for (char c : text)
        if (kForbidden.find(c) != std::string_view::npos || c < '!' || c > '~')
            return false;

    const std::string t = LowerCase(text);
    const size_t len = t.size();
    const size_t at = Pos(t, '@');
    const size_t dot = Pos(t, '.');
    if (t.starts_with("www.") && t.find('.', 4) != std::string::npos && len > 7)
        return true;
    if (t.starts_with("news:") && len > 7 && t.find('.', 5) != std::string::npos)
        return true;
    if (t.starts_with("mailto:") && len > 12 && at > 8 && dot > 10 && dot > at + 1)
        return true;
    if (len > 6 && at > 1 && dot > 4 && dot > at + 1)
        return true;
    if (t.starts_with("http://"))
        return len > 10 && dot > 8;
    // HTTPS is taken wherever HTTP is.
    if (t.starts_with("https://"))
        return len > 11 && dot > 9;
    if (t.starts_with("ftp://"))
        return len > 9 && dot > 7;
    return IsDottedQuad(t);
}

std::string UrlDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        const std::string hex = text.substr(i + 1, 2);
        int value = 0;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0) {
                value = 0;
                break;
            }
            value = value * 16 + d;
        }
        out.push_back(static_cast<char>(value));
        i += hex.size();
    }
    return out;
}

std::string SafeFileName(const std::string& text) {
    static constexpr std::array<std::pair<char, char>, 9> kReplacements = {{{'?', '~'},
                                                                            {'*', '@'},
                                                                            {'|', '!'},
                                                                            {'"', '\''},
                                                                            {'<', '{'},
                                                                            {'>', '}'},
                                                                            {'/', ']'},
                                                                            {'\\', '['},
                                                                            {':', ';'}}};
    std::string out = text;
    for (char& c : out)
        for (const auto& [from, to] : kReplacements)
            if (c == from) {
                c = to;
                break;
            }
    return out;
}

bool IsWebPageName(const std::string& name) {
    static constexpr std::string_view kExtensions[] = {"htm",   "html", "shtm", "shtml", "phtm",
                                                       "phtml", "asp",  "pl",   "php3",  "php",
                                                       "cfm",   "xml",  "xsl",  "sgml"};
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string ext = LowerCase(name.substr(dot + 1));
    return std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions);
}

bool IsTextFile(const std::string& url, const TOptions& settings) {
    const std::string name = LowerCase(UrlFileName(url));
    return !name.empty() && MatchesAnyMaskInForce(settings.TextFiles(), name);
}

bool IsAudioFile(const std::string& name, const TOptions& settings) {
    return MatchesAnyMaskInForce(settings.Mp3Files(), LowerCase(name));
}

} // namespace karvelo
