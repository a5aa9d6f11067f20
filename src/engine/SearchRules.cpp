/*
 * Builds search engine queries for a task and filters the links on their result pages.
 * SearchPhrase yields the text to look for, and SearchQueryUrl puts it into an engine's query for
 * a level, through FtpSearchTermsOf and FtpSearchQuery for FTP search engines. EngineTakesPart
 * picks the engines that run at a level, and ResultPagePath names where each page is saved.
 * ResultLinks reduces a page's links to the ones the task wants.
 */
#include "engine/SearchRules.h"

#include "engine/SearchFileName.h"
#include "engine/UrlHelpers.h"
#include "model/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace karvelo {

namespace {

std::string ReplacedSpaces(std::string text) {
    // The search resumes three places on, just past the inserted "%20": "a b c" becomes
    // "a%20b%20c".
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 3))
        text.replace(at, 1, "%20");
    return text;
}

const char* SearchTypeText(TSearchType type) {
    switch (type) {
    case TSearchType::InsensitiveSubstringSearch:
        return "Case+insensitive+substring+search";
    case TSearchType::SensitiveSubstringSearch:
        return "Case+sensitive+substring+search";
    case TSearchType::CaseInsensitiveGlobSearch:
        return "Case+insensitive+glob+search";
    case TSearchType::CaseSensitiveGlobSearch:
        return "Case+sensitive+glob+search";
    case TSearchType::RegularExpressionSearch:
        return "Regular+expression+search";
    case TSearchType::ExactSearch:
        return "Exact+search";
    case TSearchType::Navigate:
        return "Navigate";
    case TSearchType::CaseInsensitiveSubstringMatch:
        return "Case+insensitive+substring+match";
    case TSearchType::CaseSensitiveSubstringMatch:
        return "Case+sensitive+substring+match";
    case TSearchType::CaseInsensitiveGlobMatch:
        return "Case+insensitive+glob+match";
    case TSearchType::CaseSensitiveGlobMatch:
        return "Case+sensitive+glob+match";
    case TSearchType::RegularExpressionMatch:
        return "Regular+expression+match";
    }
    return "Exact+search";
}

const char* SortText(TSortSearchBy sort) {
    switch (sort) {
    case TSortSearchBy::srtHostPath:
        return "host";
    case TSortSearchBy::srtDateHostPath:
        return "date";
    case TSortSearchBy::srtSizeDate:
        return "size";
    default:
        return "none";
    }
}

bool IsDownload(const TOptions& task) {
    return task.TaskType() == TTaskType::tskDownload;
}

} // namespace

std::string FtpSearchQuery(const FtpSearchTerms& terms, int level) {
    // The size is rounded down to whole thousands and sent as both bounds: 123456 gives 123000,
    // and -1 (unknown size) leaves both empty.
    const std::string size = terms.size == -1 ? "" : std::to_string(terms.size / 1000 * 1000);
    // Fifty or more hits are asked as 30; below that the count is sent as is, so 49 stays 49.
    std::string query = "query=" + ReplacedSpaces(terms.phrase) +
                        "&doit=Search&type=" + terms.type +
                        "&hits=" + (terms.maxHits >= 50 ? "30" : std::to_string(terms.maxHits)) +
                        "&matches=&hitsprmatch=" + terms.hitsPerMatch + "&limdom=" + terms.domain +
                        "&limpath=" + terms.path + "&limsize1=" + size + "&limsize2=" + size +
                        "&limtime1=&limtime2=&f1=Count&f2=Mode&f3=Size&f4=Date&f5=Host&f6=Path&"
                        "header=none&sort=" +
                        terms.sort + "&trlen=20";
    // Deeper levels page on by 30 results: level 2 adds offset=60.
    if (level > 0)
        query += "&offset=" + std::to_string(level * 30);
    // This pass encodes spaces the other fields may hold; the phrase's "%20" holds no space, so
    // nothing is encoded twice.
    return ReplacedSpaces(query);
}

FtpSearchTerms FtpSearchTermsOf(const TOptions& task, const std::string& phrase) {
    FtpSearchTerms terms;
    terms.phrase = phrase;
    // Downloads always look for their exact file name.
    terms.type = IsDownload(task) ? "Exact+search" : SearchTypeText(task.SearchType());
    terms.maxHits = task.MaxHits();
    // Hits per match are limited only for searches, or for downloads of unknown size (-1);
    // otherwise the field stays empty.
    if (task.UseMaxHitsPerMatch() && (task.Size() == -1 || !IsDownload(task)))
        terms.hitsPerMatch = std::to_string(task.MaxHitsPermatch());
    if (task.UseSearchInDomain())
        terms.domain = task.FirstSearchInDomain();
    if (task.UseSearchOnPath())
        terms.path = task.FirstSearchOnPath();
    terms.size = task.Size();
    terms.sort = SortText(task.SortSearchBy());
    return terms;
}

std::string SearchPhrase(const TOptions& task) {
    switch (task.TaskType()) {
    case TTaskType::tskDownload:
        // A download looks for its address's file name with spaces encoded, while a plain search
        // uses the address as typed.
        return ReplacedSpaces(UrlFileName(task.WebAddress()));
    case TTaskType::tskSearch:
        return task.WebAddress();
    case TTaskType::tskMP3Search:
        return task.Mp3Query();
    default:
        return {};
    }
}

std::string SearchQueryUrl(const TSearchItem& engine, int level, const std::string& phrase,
                           const TOptions& task) {
    std::string server = engine.Server();
    if (!server.ends_with('/'))
        server += '/';
    if (engine.ServerType() == TServerType::seFtpSearch)
        return server + FtpSearchQuery(FtpSearchTermsOf(task, phrase), level);
    // at() throws std::out_of_range when the engine has no query for this level; EngineTakesPart
    // admits such engines only below their query count.
    std::string query = engine.Queries().at(static_cast<size_t>(level));
    const auto star = query.find('*');
    // Without a '*' the phrase is put before the server instead of into the query.
    if (star == std::string::npos)
        return phrase + server + query;
    // Only the first '*' is replaced: server "S/", query "find?q=*" and phrase "x" give
    // "S/find?q=x".
    return server + query.replace(star, 1, phrase);
}

bool EngineTakesPart(const TSearchItem& engine, int level, const TOptions& task, TDateTime now) {
    const bool ftpSearch = engine.ServerType() == TServerType::seFtpSearch;
    const bool force = task.ForceSearch();
    // Each condition must hold. The engine is enabled and has a query for the level, a limit FTP
    // search engines lack. The time since its last search must be more than 1, unless the level is
    // deeper or the search is forced. Its no-results level must reach this level, unless forced. A
    // plain search needs the exact type or an FTP search engine.
    return engine.Enabled() && (level < static_cast<int>(engine.Queries().size()) || ftpSearch) &&
           (std::abs(now - engine.LastSearch()) > 1 || level > 0 || force) &&
           (engine.NoResultsLevel() >= level || force) &&
           (task.TaskType() != TTaskType::tskSearch ||
            task.SearchType() == TSearchType::ExactSearch || ftpSearch);
}

std::string ResultPagePath(const TOptions& task, const TSearchItem& engine, int level) {
    char page[16];
    // Level 7 gives "007.htm", inside a folder per engine host below the search file path.
    std::snprintf(page, sizeof page, "%03d.htm", level);
    return SearchFilePath(task) + "/" + SafeFileName(UrlHost(engine.Server())) + "/" + page;
}

std::string UnwrappedLink(const std::string& link) {
    const auto query = link.find('?');
    if (query == std::string::npos)
        return link;
    // Without a '#' the position is npos, and substr then takes everything after '?'.
    const auto fragment = link.find('#', query);
    const std::string parameters = link.substr(query + 1, fragment - query - 1);
    for (size_t begin = 0; begin <= parameters.size();) {
        size_t end = parameters.find('&', begin);
        if (end == std::string::npos)
            end = parameters.size();
        const std::string parameter = parameters.substr(begin, end - begin);
        if (const auto equals = parameter.find('='); equals != std::string::npos) {
            // The first parameter whose decoded, trimmed value starts with http, https or ftp in
            // any case, and has more after the scheme, is the wrapped target.
            const std::string value = Trimmed(UrlDecode(parameter.substr(equals + 1)));
            for (const char* scheme : {"http://", "https://", "ftp://"})
                if (StartsWithNoCase(value, scheme) && value.size() > std::string(scheme).size())
                    return value;
        }
        begin = end + 1;
    }
    return link;
}

std::vector<std::string> ResultLinks(const std::vector<std::string>& pageLinks,
                                     const TOptions& task, const TOptions& settings) {
    // MP3 searches leave wanted empty; their links are filtered by audio type instead.
    std::string wanted;
    // Names are compared decoded: an ftp link is decoded, an http link
    // and the task's address may be either.
    if (IsDownload(task))
        wanted = LowerCase(UrlDecode(UrlFileName(task.WebAddress())));
    else if (task.TaskType() == TTaskType::tskSearch)
        wanted = LowerCase(task.WebAddress());
    std::set<std::string> kept;
    for (const std::string& pageLink : pageLinks) {
        std::string link = UnwrappedLink(pageLink);
        if (UrlScheme(link) == "ftp")
            link = UrlDecode(link);
        if (IsDynamicLink(LowerCase(link)))
            link.erase(std::min(link.find('?'), link.find('#')));
        const std::string name = LowerCase(UrlFileName(link));
        // Links without a file name, and links to a fixed ad-click host, are dropped.
        if (name.empty() || LowerCase(link).find("ln.doubleclick.net") != std::string::npos)
            continue;
        if (task.TaskType() == TTaskType::tskMP3Search && !IsAudioFile(name, settings))
            continue;
        // An exact search keeps names containing the searched text; other plain searches keep
        // every named link.
        if (task.TaskType() == TTaskType::tskSearch &&
            task.SearchType() == TSearchType::ExactSearch && name.find(wanted) == std::string::npos)
            continue;
        // A download keeps only the very file it asked for, compared decoded and lowercase.
        if (IsDownload(task) && UrlDecode(name) != wanted)
            continue;
        kept.insert(link);
    }
    // The set drops duplicates and returns the links in byte order.
    return {kept.begin(), kept.end()};
}

} // namespace karvelo
