// karvelo-get as a user runs it: the real binary against a local nginx.
#include "support/FtpPeers.h"
#include "support/NginxPeer.h"
#include "support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace karvelo {
namespace {

struct Result {
    int status;
    std::string output;
};

// Runs karvelo-get with arguments (already quoted) and its error output
// joined to the standard output.
Result RunGet(const test::TempDir& home, const std::string& args) {
    const std::string command =
        "cd '" + home.path().string() + "' && KARVELO_HOME='" + home.path().string() +
        "/home' XDG_CACHE_HOME='" + home.path().string() +
        "/cache' '" KARVELO_BINARY_DIR "/src/apps/karvelo-get/karvelo-get' " + args + " 2>&1";
    Result result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

TEST(KarveloGet, DownloadsAndReportsLikeAScriptExpects) {
    test::TempDir work;
    test::TempDir served;
    const std::string content(123457, 'k');
    served.Write("data.bin", content);
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());

    EXPECT_EQ(RunGet(work, "--help").status, 0);
    EXPECT_NE(RunGet(work, "--bogus").status, 0);

    const Result ok = RunGet(work, "--retry-delay 0 '" + nginx.Url("data.bin") + "'");
    EXPECT_EQ(ok.status, 0) << ok.output;
    EXPECT_NE(ok.output.find("Finished"), std::string::npos);
    EXPECT_TRUE(test::ReadFileBytes(work / "data.bin") == content);

    const Result missing = RunGet(work, "--quiet --retries 0 --connect-delay 0 -o out.bin '" +
                                            nginx.Url("nothing.bin") + "'");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("This file was not found on the original location"),
              std::string::npos)
        << missing.output;
}

TEST(KarveloGet, SavesATaskFileAndRunsIt) {
    test::TempDir work;
    test::TempDir served;
    served.Write("t.bin", std::string(5000, 't'));
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());
    const Result saved =
        RunGet(work, "--save-task task.kvt -o '" + (work / "from-task.bin").string() + "' '" +
                         nginx.Url("t.bin") + "'");
    ASSERT_EQ(saved.status, 0) << saved.output;
    EXPECT_FALSE(std::filesystem::exists(work / "from-task.bin")) << "saved, not run";
    const Result run = RunGet(work, "--quiet --task task.kvt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(std::filesystem::file_size(work / "from-task.bin"), 5000u);
}

TEST(KarveloGet, UploadsAndDownloadsOverFtp) {
    test::TempDir work;
    test::TempDir served;
    const std::string content(200003, 'f');
    served.Write("old.bin", "old");
    const auto local = work.Write("up.bin", content);
    test::PyFtpdPeer server(served.path());
    ASSERT_TRUE(server.Started());
    const std::string url = "ftp://" + std::string(test::PyFtpdPeer::kUser) + ":" +
                            test::PyFtpdPeer::kPassword +
                            "@127.0.0.1:" + std::to_string(server.Port()) + "/";

    const Result up = RunGet(work, "--retry-delay 0 --active --upload '" + local.string() + "' '" +
                                       url + "up.bin'");
    EXPECT_EQ(up.status, 0) << up.output;
    EXPECT_TRUE(test::ReadFileBytes(served / "up.bin") == content);

    const Result replaced = RunGet(work, "--retry-delay 0 --overwrite delete --upload '" +
                                             local.string() + "' '" + url + "old.bin'");
    EXPECT_EQ(replaced.status, 0) << replaced.output;
    EXPECT_TRUE(test::ReadFileBytes(served / "old.bin") == content);

    const Result down = RunGet(work, "--retry-delay 0 --passive -o back.bin '" + url + "up.bin'");
    EXPECT_EQ(down.status, 0) << down.output;
    EXPECT_TRUE(test::ReadFileBytes(work / "back.bin") == content);

    EXPECT_EQ(RunGet(work, "--overwrite keep --upload a '" + url + "a'").status, 64);
    EXPECT_EQ(RunGet(work, "--ftp-proxy-type http --ftp-proxy h:1 '" + url + "a'").status, 64);
}

} // namespace
} // namespace karvelo
