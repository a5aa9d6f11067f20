/*
 * Tests the viewer's rules as plain functions, with no window: which view an extension gets, how
 * command-line parameters are joined and encoded, the zoom steps and limits, which navigations a
 * page may make, phrase search with its case and whole-word options, and how TextLines splits text
 * into lines. Each test feeds fixed inputs and checks exact results.
 */
#include "support/TempDir.h"
#include "viewer/CommandLine.h"
#include "viewer/NavigationFilter.h"
#include "viewer/PhraseSearch.h"
#include "viewer/TextLines.h"
#include "viewer/ViewChoice.h"
#include "viewer/ZoomRules.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Matching ignores case. A name without an extension is text only when it is readme, so Makefile
// is binary. Only the file name counts, not its folder (/d.txt/readme), and jpeg is binary while
// JPG is an image.
TEST(ViewForFile, ChoosesTheViewByExtension) {
    const std::pair<const char*, TViewKind> cases[] = {
        {"/d/page.PHP", TViewKind::WebPage},  {"/d/a.html", TViewKind::WebPage},
        {"/d/notes.log", TViewKind::Text},    {"/d/picture.JPG", TViewKind::Image},
        {"/d/README.md", TViewKind::Text},    {"/d/data.JSON", TViewKind::Text},
        {"/d/app.yaml", TViewKind::Text},     {"/d/lib.rs", TViewKind::Text},
        {"/d/setup.conf", TViewKind::Text},   {"/d/table.csv", TViewKind::Text},
        {"/d/readme", TViewKind::Text},       {"/d/README", TViewKind::Text},
        {"/d/readme.1st", TViewKind::Binary}, {"/d/a.cpp", TViewKind::Text},
        {"/d/a.jpeg", TViewKind::Binary},     {"/d/a.wmf", TViewKind::Image},
        {"/d/Makefile", TViewKind::Binary},   {"/d.txt/readme", TViewKind::Text},
    };
    for (const auto& [path, view] : cases)
        EXPECT_EQ(ViewForFile(path), view) << path;
}

TEST(CommandLine, JoinsTrimsAndStripsQuotes) {
    using P = std::vector<std::string>;
    EXPECT_EQ(JoinParameters({}), "");
    EXPECT_EQ(JoinParameters(P{"\"/tmp/my file.txt\""}), "/tmp/my file.txt");
    // The pieces are joined with one space, then the outer quotes are removed.
    EXPECT_EQ(JoinParameters(P{"\"/tmp/my", "file.txt\""}), "/tmp/my file.txt");
    EXPECT_EQ(JoinParameters(P{"  /tmp/a.txt "}), "/tmp/a.txt");
    const P parameters{"/a b/c", "", "d"};
    // Encoding round-trips exactly, keeping spaces and empty parameters.
    EXPECT_EQ(DecodeParameters(EncodeParameters(parameters)), parameters);
    EXPECT_TRUE(DecodeParameters(EncodeParameters({})).empty());
}

TEST(ZoomRules, StepsAndFit) {
    // At 10 or below, zooming out goes to 1 and stays there. At 9, zooming in reaches 10; at 10 it
    // reaches 20. Around 100 the steps are 10.
    EXPECT_EQ(ZoomStep(10, false), 1);
    EXPECT_EQ(ZoomStep(9, true), 10);
    EXPECT_EQ(ZoomStep(10, true), 20);
    EXPECT_EQ(ZoomStep(1, false), 1);
    EXPECT_EQ(ZoomStep(100, false), 90);
    EXPECT_EQ(ZoomedSide(5, 50), 2); // 2.5 rounds to even
    EXPECT_EQ(ZoomedSide(7, 50), 4); // 3.5 rounds to even
    // Zooming in stops at 3200%, and no side outgrows what a widget can be
    // (a large picture at a large zoom would overflow an int).
    EXPECT_EQ(ZoomStep(3200, true), 3200);
    EXPECT_EQ(ZoomStep(3195, true), 3200);
    // 32767 × 32 = 1048544 is still under the cap.
    EXPECT_EQ(ZoomedSide(32767, 3200), 1048544);
    EXPECT_EQ(ZoomedSide(32767, 1000000), kMaxZoomedSide);
    EXPECT_EQ(ZoomedSide(2000000000, 200), kMaxZoomedSide);
    // 2000×1000 into 500×400 takes min(25%, 40%) = 25%, giving 500×250.
    const FitResult fit = FitToArea(2000, 1000, 500, 400);
    EXPECT_EQ(fit.percent, 25);
    EXPECT_EQ(fit.width, 500);
    EXPECT_EQ(fit.height, 250);
    // 100000 wide into 50 would be 0.05%, but the fit never goes below 1%.
    EXPECT_EQ(FitToArea(100000, 10, 50, 50).percent, 1);
    // Font zoom stops at 20 going up and at 5 going down.
    EXPECT_EQ(FontZoomStep(20, true), 20);
    EXPECT_EQ(FontZoomStep(5, false), 5);
}

TEST(FilterNavigation, StaysOnTheLocalDisk) {
    test::TempDir dir;
    const std::string current = dir.Write("page.html", "x").string();
    const std::string other = dir.Write("other page.htm", "y").string();
    const std::string otherEncoded = (dir.path() / "other%20page.htm").string();
    struct Case {
        std::string url;
        bool allow;
        std::string newCurrent;
    };
    // Web addresses of any scheme are refused, and so is a missing local file. A file URL to the
    // current page, about:blank and a bare fragment are allowed without a new current file.
    // Another existing file is allowed and becomes current, its %20 decoded and its query dropped.
    const Case cases[] = {
        {"http://example.com/", false, ""},
        {"HTTPS://example.com/a.html", false, ""},
        {"ftp://host/file", false, ""},
        {"file://" + current, true, ""},
        {"file://" + current + "#part", true, ""},
        {"file://" + otherEncoded, true, other},
        {"file://" + otherEncoded + "?q=1", true, other},
        {"file://" + (dir.path() / "missing.html").string(), false, ""},
        {"about:blank", true, ""},
        {"#top", true, ""},
    };
    for (const auto& c : cases) {
        const NavigationDecision decision = FilterNavigation(c.url, current);
        EXPECT_EQ(decision.allow, c.allow) << c.url;
        EXPECT_EQ(decision.newCurrentFile, c.newCurrent) << c.url;
    }
    // Only a full %XX pair is decoded. %2x and a trailing %4 are kept as they are.
    EXPECT_EQ(PercentDecoded("a%20b%2x%4"), "a b%2x%4");
}

TEST(FindPhrase, CaseAndWholeWord) {
    const std::string text = "Alpha beta BETA betamax _beta";
    auto find = [&](int64_t from, const char* phrase, SearchOptions options) {
        return FindPhrase(text.data(), int64_t(text.size()), from, phrase, options);
    };
    EXPECT_EQ(find(0, "beta", {}), 6);
    EXPECT_EQ(find(7, "beta", {}), 11);
    // The first option makes case matter, so BETA at 11 is skipped for betamax at 16.
    EXPECT_EQ(find(7, "beta", {true, false}), 16);
    // The second option asks for whole words. betamax fails, and _beta fails because '_' before it
    // counts as part of a word. From 12 nothing is left.
    EXPECT_EQ(find(12, "beta", {false, true}), -1);
    EXPECT_EQ(find(0, "ALPHA", {}), 0);
    EXPECT_EQ(find(0, "gamma", {}), -1);
    EXPECT_EQ(find(0, "", {}), -1);
}

// Every offset of a text maps to the start of the line that holds it, as
// walking the lines forward finds them; long lines break at the block size.
TEST(TextLines, FindsTheSameLinesInBothDirections) {
    const int64_t block = TextLines::kLongLine;
    std::string text = "first\r\nsecond\n\n";
    // After the short lines comes a line longer than two blocks, then one just under a block, and
    // finally one over a block with no closing newline.
    text += std::string(size_t(block) * 2 + 100, 'x') + "\nshort\n";
    text += std::string(size_t(block) - 3, 'y') + "\n" + std::string(size_t(block) + 5, 'z');
    TextLines lines;
    lines.SetData(text.data(), int64_t(text.size()));
    lines.ScanTo(INT64_MAX);

    std::vector<int64_t> starts;
    for (int64_t s = 0; s < lines.End(); s = lines.NextLineStart(s))
        starts.push_back(s);
    for (int64_t pos = 0; pos < lines.End(); ++pos) {
        // upper_bound minus one gives the last start at or before pos. The lookup from any offset
        // must agree with the forward walk.
        const auto line = std::upper_bound(starts.begin(), starts.end(), pos) - 1;
        ASSERT_EQ(lines.LineStart(pos), *line) << "offset " << pos;
    }
    // The first line ends at 5, before its "\r\n", and the next one starts at 7.
    EXPECT_EQ(lines.ContentEnd(0), 5);
    EXPECT_EQ(starts[1], 7);
    // No line is longer than two blocks.
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_LE(starts[i] - starts[i - 1], 2 * block + 1);
}

TEST(TextLines, TextEndsAtTheFirstZeroByte) {
    const std::string text("one\ntwo\0three\n", 14);
    TextLines lines;
    lines.SetData(text.data(), int64_t(text.size()));
    // Before the scan, End is the whole buffer. ScanTo finds the zero byte at index 7 and moves
    // End there.
    EXPECT_EQ(lines.End(), 14);
    EXPECT_TRUE(lines.ScanTo(INT64_MAX));
    EXPECT_EQ(lines.End(), 7);
    // The line "two" runs to the new end, so the line after offset 4 starts at 7.
    EXPECT_EQ(lines.NextLineStart(4), 7);
}

} // namespace
} // namespace karvelo
