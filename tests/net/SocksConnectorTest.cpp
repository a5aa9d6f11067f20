// SOCKS failures and the way each SOCKS version names the target, seen
// through the FTP client's control connection.
#include "net/FtpClient.h"
#include "net/FtpHarness.h"
#include "support/FtpPeers.h"
#include "support/SocksPeers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace karvelo::test {
namespace {

// SetUp stops each test unless the FTP server started. The client is always driven through
// harness_, never called directly.
class SocksConnectorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.Started()); }

    void AimThrough(FtpConnectionType type, int socksPort) {
        AimAt(client_, server_.Port());
        client_.SetConnectionType(type);
        client_.SetSocksServer("127.0.0.1");
        client_.SetSocksPort(socksPort);
    }

    // Members are built in declaration order, so work_ exists before server_ takes its path, and
    // client_ exists before harness_ is given it.
    TempDir work_;
    PyFtpdPeer server_{work_.path()};
    FtpClient client_;
    FtpHarness harness_{client_};
};

TEST_F(SocksConnectorTest, Socks4SendsAnAddressAndSocks4AThePlainName) {
    Socks4aPeer socks(work_.path());
    ASSERT_TRUE(socks.Started());
    struct Case {
        FtpConnectionType type;
        std::string named;
    };
    // The host is "localhost" in both cases. With SOCKS 4 the client sends the resolved address,
    // so the proxy logs 127.0.0.1. With SOCKS 4A the proxy is handed the name itself.
    for (const Case& c : {Case{FtpConnectionType::Socks4, "127.0.0.1"},
                          Case{FtpConnectionType::Socks4A, "localhost"}}) {
        AimThrough(c.type, socks.Port());
        client_.SetHost("localhost");
        client_.SetSocksUserCode("karvelo-user");
        ASSERT_TRUE(harness_.Run(&FtpClient::Connect)) << client_.StatusText();
        // The line the proxy logs is the target, the FTP server's port and the user code,
        // separated by spaces.
        const std::string line =
            "CONNECT " + c.named + " " + std::to_string(server_.Port()) + " karvelo-user\n";
        EXPECT_NE(socks.RequestLog().find(line), std::string::npos) << socks.RequestLog();
    }
}

TEST_F(SocksConnectorTest, RefusedLoginsAndTargetsFailTheConnectWithTheReason) {
    DantePeer dante(work_.path(), false);
    DantePeer danteLogin(work_.path(), true);
    ASSERT_TRUE(dante.Started());
    struct Case {
        FtpConnectionType type;
        bool login;
        std::string user, password;
        int targetPort;
        std::string reason;
    };
    // Nothing listens on this free port, so the proxy's own attempt to reach the target fails, and
    // the client is expected to report the proxy's refusal.
    const int closedPort = FreePort();
    std::vector<Case> cases = {
        {FtpConnectionType::Socks5, false, "", "", closedPort, "SOCKS 5: connection refused"},
        {FtpConnectionType::Socks4, false, "", "", closedPort, "SOCKS 4: request rejected"},
    };
    // The login cases run only when the second proxy, the one set up to require a login, has
    // started.
    if (danteLogin.Started()) {
        cases.push_back({FtpConnectionType::Socks5, true, "", "", server_.Port(),
                         "The SOCKS server accepts none of our login methods"});
        cases.push_back({FtpConnectionType::Socks5, true, DantePeer::kUser, "wrong", server_.Port(),
                         "The SOCKS server refused the user or password"});
    }
    for (const Case& c : cases) {
        AimThrough(c.type, c.login ? danteLogin.Port() : dante.Port());
        // The target port is set after AimThrough, so this value replaces the FTP server's port
        // for the refused-target cases.
        client_.SetPort(c.targetPort);
        client_.SetSocksUserCode(c.user);
        client_.SetSocksPassword(c.password);
        EXPECT_FALSE(harness_.Run(&FtpClient::Connect)) << c.reason;
        // The failure comes from the proxy, not from an FTP reply, so the status code stays 0.
        // rfind(reason, 0) == 0 checks that the status text starts with the reason.
        EXPECT_EQ(client_.StatusCode(), 0);
        EXPECT_EQ(client_.StatusText().rfind(c.reason, 0), 0u) << client_.StatusText();
        EXPECT_FALSE(client_.Connected());
    }
}

TEST_F(SocksConnectorTest, MissingSocksServerIsNamedInTheError) {
    // No proxy listens on the free SOCKS port, so the connect fails before any SOCKS exchange, and
    // the message must start by naming the SOCKS host.
    AimThrough(FtpConnectionType::Socks5, FreePort());
    EXPECT_FALSE(harness_.Run(&FtpClient::Connect));
    EXPECT_EQ(client_.StatusText().rfind("I can't connect to SOCKS server 127.0.0.1", 0), 0u)
        << client_.StatusText();
}

} // namespace
} // namespace karvelo::test
