#pragma once

#include <string>

namespace karvelo {

// What the web view does with a navigation its page starts.
struct NavigationDecision {
    bool allow = true;
    // A local file the link leads to that is not the current file: it
    // becomes the current file. Empty otherwise.
    std::string newCurrentFile;
};

// Keeps the web view on the local disk: links to the web (http, https, ftp,
// gopher, telnet) and to local files that do not exist are refused; a link
// to another existing local file makes that file the current one. Other
// URLs (about:, data:) are let through.
NavigationDecision FilterNavigation(const std::string& url, const std::string& currentFile);

// Replaces every "%XY" by the byte with the hexadecimal code XY.
std::string PercentDecoded(const std::string& text);

} // namespace karvelo
