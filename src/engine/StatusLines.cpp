// Every status line that follows from how a check or a run ended.
#include "engine/StatusLines.h"

#include <utility>

namespace karvelo {

namespace {

// Of the FTP codes, only 550 has its own prefix; for HTTP, 401, 403 and 404 have theirs, and an
// upload's 404 falls back to the generic prefix.
const char* CheckFailurePrefix(const Outcome& outcome, CheckFor use) {
    const bool upload = use == CheckFor::Upload;
    if (outcome.protocol == Protocol::Ftp) {
        if (outcome.status == 550)
            return upload ? "Access denided: " : "File not found or access denided: ";
        return "I can't check ";
    }
    switch (outcome.status) {
    case 401:
        return "Invalid user or password: ";
    case 403:
        return "Access denided: ";
    case 404:
        return upload ? "I can't check " : "File not found: ";
    default:
        return "I can't check ";
    }
}

// The beginning of each trouble's cause line.
constexpr std::pair<Trouble, const char*> kCausePrefixes[] = {
    {Trouble::Answer, "The server answered "},
    {Trouble::Login, "The server refused the login: "},
    {Trouble::ProxyLogin, "The proxy refused the login: "},
    {Trouble::Certificate, "The server's certificate was not accepted: "},
    {Trouble::Connection, "No connection to the server: "},
};

} // namespace

std::optional<StatusLine> CauseLine(const Outcome& outcome) {
    // CauseLine and TroubleOf read the same table, so a line that CauseLine made maps back to its
    // trouble by its prefix; a trouble missing from the table gives no line.
    for (const auto& [trouble, prefix] : kCausePrefixes)
        if (trouble == outcome.trouble)
            return StatusLine{prefix + outcome.error, true};
    return std::nullopt;
}

Trouble TroubleOf(const std::string& line) {
    for (const auto& [trouble, prefix] : kCausePrefixes)
        if (line.starts_with(prefix))
            return trouble;
    return Trouble::None;
}

std::optional<StatusLine> CheckFailureLine(const Outcome& outcome, CheckFor use,
                                           const std::string& url, bool online) {
    if (use == CheckFor::Download) {
        // Offline is tested before Stopped, so a download check stopped while offline still
        // reports the connection.
        if (!online)
            return StatusLine{"Not connected to Internet", false};
        if (outcome.kind == Outcome::Kind::Stopped)
            return std::nullopt;
    }
    // Example: a failed HTTP 404 download check gives "File not found: " followed by the url,
    // marked as an error.
    return StatusLine{CheckFailurePrefix(outcome, use) + url, true};
}

bool MayBeMissing(const Outcome& outcome) {
    switch (outcome.trouble) {
    case Trouble::None:
        return true;
    case Trouble::Answer:
        // Any answer counts as possibly missing except an HTTP 403; an FTP 550 or an HTTP 404
        // answer does count.
        return !(outcome.protocol == Protocol::Http && outcome.status == 403);
    default:
        return false;
    }
}

std::optional<StatusLine> RunEndLine(Outcome::Kind end, bool searchTask) {
    switch (end) {
    case Outcome::Kind::Done:
        if (searchTask)
            return std::nullopt;
        return StatusLine{"Finished", false};
    case Outcome::Kind::Stopped:
        return StatusLine{"Terminated by user or by scheduler", false};
    // Any kind other than Done and Stopped counts as a failure.
    default:
        return StatusLine{"Error - not finished.", true};
    }
}

} // namespace karvelo
