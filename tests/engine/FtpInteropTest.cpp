// Downloads and uploads through the worker against the FTP servers users
// meet: vsftpd, proftpd and pyftpdlib. Each server holds the files in a
// folder whose name has a space; on proftpd that folder lies in the user's
// home, which the URL names from the login folder on.
#include "engine/EngineHarness.h"
#include "support/FtpPeers.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace karvelo {
namespace {
namespace fs = std::filesystem;

// Readable and writable by a server that works as another user.
void WriteForServer(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    fs::permissions(path.parent_path(), fs::perms::all);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read |
                              fs::perms::others_write);
}

// One server: where a URL path below `urlFolder` lies on disk, and the login.
struct FtpServer {
    int port = 0;
    fs::path folder;
    std::string urlFolder;
    std::string login;

    std::string Url(const std::string& path) const {
        return "ftp://" + login + "127.0.0.1:" + std::to_string(port) + "/" + urlFolder + path;
    }
};

class FtpInteropTest : public test::EngineTest {
protected:
    test::TempDir work;

    void SetUp() override {
        EngineTest::SetUp();
        host.settings.SetPassive(true);
    }

    // Runs check on each server in turn.
    void OnEachServer(const std::function<void(const FtpServer&)>& check) {
        const std::string writer =
            std::string(test::PyFtpdPeer::kUser) + ":" + test::PyFtpdPeer::kPassword + "@";
        // The servers work as other users, who must reach their folders.
        fs::permissions(work.path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        test::VsftpdPeer vsftpd(work.path() / "vsftpd");
        test::ProftpdPeer proftpd(work.path() / "proftpd");
        test::PyFtpdPeer pyftpd(served.path());
        const struct {
            const char* name;
            bool started;
            FtpServer server;
        } servers[] = {
            {"vsftpd", vsftpd.Started(), {vsftpd.Port(), vsftpd.UploadFolder(), "upload/", ""}},
            {"proftpd", proftpd.Started(), {proftpd.Port(), proftpd.Home(), "", writer}},
            {"pyftpdlib", pyftpd.Started(), {pyftpd.Port(), served.path(), "", writer}},
        };
        for (const auto& [name, started, server] : servers) {
            SCOPED_TRACE(name);
            if (!started) {
                ADD_FAILURE() << name << " did not start";
                continue;
            }
            host.lines.clear();
            host.Clear(TaskListKind::Finished);
            check(server);
        }
    }
};

TEST_F(FtpInteropTest, PartialDownloadResumesInAFolderWithSpaces) {
    OnEachServer([&](const FtpServer& server) {
        WriteForServer(server.folder / "sub dir" / "a b.bin", content);
        // A marked head shows that the first 5000 bytes were not fetched again.
        const std::string head(5000, 'Z');
        downloads.Write("file.bin", head);
        TOptions& task = host.AddDownload(server.Url("sub%20dir/a%20b.bin"), Local());
        EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
        EXPECT_TRUE(LocalBytes() == head + content.substr(5000));
        ASSERT_EQ(host.Finished().size(), 1u);
        EXPECT_TRUE(host.Finished()[0]->Resuming());
    });
}

TEST_F(FtpInteropTest, PartialUploadIsAppendedInAFolderWithSpaces) {
    const std::string local = downloads.Write("up.bin", content).string();
    OnEachServer([&](const FtpServer& server) {
        const fs::path remote = server.folder / "sub dir" / "up load.bin";
        WriteForServer(remote, content.substr(0, 100000));
        TOptions& task = host.AddDownload(server.Url("sub%20dir/up%20load.bin"), local);
        task.SetTaskType(TTaskType::tskUpload);
        EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
        EXPECT_TRUE(test::ReadFileBytes(remote) == content);
    });
}

} // namespace
} // namespace karvelo
