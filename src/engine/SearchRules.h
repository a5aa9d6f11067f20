#pragma once

#include "model/DateTime.h"
#include "model/Options.h"
#include "model/SearchItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace karvelo {

// The rules of a search for copies of a file, free of the network: the
// queries sent to the engines, which engine is asked at which level, where
// result pages are saved, and which links of a result page are taken.

// The terms of an Ftpsearch query besides the phrase.
struct FtpSearchTerms {
    std::string phrase;
    std::string type = "Exact+search";
    int maxHits = 50;
    std::string hitsPerMatch;
    std::string domain;
    std::string path;
    int64_t size = -1; // the file's size, -1 when unknown
    std::string sort = "none";
};
// The query text of an Ftpsearch engine for result page `level` (results
// from level × 30 on); every space becomes "%20".
std::string FtpSearchQuery(const FtpSearchTerms& terms, int level);
// The terms a task's search asks with, for the phrase.
FtpSearchTerms FtpSearchTermsOf(const TOptions& task, const std::string& phrase);

// What is searched for: a download's file name (spaces as "%20"), a file
// search's name or pattern, or an MP3 search's author, song and album.
std::string SearchPhrase(const TOptions& task);
// The address engine is asked at level with: its server, "/", and the
// Ftpsearch query, or its template number level with the first "*" made
// the phrase (a template without "*" gets the phrase in front).
std::string SearchQueryUrl(const TSearchItem& engine, int level, const std::string& phrase,
                           const TOptions& task);
// Whether engine is asked at level: enabled, with a template for the level
// (an Ftpsearch engine has all), not asked within a day unless the level is
// above 0, not found empty below the level, unless the search is forced;
// a file search by a pattern asks Ftpsearch engines only.
bool EngineTakesPart(const TSearchItem& engine, int level, const TOptions& task, TDateTime now);
// Where the result page of engine at level is saved: under the task's
// search file name, a folder named after the engine's host, "000.htm" on.
std::string ResultPagePath(const TOptions& task, const TSearchItem& engine, int level);

// Engines wrap their result links in a redirect on their own host, the
// target percent-encoded in a query parameter: the target when a
// parameter's decoded value is an http, https or ftp address, else the
// link as it is.
std::string UnwrappedLink(const std::string& link);
// The links of a result page that name copies of what the task searches:
// unwrapped, ftp links decoded, dynamic links cut before "?" or "#", kept
// only with a file name (the task's file name for a download, containing
// the searched name for an exact file search, an audio file by the
// settings' masks for an MP3 search), never an advertisement's; sorted
// without repeats.
std::vector<std::string> ResultLinks(const std::vector<std::string>& pageLinks,
                                     const TOptions& task, const TOptions& settings);

} // namespace karvelo
