/*
 * Lets a task follow a change of the settings' proxy. Each group of proxy properties, HTTP and
 * FTP, is compared and copied as a whole through the property table of TOptions. A group changes
 * in the task only when it matched the old settings in every property and does not already match
 * the new ones.
 */
#include "core/ProxyFollow.h"

#include "model/Property.h"

#include <algorithm>
#include <string_view>

namespace karvelo {
namespace {

// The properties that together make one proxy setting of a record.
constexpr std::string_view kHttpProxy[] = {"UseHTTPProxy",      "HTTPProxy",     "HTTPProxyUser",
                                           "HTTPProxyPassword", "HTTPProxyPort", "HttpAIProxy"};
constexpr std::string_view kFtpProxy[] = {"UseFTPProxy",      "FTPProxy",      "FTPProxyUser",
                                          "FTPProxyPassword", "FTPProxyPort",  "FTPProxyType",
                                          "FtpAIProxy",       "FtpHttpProxies"};

// Each name has to appear in TOptions::Properties(), since the result of find_if is dereferenced
// without a check.
const PropertyDesc& Property(std::string_view name) {
    const auto table = TOptions::Properties();
    return *std::find_if(table.begin(), table.end(),
                         [name](const PropertyDesc& p) { return p.name == name; });
}

bool Same(const PropertyDesc& p, const TOptions& a, const TOptions& b) {
    // A property with a string getter compares as text; any other compares by its ordinal value.
    return p.getString ? p.getString(&a) == p.getString(&b) : p.getOrdinal(&a) == p.getOrdinal(&b);
}

void Take(const PropertyDesc& p, TOptions& to, const TOptions& from) {
    if (p.getString)
        p.setString(&to, p.getString(&from));
    else
        p.setOrdinal(&to, p.getOrdinal(&from));
}

template <size_t N>
bool Follow(const std::string_view (&names)[N], TOptions& task, const TOptions& before,
            const TOptions& after) {
    const auto same = [&names](const TOptions& a, const TOptions& b) {
        return std::all_of(std::begin(names), std::end(names),
                           [&](std::string_view name) { return Same(Property(name), a, b); });
    };
    // Example: task port 8080, before 8080, after 3128. The task matches before and not yet after,
    // so the whole group is taken. A task with its own port 9000 differs from before and keeps its
    // proxy.
    if (!same(task, before) || same(task, after))
        return false;
    for (std::string_view name : names)
        Take(Property(name), task, after);
    return true;
}

} // namespace

bool FollowSettingsProxies(TOptions& task, const TOptions& before, const TOptions& after) {
    // Both groups run separately rather than through ||, so the FTP group follows even when the
    // HTTP group changed.
    const bool http = Follow(kHttpProxy, task, before, after);
    const bool ftp = Follow(kFtpProxy, task, before, after);
    return http || ftp;
}

} // namespace karvelo
