/*
 * Takes URL texts apart into scheme, user, password, host, port and path, settles the scheme, and
 * puts parts back together. ParseUrl does the splitting without normalising. UrlScheme and
 * SplitUrl reparse its result to decide the scheme. KeptAddress composes a shorter address and
 * checks that splitting it again gives the same text.
 */
#include "model/Url.h"

#include "model/Text.h"

#include <cctype>
#include <charconv>
#include <climits>

namespace karvelo {

// One leading '+' is skipped, and then from_chars must consume the whole rest: "+80" gives 80,
// while "80a", a lone "+" and a value beyond int give -1.
int PortNumber(const std::string& port) {
    if (port.empty())
        return -1;
    const char* first = port.data();
    const char* last = first + port.size();
    if (*first == '+')
        ++first;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last)
        return -1;
    return value;
}

UrlParts ParseUrl(const std::string& url) {
    UrlParts parts;
    if (url.empty())
        return parts;

    std::string rest;
    if (auto sep = url.find("://"); sep != std::string::npos) {
        parts.scheme = url.substr(0, sep);
        rest = url.substr(sep + 3);
    } else if (url[0] == '/') {
        parts.scheme = "http";
        // A text starting with a single slash is only a path: "/x" gives scheme http and path
        // "/x", with no host.
        if (url.size() < 2 || url[1] != '/') {
            parts.path = url;
            return parts;
        }
        rest = url.substr(2); // "//host/x": the host follows the two slashes
    } else if (StartsWithNoCase(url, "http:")) {
        parts.scheme = "http";
        if (url.size() < 6 || url[5] != '/') {
            parts.path = url.substr(std::min<size_t>(5, url.size()));
            return parts;
        }
        rest = url.substr(5);
    } else if (StartsWithNoCase(url, "mailto:")) {
        parts.scheme = "mailto";
        // For "mailto:a@b" the rest is "a@b", which the userinfo split below turns into user "a"
        // and host "b".
        rest = url.substr(url.find(':') + 1);
    } else {
        // Without a scheme the whole text is authority and path, as in "ftp.x/pub".
        rest = url;
    }

    const auto pathStart = rest.find_first_of("/?");
    std::string authority = rest.substr(0, pathStart);
    if (pathStart != std::string::npos)
        parts.path = rest.substr(pathStart);

    // The last '@' ends the userinfo. "u:pw@h:21/x" gives user "u", password "pw", host "h", port
    // "21" and path "/x".
    const auto at = authority.rfind('@');
    std::string hostPort = at == std::string::npos ? authority : authority.substr(at + 1);
    // "host:port:/path" (a colon before the path, as in "host:/path") still
    // names its port.
    if (hostPort.ends_with(':'))
        hostPort.pop_back();
    // An IPv6 literal keeps its brackets, and its colons separate no port.
    const auto close = hostPort.starts_with('[') ? hostPort.find(']') : std::string::npos;
    // "[::1]:8080" gives host "[::1]" and port "8080". Without brackets the last colon separates
    // the port.
    const auto colon = close != std::string::npos ? hostPort.find(':', close) : hostPort.rfind(':');
    parts.host = hostPort.substr(0, colon);
    if (colon != std::string::npos)
        parts.port = hostPort.substr(colon + 1);

    if (at != std::string::npos) {
        const std::string userInfo = authority.substr(0, at);
        const auto userEnd = userInfo.find(':');
        parts.user = userInfo.substr(0, userEnd);
        if (userEnd != std::string::npos)
            parts.password = userInfo.substr(userEnd + 1);
    }
    return parts;
}

std::string UrlScheme(const std::string& url) {
    const UrlParts parts = ParseUrl(url);
    const std::string scheme = UpperCase(parts.scheme);
    const std::string host = UpperCase(parts.host);
    if (scheme == "FTP")
        return "ftp";
    if (host.starts_with("FTP") && !host.starts_with("FTPSEARCH") && scheme.empty())
        return "ftp";
    if (!scheme.empty() && scheme != "HTTP")
        return LowerCase(parts.scheme);
    return "http";
}

UrlParts SplitUrl(const std::string& url) {
    UrlParts parts = ParseUrl(url);
    // With no scheme only the host is passed, so UrlScheme's ftp-host rule decides. Otherwise the
    // scheme is rebuilt with the host so it is judged as written.
    parts.scheme =
        parts.scheme.empty() ? UrlScheme(parts.host) : UrlScheme(parts.scheme + "://" + parts.host);
    return parts;
}

std::string KeptAddress(const std::string& url, UrlParts (*split)(const std::string&)) {
    const auto compose = [](const UrlParts& p) {
        return p.scheme.empty() ? p.host + p.path : p.scheme + "://" + p.host + p.path;
    };
    std::string kept = compose(split(url));
    return compose(split(kept)) == kept ? kept : url;
}

std::string BuildUrl(const std::string& scheme, const std::string& user,
                     const std::string& password, const std::string& host, const std::string& port,
                     const std::string& path) {
    std::string url = scheme.empty() ? "http" : scheme;
    url += "://";
    // Either part being set writes both with the colon, so user "u" with no password gives "u:@".
    if (!user.empty() || !password.empty())
        url += user + ":" + password + "@";
    url += host;
    if (!url.empty() && (url.back() == '/' || url.back() == '\\'))
        url.pop_back();
    if (!port.empty() && port != "-1")
        url += ":" + port;
    if (!path.empty()) {
        // A path without a leading separator gets a '/' before it.
        if (path[0] != '/' && path[0] != '\\')
            url += '/';
        url += path;
    }
    return url;
}

} // namespace karvelo
