#pragma once

#include <optional>
#include <string>

namespace karvelo {

// The absolute URL that a "Location" value names, read against the URL of
// the request that received it (a relative location keeps the request's
// scheme, host, port and login). Nothing when it cannot be read.
std::optional<std::string> ResolveLocation(const std::string& requestUrl,
                                           const std::string& location);

// Whether the URL's scheme is http or https.
bool IsHttpUrl(const std::string& url);

// Whether two URLs address the same server: scheme, host (without regard to
// case) and port, with the scheme's default port filled in.
bool SameOrigin(const std::string& a, const std::string& b);

} // namespace karvelo
