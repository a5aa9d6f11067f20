#pragma once

#include <string>

namespace karvelo {

// The six parts of a URL text. Parts that are absent are empty.
struct UrlParts {
    std::string scheme;
    std::string user;
    std::string password;
    std::string host;
    std::string port;
    std::string path;
};

// The plain splitter: takes the URL apart without normalising anything.
UrlParts ParseUrl(const std::string& url);
// The normalised scheme: "ftp", "http" or another scheme in lower case.
std::string UrlScheme(const std::string& url);
// ParseUrl with the scheme normalised.
UrlParts SplitUrl(const std::string& url);
// The address the record's rules keep of a URL text taken apart by split
// (ParseUrl or SplitUrl): scheme "://" host path, or host path without a
// scheme. A text whose kept form would read back as another address (a
// host that still holds a colon, say) is kept as it is, so that keeping a
// kept address never changes it.
std::string KeptAddress(const std::string& url, UrlParts (*split)(const std::string&));
// A full URL text; an empty scheme gives "http", a port of "-1" is left out.
std::string BuildUrl(const std::string& scheme, const std::string& user,
                     const std::string& password, const std::string& host, const std::string& port,
                     const std::string& path);
// A port text as a number, -1 when it is empty or not a number.
int PortNumber(const std::string& port);

} // namespace karvelo
