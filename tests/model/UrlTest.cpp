#include "model/Url.h"

#include "model/ComponentStream.h"
#include "model/Options.h"

#include <gtest/gtest.h>
#include <random>

namespace karvelo {
namespace {

TEST(Url, ParseUrlParts) {
    const struct {
        const char* url;
        UrlParts parts; // scheme, user, password, host, port, path
    } cases[] = {
        {"ftp://joe:pw@files.example:2121/pub/a.zip",
         {"ftp", "joe", "pw", "files.example", "2121", "/pub/a.zip"}},
        {"http://joe@host.example/x", {"http", "joe", "", "host.example", "", "/x"}},
        {"host.example", {"", "", "", "host.example", "", ""}},
        {"//host/x", {"http", "", "", "host", "", "/x"}},
        {"/only/path", {"http", "", "", "", "", "/only/path"}},
        {"HTTP:foo", {"http", "", "", "", "", "foo"}},
        {"mailto:joe@mail.example", {"mailto", "joe", "", "mail.example", "", ""}},
        {"http://h.example?q=1", {"http", "", "", "h.example", "", "?q=1"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const UrlParts p = ParseUrl(c.url);
        EXPECT_EQ(p.scheme, c.parts.scheme) << c.url;
        EXPECT_EQ(p.user, c.parts.user) << c.url;
        EXPECT_EQ(p.password, c.parts.password) << c.url;
        EXPECT_EQ(p.host, c.parts.host) << c.url;
        EXPECT_EQ(p.port, c.parts.port) << c.url;
        EXPECT_EQ(p.path, c.parts.path) << c.url;
    }
}

TEST(Url, SchemeIsNormalised) {
    const std::pair<const char*, const char*> cases[] = {
        {"ftp.example/a", "ftp"},        {"ftpsearch.example/a", "http"},
        {"FTP://x.example/a", "ftp"},    {"Gopher://x.example/", "gopher"},
        {"HTTPS://x.example/", "https"}, {"x.example", "http"},
        {"http://ftp.example/", "http"},
    };
    for (const auto& [url, scheme] : cases)
        EXPECT_EQ(UrlScheme(url), scheme) << url;
    EXPECT_EQ(SplitUrl("ftp.example/pub").scheme, "ftp");
}

TEST(Url, BuildUrl) {
    EXPECT_EQ(BuildUrl("", "", "", "host.example/", "-1", "a.zip"), "http://host.example/a.zip");
    EXPECT_EQ(BuildUrl("ftp", "joe", "", "h", "21", "/p"), "ftp://joe:@h:21/p");
    EXPECT_EQ(PortNumber("80"), 80);
    EXPECT_EQ(PortNumber("8x"), -1);
    EXPECT_EQ(PortNumber(""), -1);
}

// The address rules are stable: setting an address they have kept changes
// nothing, and a save and load keeps the whole address of a task and of
// an alternate, port and login included. Checked on random texts made of
// the characters that URLs are split at.
TEST(Url, KeptAddressesAreStable) {
    std::mt19937 random(36);
    const std::string alphabet = "ab.:/@?[]h1 ftpHTP";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = std::uniform_int_distribution<int>(0, 24)(random); n > 0; --n)
            text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        SCOPED_TRACE("\"" + text + "\"");

        TOptions task;
        task.SetTaskType(TTaskType::tskDownload);
        task.SetWebAddress(text);
        TServerItem& alt = task.AltAdresses().Add();
        alt.SetServer(text);
        const std::string kept = task.WebAddress(), keptServer = alt.Server();
        TOptions again;
        again.SetWebAddress(kept);
        ASSERT_EQ(again.WebAddress(), kept);
        TServerItem againItem;
        againItem.SetServer(keptServer);
        ASSERT_EQ(againItem.Server(), keptServer);

        std::string bytes;
        WriteRecord(bytes, task);
        StreamReader in(bytes);
        TOptions loaded;
        ReadRecord(in, loaded);
        ASSERT_EQ(loaded.WebAddress(), kept);
        ASSERT_EQ(loaded.TaskUrl(), task.TaskUrl());
        ASSERT_EQ(loaded.AltAdresses().Items(0).ServerUrl(), alt.ServerUrl());
    }
}

// "host:port:/path", as a colon before the path is written in "host:/path",
// keeps its port.
TEST(Url, AColonBeforeThePathKeepsThePort) {
    TOptions task;
    task.SetWebAddress("example.org:8080:/dir/f.zip");
    EXPECT_EQ(task.WebAddress(), "example.org/dir/f.zip");
    EXPECT_EQ(task.HttpPort(), 8080);
    EXPECT_EQ(task.TaskUrl(), "http://example.org:8080/dir/f.zip");
}

} // namespace
} // namespace karvelo
