#pragma once

#include "model/Options.h"

#include <string>

// The decisions of the task properties dialog that need no widgets.
namespace karvelo {

// What leaving the web location makes of its text: the address to show, and
// the user, password and port taken out of it (empty: leave their boxes as
// they are), so that credentials and port never stay inside the address.
struct WebLocation {
    std::string address;
    std::string user;
    std::string password;
    std::string port;
};
WebLocation TidyWebLocation(const std::string& text, bool upload);

// Whether an address names a server the dialog can work with: a valid
// scheme and host, and the scheme one of http, https and ftp.
bool IsServerAddress(const std::string& address);
// Whether scheme "://" host of an address passes the address test.
bool HasValidHost(const std::string& address);

// The three priority radios and the record's priorities.
enum class PriorityChoice { Low, Normal, High };
PriorityChoice PriorityChoiceOf(TThreadPriority priority);
TThreadPriority PriorityOf(PriorityChoice choice);

// Puts the user and password pair first in the identification list: an
// existing entry with the same pair changes places with the first entry, a
// new pair is added first. An empty pair changes nothing.
void RememberIdentification(TServerCollection& list, const std::string& user,
                            const std::string& password);

// The record's search engines, counting only the enabled ones.
bool HasFtpSearchServers(const TOptions& task);
bool HasHttpSearchServers(const TOptions& task);
bool HasMp3SearchServers(const TOptions& task);
// Some audio file type is switched on.
bool HasAudioTypes(const TOptions& task);
// Whether a download would search for alternate URLs: some search kind is
// on and has servers.
bool SearchesForAlternates(const TOptions& task);
// What the "search for alternate URLs" box of a download writes: unchecked
// switches every search kind off; checked leaves at least one on.
void ApplyAlternateSearch(TOptions& task, bool searchChecked);

// A start time chosen for a new task must lie at least two seconds ahead.
bool IsStartTimeAhead(TDateTime chosen, TDateTime now);

} // namespace karvelo
