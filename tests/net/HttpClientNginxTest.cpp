// The HTTP client against a real nginx: lengths, ranges, logins, redirects,
// aborts, and HTTPS with a certificate that the system does not trust.
#include "HttpClientHarness.h"
#include "support/NginxPeer.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace karvelo::test {
namespace {

class HttpClientNginxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempDir;
        // Larger than the client's receive buffer, so it arrives in several blocks.
        file_ = new std::string(TestBytes(3 * 1024 * 1024 + 17));
        folder_->Write("file.bin", *file_);
        nginx_ = new NginxPeer(folder_->path());
    }
    static void TearDownTestSuite() {
        delete nginx_;
        delete folder_;
        delete file_;
    }
    void SetUp() override { ASSERT_TRUE(nginx_->Started()) << nginx_->ErrorLog(); }

    static std::string Url(const std::string& path) { return nginx_->Url(path); }
    static const std::string& File() { return *file_; }

    RecordingClient http;

    static inline TempDir* folder_ = nullptr;
    static inline std::string* file_ = nullptr;
    static inline NginxPeer* nginx_ = nullptr;
};

TEST_F(HttpClientNginxTest, HeadGivesLengthAndAcceptRangesWithoutBody) {
    ASSERT_TRUE(http.Head(Url("file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 200);
    EXPECT_EQ(http.client.Failure(), HttpFailure::None);
    EXPECT_EQ(http.client.AcceptRanges(), "bytes");
    EXPECT_EQ(http.client.HeaderValue("content-length"), std::to_string(File().size()));
    const auto& lines = http.client.HeaderLines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Content-Length: " + std::to_string(File().size())),
        lines.end());
    EXPECT_TRUE(http.record.body.empty());
    EXPECT_EQ(http.record.events, (std::vector<std::string>{"header-end", "done"}));
}

TEST_F(HttpClientNginxTest, GetDeliversTheFileByteForByteAfterHeaderEnd) {
    ASSERT_TRUE(http.Get(Url("file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 200);
    EXPECT_EQ(http.client.ReasonPhrase(), "OK");
    EXPECT_TRUE(http.record.body == File());
    EXPECT_EQ(http.record.bodyAtHeaderEnd, 0u);
    EXPECT_EQ(http.record.events, (std::vector<std::string>{"header-end", "data", "done"}));
}

TEST_F(HttpClientNginxTest, RangesAskForPartsAndAreClearedAfterTheRequest) {
    const int64_t size = static_cast<int64_t>(File().size());
    struct Case {
        int64_t begin, end;
        int64_t first, last;
    };
    for (const Case& c :
         {Case{299800, -1, 299800, size - 1}, Case{100, 199, 100, 199}, Case{0, 10240, 0, 10240}}) {
        SCOPED_TRACE(std::to_string(c.begin) + "-" + std::to_string(c.end));
        http.client.SetRangeBegin(c.begin);
        http.client.SetRangeEnd(c.end);
        ASSERT_TRUE(http.Get(Url("file.bin")));
        EXPECT_EQ(http.client.StatusCode(), 206);
        EXPECT_EQ(http.client.HeaderValue("Content-Range"), "bytes " + std::to_string(c.first) +
                                                                "-" + std::to_string(c.last) + "/" +
                                                                std::to_string(size));
        EXPECT_TRUE(http.record.body == File().substr(c.first, c.last - c.first + 1));
        EXPECT_EQ(http.client.RangeBegin(), -1);
        EXPECT_EQ(http.client.RangeEnd(), -1);
    }
    ASSERT_TRUE(http.Get(Url("file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 200);
    EXPECT_EQ(http.record.body.size(), File().size());
}

TEST_F(HttpClientNginxTest, BasicLoginOfTheOrigin) {
    ASSERT_TRUE(http.Get(Url("private/file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 401);

    http.client.SetUser(NginxPeer::kUser);
    http.client.SetPassword("wrong");
    ASSERT_TRUE(http.Get(Url("private/file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 401);

    http.client.SetPassword(NginxPeer::kPassword);
    ASSERT_TRUE(http.Get(Url("private/file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 200);
    EXPECT_TRUE(http.record.body == File());

    // A login written in the URL works as well.
    http.client.SetUser("");
    const std::string withLogin =
        "http://" + std::string(NginxPeer::kUser) + ":" + NginxPeer::kPassword +
        "@127.0.0.1:" + std::to_string(nginx_->Port()) + "/private/file.bin";
    ASSERT_TRUE(http.Head(withLogin));
    EXPECT_EQ(http.client.StatusCode(), 200);
}

TEST_F(HttpClientNginxTest, FollowsARedirectAndReportsTheNewLocation) {
    ASSERT_TRUE(http.Get(Url("moved/file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 200);
    EXPECT_EQ(http.client.Url(), Url("file.bin"));
    EXPECT_TRUE(http.record.body == File());
    EXPECT_EQ(http.record.events, (std::vector<std::string>{"location " + Url("file.bin"),
                                                            "header-end", "data", "done"}));

    // A repeated request addresses the new location.
    http.record = {};
    ASSERT_TRUE(http.client.Head());
    ASSERT_TRUE(PumpUntilIdle(http.client));
    EXPECT_EQ(http.record.events.front(), "header-end");
}

TEST_F(HttpClientNginxTest, RedirectToAnErrorPageIsFollowedLikeAnyOther) {
    std::string location;
    http.client.SetOnLocationChange([&](const std::string& url) {
        location = url;
        EXPECT_EQ(http.client.StatusCode(), 302);
    });
    ASSERT_TRUE(http.Head(Url("gone/file.bin")));
    EXPECT_EQ(location, Url("404.html"));
    EXPECT_EQ(http.client.StatusCode(), 200);
}

TEST_F(HttpClientNginxTest, MissingFileAnswers404) {
    ASSERT_TRUE(http.Get(Url("no-such-file.zip")));
    EXPECT_EQ(http.client.StatusCode(), 404);
    EXPECT_EQ(http.client.Failure(), HttpFailure::None);
    EXPECT_EQ(http.record.events.front(), "header-end");
}

TEST_F(HttpClientNginxTest, AbortFromTheDataHandlerStopsAtOnceWith404) {
    // Cutting a transfer short as the engine's truncation does.
    http.client.SetOnDocumentData([&](std::size_t) { http.client.Abort(); });
    http.client.SetUrl(Url("file.bin"));
    ASSERT_TRUE(http.client.Get());
    ASSERT_TRUE(PumpUntilIdle(http.client));
    EXPECT_EQ(http.client.StatusCode(), 404);
    EXPECT_EQ(http.client.ReasonPhrase(), "Connection aborted on request");
    EXPECT_EQ(http.client.Failure(), HttpFailure::Aborted);
    EXPECT_GT(http.record.body.size(), 0u);
    EXPECT_LT(http.record.body.size(), File().size());
    EXPECT_TRUE(http.record.body == File().substr(0, http.record.body.size()));
    EXPECT_EQ(http.record.events.back(), "done");

    // The client is idle and serves the next request.
    http.client.SetOnDocumentData(nullptr);
    ASSERT_TRUE(http.Get(Url("file.bin")));
    EXPECT_TRUE(http.record.body == File());
}

TEST_F(HttpClientNginxTest, HeaderEndDecidesWhereTheBodyGoes) {
    // The engine looks at the status before any byte reaches its file.
    std::string kept;
    http.client.SetOnHeaderEnd([&] {
        if (http.client.StatusCode() != 206)
            http.client.SetReceiveSink(nullptr);
    });
    http.client.SetReceiveSink([&](const char* data, std::size_t size) {
        kept.append(data, size);
        return true;
    });
    ASSERT_TRUE(http.Get(Url("no-such-file.zip")));
    EXPECT_TRUE(kept.empty());
}

TEST_F(HttpClientNginxTest, SinkThatRefusesBytesEndsTheRequest) {
    http.client.SetReceiveSink([](const char*, std::size_t) { return false; });
    ASSERT_TRUE(http.Get(Url("file.bin")));
    EXPECT_EQ(http.client.Failure(), HttpFailure::Sink);
    EXPECT_EQ(http.client.StatusCode(), 200);
}

TEST_F(HttpClientNginxTest, OneRequestAtATime) {
    http.client.SetUrl(Url("file.bin"));
    ASSERT_TRUE(http.client.Get());
    EXPECT_FALSE(http.client.Head());
    EXPECT_FALSE(http.client.IsIdle());
    ASSERT_TRUE(PumpUntilIdle(http.client));
    EXPECT_TRUE(http.record.body == File());
}

TEST(HttpClientHttpsTest, CertificateNotTrustedBySystemStoreFails) {
    TempDir folder;
    folder.Write("file.bin", "secret bytes");
    NginxPeer nginx(folder.path(), /*https=*/true);
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();

    RecordingClient http;
    ASSERT_TRUE(http.Get(nginx.Url("file.bin")));
    EXPECT_EQ(http.client.Failure(), HttpFailure::Certificate);
    EXPECT_EQ(http.client.StatusCode(), 0);
    EXPECT_FALSE(http.client.ErrorText().empty());
    EXPECT_TRUE(http.record.body.empty());
    EXPECT_EQ(http.record.events, (std::vector<std::string>{"done"}));
}

// The server's own certificate is trusted when it is named: as a file, as
// a hashed folder, through SSL_CERT_FILE, or not verified at all when asked.
TEST(HttpClientHttpsTest, NamedCertificateOrInsecureIsTrusted) {
    TempDir folder;
    folder.Write("file.bin", "secret bytes");
    NginxPeer nginx(folder.path(), /*https=*/true);
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    TempDir hashed;
    const std::string link = (hashed / "cert.pem").string();
    std::filesystem::copy_file(nginx.CertificateFile(), link);
    ASSERT_EQ(std::system(("openssl rehash '" + hashed.path().string() + "' 2>/dev/null").c_str()),
              0);
    const struct {
        const char* name;
        HttpTrust trust;
        const char* certFileVariable;
    } cases[] = {
        {"file", {nginx.CertificateFile(), "", false}, nullptr},
        {"folder", {"", hashed.path().string(), false}, nullptr},
        {"SSL_CERT_FILE", {"", "", false}, "set"},
        {"insecure", {"", "", true}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.certFileVariable)
            setenv("SSL_CERT_FILE", nginx.CertificateFile().c_str(), 1);
        RecordingClient http;
        http.client.SetTrust(c.trust);
        ASSERT_TRUE(http.Get(nginx.Url("file.bin")));
        unsetenv("SSL_CERT_FILE");
        EXPECT_EQ(http.client.Failure(), HttpFailure::None) << http.client.ErrorText();
        EXPECT_EQ(http.record.body, "secret bytes");
    }
}

} // namespace
} // namespace karvelo::test
