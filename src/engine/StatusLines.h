#pragma once

#include "engine/Outcome.h"

#include <optional>
#include <string>

namespace karvelo {

// A line of the task's status, and whether it reports an error.
struct StatusLine {
    std::string text;
    bool error = false;
    bool operator==(const StatusLine&) const = default;
};

// What the failed check was for: the lines differ for the same code.
enum class CheckFor { Upload, Download };

// The line that reports a failed check of url, by protocol and code. For a
// download it is "Not connected to Internet" while offline, and none once
// stopped; an upload reports the code whatever the connection.
std::optional<StatusLine> CheckFailureLine(const Outcome& outcome, CheckFor use,
                                           const std::string& url, bool online);

// The line that names what stood in the way of a failed request in plain
// words (the server's status and reason, the FTP reply, the certificate's
// verification error); none when the outcome names no trouble.
std::optional<StatusLine> CauseLine(const Outcome& outcome);
// The trouble that a status line names, when it is a cause line.
Trouble TroubleOf(const std::string& line);

// Whether a failed check leaves the file possibly missing from its place:
// not when a login, the proxy, the certificate, the connection or a refusal
// (HTTP 403) stood in the way, which says nothing about the file.
bool MayBeMissing(const Outcome& outcome);

// The closing line of a run that gave no final line of its own: done (none
// for a search task), stopped, or failed.
std::optional<StatusLine> RunEndLine(Outcome::Kind end, bool searchTask);

} // namespace karvelo
