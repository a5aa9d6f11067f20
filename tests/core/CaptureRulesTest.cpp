// What a captured link means, what it puts into the new-task dialog, and
// the browser the filter's monitoring needs.
#include "core/BrowserCheck.h"
#include "core/CapturedLink.h"
#include "store/FirstRunSettings.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(CapturedLink, WhichAddressesMayBecomeDownloads) {
    const struct {
        const char* url;
        bool capturable;
    } cases[] = {
        {"http://example.org/file.zip", true},
        {"https://example.org/file.zip", true}, // HTTPS goes where HTTP goes
        {"ftp://ftp.example.org/pub/file.zip", true},
        {"www.example.org/file.zip", true},
        {"HTTP://EXAMPLE.ORG/FILE.ZIP", true},
        {"http://example.org/setup.exe", true},
        {"http://example.org/setup.exe?id=5", false}, // a program behind a query
        {"http://example.org/SETUP.EXE?id=5", false},
        {"ftp://ftp.example.org/setup.exe?x", true}, // only HTTP queries count
        {"http://example.org/", false},              // no file name
        {"mailto:someone@example.org", false},
        {"gopher://example.org/file.zip", false},
        {"file:///home/user/file.zip", false},
        {"http://localhost/file.zip", true}, // hosts of a LAN and IPv6 literals too
        {"http://[::1]:8080/file.zip", true},
        {"http://bad!host/file.zip", false},
        {"just some words", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCapturableUrl(c.url), c.capturable) << c.url;
}

TEST(CapturedLink, MonitoredFilePatternsMatchTheLowerCaseNameWhenEnabled) {
    const std::vector<std::string> patterns = {"Y*.zip", "N*.iso", "Yreadme*", ""};
    EXPECT_TRUE(MatchesMonitoredFiles("file.zip", patterns));
    EXPECT_TRUE(MatchesMonitoredFiles("FILE.ZIP", patterns));
    EXPECT_TRUE(MatchesMonitoredFiles("README.txt", patterns));
    EXPECT_FALSE(MatchesMonitoredFiles("disc.iso", patterns)) << "disabled entry";
    EXPECT_FALSE(MatchesMonitoredFiles("file.zip.part", patterns));
    EXPECT_TRUE(WatchesFileNames(patterns));
    EXPECT_FALSE(WatchesFileNames({"N*.zip", ""}));
    EXPECT_FALSE(WatchesFileNames({}));
}

// A new installation watches for the files people download with a
// download manager, so switching on "Monitor Clipboard" works at once.
TEST(CapturedLink, FirstRunSettingsWatchForArchivesImagesPackagesAndMedia) {
    TOptions settings;
    ApplyFirstRunSettings(settings);
    for (const char* name : {"linux.iso", "src.tar.gz", "backup.7z", "tool_1.0_amd64.deb",
                             "App.AppImage", "song.mp3", "film.mkv", "clip.mp4", "data.zip"})
        EXPECT_TRUE(MatchesMonitoredFiles(name, settings.MonitoredFiles())) << name;
    for (const char* name : {"index.html", "notes.txt", "picture.png"})
        EXPECT_FALSE(MatchesMonitoredFiles(name, settings.MonitoredFiles())) << name;
    EXPECT_TRUE(settings.StartNowNew()) << "a new task starts without Run";
}

TEST(CapturedLink, ClipboardTextIsOneTrimmedLineThatCopyUrlDidNotPut) {
    const std::string copied = "http://example.org/mine.zip";
    EXPECT_EQ(ClipboardLink("  http://example.org/a.zip\t", copied), "http://example.org/a.zip");
    EXPECT_EQ(ClipboardLink("http://example.org/a.zip\n", copied), "http://example.org/a.zip");
    EXPECT_EQ(ClipboardLink("http://example.org/a.zip\nhttp://example.org/b.zip", copied),
              std::nullopt);
    EXPECT_EQ(ClipboardLink("http://example.org/a.zip\rx", copied), std::nullopt);
    EXPECT_EQ(ClipboardLink(copied, copied), std::nullopt);
    EXPECT_EQ(ClipboardLink(" \n ", copied), std::nullopt);
    EXPECT_EQ(ClipboardLink("", ""), std::nullopt);
}

TEST(CapturedLink, FilterTextSplitsAtTheFirstTripleColon) {
    const auto plain = SplitFilterText("  http://example.org/a.zip \r\n");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->url, "http://example.org/a.zip");
    EXPECT_EQ(plain->referer, std::nullopt);

    const auto referred =
        SplitFilterText("http://example.org/a.zip:::http://example.org/page.html:::x");
    ASSERT_TRUE(referred);
    EXPECT_EQ(referred->url, "http://example.org/a.zip");
    EXPECT_EQ(referred->referer, "http://example.org/page.html:::x");

    const auto emptyReferer = SplitFilterText("http://example.org/a.zip:::");
    ASSERT_TRUE(emptyReferer);
    EXPECT_EQ(emptyReferer->referer, "");
    EXPECT_EQ(SplitFilterText("   "), std::nullopt);
}

TEST(CapturedLink, AnAlternateIsAddedOnceWhateverItsCase) {
    TOptions task;
    EXPECT_TRUE(
        AddCapturedAlternate(task, "http://mirror.example/file.zip", "http://ref.example/"));
    EXPECT_FALSE(AddCapturedAlternate(task, "HTTP://MIRROR.EXAMPLE/FILE.ZIP", ""));
    ASSERT_EQ(task.AltAdresses().Count(), 1);
    const TServerItem& item = task.AltAdresses().Items(0);
    EXPECT_EQ(item.ServerUrl(), "http://mirror.example/file.zip");
    EXPECT_EQ(item.Referer(), "http://ref.example/");
    EXPECT_TRUE(item.Enabled());
    EXPECT_FALSE(item.Resuming());
    EXPECT_EQ(item.Size(), -1);
    EXPECT_EQ(item.SENo(), -1);
    EXPECT_EQ(item.SearchEngine(), "");
}

TEST(CapturedLink, WhatALinkPutsIntoTheDialog) {
    const struct {
        const char* link;
        bool dropped;
        bool taken;
        const char* user = "";
        const char* password = "";
        const char* port = "";
        const char* webAddress = "";
        const char* localFile = "";
    } cases[] = {
        {"http://example.org/pub/file.zip", false, true, "", "", "",
         "http://example.org/pub/file.zip", "/dl/file.zip"},
        {"https://joe:pw@example.org:8443/a%20b.zip", false, true, "joe", "pw", "8443",
         "https://example.org/a%20b.zip", "/dl/a b.zip"},
        {"ftp://ftp.example.org/pub/my%20file%3F.zip", false, true, "", "", "",
         "ftp://ftp.example.org/pub/my file?.zip", "/dl/my file~.zip"},
        {"www.example.org/file.zip", false, true, "", "", "", "www.example.org/file.zip",
         "/dl/file.zip"},
        {"http://example.org:port/file.zip", false, true, "", "", "", "http://example.org/file.zip",
         "/dl/file.zip"},
        // Names that are no file names of their own are not used.
        {"http://example.org/a%2Fb%3Ac.zip", false, true, "", "", "",
         "http://example.org/a%2Fb%3Ac.zip", "/dl/a]b;c.zip"},
        {"http://example.org/%2e%2e", false, true, "", "", "", "http://example.org/%2e%2e", ""},
        {"http://example.org/x%00y.zip", false, true, "", "", "", "http://example.org/x%00y.zip",
         "/dl/xy.zip"},
        // A drop needs no file name; other links do.
        {"http://example.org/", true, true, "", "", "", "http://example.org/", ""},
        {"http://example.org/", false, false},
        {"gopher://example.org/file.zip", true, false},
        {"not a link", true, false},
    };
    for (const auto& c : cases) {
        const auto fill = LinkForDialog(c.link, c.dropped, "/dl");
        ASSERT_EQ(fill.has_value(), c.taken) << c.link;
        if (!fill)
            continue;
        EXPECT_EQ(fill->user, c.user) << c.link;
        EXPECT_EQ(fill->password, c.password) << c.link;
        EXPECT_EQ(fill->port, c.port) << c.link;
        EXPECT_EQ(fill->webAddress, c.webAddress) << c.link;
        EXPECT_EQ(fill->localFile, c.localFile) << c.link;
    }
}

TEST(BrowserCheck, VersionsAreReadFromTheBrowsersOwnLine) {
    EXPECT_EQ(VersionFromOutput("Chromium 120.0.6099.224 built on Debian 12.4, running on "
                                "Debian 12.5\n"),
              "120.0.6099.224");
    EXPECT_EQ(VersionFromOutput("Mozilla Firefox 115.6.0esr\n"), "115.6.0esr");
    EXPECT_EQ(VersionFromOutput("Chromium\n"), "");
    EXPECT_EQ(VersionFromOutput(""), "");
}

TEST(BrowserCheck, ARecentChromiumOrFirefoxPassesOthersAreAskedAbout) {
    const std::string ask =
        "Are you sure that you have installed Chromium 88 or Firefox 109 or later?";
    const struct {
        std::vector<InstalledBrowser> browsers;
        std::optional<std::string> question;
    } cases[] = {
        {{{"Chromium", "120.0.6099.224"}}, std::nullopt},
        {{{"Chromium", "88.0.1.0"}}, std::nullopt},
        {{{"Firefox", "115.6.0esr"}}, std::nullopt},
        {{{"Firefox", "102.0"}, {"Chromium", "121.0"}}, std::nullopt},
        {{}, ask},
        {{{"Chromium", ""}}, ask},
        {{{"Chromium", "87.0.4280.141"}},
         ask + "\r\nIt seems that your version is Chromium 87.0.4280.141"},
        {{{"Firefox", "108.0.2"}, {"Chromium", ""}},
         ask + "\r\nIt seems that your version is Firefox 108.0.2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserQuestion(c.browsers), c.question)
            << (c.browsers.empty() ? "none" : c.browsers[0].name + " " + c.browsers[0].version);
}

} // namespace
} // namespace karvelo
