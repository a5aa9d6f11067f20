/*
 * Holds the widget-free text rules of the search engine editor. They normalise server and query
 * text, check both and return a Refusal with a message and a title, build the query shown for
 * FtpSearch engines, and tell whether two engines are the same entry. SearchEngineFields calls
 * them with the text of its widgets.
 */
#include "dialogs/SearchEngineRules.h"

#include "engine/SearchRules.h"
#include "engine/UrlHelpers.h"
#include "model/Text.h"

#include <algorithm>

namespace karvelo {

std::string NormalisedServer(const std::string& server) {
    std::string text = Trimmed(server);
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    if (!StartsWithNoCase(text, "http://") && !StartsWithNoCase(text, "https://") &&
        !StartsWithNoCase(text, "ftp://"))
        text = "http://" + text;
    return text;
}

std::string NormalisedQueries(const std::string& queries) {
    std::string text;
    for (const std::string& line : QueryLines(queries)) {
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty())
            continue;
        // Blank lines are dropped, so empty or all-blank input gives an empty string.
        if (!text.empty())
            text += "\r\n";
        text += trimmed;
    }
    return text;
}

std::optional<Refusal> CheckServer(const std::string& server) {
    const UrlParts parts = ParseUrl(LowerCase(Trimmed(server)));
    // An address without a scheme is checked as HTTP.
    const std::string scheme = parts.scheme.empty() ? std::string("http") : parts.scheme;
    // HTTPS engines are taken as HTTP ones: the engine fetches both alike.
    if (scheme != "http" && scheme != "https")
        return Refusal{"Protocol " + UpperCase(scheme) +
                           " is not supported! You can use only HTTP servers.",
                       "Invalid Internet protocol"};
    if (!LooksLikeUrl("http://" + parts.host))
        return Refusal{"Server name " + parts.host + " is not valid!", "Invalid server"};
    return std::nullopt;
}

QueryCheck CheckQueries(const std::string& queries) {
    QueryCheck check;
    if (Trimmed(queries).empty()) {
        check.refusal = Refusal{"Please specify at least one query!", "Invalid query"};
        return check;
    }
    TStringList lines = QueryLines(queries);
    for (std::string& line : lines) {
        line = Trimmed(line);
        // Leading slashes are removed after trimming, so " //news* " becomes "news*". The min
        // makes a line of slashes alone become empty.
        line.erase(0, std::min(line.find_first_not_of('/'), line.size()));
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the first line without * is refused and reported. Empty lines pass, and later lines
        // are still added to rewritten.
        if (!check.refusal && !lines[i].empty() && lines[i].find('*') == std::string::npos) {
            check.refusal = Refusal{
                "Each query (line) should contain * in place of searched phrase!", "Invalid query"};
            check.line = static_cast<int>(i);
        }
        check.rewritten += (i ? "\r\n" : "") + lines[i];
    }
    return check;
}

std::string FtpSearchQuery(int page) {
    FtpSearchTerms shown;
    // The phrase is "*", so the shown query marks where the searched phrase goes, as user queries
    // do.
    shown.phrase = "*";
    return FtpSearchQuery(shown, page);
}

std::string ShownQueries(const TSearchItem& engine) {
    switch (engine.ServerType()) {
    case TServerType::seUser:
        return NormalisedQueries(QueryText(engine.Queries()));
    case TServerType::seFtpSearch:
        return FtpSearchQuery(0);
    default:
        return {};
    }
}

bool SameEngine(const TSearchItem& a, const std::string& server, TServerType type,
                const std::string& queries) {
    if (LowerCase(Trimmed(a.Server())) != LowerCase(Trimmed(server)) || a.ServerType() != type)
        return false;
    // For the other types the queries are generated, so server and type decide on their own.
    return type != TServerType::seUser ||
           NormalisedQueries(QueryText(a.Queries())) == NormalisedQueries(queries);
}

} // namespace karvelo
