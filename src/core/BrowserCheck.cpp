/*
 * Reads browser versions and decides whether any found browser is new enough for monitoring.
 * MajorVersion takes the leading digits of a version. BrowserQuestion passes as soon as one
 * browser meets its minimum. Otherwise it builds the question, naming the first browser whose
 * version was readable but too low.
 */
#include "core/BrowserCheck.h"

#include <cctype>
#include <sstream>

namespace karvelo {
namespace {

// The first number of a version; -1 when it does not begin with one.
int MajorVersion(const std::string& version) {
    if (version.empty() || !std::isdigit(static_cast<unsigned char>(version[0])))
        return -1;
    int major = 0;
    for (size_t i = 0; i < version.size() && std::isdigit(static_cast<unsigned char>(version[i]));
         ++i) {
        major = major * 10 + (version[i] - '0');
        // The cap stops long digit runs from overflowing; any value past it still exceeds both
        // minimums.
        if (major > 100000)
            break;
    }
    return major;
}

int MinimumMajor(const std::string& name) {
    // Any name other than "Firefox" is held to 88.
    return name == "Firefox" ? 109 : 88;
}

} // namespace

std::string VersionFromOutput(const std::string& output) {
    std::istringstream words(output);
    std::string word;
    // Words read with >> are never empty, so word[0] exists.
    while (words >> word)
        if (std::isdigit(static_cast<unsigned char>(word[0])))
            return word;
    return {};
}

std::optional<std::string> BrowserQuestion(const std::vector<InstalledBrowser>& browsers) {
    const InstalledBrowser* tooOld = nullptr;
    for (const InstalledBrowser& browser : browsers) {
        const int major = MajorVersion(browser.version);
        // An unreadable version (-1) never meets a minimum; one passing browser ends the search.
        if (major >= MinimumMajor(browser.name))
            return std::nullopt;
        // Only the first too-old browser is named.
        if (major >= 0 && !tooOld)
            tooOld = &browser;
    }
    std::string question = "Are you sure that you have installed Chromium 88 or Firefox 109 or "
                           "later?";
    if (tooOld)
        question += "\r\nIt seems that your version is " + tooOld->name + " " + tooOld->version;
    return question;
}

} // namespace karvelo
