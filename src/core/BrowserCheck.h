#pragma once

#include <optional>
#include <string>
#include <vector>

namespace karvelo {

// Monitoring the browser needs a browser that runs the filter's extension:
// Chromium 88 or Firefox 109 and later, the first versions that run
// extensions of the current manifest version.

// A web browser found on the machine.
struct InstalledBrowser {
    std::string name;    // "Chromium" or "Firefox"
    std::string version; // as it reports it ("120.0.6099.224"); empty when unread
};

// Where the browsers are found (the desktop's implementation looks for the
// programs and asks them for their versions; tests give their own).
class BrowserFinder {
public:
    virtual ~BrowserFinder() = default;
    virtual std::vector<InstalledBrowser> Installed() const = 0;
};

// The version in a browser's "--version" line ("Chromium 120.0.6099.224
// built on Debian", "Mozilla Firefox 115.6.0esr"): the first word that
// begins with a digit; empty when there is none.
std::string VersionFromOutput(const std::string& output);

// Nothing when a browser passes the check; otherwise the question that asks
// the user whether a suitable browser is installed all the same (naming
// the version found when one was too old).
std::optional<std::string> BrowserQuestion(const std::vector<InstalledBrowser>& browsers);

} // namespace karvelo
