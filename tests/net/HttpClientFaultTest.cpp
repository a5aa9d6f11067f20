// The HTTP client against a server that misbehaves on request: error
// answers, broken and wrong-sized bodies, stalls, odd redirects, what the
// client sends, and bad URLs.
#include "HttpClientHarness.h"
#include "support/HttpFaultPeer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <thread>

namespace karvelo::test {
namespace {

class HttpClientFaultTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempDir;
        file_ = new std::string(TestBytes(200000));
        folder_->Write("file.bin", *file_);
        server_ = new HttpFaultPeer(folder_->path());
    }
    static void TearDownTestSuite() {
        delete server_;
        delete folder_;
        delete file_;
    }
    void SetUp() override { ASSERT_TRUE(server_->Started()); }

    static std::string Url(const std::string& path) { return server_->Url(path); }
    static const std::string& File() { return *file_; }

    RecordingClient http;

    static inline TempDir* folder_ = nullptr;
    static inline std::string* file_ = nullptr;
    static inline HttpFaultPeer* server_ = nullptr;
};

TEST_F(HttpClientFaultTest, ErrorAnswersGiveTheirStatusAndReason) {
    struct Case {
        int status;
        const char* reason;
    };
    for (const Case& c : {Case{401, "Unauthorized"}, Case{403, "Forbidden"}, Case{404, "Not Found"},
                          Case{500, "Internal Server Error"}}) {
        SCOPED_TRACE(c.status);
        ASSERT_TRUE(http.Get(Url("status/" + std::to_string(c.status))));
        EXPECT_EQ(http.client.StatusCode(), c.status);
        EXPECT_EQ(http.client.ReasonPhrase(), c.reason);
        EXPECT_EQ(http.client.Failure(), HttpFailure::None);
        EXPECT_EQ(http.record.events.front(), "header-end");
        EXPECT_EQ(http.record.events.back(), "done");
    }
}

TEST_F(HttpClientFaultTest, BodiesThatDifferFromTheirLength) {
    // The sink gets the bytes that came, and never more than were announced.
    struct Case {
        std::string path;
        size_t received;
        HttpFailure failure;
    };
    for (const Case& c : {Case{"cut/1000/file.bin", 1000, HttpFailure::Network},
                          Case{"shortbody/10/file.bin", File().size() - 10, HttpFailure::Network},
                          Case{"longbody/50/file.bin", File().size(), HttpFailure::None}}) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(http.Get(Url(c.path)));
        EXPECT_EQ(http.client.StatusCode(), 200);
        EXPECT_EQ(http.client.Failure(), c.failure);
        EXPECT_TRUE(http.record.body == File().substr(0, c.received));
        EXPECT_EQ(http.record.events.back(), "done");
    }
}

// Content-Length headers that disagree leave the body's end unknown: the
// answer is refused before any of it reaches the sink; agreeing repeats are
// one length.
TEST_F(HttpClientFaultTest, LengthsThatDisagreeMakeTheAnswerInvalid) {
    const std::string whole = std::to_string(File().size());
    struct Case {
        std::string lengths;
        HttpFailure failure;
        size_t received;
        std::string error;
    };
    for (const Case& c : {Case{"1000,2000", HttpFailure::Malformed, 0,
                               "conflicting lengths (Content-Length: "
                               "1000, 2000)"},
                          Case{"2000,1000", HttpFailure::Malformed, 0,
                               "conflicting lengths (Content-Length: "
                               "2000, 1000)"},
                          Case{whole + "," + whole, HttpFailure::None, File().size(), ""}}) {
        SCOPED_TRACE(c.lengths);
        for (const bool head : {false, true}) {
            const std::string url = Url("lengths/" + c.lengths + "/file.bin");
            ASSERT_TRUE(head ? http.Head(url) : http.Get(url));
            EXPECT_EQ(http.client.Failure(), c.failure);
            EXPECT_TRUE(http.record.body == File().substr(0, head ? 0 : c.received));
            EXPECT_EQ(http.client.ErrorText(), c.error);
            EXPECT_EQ(http.record.events.front(),
                      c.failure == HttpFailure::None ? "header-end" : "done");
        }
    }
}

TEST_F(HttpClientFaultTest, WholeFileAnswerToARangedRequestIsReportedAsIs) {
    http.client.SetRangeBegin(1000);
    ASSERT_TRUE(http.Get(Url("norange/file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 200);
    EXPECT_EQ(http.client.HeaderValue("Content-Range"), "");
    EXPECT_TRUE(http.record.body == File());
}

TEST_F(HttpClientFaultTest, AbortFromAnotherThreadEndsAStalledTransfer) {
    http.client.SetUrl(Url("stall/5000/file.bin"));
    ASSERT_TRUE(http.client.Get());
    while (http.record.body.size() < 5000 && !http.client.IsIdle())
        http.client.Pump(100);
    ASSERT_EQ(http.record.body.size(), 5000u);

    std::thread other([&] { http.client.Abort(); });
    other.join();
    EXPECT_FALSE(http.client.IsIdle());
    http.client.Pump(10000);
    EXPECT_TRUE(http.client.IsIdle());
    EXPECT_EQ(http.client.StatusCode(), 404);
    EXPECT_EQ(http.client.ReasonPhrase(), "Connection aborted on request");
    EXPECT_EQ(http.client.Failure(), HttpFailure::Aborted);
    EXPECT_EQ(http.record.events.back(), "done");
}

TEST_F(HttpClientFaultTest, PumpReturnsWhenNothingArrives) {
    http.client.SetUrl(Url("stall/0/file.bin"));
    ASSERT_TRUE(http.client.Get());
    for (int i = 0; i < 5; ++i)
        http.client.Pump(20);
    EXPECT_FALSE(http.client.IsIdle());
    EXPECT_TRUE(http.record.body.empty());
    http.client.Abort();
    ASSERT_TRUE(PumpUntilIdle(http.client));
}

TEST_F(HttpClientFaultTest, RelativeRedirectToAnErrorPage) {
    ASSERT_TRUE(http.Get(Url("status/302?location=/404.html")));
    EXPECT_EQ(http.record.events.front(), "location " + Url("404.html"));
    EXPECT_EQ(http.client.Url(), Url("404.html"));
    EXPECT_EQ(http.client.StatusCode(), 200);
}

TEST_F(HttpClientFaultTest, RedirectElsewhereThanHttpIsTheFinalAnswer) {
    ASSERT_TRUE(http.Get(Url("status/302?location=ftp://127.0.0.1/file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 302);
    EXPECT_EQ(http.client.HeaderValue("Location"), "ftp://127.0.0.1/file.bin");
    EXPECT_EQ(http.client.Url(), Url("status/302?location=ftp://127.0.0.1/file.bin"));
    EXPECT_EQ(http.record.events.front(), "header-end");
}

TEST_F(HttpClientFaultTest, EndlessRedirectsEndWithARedirectAnswer) {
    ASSERT_TRUE(http.Get(Url("loop")));
    EXPECT_EQ(http.client.StatusCode(), 302);
    EXPECT_EQ(http.record.events.back(), "done");
}

TEST_F(HttpClientFaultTest, SendsItsHeaders) {
    http.client.SetUserAgent("Karvelo/0.1");
    http.client.SetReferer("http://example.org/page.html");
    http.client.SetRangeBegin(5);
    ASSERT_TRUE(http.Get(Url("headers")));
    const std::string& sent = http.record.body;
    EXPECT_NE(sent.find("User-Agent: Karvelo/0.1\n"), std::string::npos) << sent;
    EXPECT_NE(sent.find("Referer: http://example.org/page.html\n"), std::string::npos) << sent;
    EXPECT_NE(sent.find("Range: bytes=5-\n"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("Authorization"), std::string::npos) << sent;
}

TEST_F(HttpClientFaultTest, LoginGoesOnlyToTheServerItWasGivenFor) {
    http.client.SetUser("user");
    http.client.SetPassword("password");
    // Same server: the login is sent after the redirect.
    ASSERT_TRUE(http.Get(Url("status/302?location=/headers")));
    EXPECT_NE(http.record.body.find("Authorization: Basic dXNlcjpwYXNzd29yZA=="), std::string::npos)
        << http.record.body;
    // Another host name: it is not.
    const std::string elsewhere =
        "http://localhost:" + std::to_string(server_->Port()) + "/headers";
    ASSERT_TRUE(http.Get(Url("status/302?location=" + elsewhere)));
    EXPECT_EQ(http.client.Url(), elsewhere);
    EXPECT_NE(http.record.body.find("Host: localhost"), std::string::npos) << http.record.body;
    EXPECT_EQ(http.record.body.find("Authorization"), std::string::npos) << http.record.body;
}

TEST(HttpClientUrlTest, UnusableTargetsEndTheRequestWithoutAnAnswer) {
    struct Case {
        std::string url;
        HttpFailure failure;
    };
    const std::string closedPort = "http://127.0.0.1:" + std::to_string(FreePort()) + "/file.bin";
    for (const Case& c : {Case{"http://[::1/file.bin", HttpFailure::Url},
                          Case{"file:///etc/passwd", HttpFailure::Url},
                          Case{"ftp://127.0.0.1/file.bin", HttpFailure::Url},
                          Case{"", HttpFailure::Url}, Case{closedPort, HttpFailure::Network}}) {
        SCOPED_TRACE(c.url);
        RecordingClient http;
        ASSERT_TRUE(http.Get(c.url));
        EXPECT_EQ(http.client.Failure(), c.failure);
        EXPECT_EQ(http.client.StatusCode(), 0);
        EXPECT_FALSE(http.client.ErrorText().empty());
        EXPECT_EQ(http.record.events, (std::vector<std::string>{"done"}));
    }
}

} // namespace
} // namespace karvelo::test
