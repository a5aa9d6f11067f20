#pragma once

#include "dialogs/OptionsRules.h"
#include "model/SearchItem.h"
#include "store/SearchCatalogue.h"

#include <optional>
#include <string>

namespace karvelo {

// The rules of the search engine picker and editor, free of widgets.

// Trimmed, without trailing "/", with "http://" in front unless it begins
// with "http://", "https://" or "ftp://".
std::string NormalisedServer(const std::string& server);
// Each line trimmed, empty lines dropped, joined with CR LF.
std::string NormalisedQueries(const std::string& queries);

// Only HTTP (and HTTPS) servers with a valid address are taken.
std::optional<Refusal> CheckServer(const std::string& server);

// The check of a user engine's queries. `rewritten` is the text with every
// line trimmed and its leading "/" removed; `line` the row of the refused
// line.
struct QueryCheck {
    std::optional<Refusal> refusal;
    std::string rewritten;
    int line = -1;
};
QueryCheck CheckQueries(const std::string& queries);

// The query an Ftpsearch engine answers, for result page n (0, 1, 2 ...).
std::string FtpSearchQuery(int page);
// The queries field of an engine: its own lines for a user engine, the
// first page's query for an Ftpsearch engine, nothing for the others.
std::string ShownQueries(const TSearchItem& engine);

// Two engines are the same entry when server (without case) and type
// match and, for user engines, the query lines too (line ends ignored).
bool SameEngine(const TSearchItem& a, const std::string& server, TServerType type,
                const std::string& queries);

} // namespace karvelo
