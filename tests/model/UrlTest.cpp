#include "model/Url.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace karvelo
