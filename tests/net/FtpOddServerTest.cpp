// Replies that stock servers here do not send, from a one-session server
// scripted in the test: replies split across writes, a transfer's 150 and
// 226 in one write ahead of the data, and a reply that is no FTP at all.
#include "net/FtpClient.h"
#include "net/FtpHarness.h"
#include "support/PeerProcess.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace karvelo::test {
namespace {

void SendText(int fd, const std::string& text) {
    send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (recv(fd, &c, 1, 0) == 1 && c != '\n')
        line += c;
    return line;
}

// Serves one session: the greeting, then one answer per command line.
class OddServer {
public:
    OddServer(std::string greeting, std::string file)
        : greeting_(std::move(greeting)), file_(std::move(file)),
          listener_(ListenOnLoopback(port_)), thread_([this] { Serve(); }) {}
    ~OddServer() {
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    int Port() const { return port_; }

private:
    void Serve() {
        const int control = accept(listener_, nullptr, nullptr);
        if (control < 0)
            return;
        SendText(control, greeting_);
        int dataListener = -1;
        for (std::string line; !(line = ReadLine(control)).empty();) {
            if (line.rfind("USER", 0) == 0) {
                SendText(control, "331 Pass");
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                SendText(control, "word wanted\r\n");
            } else if (line.rfind("PASS", 0) == 0) {
                SendText(control, "230-Welcome\r\n230-More\r\n230 In\r\n");
            } else if (line.rfind("EPSV", 0) == 0) {
                int dataPort = 0;
                dataListener = ListenOnLoopback(dataPort);
                SendText(control, "229 Extended (|||" + std::to_string(dataPort) + "|)\r\n");
            } else if (line.rfind("RETR", 0) == 0) {
                const int data = accept(dataListener, nullptr, nullptr);
                SendText(control, "150 Here it comes\r\n226 Sent\r\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                SendText(data, file_);
                close(data);
                close(dataListener);
            } else {
                SendText(control, "502 Not here\r\n");
            }
        }
        close(control);
    }

    std::string greeting_;
    std::string file_;
    int port_ = 0;
    int listener_;
    std::thread thread_;
};

TEST(FtpOddServerTest, SplitMultiLineAndEarlyFinalRepliesStillDeliverTheFile) {
    const std::string file = PatternBytes(300000);
    OddServer server("220-Hello\r\n220 Ready\r\n", file);
    FtpClient client;
    FtpHarness harness(client);
    AimAt(client, server.Port());
    client.SetPassive(true);
    ASSERT_TRUE(harness.Run(&FtpClient::Connect)) << client.StatusText();
    EXPECT_EQ(client.StatusText(), "230-Welcome\n230-More\n230 In");
    std::stringstream local;
    ASSERT_TRUE(harness.Run([&] { return client.Retr("file.bin", local); })) << client.StatusText();
    EXPECT_EQ(client.StatusCode(), 226);
    EXPECT_TRUE(local.str() == file);
}

TEST(FtpOddServerTest, ReplyThatIsNoFtpIsReportedAndClosesTheConnection) {
    OddServer server("HTTP/1.1 400 Bad Request\r\n\r\n", {});
    FtpClient client;
    FtpHarness harness(client);
    AimAt(client, server.Port());
    EXPECT_FALSE(harness.Run(&FtpClient::Connect));
    EXPECT_EQ(client.StatusCode(), 0);
    EXPECT_EQ(client.StatusText().rfind("Malformed reply from the server: HTTP/1.1", 0), 0u)
        << client.StatusText();
    EXPECT_FALSE(client.Connected());
}

} // namespace
} // namespace karvelo::test
