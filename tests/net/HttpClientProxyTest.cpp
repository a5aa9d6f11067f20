// The HTTP client through tinyproxy, with and without proxy credentials.
#include "HttpClientHarness.h"
#include "support/NginxPeer.h"
#include "support/TempDir.h"
#include "support/TinyproxyPeer.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace karvelo::test {
namespace {

class HttpClientProxyTest : public ::testing::Test {
protected:
    HttpClientProxyTest() : file_(TestBytes(100000)) {
        folder_.Write("file.bin", file_);
        nginx_.emplace(folder_.path());
    }

    void UseProxy(const TinyproxyPeer& proxy) {
        ASSERT_TRUE(nginx_->Started()) << nginx_->ErrorLog();
        ASSERT_TRUE(proxy.Started()) << proxy.Log();
        http.client.SetProxy("127.0.0.1");
        http.client.SetProxyPort(proxy.Port());
    }

    TempDir folder_;
    std::string file_;
    std::optional<NginxPeer> nginx_;
    RecordingClient http;
};

TEST_F(HttpClientProxyTest, RequestsGoThroughTheProxy) {
    TinyproxyPeer proxy;
    UseProxy(proxy);
    ASSERT_TRUE(http.Get(nginx_->Url("file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 200);
    EXPECT_TRUE(http.record.body == file_);
    EXPECT_NE(http.client.HeaderValue("Via").find("tinyproxy"), std::string::npos);
    EXPECT_NE(proxy.Log().find("GET " + nginx_->Url("file.bin")), std::string::npos);
}

TEST_F(HttpClientProxyTest, ProxyLoginIsSentAsBasicProxyAuthorisation) {
    TinyproxyPeer proxy(TinyproxyPeer::Login{"proxyuser", "proxysecret"});
    UseProxy(proxy);
    ASSERT_TRUE(http.Get(nginx_->Url("file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 407);

    http.client.SetProxyUser("proxyuser");
    http.client.SetProxyPassword("wrong");
    ASSERT_TRUE(http.Get(nginx_->Url("file.bin")));
    // tinyproxy refuses wrong credentials with 401 rather than 407.
    EXPECT_EQ(http.client.StatusCode(), 401);
    EXPECT_NE(http.client.HeaderValue("Server").find("tinyproxy"), std::string::npos);

    http.client.SetProxyPassword("proxysecret");
    ASSERT_TRUE(http.Get(nginx_->Url("file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 200);
    EXPECT_TRUE(http.record.body == file_);
}

TEST_F(HttpClientProxyTest, HttpsGoesThroughTheProxyTunnel) {
    NginxPeer https(folder_.path(), /*https=*/true);
    ASSERT_TRUE(https.Started()) << https.ErrorLog();
    TinyproxyPeer proxy(TinyproxyPeer::Login{"proxyuser", "proxysecret"});
    UseProxy(proxy);
    // The proxy's refusal of the tunnel is the answer.
    ASSERT_TRUE(http.Get(https.Url("file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 407);
    EXPECT_TRUE(http.record.body.empty());

    // Through the tunnel, the server's certificate is checked as on a direct
    // connection.
    http.client.SetProxyUser("proxyuser");
    http.client.SetProxyPassword("proxysecret");
    ASSERT_TRUE(http.Get(https.Url("file.bin")));
    EXPECT_EQ(http.client.Failure(), HttpFailure::Certificate);
    EXPECT_NE(proxy.Log().find("CONNECT 127.0.0.1:" + std::to_string(https.Port())),
              std::string::npos)
        << proxy.Log();
}

TEST_F(HttpClientProxyTest, ProxyPortWrittenInTheHostTextServesWhenNoneIsSet) {
    TinyproxyPeer proxy;
    UseProxy(proxy);
    http.client.SetProxy("127.0.0.1:" + std::to_string(proxy.Port()));
    http.client.SetProxyPort(-1);
    ASSERT_TRUE(http.Get(nginx_->Url("file.bin")));
    EXPECT_EQ(http.client.StatusCode(), 200);
    EXPECT_NE(http.client.HeaderValue("Via").find("tinyproxy"), std::string::npos);
}

TEST_F(HttpClientProxyTest, ProxyOfTheEnvironmentIsNotUsed) {
    ASSERT_TRUE(nginx_->Started()) << nginx_->ErrorLog();
    const std::string dead = "http://127.0.0.1:" + std::to_string(FreePort());
    setenv("http_proxy", dead.c_str(), 1);
    setenv("HTTP_PROXY", dead.c_str(), 1);
    const bool done = http.Get(nginx_->Url("file.bin"));
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    ASSERT_TRUE(done);
    EXPECT_EQ(http.client.StatusCode(), 200);
}

} // namespace
} // namespace karvelo::test
