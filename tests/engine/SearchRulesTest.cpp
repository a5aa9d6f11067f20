/*
 * Checks the rules that turn a task and a search engine entry into query addresses, choose which
 * engines take part at each search level, place saved result pages on disk, and pick file links
 * out of a result page. Two helpers build a download task and an enabled engine entry, and each
 * test calls the free functions directly with them.
 */
#include "engine/SearchRules.h"

#include "model/DateTime.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// A download task with the given address and size; MaxHits 50 shows up in the query as hits=30.
TOptions Download(const std::string& url, int64_t size) {
    TOptions task;
    task.SetTaskType(TTaskType::tskDownload);
    task.SetWebAddress(url);
    task.SetSize(size);
    task.SetMaxHits(50);
    return task;
}

// An enabled engine entry; queries holds one address template per search level, by index.
TSearchItem Engine(const std::string& server, TServerType type, TStringList queries = {}) {
    TSearchItem engine;
    engine.SetEnabled(true);
    engine.SetServer(server);
    engine.SetServerType(type);
    engine.Queries() = queries;
    return engine;
}

TEST(FtpSearchQuery, AsksForTheExactFileWithItsSizeAndPage) {
    TOptions task = Download("http://h/pub/my file.zip", 1234567);
    task.SetSortSearchBy(TSortSearchBy::srtSizeDate);
    const TSearchItem engine = Engine("http://ftpsearch.example", TServerType::seFtpSearch);
    // The file name goes in with its space as %20, size 1234567 gives both size limits as 1234000,
    // a download asks an Exact search, and srtSizeDate becomes sort=size.
    const std::string level0 =
        "http://ftpsearch.example/"
        "query=my%20file.zip&doit=Search&type=Exact+search&hits=30&matches=&hitsprmatch=&limdom=&"
        "limpath=&limsize1=1234000&limsize2=1234000&limtime1=&limtime2=&f1=Count&f2=Mode&f3=Size&"
        "f4=Date&f5=Host&f6=Path&header=none&sort=size&trlen=20";
    EXPECT_EQ(SearchQueryUrl(engine, 0, SearchPhrase(task), task), level0);
    // Level 0 has no offset; level 2 adds offset=60, and level 1 in the next test adds offset=30.
    EXPECT_EQ(SearchQueryUrl(engine, 2, SearchPhrase(task), task), level0 + "&offset=60");
}

TEST(FtpSearchQuery, TakesTheSearchTasksTermsAndLimits) {
    TOptions task;
    task.SetTaskType(TTaskType::tskSearch);
    task.SetWebAddress("a b*.iso");
    task.SetSearchType(TSearchType::CaseInsensitiveGlobMatch);
    task.SetSize(5000);
    task.SetMaxHits(20);
    task.SetUseMaxHitsPerMatch(true);
    task.SetMaxHitsPermatch(3);
    task.SetUseSearchInDomain(true);
    task.SetFirstSearchInDomain("de");
    task.SetUseSearchOnPath(true);
    task.SetFirstSearchOnPath("pub linux");
    task.SetSortSearchBy(TSortSearchBy::srtHostPath);
    // The glob type is spelled out with + for spaces, MaxHits 20 stays hits=20, the domain and
    // path limits are taken as typed with the space escaped, and srtHostPath becomes sort=host.
    EXPECT_EQ(FtpSearchQuery(FtpSearchTermsOf(task, SearchPhrase(task)), 1),
              "query=a%20b*.iso&doit=Search&type=Case+insensitive+glob+match&hits=20&matches=&"
              "hitsprmatch=3&limdom=de&limpath=pub%20linux&limsize1=5000&limsize2=5000&limtime1=&"
              "limtime2=&f1=Count&f2=Mode&f3=Size&f4=Date&f5=Host&f6=Path&header=none&sort=host&"
              "trlen=20&offset=30");
    // A download of known size asks no hits per match.
    TOptions known = Download("http://h/a.zip", 10);
    known.SetUseMaxHitsPerMatch(true);
    EXPECT_NE(FtpSearchQuery(FtpSearchTermsOf(known, "a.zip"), 0).find("&hitsprmatch=&"),
              std::string::npos);
}

// The template of the asked level has its * replaced by the phrase and is joined to the server
// with a slash.
TEST(SearchQueryUrl, PutsThePhraseIntoTheTemplateOfTheLevel) {
    const TOptions task = Download("http://h/abc", -1);
    const TSearchItem engine =
        Engine("http://engine.example", TServerType::seUser, {"search?q=*&type=ftp", "more"});
    EXPECT_EQ(SearchQueryUrl(engine, 0, "abc", task),
              "http://engine.example/search?q=abc&type=ftp");
    // A template without "*" gets the phrase in front of the whole address.
    EXPECT_EQ(SearchQueryUrl(engine, 1, "abc", task), "abchttp://engine.example/more");
}

TEST(SearchPhrase, NamesWhatTheTaskSearches) {
    TOptions mp3;
    mp3.SetTaskType(TTaskType::tskMP3Search);
    mp3.SetAuthor("The Band");
    mp3.SetSong("Song");
    // An MP3 search joins author and song with + in place of every space; a download uses the last
    // part of its address with the space as %20.
    EXPECT_EQ(SearchPhrase(mp3), "The+Band+Song");
    EXPECT_EQ(SearchPhrase(Download("ftp://h/my file.zip", -1)), "my%20file.zip");
}

// An ftp-search engine needs no templates and takes part at level 3; a user engine takes part only
// at levels it has a template for.
TEST(EngineTakesPart, AsksEachEngineAtTheLevelsItServes) {
    const TDateTime now = 45000;
    TOptions task = Download("http://h/a.zip", -1);
    TSearchItem ftp = Engine("http://f", TServerType::seFtpSearch);
    TSearchItem user = Engine("http://u", TServerType::seUser, {"q=*"});
    EXPECT_TRUE(EngineTakesPart(ftp, 3, task, now));
    EXPECT_TRUE(EngineTakesPart(user, 0, task, now));
    EXPECT_FALSE(EngineTakesPart(user, 1, task, now)); // no template for level 1

    user.SetLastSearch(now - 0.5); // asked today: not at level 0
    EXPECT_FALSE(EngineTakesPart(user, 0, task, now));
    ftp.SetNoResultsLevel(1); // found nothing new at level 1
    // Levels above the one with no results are skipped.
    EXPECT_TRUE(EngineTakesPart(ftp, 1, task, now));
    EXPECT_FALSE(EngineTakesPart(ftp, 2, task, now));
    // ForceSearch lifts both the last-search and the no-results limits.
    task.SetForceSearch(true);
    EXPECT_TRUE(EngineTakesPart(user, 0, task, now));
    EXPECT_TRUE(EngineTakesPart(ftp, 2, task, now));

    // A regular-expression search leaves out user engines but still asks ftp-search engines.
    TOptions pattern;
    pattern.SetTaskType(TTaskType::tskSearch);
    pattern.SetSearchType(TSearchType::RegularExpressionSearch);
    EXPECT_FALSE(
        EngineTakesPart(Engine("http://u", TServerType::seUser, {"q=*"}), 0, pattern, now));
    EXPECT_TRUE(EngineTakesPart(Engine("http://f", TServerType::seFtpSearch), 0, pattern, now));
    // A disabled engine stays out even when the search is forced.
    user.SetEnabled(false);
    task.SetForceSearch(true);
    EXPECT_FALSE(EngineTakesPart(user, 0, task, now));
}

TEST(ResultPagePath, LiesUnderTheSearchFileByEngineAndLevel) {
    TOptions task = Download("http://h/a.zip", -1);
    task.SetSaveToFile("/home/u/Downloads/a.zip");
    // The page goes into a folder beside the saved file named after the task, then a folder for
    // the engine host without port or path, and the level as three digits: 12 gives 012.htm.
    EXPECT_EQ(
        ResultPagePath(task, Engine("http://www.engine.example:8080/x", TServerType::seUser), 12),
        "/home/u/Downloads/search-download-a.zip/www.engine.example/012.htm");
    TOptions search;
    search.SetTaskType(TTaskType::tskSearch);
    search.SetWebAddress("b.iso");
    search.SetWorkDir("/tmp/work");
    // A search task uses its work folder and search-file- with its search term.
    EXPECT_EQ(ResultPagePath(search, Engine("http://e", TServerType::seFtpSearch), 0),
              "/tmp/work/search-file-b.iso/e/000.htm");
}

TEST(UnwrappedLink, TakesTheAddressARedirectCarries) {
    const struct {
        const char* link;
        const char* address;
    } cases[] = {
        {"http://e/l/?uddg=https%3A%2F%2Fm.example%2Fpub%2Fa.zip&rut=1",
         "https://m.example/pub/a.zip"},
        {"http://e/url?sa=t&q=ftp%3A%2F%2Fm%2Fa%2520b.zip", "ftp://m/a%20b.zip"},
        {"http://e/r?to=HTTP://m/a.zip#x", "HTTP://m/a.zip"},
        {"http://e/get.php?f=a.zip", "http://e/get.php?f=a.zip"},
        {"http://e/r?to=mailto%3Ame%40h", "http://e/r?to=mailto%3Ame%40h"},
        {"http://e/r?to=http%3A%2F%2F", "http://e/r?to=http%3A%2F%2F"},
        {"http://m/a.zip", "http://m/a.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnwrappedLink(c.link), c.address) << c.link;
}

TEST(ResultLinks, KeepsTheLinksToCopiesOfTheFile) {
    TOptions settings;
    settings.Mp3Files() = {"Y*.mp3", "N*.wav"};
    const std::vector<std::string> page = {
        "ftp://h/pub/a%20b.zip",
        "http://h/get.php?f=a%20b.zip",
        "http://h/x/a b.zip#top",
        "http://h/x/A B.ZIP",
        "http://h/x/other.zip",
        "http://ln.doubleclick.net/a b.zip",
        "http://e/l/?uddg=http%3A%2F%2Fm.example%2Fa%2520b.zip",
        "http://h/x/",
    };
    // The doubleclick.net link is dropped though its name matches, and the unwrapped redirect
    // keeps %20 in its http address.
    EXPECT_EQ(ResultLinks(page, Download("http://o/a%20b.zip", -1), settings),
              (std::vector<std::string>{"ftp://h/pub/a b.zip", "http://h/x/A B.ZIP",
                                        "http://m.example/a%20b.zip"}))
        << "only the file's own name, the ftp link decoded; get.php is cut and dropped";

    TOptions mp3;
    mp3.SetTaskType(TTaskType::tskMP3Search);
    // With masks Y*.mp3 and N*.wav, song.mp3 is kept while song.wav and song.txt are dropped.
    EXPECT_EQ(ResultLinks({"http://h/x/song.mp3", "http://h/x/song.txt", "http://h/x/song.wav"},
                          mp3, settings),
              std::vector<std::string>{"http://h/x/song.mp3"});

    TOptions exact;
    exact.SetTaskType(TTaskType::tskSearch);
    exact.SetSearchType(TSearchType::ExactSearch);
    exact.SetWebAddress("Linux");
    TOptions pattern = exact;
    pattern.SetSearchType(TSearchType::CaseInsensitiveGlobSearch);
    const std::vector<std::string> found = {"http://h/linux-6.1.tar.xz", "http://h/bsd.iso",
                                            "http://h/x/?p=1"};
    // The exact search for Linux keeps linux-6.1.tar.xz despite the case and the rest of the name,
    // and drops the link that ends in a query.
    EXPECT_EQ(ResultLinks(found, exact, settings),
              std::vector<std::string>{"http://h/linux-6.1.tar.xz"});
    EXPECT_EQ(ResultLinks(found, pattern, settings),
              (std::vector<std::string>{"http://h/bsd.iso", "http://h/linux-6.1.tar.xz"}));
}

} // namespace
} // namespace karvelo
