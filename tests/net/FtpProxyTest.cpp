// The FTP client through each kind of proxy: our FTP proxy fixture, dante for
// SOCKS 4 and 5 (with and without a SOCKS 5 login), and our SOCKS 4A fixture;
// control and data connections alike, passive and active.
#include "net/FtpClient.h"
#include "net/FtpHarness.h"
#include "support/FtpPeers.h"
#include "support/SocksPeers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace karvelo::test {
namespace {

const std::string kFile = PatternBytes(2 * 1024 * 1024 + 11);

enum class Proxy { FtpProxy, Dante, DanteLogin, Socks4aFixture };

struct Route {
    const char* name;
    FtpConnectionType type;
    Proxy proxy;
};

class FtpProxyTest : public ::testing::TestWithParam<std::tuple<Route, bool>> {
protected:
    static void SetUpTestSuite() {
        work_ = new TempDir;
        std::filesystem::create_directory(work_->path() / "root");
        WriteSharedFile(work_->path() / "root" / "file.bin", kFile);
        server_ = new PyFtpdPeer(work_->path() / "root");
    }
    static void TearDownTestSuite() {
        socks4a_.reset();
        danteLogin_.reset();
        dante_.reset();
        ftpProxy_.reset();
        delete server_;
        delete work_;
    }

    // Starts a proxy on first use, so that a test pays only for its own.
    template <typename Peer, typename... Args>
    static Peer& Started(std::unique_ptr<Peer>& peer, Args... args) {
        if (!peer)
            peer = std::make_unique<Peer>(work_->path(), args...);
        return *peer;
    }

    // Sets the client up to go through the route's proxy; false when that
    // proxy cannot run here.
    static bool Aim(FtpClient& client, const Route& route) {
        AimAt(client, server_->Port(), PyFtpdPeer::kUser, PyFtpdPeer::kPassword);
        client.SetConnectionType(route.type);
        client.SetSocksServer("127.0.0.1");
        switch (route.proxy) {
        case Proxy::FtpProxy:
            client.SetProxyHost("127.0.0.1");
            client.SetProxyPort(Started(ftpProxy_).Port());
            return ftpProxy_->Started();
        case Proxy::Dante:
            client.SetSocksPort(Started(dante_, false).Port());
            return dante_->Started();
        case Proxy::DanteLogin:
            client.SetSocksPort(Started(danteLogin_, true).Port());
            client.SetSocksUserCode(DantePeer::kUser);
            client.SetSocksPassword(DantePeer::kPassword);
            return danteLogin_->Started();
        case Proxy::Socks4aFixture:
            client.SetHost("localhost"); // for the proxy to resolve
            client.SetSocksPort(Started(socks4a_).Port());
            return socks4a_->Started();
        }
        return false;
    }

    static TempDir* work_;
    static PyFtpdPeer* server_;
    static std::unique_ptr<FtpProxyPeer> ftpProxy_;
    static std::unique_ptr<DantePeer> dante_;
    static std::unique_ptr<DantePeer> danteLogin_;
    static std::unique_ptr<Socks4aPeer> socks4a_;
};

TempDir* FtpProxyTest::work_ = nullptr;
PyFtpdPeer* FtpProxyTest::server_ = nullptr;
std::unique_ptr<FtpProxyPeer> FtpProxyTest::ftpProxy_;
std::unique_ptr<DantePeer> FtpProxyTest::dante_;
std::unique_ptr<DantePeer> FtpProxyTest::danteLogin_;
std::unique_ptr<Socks4aPeer> FtpProxyTest::socks4a_;

TEST_P(FtpProxyTest, LogsInDownloadsAndUploadsThroughTheProxy) {
    const auto& [route, passive] = GetParam();
    ASSERT_TRUE(server_->Started());
    FtpClient client;
    FtpHarness harness(client);
    if (!Aim(client, route))
        GTEST_SKIP() << route.name << " cannot run here (a SOCKS login needs root)";
    client.SetPassive(passive);
    ASSERT_TRUE(harness.Run(&FtpClient::Connect)) << client.StatusText();
    ASSERT_TRUE(harness.Run(&FtpClient::TypeI)) << client.StatusText();

    ASSERT_TRUE(harness.Run([&] { return client.Size("file.bin"); })) << client.StatusText();
    EXPECT_EQ(client.SizeResult(), static_cast<int64_t>(kFile.size()));
    std::stringstream local;
    ASSERT_TRUE(harness.Run([&] { return client.Retr("file.bin", local); })) << client.StatusText();
    EXPECT_TRUE(local.str() == kFile);

    TempDir upload;
    const std::string name = std::string("up-") + route.name + (passive ? "-p" : "-a");
    const std::string file = upload.Write("up.bin", kFile.substr(1000)).string();
    ASSERT_TRUE(harness.Run([&] { return client.Stor(file, name); })) << client.StatusText();
    EXPECT_TRUE(ReadFileBytes(work_->path() / "root" / name) == kFile.substr(1000));

    // Each proxy was asked the way its kind expects.
    const std::string server = std::to_string(server_->Port());
    if (route.proxy == Proxy::FtpProxy) {
        EXPECT_NE(ftpProxy_->UserLog().find("USER writer@127.0.0.1:" + server), std::string::npos);
    }
    if (route.proxy == Proxy::Socks4aFixture) {
        const std::string log = socks4a_->RequestLog();
        EXPECT_NE(log.find("CONNECT localhost " + server), std::string::npos) << log;
        if (!passive) {
            EXPECT_NE(log.find("BIND localhost " + server), std::string::npos) << log;
        }
    }
}

const Route kRoutes[] = {
    {"FtpProxy", FtpConnectionType::FtpProxy, Proxy::FtpProxy},
    {"DanteSocks4", FtpConnectionType::Socks4, Proxy::Dante},
    {"DanteSocks5", FtpConnectionType::Socks5, Proxy::Dante},
    {"DanteSocks5Login", FtpConnectionType::Socks5, Proxy::DanteLogin},
    {"Socks4A", FtpConnectionType::Socks4A, Proxy::Socks4aFixture},
};

INSTANTIATE_TEST_SUITE_P(Routes, FtpProxyTest,
                         ::testing::Combine(::testing::ValuesIn(kRoutes), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Passive" : "Active");
                         });

} // namespace
} // namespace karvelo::test
