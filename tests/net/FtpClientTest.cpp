// The FTP client against pyftpdlib on loopback: logins, commands, downloads
// and uploads in both data connection modes, and its failures.
#include "net/FtpClient.h"

#include "net/FtpHarness.h"
#include "support/FtpPeers.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace karvelo::test {
namespace {

const std::string kBigFile = PatternBytes(3 * 1024 * 1024 + 17);

class FtpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempDir;
        folder_->Write("big.bin", kBigFile);
        folder_->Write("notes.txt", "one\ntwo\n");
        server_ = new PyFtpdPeer(folder_->path());
    }
    static void TearDownTestSuite() {
        delete server_;
        delete folder_;
    }
    void SetUp() override { ASSERT_TRUE(server_->Started()); }

    // A client logged in as the given user (anonymous by default).
    void LogIn(FtpClient& client, FtpHarness& harness, const std::string& user = "anonymous",
               const std::string& password = "karvelo@example.com") {
        AimAt(client, server_->Port(), user, password);
        ASSERT_TRUE(harness.Run(&FtpClient::Connect)) << client.StatusText();
        ASSERT_TRUE(harness.Run(&FtpClient::TypeI)) << client.StatusText();
    }

    static TempDir* folder_;
    static PyFtpdPeer* server_;
};

TempDir* FtpClientTest::folder_ = nullptr;
PyFtpdPeer* FtpClientTest::server_ = nullptr;

TEST_F(FtpClientTest, LoginsEndWithTheServersReplyAndOnlySuccessStaysConnected) {
    struct Case {
        std::string user, password;
        bool ok;
        int status;
    };
    for (const Case& c : {Case{"anonymous", "karvelo@example.com", true, 230},
                          Case{PyFtpdPeer::kUser, PyFtpdPeer::kPassword, true, 230},
                          Case{PyFtpdPeer::kUser, "wrong", false, 530}}) {
        FtpClient client;
        FtpHarness harness(client);
        AimAt(client, server_->Port(), c.user, c.password);
        EXPECT_EQ(harness.Run(&FtpClient::Connect), c.ok) << c.user << " " << c.password;
        EXPECT_EQ(client.StatusCode(), c.status) << client.StatusText();
        EXPECT_EQ(client.Connected(), c.ok);
        EXPECT_TRUE(client.Ready());
        EXPECT_EQ(harness.LastRequest(), FtpRequest::Connect);
    }
}

TEST_F(FtpClientTest, ServerThatWantsAnAccountFailsTheLoginWith332) {
    TempDir root;
    PyFtpdPeer server(root.path(), {.needAccount = true});
    ASSERT_TRUE(server.Started());
    FtpClient client;
    FtpHarness harness(client);
    AimAt(client, server.Port());
    EXPECT_FALSE(harness.Run(&FtpClient::Connect));
    EXPECT_EQ(client.StatusCode(), 332);
    EXPECT_FALSE(client.Connected());
}

TEST_F(FtpClientTest, SizeGivesTheSizeOrFailsWith550ForAMissingFile) {
    FtpClient client;
    FtpHarness harness(client);
    LogIn(client, harness);
    ASSERT_TRUE(harness.Run([&] { return client.Cwd("/"); }));
    EXPECT_EQ(client.StatusCode(), 250);

    ASSERT_TRUE(harness.Run([&] { return client.Size("big.bin"); }));
    EXPECT_EQ(client.StatusCode(), 213);
    EXPECT_EQ(client.SizeResult(), static_cast<int64_t>(kBigFile.size()));

    EXPECT_FALSE(harness.Run([&] { return client.Size("missing.bin"); }));
    EXPECT_EQ(client.StatusCode(), 550);
    EXPECT_EQ(client.SizeResult(), 0);
    EXPECT_TRUE(client.Connected());

    EXPECT_FALSE(harness.Run([&] { return client.Cwd("/no-such-folder"); }));
    EXPECT_EQ(client.StatusCode(), 550);
}

class FtpModeTest : public FtpClientTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FtpModeTest, RetrDeliversTheWholeFileByteForByte) {
    FtpClient client;
    FtpHarness harness(client);
    client.SetPassive(GetParam());
    LogIn(client, harness);
    std::stringstream local;
    int64_t lastCount = 0;
    bool countsRise = true;
    client.SetOnProgress([&](int64_t count, bool&) {
        countsRise = countsRise && count > lastCount;
        lastCount = count;
    });
    ASSERT_TRUE(harness.Run([&] { return client.Retr("big.bin", local); })) << client.StatusText();
    EXPECT_EQ(client.StatusCode(), 226);
    EXPECT_TRUE(local.str() == kBigFile);
    EXPECT_EQ(client.ByteCount(), static_cast<int64_t>(kBigFile.size()));
    EXPECT_TRUE(countsRise);
    EXPECT_EQ(lastCount, client.ByteCount());

    // The control connection serves the next request.
    ASSERT_TRUE(harness.Run([&] { return client.Retr("big.bin", local); })) << client.StatusText();
    EXPECT_TRUE(local.str() == kBigFile);
}

TEST_P(FtpModeTest, RestRetrResumesAtTheGivenPositionOrAtTheEndOfTheStream) {
    FtpClient client;
    FtpHarness harness(client);
    client.SetPassive(GetParam());
    LogIn(client, harness);
    const int64_t from = 1000001;

    // Given position: a fresh stream receives the rest from its start.
    std::stringstream staged;
    ASSERT_TRUE(harness.Run([&] { return client.RestRetr("big.bin", staged, from, from); }))
        << client.StatusText();
    EXPECT_TRUE(staged.str() == kBigFile.substr(from));
    EXPECT_EQ(client.ByteCount(), static_cast<int64_t>(kBigFile.size()) - from);

    // Automatic position: the stream already holds the first bytes.
    std::stringstream partial(kBigFile.substr(0, from));
    ASSERT_TRUE(harness.Run([&] {
        return client.RestRetr("big.bin", partial, FtpClient::kResumeAuto, 0);
    })) << client.StatusText();
    EXPECT_TRUE(partial.str() == kBigFile);
}

TEST_P(FtpModeTest, StorUploadsAndDeleRemoves) {
    FtpClient client;
    FtpHarness harness(client);
    client.SetPassive(GetParam());
    LogIn(client, harness, PyFtpdPeer::kUser, PyFtpdPeer::kPassword);
    TempDir local;
    const std::string bytes = PatternBytes(2 * 1024 * 1024 + 5);
    const std::string file = local.Write("up.bin", bytes).string();
    const std::string name = GetParam() ? "up-passive.bin" : "up-active.bin";
    ASSERT_TRUE(harness.Run([&] { return client.Stor(file, name); })) << client.StatusText();
    EXPECT_EQ(client.StatusCode(), 226);
    EXPECT_EQ(client.ByteCount(), static_cast<int64_t>(bytes.size()));
    EXPECT_TRUE(ReadFileBytes(folder_->path() / name) == bytes);

    ASSERT_TRUE(harness.Run([&] { return client.Dele(name); })) << client.StatusText();
    EXPECT_FALSE(std::filesystem::exists(folder_->path() / name));
    EXPECT_FALSE(harness.Run([&] { return client.Dele(name); }));
    EXPECT_EQ(client.StatusCode(), 550);
}

INSTANTIATE_TEST_SUITE_P(PassiveAndActive, FtpModeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST_F(FtpClientTest, TypeATransfersTheTextAsTheServerSendsIt) {
    FtpClient client;
    FtpHarness harness(client);
    LogIn(client, harness);
    ASSERT_TRUE(harness.Run(&FtpClient::TypeA));
    EXPECT_EQ(client.StatusCode(), 200);
    std::stringstream local;
    ASSERT_TRUE(harness.Run([&] { return client.Retr("notes.txt", local); }))
        << client.StatusText();
    EXPECT_EQ(local.str(), "one\r\ntwo\r\n");
}

TEST_F(FtpClientTest, RawCommandSendsItsText) {
    FtpClient client;
    FtpHarness harness(client);
    LogIn(client, harness);
    EXPECT_TRUE(harness.Run([&] { return client.Raw("rest 1"); }));
    EXPECT_EQ(client.StatusCode(), 350);
    // Leaves no restart behind for later transfers.
    EXPECT_TRUE(harness.Run([&] { return client.Raw("rest 0"); }));
    EXPECT_FALSE(harness.Run([&] { return client.Raw("XNOPE"); }));
    EXPECT_EQ(client.StatusCode(), 500);
    EXPECT_TRUE(client.Connected());
}

TEST_F(FtpClientTest, ServerThatRefusesRestAnswers502ToTheProbeAndTheResume) {
    TempDir root;
    root.Write("big.bin", kBigFile);
    PyFtpdPeer server(root.path(), {.refuseRest = true});
    ASSERT_TRUE(server.Started());
    FtpClient client;
    FtpHarness harness(client);
    AimAt(client, server.Port());
    ASSERT_TRUE(harness.Run(&FtpClient::Connect));
    EXPECT_FALSE(harness.Run([&] { return client.Raw("rest 1"); }));
    EXPECT_EQ(client.StatusCode(), 502);

    std::stringstream local;
    EXPECT_FALSE(harness.Run([&] { return client.RestRetr("big.bin", local, 5000, 5000); }));
    EXPECT_EQ(client.StatusCode(), 502);
    EXPECT_TRUE(local.str().empty());
    EXPECT_TRUE(client.Connected());
}

TEST_F(FtpClientTest, ProgressHandlerStopsTheTransferAndTheSessionGoesOn) {
    FtpClient client;
    FtpHarness harness(client);
    LogIn(client, harness);
    std::stringstream local;
    client.SetOnProgress([](int64_t, bool& abort) { abort = true; });
    EXPECT_FALSE(harness.Run([&] { return client.Retr("big.bin", local); }));
    EXPECT_LT(client.ByteCount(), static_cast<int64_t>(kBigFile.size()));
    EXPECT_TRUE(local.str() == kBigFile.substr(0, local.str().size()));

    client.SetOnProgress({});
    ASSERT_TRUE(harness.Run(&FtpClient::TypeI)) << client.StatusText();
    EXPECT_EQ(client.StatusCode(), 200);
}

TEST_F(FtpClientTest, AbortEndsTheRequestAtOnceWithoutAnEventAndLeavesTheClientReady) {
    FtpClient client;
    FtpHarness harness(client);
    LogIn(client, harness);
    std::stringstream local;
    bool receiving = false;
    client.SetOnProgress([&](int64_t, bool&) { receiving = true; });
    ASSERT_TRUE(client.Retr("big.bin", local));
    EXPECT_FALSE(client.Ready());
    EXPECT_FALSE(client.TypeI()); // one request at a time
    for (int i = 0; i < 200 && !receiving; ++i)
        client.Pump(10);
    ASSERT_TRUE(receiving);
    const int events = harness.DoneEvents();
    client.Abort();
    EXPECT_TRUE(client.Ready());
    EXPECT_FALSE(client.Connected());
    client.Pump(50);
    EXPECT_EQ(harness.DoneEvents(), events);

    // The same client connects again.
    client.SetOnProgress({});
    EXPECT_TRUE(harness.Run(&FtpClient::Connect)) << client.StatusText();
}

TEST_F(FtpClientTest, ControlConnectionCutMidTransferFailsTheRequest) {
    TempDir root;
    const std::string bytes = PatternBytes(64 * 1024 * 1024);
    root.Write("huge.bin", bytes);
    PyFtpdPeer server(root.path());
    ASSERT_TRUE(server.Started());
    FtpClient client;
    FtpHarness harness(client);
    AimAt(client, server.Port());
    ASSERT_TRUE(harness.Run(&FtpClient::Connect));
    ASSERT_TRUE(harness.Run(&FtpClient::TypeI));
    std::stringstream local;
    client.SetOnProgress([&](int64_t, bool&) { server.Stop(); });
    EXPECT_FALSE(harness.Run([&] { return client.Retr("huge.bin", local); }));
    EXPECT_FALSE(client.Connected());
    EXPECT_TRUE(client.Ready());
    EXPECT_LT(client.ByteCount(), static_cast<int64_t>(bytes.size()));
    EXPECT_TRUE(local.str() == bytes.substr(0, local.str().size()));
}

TEST_F(FtpClientTest, SilentServerEndsTheRequestWith426Timeout) {
    // Something that accepts connections and never says a word.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    FtpClient client;
    FtpHarness harness(client);
    AimAt(client, ntohs(address.sin_port));
    client.SetTimeoutSecs(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(harness.Run(&FtpClient::Connect));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_EQ(client.StatusCode(), 426);
    EXPECT_EQ(client.StatusText(), "426 Timeout");
    EXPECT_FALSE(client.Connected());
    close(listener);
}

TEST_F(FtpClientTest, FailuresWithoutAReplyHaveStatus0AndSayWhy) {
    FtpClient client;
    FtpHarness harness(client);
    // Nothing listens on the port.
    AimAt(client, FreePort());
    EXPECT_FALSE(harness.Run(&FtpClient::Connect));
    EXPECT_EQ(client.StatusCode(), 0);
    EXPECT_NE(client.StatusText().find("I can't connect to 127.0.0.1"), std::string::npos)
        << client.StatusText();

    // Requests that need a connection fail on the next pump, not inside the call.
    EXPECT_TRUE(client.Cwd("/"));
    EXPECT_EQ(harness.DoneEvents(), 1);
    client.Pump(10);
    EXPECT_EQ(harness.DoneEvents(), 2);
    EXPECT_EQ(client.StatusText(), "Not connected");

    // A name that would smuggle a second command in is refused before sending.
    LogIn(client, harness);
    EXPECT_FALSE(harness.Run([&] { return client.Size("a.bin\r\nDELE big.bin"); }));
    EXPECT_EQ(client.StatusCode(), 0);
    EXPECT_TRUE(client.Connected());
    EXPECT_TRUE(std::filesystem::exists(folder_->path() / "big.bin"));

    // An upload of a file that is not there.
    EXPECT_FALSE(harness.Run(
        [&] { return client.Stor((folder_->path() / "not-here.bin").string(), "not-here.bin"); }));
    EXPECT_EQ(client.StatusCode(), 0);
    EXPECT_NE(client.StatusText().find("I can't open"), std::string::npos);
}

TEST_F(FtpClientTest, HostNamesAreResolvedAndEveryAddressTried) {
    // localhost may name ::1 first, where the server does not listen.
    FtpClient client;
    FtpHarness harness(client);
    AimAt(client, server_->Port());
    client.SetHost("localhost");
    EXPECT_TRUE(harness.Run(&FtpClient::Connect)) << client.StatusText();

    client.SetHost("no-such-host.invalid");
    EXPECT_FALSE(harness.Run(&FtpClient::Connect));
    EXPECT_EQ(client.StatusCode(), 0);
    EXPECT_NE(client.StatusText().find("not found"), std::string::npos) << client.StatusText();
}

TEST_F(FtpClientTest, QuitEndsTheSession) {
    FtpClient client;
    FtpHarness harness(client);
    LogIn(client, harness);
    EXPECT_TRUE(harness.Run(&FtpClient::Quit));
    EXPECT_EQ(client.StatusCode(), 221);
    EXPECT_FALSE(client.Connected());
}

} // namespace
} // namespace karvelo::test
