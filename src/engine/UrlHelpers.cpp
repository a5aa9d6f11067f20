/*
 * Takes addresses apart and judges text: the file name, folder and FTP path of an address, the
 * address as shown without its login or standard port, percent-decoding, file-name-safe text, and
 * whether a name matches the text or audio masks of the settings. LooksLikeUrl is a heuristic
 * built from 1-based character positions, single-label and bracketed IPv6 hosts, and dotted quads.
 * The parsing rests on SplitUrl, and a mask entry counts only when it begins with 'Y'.
 */
#include "engine/UrlHelpers.h"

#include "engine/MatchMask.h"
#include "model/Options.h"
#include "model/Text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cctype>
#include <netinet/in.h>
#include <string_view>

namespace karvelo {

namespace {

// 1-based position of the first occurrence, 0 when absent.
size_t Pos(const std::string& text, char c) {
    const auto p = text.find(c);
    // Adding 1 lets 0 mean absent, so LooksLikeUrl can compare positions such as dot > at + 1
    // without npos checks.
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
        // An entry takes part only when it starts with 'Y'; the mask is the rest of the entry.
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

bool HasForbiddenUrlChar(std::string_view text) {
    static constexpr std::string_view kForbidden = ";*<>{}[]|\\()^!";
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Any byte outside printable ASCII '!' to '~' is also forbidden, including spaces and
        // non-ASCII bytes.
        return kForbidden.find(c) != std::string_view::npos || c < '!' || c > '~';
    });
}

// A host name without a dot, as on a LAN ("localhost", "intranet",
// "proxy"): letters, digits and inner hyphens, at least one letter.
bool IsSingleLabelHost(const std::string& host) {
    // 63 is the most a DNS label may hold; requiring a letter keeps a bare number from counting as
    // a host.
    if (host.empty() || host.size() > 63 || host.front() == '-' || host.back() == '-')
        return false;
    bool letter = false;
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return false;
        letter = letter || std::isalpha(static_cast<unsigned char>(c));
    }
    return letter;
}

// An IPv6 literal in brackets ("[::1]").
bool IsBracketedIpv6(const std::string& host) {
    // Four characters, "[::]", is the shortest; inet_pton returns 1 only for a valid address.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']')
        return false;
    in6_addr address{};
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &address) == 1;
}

// An http, https or ftp address whose host is one of the two above, with
// an optional login and port; the rest of the address follows the usual
// rule for forbidden characters.
bool IsAddressOfPlainHost(const std::string& t) {
    size_t start = 0;
    for (const char* scheme : {"http://", "https://", "ftp://"})
        if (t.starts_with(scheme))
            start = std::string(scheme).size();
    if (start == 0)
        return false;
    const size_t end = std::min(t.find_first_of("/?", start), t.size());
    std::string hostPort = t.substr(start, end - start);
    // The login is whatever precedes the last '@', so an earlier '@' in a password does not end
    // it.
    if (const size_t at = hostPort.rfind('@'); at != std::string::npos)
        hostPort.erase(0, at + 1);
    // Colons inside the brackets belong to the IPv6 address: for "[::1]:8080" the port colon is
    // the one after ']', which gives host "[::1]" and port "8080".
    const size_t close = hostPort.starts_with('[') ? hostPort.find(']') : std::string::npos;
    const size_t colon =
        close != std::string::npos ? hostPort.find(':', close) : hostPort.find(':');
    const std::string host = hostPort.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = hostPort.substr(colon + 1);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    if (!IsSingleLabelHost(host) && !IsBracketedIpv6(host))
        return false;
    std::string rest = t;
    // The host is cut out before the check because brackets are forbidden characters and would
    // otherwise reject every IPv6 literal.
    rest.erase(t.find(host, start), host.size());
    return !HasForbiddenUrlChar(rest);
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
    // The folder keeps its trailing separator and is empty when the path has none.
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::optional<FtpPath> FtpPathOf(const std::string& url) {
    FtpPath place;
    const std::string path = SplitUrl(url).path;
    // Example: "/pub/linux/a%20b.iso" gives folders "pub" and "linux" and the file "a b.iso";
    // empty segments from "//" are dropped, and a path ending in '/' gives an empty file name.
    // Each segment is decoded on its own.
    size_t start = path.starts_with('/') ? 1 : 0;
    for (;;) {
        const size_t end = path.find('/', start);
        const std::string segment =
            UrlDecode(path.substr(start, end == std::string::npos ? end : end - start));
        // A decoded CR, LF or NUL rejects the whole path, since an FTP command is sent as one
        // line.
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
    // The login and password are dropped, and the port is left out when it is the scheme's
    // standard one; a port of -1 takes the address's own port.
    const int standard = parts.scheme == "ftp" ? 21 : parts.scheme == "https" ? 443 : 80;
    return BuildUrl(parts.scheme, "", "", parts.host,
                    port == -1 || port == standard ? std::string() : std::to_string(port),
                    parts.path);
}

std::string UrlHost(const std::string& url) {
    return SplitUrl(url).host;
}

bool LooksLikeUrl(const std::string& text) {
    // Plain hosts are tested first because, having no dots, they would fail every rule below.
    if (IsAddressOfPlainHost(LowerCase(text)))
        return true;
    if (text.size() <= 5 || text.back() == '.' || text.find("..") != std::string::npos ||
        HasForbiddenUrlChar(text))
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
        // A '%' and the next two hex digits become one byte: "a%20b" gives "a b", and '+' is left
        // as it is.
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
                // Each character is swapped by the first pair that matches, so the length never
                // changes: "a?b:c" becomes "a~b;c".
                break;
            }
    return out;
}

bool IsTextFile(const std::string& url, const TOptions& settings) {
    const std::string name = LowerCase(UrlFileName(url));
    // An address with no file name, such as one ending in '/', is never a text file; names are
    // lowercased before matching.
    return !name.empty() && MatchesAnyMaskInForce(settings.TextFiles(), name);
}

bool IsAudioFile(const std::string& name, const TOptions& settings) {
    return MatchesAnyMaskInForce(settings.Mp3Files(), LowerCase(name));
}

} // namespace karvelo
