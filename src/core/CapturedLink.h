#pragma once

#include "model/Options.h"

#include <optional>
#include <string>
#include <vector>

namespace karvelo {

// What a link that reaches the window from outside (the clipboard, the
// browser filter, a drop) means, decided without the window.

// Whether the address may become a download at all: an HTTP, HTTPS or FTP
// address (or one without a scheme) with a plausible host and a file name,
// and not a program behind an HTTP query.
bool IsCapturableUrl(const std::string& url);

// Whether the settings watch for any file name: an entry of MonitoredFiles
// is enabled ("Y" followed by its pattern).
bool WatchesFileNames(const std::vector<std::string>& monitoredFiles);
// Whether the file name, in lower case, matches an enabled pattern.
bool MatchesMonitoredFiles(const std::string& fileName,
                           const std::vector<std::string>& monitoredFiles);

// The clipboard text taken as a link: trimmed, on one line, and not the
// text that Copy URL put there itself. Nothing otherwise.
std::optional<std::string> ClipboardLink(const std::string& text, const std::string& lastCopied);

// The text the browser filter writes: a link, optionally followed by ":::"
// and the address of the page that held it.
struct FilterText {
    std::string url;
    std::optional<std::string> referer;
};
// Nothing for a text that is empty once trimmed.
std::optional<FilterText> SplitFilterText(const std::string& text);

// Adds the link as an enabled alternate of the task, unless the task has it
// already (compared in lower case). True when it was added.
bool AddCapturedAlternate(TOptions& task, const std::string& url, const std::string& referer);

// What a link puts into the new-task dialog.
struct LinkFill {
    std::string user;
    std::string password;
    std::string port; // empty: the dialog's port box stays as it is
    std::string webAddress;
    std::string localFile; // the working folder and the link's file name
};
// Nothing when the link is no address the dialog takes: no usable host, a
// scheme other than HTTP, HTTPS and FTP, or (unless it was dropped) no file
// name. An FTP link is percent-decoded first.
std::optional<LinkFill> LinkForDialog(const std::string& link, bool dropped,
                                      const std::string& workDir);

} // namespace karvelo
