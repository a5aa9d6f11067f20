// FTP downloads and uploads through the worker thread, against pyftpdlib,
// vsftpd, our FTP proxy and SOCKS fixtures, dante, and a scripted server
// that cuts its control connection in the middle of a transfer.
#include "engine/EngineHarness.h"
#include "engine/ProcessWide.h"
#include "engine/UrlHelpers.h"
#include "model/DateTime.h"
#include "support/FtpPeers.h"
#include "support/PeerProcess.h"
#include "support/SocksPeers.h"

#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace karvelo {
namespace {
namespace fs = std::filesystem;

// vsftpd's anonymous user must read and append to the file.
void WriteForServer(const fs::path& path, const std::string& bytes) {
    // Truncates any earlier file before the permissions are set, so each case starts from exactly
    // these bytes; the folder must already exist.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // Read and write for owner, group and others, with no execute bits.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read |
                              fs::perms::others_write);
}

class FtpTransferTest : public test::EngineTest {
protected:
    test::TempDir work;

    void SetUp() override {
        EngineTest::SetUp();
        // Tests start passive; those that loop over modes set it again for each run.
        host.settings.SetPassive(true);
    }
    static std::string Url(int port, const std::string& path, const std::string& login = "") {
        return "ftp://" + login + "127.0.0.1:" + std::to_string(port) + "/" + path;
    }
    // The task is copied from the host settings like a download, then switched to upload;
    // localFile is the file sent.
    TOptions& AddUpload(const std::string& url, const std::string& localFile) {
        TOptions& task = host.AddDownload(url, localFile);
        task.SetTaskType(TTaskType::tskUpload);
        return task;
    }
    // Counts status lines with this prefix, such as one per connection or per check.
    long Count(const std::string& prefix) const {
        return std::count_if(host.lines.begin(), host.lines.end(),
                             [&](const auto& l) { return l.text.starts_with(prefix); });
    }
};

TEST_F(FtpTransferTest, DownloadsAnonymousAndNamedInPassiveAndActiveMode) {
    test::PyFtpdPeer server(served.path());
    ASSERT_TRUE(server.Started());
    const std::string named =
        std::string(test::PyFtpdPeer::kUser) + ":" + test::PyFtpdPeer::kPassword + "@";
    // Four runs: passive and active, each anonymous and with the peer's named login.
    for (const bool passive : {true, false})
        for (const std::string& login : {std::string(), named}) {
            SCOPED_TRACE((passive ? "passive " : "active ") + login);
            // Each run starts clean: no local file to resume from, no old lines, and an empty
            // Finished list so index 0 is this run's task.
            fs::remove(Local());
            host.lines.clear();
            host.Clear(TaskListKind::Finished);
            host.settings.SetPassive(passive);
            TOptions& task = host.AddDownload(Url(server.Port(), "file.bin", login), Local());
            EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
            EXPECT_TRUE(LocalBytes() == content);
            // Shown addresses leave out the login, so named runs match the same lines as anonymous
            // ones.
            EXPECT_TRUE(host.Saw("Checking " + Url(server.Port(), "file.bin")));
            EXPECT_TRUE(host.Saw("Connecting to 127.0.0.1"));
            EXPECT_TRUE(host.Saw("1/3 Downloading " + Url(server.Port(), "file.bin")));
            ASSERT_EQ(host.Finished().size(), 1u);
            EXPECT_EQ(host.Finished()[0]->Size(), 300000);
        }
}

TEST_F(FtpTransferTest, PartialFileIsResumedAtItsEnd) {
    // vsftpd takes the REST 1 probe (pyftpdlib refuses it before TYPE I).
    test::VsftpdPeer vsftpd(work.path());
    ASSERT_TRUE(vsftpd.Started());
    WriteForServer(vsftpd.Root() / "file.bin", content);
    // A marked head shows that the first 5000 bytes were not fetched again.
    const std::string head(5000, 'Z');
    downloads.Write("file.bin", head);
    TOptions& task = host.AddDownload(Url(vsftpd.Port(), "file.bin"), Local());
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    EXPECT_TRUE(LocalBytes() == head + content.substr(5000));
    ASSERT_EQ(host.Finished().size(), 1u);
    EXPECT_TRUE(host.Finished()[0]->Resuming());
}

TEST_F(FtpTransferTest, ServerRefusingRestartsIsDownloadedFromTheStart) {
    // The 5000 local bytes are not kept: the whole 300000 are fetched and Resuming stays false.
    test::PyFtpdPeer server(served.path(), {.refuseRest = true});
    ASSERT_TRUE(server.Started());
    downloads.Write("file.bin", std::string(5000, 'Z'));
    TOptions& task = host.AddDownload(Url(server.Port(), "file.bin"), Local());
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    EXPECT_TRUE(LocalBytes() == content);
    ASSERT_EQ(host.Finished().size(), 1u);
    EXPECT_FALSE(host.Finished()[0]->Resuming());
}

TEST_F(FtpTransferTest, MissingFileIsReportedOnce) {
    test::PyFtpdPeer server(served.path());
    ASSERT_TRUE(server.Started());
    TOptions& task = host.AddDownload(Url(server.Port(), "missing.bin"), Local());
    host.Run(task);
    EXPECT_TRUE(host.Saw("File not found or access denided: " + Url(server.Port(), "missing.bin")))
        << host.Transcript();
    EXPECT_EQ(Count("Checking "), 1) << "550 is permanent";
    // A failed check leaves no local file behind.
    EXPECT_FALSE(fs::exists(Local()));
}

// Logins are tried in the attempts, which an upload that was checked
// lately reaches at once.
TEST_F(FtpTransferTest, RefusedLoginIsRetriedAndAccountRequestIsNot) {
    // No download retries, which the final message reports as 0 times tried.
    host.settings.SetRetryDownl(0);
    const std::string local = downloads.Write("up.bin", content).string();
    {
        test::PyFtpdPeer server(served.path());
        ASSERT_TRUE(server.Started());
        TOptions& task = AddUpload(Url(server.Port(), "up.bin", "writer:wrong@"), local);
        task.SetLastCheck(Now());
        EXPECT_EQ(host.Run(task),
                  "0 times tried to upload this file. Increase retry count or try later.");
        EXPECT_TRUE(host.Saw("1/1 waiting 0 seconds for next login to 127.0.0.1"))
            << host.Transcript();
        // Two connects: the refused login and one more after the 0-second wait, from the host's
        // RetryConnect(1) and DelayConnect(0).
        EXPECT_EQ(Count("Connecting to 127.0.0.1"), 2);
        EXPECT_TRUE(std::any_of(host.lines.begin(), host.lines.end(), [](const auto& l) {
            return l.text == "I can't connect to 127.0.0.1" && l.error;
        })) << host.Transcript();
        // Neither login got far enough to store anything.
        EXPECT_FALSE(fs::exists(served / "up.bin"));
    }
    host.lines.clear();
    // A server that asks for an account after the password.
    test::PyFtpdPeer server(served.path(), {.needAccount = true});
    ASSERT_TRUE(server.Started());
    TOptions& task = AddUpload(Url(server.Port(), "up.bin"), local);
    task.SetLastCheck(Now());
    host.Run(task);
    // One connect and no wait line: an account request ends the upload instead of bringing a login
    // retry.
    EXPECT_EQ(Count("Connecting to 127.0.0.1"), 1) << host.Transcript();
    EXPECT_EQ(Count("1/1 waiting"), 0) << host.Transcript();
    EXPECT_TRUE(host.Saw("Disconnected"));

    // In a check, 332 is permanent too: no second check.
    host.lines.clear();
    // No SetLastCheck, so this download runs the check first.
    TOptions& unchecked = host.AddDownload(Url(server.Port(), "file.bin"), Local());
    host.Run(unchecked);
    EXPECT_EQ(Count("Checking "), 1) << host.Transcript();
    EXPECT_TRUE(host.Saw("I can't check " + Url(server.Port(), "file.bin")));
}

TEST_F(FtpTransferTest, TextMaskedFileGoesInTextMode) {
    host.settings.TextFiles() = {"Y*.txt"};
    const std::string text = "first line\nsecond line\n";
    // vsftpd sends text files as they are stored.
    test::VsftpdPeer vsftpd(work.path());
    ASSERT_TRUE(vsftpd.Started());
    WriteForServer(vsftpd.Root() / "notes.txt", text);
    // Saved under the same name in the downloads folder; the line ends must arrive unchanged.
    TOptions& task = host.AddDownload(Url(vsftpd.Port(), "notes.txt"), Local("notes.txt"));
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    EXPECT_EQ(LocalBytes("notes.txt"), text);

    // pyftpdlib will not tell a size in text mode, which shows that the
    // masked name went as text while an unmasked one goes as binary.
    test::PyFtpdPeer server(served.path());
    ASSERT_TRUE(server.Started());
    served.Write("notes.txt", text);
    served.Write("notes.dat", text);
    host.lines.clear();
    TOptions& masked = host.AddDownload(Url(server.Port(), "notes.txt"), Local("masked.txt"));
    host.Run(masked);
    EXPECT_TRUE(host.Saw("File not found or access denided: " + Url(server.Port(), "notes.txt")))
        << host.Transcript();
    // The same text under a name the mask does not match is fetched as binary and finishes.
    TOptions& binary = host.AddDownload(Url(server.Port(), "notes.dat"), Local("notes.dat"));
    EXPECT_EQ(host.Run(binary), "Finished") << host.Transcript();
    EXPECT_EQ(LocalBytes("notes.dat"), text);
}

TEST_F(FtpTransferTest, DownloadsThroughEachProxyType) {
    test::PyFtpdPeer server(served.path());
    ASSERT_TRUE(server.Started());
    test::FtpProxyPeer ftpProxy(work.path());
    test::DantePeer dante(work.path(), false);
    test::DantePeer danteLogin(work.path(), true);
    test::Socks4aPeer socks4a(work.path());
    // Each route names the proxy kind, its port, whether it started, the data mode and the proxy
    // login; dante serves both SOCKS 4 and SOCKS 5.
    const struct {
        const char* name;
        TFtpConnectionType type;
        int port;
        bool started;
        bool passive;
        std::string user, password;
    } routes[] = {
        {"FTP proxy", TFtpConnectionType::ftpProxy, ftpProxy.Port(), ftpProxy.Started(), true, "",
         ""},
        {"SOCKS 4", TFtpConnectionType::ftpSocks4, dante.Port(), dante.Started(), false, "", ""},
        {"SOCKS 5", TFtpConnectionType::ftpSocks5, dante.Port(), dante.Started(), true, "", ""},
        {"SOCKS 5 login", TFtpConnectionType::ftpSocks5, danteLogin.Port(), danteLogin.Started(),
         false, test::DantePeer::kUser, test::DantePeer::kPassword},
        {"SOCKS 4A", TFtpConnectionType::ftpSocks4A, socks4a.Port(), socks4a.Started(), true,
         "karvelo", ""},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        if (!route.started) {
            ADD_FAILURE() << route.name << " did not start";
            continue;
        }
        fs::remove(Local());
        host.lines.clear();
        // Every proxy setting is written on each pass, so no value from the previous route carries
        // over.
        host.settings.SetPassive(route.passive);
        host.settings.SetUseFTPProxy(true);
        host.settings.SetFTPProxyType(route.type);
        host.settings.SetFTPProxy("127.0.0.1");
        host.settings.SetFTPProxyPort(route.port);
        host.settings.SetFTPProxyUser(route.user);
        host.settings.SetFTPProxyPassword(route.password);
        // Made after the settings change, because AddDownload copies the settings at that moment.
        TOptions& task = host.AddDownload(Url(server.Port(), "file.bin"), Local());
        EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
        EXPECT_TRUE(LocalBytes() == content);
    }
    // The FTP proxy saw the login as user@host:port, here the anonymous user with the server's
    // address.
    EXPECT_NE(ftpProxy.UserLog().find("anonymous@127.0.0.1:" + std::to_string(server.Port())),
              std::string::npos)
        << ftpProxy.UserLog();
    // SOCKS 4A carried the route's user name in its request.
    EXPECT_NE(socks4a.RequestLog().find("karvelo"), std::string::npos) << socks4a.RequestLog();
}

TEST_F(FtpTransferTest, UploadResumesAPartialRemoteFile) {
    test::VsftpdPeer vsftpd(work.path());
    ASSERT_TRUE(vsftpd.Started());
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        host.lines.clear();
        host.settings.SetPassive(passive);
        // The remote file is cut back to its first 100000 bytes each run, since the previous run
        // completed it.
        WriteForServer(vsftpd.UploadFolder() / "up.bin", content.substr(0, 100000));
        const std::string local = downloads.Write("up.bin", content).string();
        TOptions& task = AddUpload(Url(vsftpd.Port(), "upload/up.bin"), local);
        EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
        // Both status forms appear: one with the local file's name and one with its full path.
        EXPECT_TRUE(host.Saw("1/3 Uploading up.bin to " + Url(vsftpd.Port(), "upload/up.bin")));
        EXPECT_TRUE(
            host.Saw("1/3 Uploading " + local + " to " + Url(vsftpd.Port(), "upload/up.bin")));
        EXPECT_TRUE(test::ReadFileBytes(vsftpd.UploadFolder() / "up.bin") == content);
    }
}

TEST_F(FtpTransferTest, UploadOfAFileAlreadyThereEndsAtOnce) {
    test::PyFtpdPeer server(served.path());
    ASSERT_TRUE(server.Started());
    const std::string local = downloads.Write("file.bin", content).string();
    TOptions& task = AddUpload(Url(server.Port(), "file.bin", "writer:writer-secret@"), local);
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    // The remote file already equals the local one, so no upload line is shown.
    EXPECT_FALSE(host.Saw("1/3 Uploading " + local + " to " + Url(server.Port(), "file.bin")));
}

TEST_F(FtpTransferTest, UploadDeletesOrRenamesAnExistingFile) {
    test::PyFtpdPeer server(served.path());
    ASSERT_TRUE(server.Started());
    const std::string login = "writer:writer-secret@";
    const std::string local = downloads.Write("a.zip", content).string();
    // Longer than the upload: kept, it would count as the upload done.
    const std::string older = test::Pattern(400000).substr(1000);

    served.Write("a.zip", older);
    TOptions& deleting = AddUpload(Url(server.Port(), "a.zip", login), local);
    deleting.SetForceOverwrite(true);
    deleting.SetOverWrite(TOverwrite::ovDelete);
    EXPECT_EQ(host.Run(deleting), "Finished") << host.Transcript();
    // Delete with force: the old file is gone and the upload replaced it whole.
    EXPECT_TRUE(test::ReadFileBytes(served / "a.zip") == content);

    served.Write("a.zip", older);
    // A second name with no extension, to see where the new name's added text goes.
    served.Write("readme", older);
    for (const std::string name : {"a.zip", "readme"}) {
        SCOPED_TRACE(name);
        host.Clear(TaskListKind::Finished);
        TOptions& renaming = AddUpload(Url(server.Port(), name, login), local);
        renaming.SetForceOverwrite(true);
        renaming.SetOverWrite(TOverwrite::ovRename);
        EXPECT_EQ(host.Run(renaming), "Finished") << host.Transcript();
        EXPECT_TRUE(test::ReadFileBytes(served / name) == older) << "the old file stays";
        ASSERT_EQ(host.Finished().size(), 1u);
        // The finished task's address carries the name the upload was stored under.
        const std::string renamed = UrlFileName(host.Finished()[0]->WebAddress());
        // The new name keeps a.zip's stem and extension at its ends; for readme, which has no
        // extension, it starts with a space and ends with the whole name.
        EXPECT_TRUE(name == "a.zip" ? renamed.starts_with("a ") && renamed.ends_with(".zip")
                                    : renamed.starts_with(" ") && renamed.ends_with("readme"))
            << renamed;
        // The force flag is cleared once used, and the URL's user name is in the task's TCPUser.
        EXPECT_FALSE(host.Finished()[0]->ForceOverwrite());
        EXPECT_EQ(host.Finished()[0]->TCPUser(), "writer");
        EXPECT_TRUE(test::ReadFileBytes(served / renamed) == content) << renamed;
    }
}

// One file over passive FTP; the first transfer is cut after cutAt bytes by
// closing the control connection (and with it the data connection).
class CuttingFtpServer {
public:
    // ListenOnLoopback fills port_ before the thread starts, so Port() is ready when the
    // constructor returns.
    CuttingFtpServer(std::string file, size_t cutAt) : file_(std::move(file)), cutAt_(cutAt) {
        listener_ = test::ListenOnLoopback(port_);
        thread_ = std::thread([this] { Serve(); });
    }
    // Accept sees stop_ within 50 ms, but join also waits for a session in progress, whose
    // ReadLine blocks until the client sends or closes.
    ~CuttingFtpServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    int Port() const { return port_; }

private:
    // Polls in 50 ms slices so stop_ is checked; returns -1 once stopped, and whatever accept4
    // returns on failure.
    int Accept(int fd) const {
        pollfd p{fd, POLLIN, 0};
        while (!stop_)
            if (poll(&p, 1, 50) > 0)
                return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        return -1;
    }
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; the result is
    // not checked.
    static void Send(int fd, const std::string& text) {
        send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    }
    // Reads one byte at a time so nothing past the line is taken from the socket; CR is dropped,
    // LF ends the line, and false on close or error ends the session loop.
    static bool ReadLine(int fd, std::string& line) {
        line.clear();
        char c;
        while (recv(fd, &c, 1, 0) == 1) {
            if (c == '\n')
                return true;
            if (c != '\r')
                line += c;
        }
        return false;
    }
    void Serve() {
        // One control connection at a time; a retry's new connection waits until the cut session
        // has closed.
        for (int control; (control = Accept(listener_)) >= 0;) {
            Session(control);
            close(control);
        }
    }
    void Session(int control) {
        Send(control, "220 Scripted\r\n");
        // The restart offset and the passive listener belong to one connection and start at zero
        // and none.
        size_t rest = 0;
        int passive = -1;
        for (std::string line; ReadLine(control, line);) {
            // The verb is the text up to the first space and the argument everything after it; a
            // bare verb gets an empty argument.
            const std::string verb = line.substr(0, line.find(' '));
            const std::string arg = line.find(' ') == std::string::npos
                                        ? std::string()
                                        : line.substr(line.find(' ') + 1);
            if (verb == "USER")
                Send(control, "331 Password\r\n");
            else if (verb == "PASS")
                Send(control, "230 In\r\n");
            else if (verb == "REST" || verb == "rest") {
                rest = std::stoul(arg);
                Send(control, "350 Restarting\r\n");
            } else if (verb == "SIZE")
                Send(control, "213 " + std::to_string(file_.size()) + "\r\n");
            else if (verb == "EPSV") {
                int port = 0;
                // Each EPSV opens a fresh loopback listener and reports its port in the 229 form.
                passive = test::ListenOnLoopback(port);
                Send(control, "229 Passive (|||" + std::to_string(port) + "|)\r\n");
            } else if (verb == "RETR") {
                // Waits for the client's data connection on the listener opened by EPSV, then
                // closes that listener.
                const int data = Accept(passive);
                close(passive);
                Send(control, "150 Sending\r\n");
                // Only the first transfer of a file longer than cutAt is cut. With 300000 bytes
                // and cutAt 120000, the first RETR sends bytes 0 to 119999 and drops the control
                // connection without 226; a retry resuming with REST 120000 gets the last 180000
                // bytes.
                const bool cut = !cutDone_ && file_.size() > cutAt_;
                const size_t end = cut ? cutAt_ : file_.size();
                // Sends from the restart offset to the end in one call, then closes the data
                // connection, which marks the end of the bytes.
                send(data, file_.data() + rest, end - rest, MSG_NOSIGNAL);
                close(data);
                if (cut) {
                    cutDone_ = true;
                    // Returning ends the session, and Serve closes the control connection.
                    return;
                }
                Send(control, "226 Done\r\n");
                // A later RETR on this connection starts from 0 again.
                rest = 0;
            } else if (verb == "QUIT") {
                Send(control, "221 Bye\r\n");
                return;
            } else
                Send(control, "200 OK\r\n"); // CWD, TYPE
        }
    }

    std::string file_;
    size_t cutAt_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    // Kept across connections, so the retry's transfer runs whole; it is read and written only on
    // the server thread.
    bool cutDone_ = false;
    std::thread thread_;
};

TEST_F(FtpTransferTest, ControlConnectionCutMidTransferIsResumed) {
    CuttingFtpServer server(content, 120000);
    TOptions& task = host.AddDownload(Url(server.Port(), "file.bin"), Local());
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    // The cut counts as a failed first attempt: a 0-second wait, then attempt 2 of 3 finishes the
    // file.
    EXPECT_TRUE(host.Saw("1/3 waiting 0 seconds for next download retry")) << host.Transcript();
    EXPECT_TRUE(host.Saw("2/3 Downloading " + Url(server.Port(), "file.bin")));
    EXPECT_TRUE(LocalBytes() == content);
}

} // namespace
} // namespace karvelo
