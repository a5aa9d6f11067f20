/*
 * Tests the plain rule functions behind the options and search-engine dialogs, outside any widget.
 * Most tests are tables run in a loop, and each failure message names the input that failed. Where
 * a check refuses input, it returns a Refusal holding the message text and the box title.
 */
#include "dialogs/OptionsRules.h"

#include "dialogs/SearchEngineRules.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Each row encodes as 'Y' or 'N' followed by its text. Decoding always drops the first character
// and reads the row as checked only when that character is 'Y'. So "x.txt" becomes an unchecked
// ".txt", and "" becomes an unchecked empty row.
TEST(OptionsRules, CheckedListsKeepTheirRowsAndMarks) {
    const std::vector<CheckedRow> rows = {{true, "zip"}, {false, "exe"}, {true, ""}};
    EXPECT_EQ(EncodeCheckedList(rows), (TStringList{"Yzip", "Nexe", "Y"}));
    EXPECT_EQ(DecodeCheckedList({"Yzip", "Nexe", "Y", "", "x.txt"}),
              (std::vector<CheckedRow>{
                  {true, "zip"}, {false, "exe"}, {true, ""}, {false, ""}, {false, ".txt"}}));
}

// '/', ':' and '"' count as forbidden name characters. "*.*" and "?" are taken to match every
// file. "*[ab" is malformed because the '*' lets matching reach the unclosed set.
TEST(OptionsRules, PatternChecks) {
    const struct {
        const char* pattern;
        bool forbidden, everyFile, setChar, malformed;
    } cases[] = {
        {"*.zip", false, false, false, false},
        {"*.*", false, true, false, false},
        {"?", false, true, false, false},
        {"a/b", true, false, false, false},
        {"c:x", true, false, false, false},
        {"\"q\"", true, false, false, false},
        {"*[ab", false, false, true, true},
        // Matching "a" fails at "x" before the set is read.
        {"x[ab", false, false, true, false},
        {"x.[zip", false, false, true, false},
        {"[!a]*", false, false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasForbiddenNameChar(c.pattern), c.forbidden) << c.pattern;
        EXPECT_EQ(MatchesEveryFile(c.pattern), c.everyFile) << c.pattern;
        EXPECT_EQ(HasSetChar(c.pattern), c.setChar) << c.pattern;
        EXPECT_EQ(IsMalformedPattern(c.pattern), c.malformed) << c.pattern;
    }
    EXPECT_EQ(AllFilesQuestion("*.*"),
              "File mask *.* may cause to treat ALL files as matching.\r\nWould you like to "
              "continue?");
    // The lookup ignores case and the marks, and returns the index of the matching row.
    EXPECT_EQ(FindPatternRow({{true, "*.txt"}, {false, "*.zip"}}, "*.ZIP"), 1);
    EXPECT_EQ(FindPatternRow({{true, "*.txt"}}, "*.zip"), std::nullopt);
}

// Surrounding spaces are trimmed. "user:password@" is split off, and a numeric port after the host
// is kept while "x" is dropped. A trailing "/" goes, and backslashes become '/' with the scheme's
// case kept. socks, text with a space, and empty text are unusable.
TEST(OptionsRules, ProxyTextsAreSplitIntoTheirFields) {
    const struct {
        const char* text;
        const char* server;
        std::optional<std::string> user, password;
        std::optional<int> port;
        bool usable;
    } cases[] = {
        {"  me:secret@proxy.example.com:3128 ", "proxy.example.com", "me", "secret", 3128, true},
        {"http://proxy.example.com:8080/", "http://proxy.example.com", {}, {}, 8080, true},
        {"HTTP:\\\\proxy.example.com", "HTTP://proxy.example.com", {}, {}, {}, true},
        {"ftp://gate.example.org:x", "ftp://gate.example.org", {}, {}, {}, true},
        {"socks://gate.example.org", "socks://gate.example.org", {}, {}, {}, false},
        {"localhost:8118", "localhost", {}, {}, 8118, true},
        {"10.0.0.1", "10.0.0.1", {}, {}, {}, true},
        {"no proxy", "no proxy", {}, {}, {}, false},
        {"", "", {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        const ProxyText split = SplitProxyText(c.text);
        EXPECT_EQ(split.server, c.server) << c.text;
        EXPECT_EQ(split.user, c.user) << c.text;
        EXPECT_EQ(split.password, c.password) << c.text;
        EXPECT_EQ(split.port, c.port) << c.text;
        EXPECT_EQ(split.usable, c.usable) << c.text;
    }
}

// Typed folders are trimmed, backslashes become '/', repeated slashes collapse, and one trailing
// '/' is added. Empty input falls back to the second argument.
TEST(OptionsRules, WorkingFolderIsNormalised) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {" /home/me\\Downloads//new ", "/home/me/Downloads/new/"},
        {"\\srv\\\\\\data", "/srv/data/"},
        {"/tmp/", "/tmp/"},
        {"", "/opt/karvelo/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalisedWorkDir(c.typed, "/opt/karvelo/"), c.stored) << c.typed;
    // A path is valid only when it is absolute and free of * ? | " < >.
    EXPECT_TRUE(IsValidLocalPath("/home/me/"));
    for (const char* bad : {"home/me/", "/home/a*b/", "/x?/", "/a|b/", "/\"q\"/", "/a<b>/"})
        EXPECT_FALSE(IsValidLocalPath(bad)) << bad;
    EXPECT_EQ(InvalidDirectoryRefusal("x/"),
              (Refusal{"Directory name x/ is not correct!", "Invalid directory name"}));
}

// The lookup walks up to the nearest folder that exists, returned without a trailing slash. A path
// running through a plain file gives "" and counts as not ready.
TEST(OptionsRules, DriveIsReadyWhenItsNearestFolderCanBeEntered) {
    test::TempDir dir;
    const std::string root = dir.path().string();
    EXPECT_EQ(NearestExistingFolder(root + "/not/yet/made/"), root);
    EXPECT_TRUE(IsDriveReady(root + "/not/yet/made/"));
    std::ofstream(dir / "file") << "x";
    EXPECT_EQ(NearestExistingFolder(root + "/file/below/"), "");
    EXPECT_FALSE(IsDriveReady(root + "/file/below/"));
    EXPECT_EQ(DriveNotReadyQuestion("/media/usb"),
              "Drive /media/usb is not ready. Do you wish to continue?");
}

// Speed 1 allows up to 56 connections, 0 up to 14, and 2 up to 128. -1 refuses any count.
TEST(OptionsRules, ConnectionCountAgainstTheLineSpeed) {
    const struct {
        int speed, connections;
        bool tooMany;
    } cases[] = {{1, 57, true},   {1, 56, false}, {0, 15, true}, {0, 14, false},
                 {2, 128, false}, {2, 129, true}, {-1, 1, true}, {-1, 200, true}};
    for (const auto& c : cases)
        EXPECT_EQ(TooManyConnections(c.speed, c.connections), c.tooMany)
            << c.speed << " " << c.connections;
}

std::vector<bool> Selection(const std::string& marks) {
    std::vector<bool> selected;
    for (char c : marks)
        selected.push_back(c == 'x');
    return selected;
}

// RowOrder gives, for each new position, the old row index. nullopt means nothing moves: a block
// already at the top or bottom, or no selection. A drop on row 4 of "x.x..." gives {1,3,4,0,2,5}.
TEST(OptionsRules, SelectedRowsMoveAsOneBlock) {
    const struct {
        const char* marks; // x: selected
        int move;          // -1 up, +1 down, else a drop on row move - 10
        std::optional<RowOrder> order;
    } cases[] = {
        // Two rows apart gather one row above the first of them.
        {".x.x..", -1, RowOrder{1, 3, 0, 2, 4, 5}},
        {"..x.x.", -1, RowOrder{0, 2, 4, 1, 3, 5}},
        {"x..x", -1, std::nullopt},
        {".x", -1, RowOrder{1, 0}},
        {"x.x..", +1, RowOrder{1, 0, 2, 3, 4}},
        {".x.x.", +1, RowOrder{0, 2, 1, 3, 4}},
        {"..x", +1, std::nullopt},
        {"xx.", +1, RowOrder{2, 0, 1}},
        {"....", +1, std::nullopt},
        // Dropped above the first selected row: the block starts there.
        {"...x.x", 10, RowOrder{3, 5, 0, 1, 2, 4}},
        // Dropped below it: the block ends behind the target.
        {"x.x...", 14, RowOrder{1, 3, 4, 0, 2, 5}},
        // A selected row is no target.
        {"x.x...", 12, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::vector<bool> selected = Selection(c.marks);
        const auto order = c.move == -1  ? MoveBlockUp(selected)
                           : c.move == 1 ? MoveBlockDown(selected)
                                         : MoveBlockTo(selected, c.move - 10);
        EXPECT_EQ(order, c.order) << c.marks << " " << c.move;
    }
}

TEST(SearchEngineRules, ServersAreNormalisedAndChecked) {
    EXPECT_EQ(NormalisedServer("  www.example.com/search// "), "http://www.example.com/search");
    EXPECT_EQ(NormalisedServer("FTP://files.example.com/"), "FTP://files.example.com");
    EXPECT_EQ(NormalisedServer("https://duckduckgo.com/"), "https://duckduckgo.com");
    EXPECT_EQ(CheckServer("http://www.example.com"), std::nullopt);
    EXPECT_EQ(CheckServer("https://www.example.com"), std::nullopt);
    EXPECT_EQ(CheckServer("www.example.com"), std::nullopt);
    EXPECT_EQ(CheckServer("ftp://files.example.com"),
              (Refusal{"Protocol FTP is not supported! You can use only HTTP servers.",
                       "Invalid Internet protocol"}));
    EXPECT_EQ(CheckServer("http://intranet"), std::nullopt) << "a host of the LAN";
    EXPECT_EQ(CheckServer("http://bad!host"),
              (Refusal{"Server name bad!host is not valid!", "Invalid server"}));
}

TEST(SearchEngineRules, QueriesAreNormalisedAndChecked) {
    // Each line is trimmed, empty lines are dropped, and the rest are joined with CRLF.
    EXPECT_EQ(NormalisedQueries(" find?q=* \r\n\r\n  \nsearch?x=*"), "find?q=*\r\nsearch?x=*");
    EXPECT_EQ(CheckQueries(" \r\n ").refusal,
              (Refusal{"Please specify at least one query!", "Invalid query"}));
    const QueryCheck good = CheckQueries("//find?q=*\r\n");
    EXPECT_EQ(good.refusal, std::nullopt);
    EXPECT_EQ(good.rewritten, "find?q=*");
    // Leading slashes are stripped from each query. line is the 0-based index of the first query
    // without '*', here "/list?all". The rewritten text comes back even when the check refuses.
    const QueryCheck bad = CheckQueries("find?q=*\r\n  /list?all\r\nmore?q=*");
    ASSERT_TRUE(bad.refusal);
    EXPECT_EQ(bad.refusal->text, "Each query (line) should contain * in place of searched phrase!");
    EXPECT_EQ(bad.line, 1);
    EXPECT_EQ(bad.rewritten, "find?q=*\r\nlist?all\r\nmore?q=*");
}

// Page n adds offset n*30, so page 2 gives 60 and page 0 adds none. An ftpsearch engine shows the
// page-0 query, altavista shows nothing, and other types show their query lines.
TEST(SearchEngineRules, FtpsearchQueryPagesAndShownQueries) {
    EXPECT_TRUE(FtpSearchQuery(0).starts_with("query=*&doit=Search&type=Exact+search&hits=30"));
    EXPECT_TRUE(FtpSearchQuery(0).ends_with("&trlen=20"));
    EXPECT_EQ(FtpSearchQuery(2), FtpSearchQuery(0) + "&offset=60");
    TSearchItem engine;
    engine.Queries() = {"a?q=*", "b?q=*"};
    EXPECT_EQ(ShownQueries(engine), "a?q=*\r\nb?q=*");
    engine.SetServerType(TServerType::seFtpSearch);
    EXPECT_EQ(ShownQueries(engine), FtpSearchQuery(0));
    engine.SetServerType(TServerType::seAltavista);
    EXPECT_EQ(ShownQueries(engine), "");
}

} // namespace
} // namespace karvelo
