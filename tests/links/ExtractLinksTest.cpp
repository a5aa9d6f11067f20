/*
 * Tests link extraction from HTML pages through a table of page cases. The cases cover which tags
 * and attributes are read, case-insensitive names, trimming, dropping repeats, sorted output, and
 * the anchorsOnly switch that keeps only anchor hrefs. Further tests check AbsoluteLink on
 * relative values, reading a page from a file, very deep nesting, a very long value among many
 * short ones, and how IsDynamicLink treats queries and fragments.
 */
#include "links/ExtractLinks.h"

#include "links/WebPageNames.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

using Links = std::vector<std::string>;
constexpr const char* kBase = "http://engine.example";

// The field what becomes the test name, and links is the expected result in sorted, duplicate-free
// order.
struct PageCase {
    const char* what;
    const char* page;
    bool anchorsOnly;
    Links links;
};

class ExtractLinksCases : public ::testing::TestWithParam<PageCase> {};

TEST_P(ExtractLinksCases, FindsTheAddressesOfThePage) {
    const PageCase& c = GetParam();
    EXPECT_EQ(ExtractLinks(c.page, kBase, c.anchorsOnly), c.links) << c.page;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ExtractLinksCases,
    ::testing::Values(
        PageCase{"anchor", "<a href=\"http://h/a.zip\">a</a>", false, {"http://h/a.zip"}},
        PageCase{"names in any case",
                 "<A HREF='x.zip'>x</A><a hReF=y.zip>",
                 true,
                 {"http://engine.example/x.zip", "http://engine.example/y.zip"}},
        PageCase{"values trimmed, repeats dropped, sorted",
                 "<a href='  http://h/b.zip '><a href=\"http://h/a.zip\"><a href=http://h/b.zip>",
                 true,
                 {"http://h/a.zip", "http://h/b.zip"}},
        PageCase{"anchors only leave the other tags alone",
                 "<base href=http://b/><img src=i.gif><a href=/a.zip>",
                 true,
                 {"http://engine.example/a.zip"}},
        PageCase{"base, images and their low-resolution source",
                 "<base href=http://b/><img src=i.gif lowsrc=l.gif usemap=#map>",
                 false,
                 {"http://b/", "http://engine.example/#map", "http://engine.example/i.gif",
                  "http://engine.example/l.gif"}},
        PageCase{"frames of a frame set",
                 "<frameset><frame src=left.htm><frame src=right.htm></frameset>",
                 false,
                 {"http://engine.example/left.htm", "http://engine.example/right.htm"}},
        PageCase{"form, applet and backgrounds",
                 "<body background=bg.gif><table background=t.gif><tr><td "
                 "background=d.gif>x</td></tr></table><form action=/cgi/go><applet code=A.class "
                 "codebase=http://h/classes/></applet>",
                 false,
                 {"http://engine.example/A.class", "http://engine.example/bg.gif",
                  "http://engine.example/cgi/go", "http://engine.example/d.gif",
                  "http://engine.example/t.gif", "http://h/classes/"}},
        PageCase{"tags the parser does not know and other attributes",
                 "<fig src=f.png><overlay src=o.png><a name=top title=x.zip><p src=p.zip>",
                 false,
                 {"http://engine.example/f.png", "http://engine.example/o.png"}},
        PageCase{"other schemes kept as written",
                 "<a href=mailto:me@h><a href=FTP://H/x.zip><a href=telnet:h><a href=file:///x>"
                 "<a href=https://h/s.zip><a href=gopher:h>",
                 true,
                 {"FTP://H/x.zip", "file:///x", "gopher:h", "https://h/s.zip", "mailto:me@h",
                  "telnet:h"}},
        PageCase{
            "empty values and values without =", "<a href><a href=''><a href='   '>", true, {}}),
    [](const auto& info) {
        // A description such as "names in any case" becomes "names_in_any_case"; the cast to
        // unsigned char keeps isalnum defined for negative char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(AbsoluteLink, PutsRelativeValuesUnderTheBase) {
    const struct {
        const char* value;
        const char* base;
        const char* link;
    } cases[] = {
        {"a.zip", "http://h", "http://h/a.zip"},
        {"/a.zip", "http://h/", "http://h/a.zip"},
        {"../a.zip", "http://h/x/y/", "http://h/x/a.zip"},
        {"../../a.zip", "http://h/x/y", "http://h/a.zip"},
        // More "../" than folders: the host stays.
        {"../../../a.zip", "http://h/x", "http://h/a.zip"},
        {"../a.zip", "http://h", "http://h/a.zip"},
        {"//cdn.h/a.zip", "https://h", "https://cdn.h/a.zip"},
        {"Mailto:x@h", "http://h", "Mailto:x@h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteLink(c.value, c.base), c.link) << c.value << " against " << c.base;
}

TEST(ExtractLinks, ReadsAPageFromItsFile) {
    test::TempDir dir;
    const std::string file = (dir.path() / "000.htm").string();
    std::ofstream(file) << "<html><a href='../pub/f.zip'>f</a></html>";
    const auto links = ExtractLinksOfFile(file, "http://h/a", true);
    ASSERT_TRUE(links);
    EXPECT_EQ(*links, Links{"http://h/pub/f.zip"});
    EXPECT_FALSE(ExtractLinksOfFile((dir.path() / "none.htm").string(), "http://h", true));
}

// There are 100000 unclosed div tags before the anchor, and nesting this deep must not hide the
// link.
TEST(ExtractLinks, TakesADeeplyNestedPage) {
    std::string page;
    for (int i = 0; i < 100000; ++i)
        page += "<div>";
    page += "<a href=deep.zip>";
    EXPECT_EQ(ExtractLinks(page, kBase, true), Links{"http://engine.example/deep.zip"});
}

// A value longer than the parser's memory slabs, among many short ones.
TEST(ExtractLinks, TakesValuesLargerThanTheParsersSlabs) {
    // The result is sorted, so "f0.zip" comes first and the 400 KiB name of 'n' characters comes
    // last; each of the 20001 values is distinct.
    const std::string longName(400 * 1024, 'n');
    std::string page = "<a href=" + longName + ".zip>";
    for (int i = 0; i < 20000; ++i)
        page += "<p><a href=f" + std::to_string(i) + ".zip>file</a>";
    const Links links = ExtractLinks(page, kBase, true);
    ASSERT_EQ(links.size(), 20001u);
    EXPECT_EQ(links.front(), "http://engine.example/f0.zip");
    EXPECT_EQ(links.back(), "http://engine.example/" + longName + ".zip");
}

// A '?' or a leading '#' makes a link dynamic. A fragment after a .zip name does not, but one
// after page names such as .htm, .PHP3 or .sgml does.
TEST(IsDynamicLink, TellsAnswersAndPlacesInPagesFromFiles) {
    const struct {
        const char* link;
        bool dynamic;
    } cases[] = {
        {"http://h/a.zip", false},
        {"http://h/get.php?f=a.zip", true},
        {"?x", true},
        {"#top", true},
        {"http://h/page.htm#part", true},
        {"http://h/PAGE.PHP3#part", true},
        {"http://h/a.zip#part", false},
        {"http://h/x.sgml#", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDynamicLink(c.link), c.dynamic) << c.link;
}

} // namespace
} // namespace karvelo
