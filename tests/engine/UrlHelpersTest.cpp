#include "engine/UrlHelpers.h"

#include "model/Options.h"

#include <gtest/gtest.h>
#include <vector>

namespace karvelo {
namespace {

TEST(UrlHelpers, FileNameFolderAndHost) {
    const struct {
        const char* url;
        const char* name;
        const char* folder;
        const char* host;
    } cases[] = {
        {"http://h.example/cgi/get.cgi?id=5", "get.cgi", "/cgi/", "h.example"},
        {"ftp://f.example/pub/x/a.zip", "a.zip", "/pub/x/", "f.example"},
        {"http://h.example/dir/", "", "/dir/", "h.example"},
        {"ftp://f.example/a?b", "a?b", "/", "f.example"},
        {"h.example", "", "", "h.example"},
        {"http://[::1]:8080/x", "x", "/", "[::1]"},
        {"ftp://u:p@[2001:db8::7]/pub/a.zip", "a.zip", "/pub/", "[2001:db8::7]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UrlFileName(c.url), c.name) << c.url;
        EXPECT_EQ(UrlFolder(c.url), c.folder) << c.url;
        EXPECT_EQ(UrlHost(c.url), c.host) << c.url;
    }
    EXPECT_EQ(SplitUrl("http://u:p@[::1]:8080/x").port, "8080");
    EXPECT_EQ(SplitUrl("http://[::1]/x").port, "");
    EXPECT_TRUE(IsHttpQuery("h.example/a?b"));
    EXPECT_FALSE(IsHttpQuery("ftp://f.example/a?b"));
}

TEST(UrlHelpers, FtpPathIsDecodedSegmentBySegmentFromTheLoginFolder) {
    const struct {
        const char* url;
        std::vector<std::string> folders;
        const char* file;
    } cases[] = {
        {"ftp://f.example/a.zip", {}, "a.zip"},
        {"ftp://f.example/pub/sub%20dir/a%20b.bin", {"pub", "sub dir"}, "a b.bin"},
        {"ftp://f.example/%2Fhome/u/a.zip", {"/home", "u"}, "a.zip"},
        {"ftp://f.example/a%2Fb/c", {"a/b"}, "c"},
        {"ftp://f.example/x//y/", {"x", "y"}, ""},
        {"ftp://f.example/50%25.txt", {}, "50%.txt"},
    };
    for (const auto& c : cases) {
        const auto place = FtpPathOf(c.url);
        ASSERT_TRUE(place) << c.url;
        EXPECT_EQ(place->folders, c.folders) << c.url;
        EXPECT_EQ(place->file, c.file) << c.url;
    }
    for (const char* refused :
         {"ftp://f.example/a%0D%0ADELE%20b", "ftp://f.example/a%0Ab/c", "ftp://f.example/a%00"})
        EXPECT_FALSE(FtpPathOf(refused)) << refused;
}

TEST(UrlHelpers, ShownUrlHasNoLoginAndOnlyAPortOtherThanTheDefault) {
    const struct {
        const char* url;
        int port;
        const char* shown;
    } cases[] = {
        {"http://u:secret@h.example:8080/a.zip", -1, "http://h.example:8080/a.zip"},
        {"http://h.example:80/a.zip", -1, "http://h.example/a.zip"},
        {"https://h.example:443/a.zip", -1, "https://h.example/a.zip"},
        {"https://h.example/a.zip", 80, "https://h.example:80/a.zip"},
        {"ftp://u:secret@f.example/pub/a.zip", 2121, "ftp://f.example:2121/pub/a.zip"},
        {"ftp://f.example/pub/a.zip", 21, "ftp://f.example/pub/a.zip"},
        {"http://[::1]:8080/x", -1, "http://[::1]:8080/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownUrl(c.url, c.port), c.shown) << c.url;
}

TEST(UrlHelpers, LooksLikeUrl) {
    const std::pair<const char*, bool> cases[] = {
        {"www.a.bc", true},
        {"www.abc", false},
        {"10.0.0.255", true},
        {"10.0.0.256", false},
        {"1.2.3.4.5", false},
        {"http://a b.example", false},
        {"http://(x).example", false},
        {"http://x!.example", false},
        {"http://host.example/a", true},
        {"http://.abcdef", false},
        {"https://host.example/a", true},
        {"https://.abcdef", false},
        {"ftp://files.example", true},
        {"joe@mail.example", true},
        {"mailto:joe@mail.example", true},
        {"news:comp.lang", true},
        {"host.example.", false},
        {"a..example.com", false},
        {"plain words", false},
        // Hosts without a dot and IPv6 literals, as browsers take them.
        {"http://localhost:8080/a.zip", true},
        {"http://intranet/a.zip", true},
        {"ftp://me:pw@nas/pub", true},
        {"http://[::1]/a.zip", true},
        {"https://[2001:db8::7]:8443", true},
        {"http://[::1x]/a.zip", false},
        {"http://intranet:80a/", false},
        {"http://-bad/", false},
        {"http://1234/", false},
        {"http://intranet/a b.zip", false},
        {"intranet", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(LooksLikeUrl(text), expected) << text;
}

TEST(UrlHelpers, DecodeAndSafeNames) {
    EXPECT_EQ(UrlDecode("a%20b%2fc"), "a b/c");
    EXPECT_EQ(UrlDecode("%zz!"), std::string("\0!", 2));
    EXPECT_EQ(UrlDecode("50%"), std::string("50\0", 3));
    EXPECT_EQ(SafeFileName("a:b/c?"), "a;b]c~");
    EXPECT_EQ(SafeFileName("*|\"<>\\"), "@!'{}[");
    EXPECT_TRUE(IsWebPageName("index.HTML"));
    EXPECT_TRUE(IsWebPageName("a.php3"));
    EXPECT_FALSE(IsWebPageName("a.zip"));
    EXPECT_FALSE(IsWebPageName("html"));
}

TEST(UrlHelpers, TextAndAudioMasksInForce) {
    TOptions settings;
    settings.TextFiles() = {"N*.zip", "Y*.txt", "Yread*"};
    EXPECT_TRUE(IsTextFile("ftp://f.example/README", settings));
    EXPECT_TRUE(IsTextFile("ftp://f.example/Notes.TXT", settings));
    EXPECT_FALSE(IsTextFile("ftp://f.example/a.zip", settings)) << "entries marked N are ignored";
    EXPECT_FALSE(IsTextFile("ftp://f.example/", settings));
    settings.Mp3Files() = {"Y*.mp3"};
    EXPECT_TRUE(IsAudioFile("Song.MP3", settings));
    EXPECT_FALSE(IsAudioFile("song.wav", settings));
}

} // namespace
} // namespace karvelo
