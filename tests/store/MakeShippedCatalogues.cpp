// Writes the search engine catalogues shipped with the program into a data
// folder (data/README-catalogues.md describes them):
//   make_shipped_catalogues DATA_FOLDER
#include "store/SearchCatalogue.h"

#include <cstdio>
#include <string>

namespace {

using namespace karvelo;

// One row of a shipped catalogue; Write turns each row into a search engine item.
struct Engine {
    const char* server;
    const char* query; // "*" stands for the searched phrase
    const char* comments;
    bool openInBrowser;
};

// Engines answering plain HTML pages are fetched; those that need a
// browser for their results open there.
constexpr Engine kFtp[] = {
    {"https://html.duckduckgo.com", "html/?q=%22*%22", "DuckDuckGo, exact file name", false},
    {"https://www.mojeek.com", "search?q=%22*%22", "Mojeek, exact file name", false},
    {"https://packages.debian.org",
     "search?searchon=contents&keywords=*&mode=exactfilename&suite=stable&arch=any",
     "Debian packages holding the file", false},
    {"https://archive.org", "search?query=%22*%22", "Internet Archive", true},
    {"https://www.bing.com", "search?q=%22*%22", "Bing, exact file name", true},
};

// Engines for general web searches, which pass the phrase unquoted, unlike the exact-name FTP
// table.
constexpr Engine kHttp[] = {
    {"https://html.duckduckgo.com", "html/?q=*", "DuckDuckGo", false},
    {"https://www.mojeek.com", "search?q=*", "Mojeek", false},
    {"https://www.bing.com", "search?q=*", "Bing", true},
    {"https://www.startpage.com", "do/search?q=*", "Startpage", true},
};

// Engines for music searches; the DuckDuckGo row adds mp3 to the phrase.
constexpr Engine kMp3[] = {
    {"https://archive.org", "search?query=*&and%5B%5D=mediatype%3A%22audio%22",
     "Internet Archive, audio", true},
    {"https://www.jamendo.com", "search?q=*", "Jamendo, free music", true},
    {"https://freemusicarchive.org", "search?quicksearch=*", "Free Music Archive", true},
    {"https://ccmixter.org", "search?search_text=*", "ccMixter", true},
    {"https://html.duckduckgo.com", "html/?q=*+mp3", "DuckDuckGo, mp3 pages", false},
};

// Writes one catalogue file from a table, giving every engine a page size of 10, the user server
// type and its single query. When the save fails, it reports the path on stderr and returns false.
template <size_t N> bool Write(const std::string& path, const Engine (&table)[N]) {
    TSearchCollection engines;
    for (const Engine& e : table) {
        TSearchItem& item = engines.Add();
        item.SetServer(e.server);
        item.Queries() = {e.query};
        item.SetResultsPerPage(10);
        item.SetServerType(TServerType::seUser);
        item.SetComments(e.comments);
        item.SetOpenInBrowser(e.openInBrowser);
    }
    if (SaveSearchCatalogue(path, engines))
        return true;
    std::fprintf(stderr, "I can't write to file %s\n", path.c_str());
    return false;
}

} // namespace

// Expects exactly one argument, the data folder, and writes the three catalogues into it; exit
// code 64 marks a wrong call and 1 a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_shipped_catalogues DATA_FOLDER\n");
        return 64;
    }
    // The trailing slash lets the file names be appended directly.
    const std::string folder = std::string(argv[1]) + "/";
    // The && chain stops at the first failed write, so later catalogues are not written.
    const bool ok = Write(folder + "StdFtp.se", kFtp) && Write(folder + "StdHttp.se", kHttp) &&
                    Write(folder + "StdMp3.se", kMp3);
    return ok ? 0 : 1;
}
