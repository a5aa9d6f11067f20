// karvelo-get as a user runs it: the real binary against a local nginx.
#include "store/FirstRunSettings.h"
#include "store/TaskStore.h"
#include "support/FtpPeers.h"
#include "support/HttpFaultPeer.h"
#include "support/NginxPeer.h"
#include "support/PeerProcess.h"
#include "support/ScriptedPrompter.h"
#include "support/SearchEnginePeer.h"
#include "support/TempDir.h"
#include "support/TinyproxyPeer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace karvelo {
namespace {

struct Result {
    int status;
    std::string output;
};

// The shell command that runs karvelo-get in home with arguments (already
// quoted), with its program and cache folders below home.
std::string GetCommand(const test::TempDir& home, const std::string& args) {
    return "cd '" + home.path().string() + "' && KARVELO_HOME='" + home.path().string() +
           "/home' XDG_CACHE_HOME='" + home.path().string() +
           "/cache' '" KARVELO_BINARY_DIR "/src/apps/karvelo-get/karvelo-get' " + args;
}

// Runs karvelo-get with its error output joined to the standard output, or
// sent where errors says.
Result RunGet(const test::TempDir& home, const std::string& args,
              const std::string& errors = "&1") {
    const std::string command = GetCommand(home, args) + " 2>" + errors;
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

// Every mistake on the command line is named before anything runs, with
// the usage's exit status.
TEST(KarveloGet, OptionsAreCheckedBeforeAnythingRuns) {
    test::TempDir work;
    const struct {
        const char* args;
        int status;
        const char* message;
    } cases[] = {
        {"--bogus http://h/x", 64, "karvelo-get: unknown option --bogus"},
        {"--timeout 0 http://h/x", 64, "--timeout takes 1 to 2147483 seconds, not 0"},
        {"--timeout 2147484 http://h/x", 64, "--timeout takes 1 to 2147483 seconds, not 2147484"},
        {"--retry-delay -1 http://h/x", 64, "--retry-delay takes 0 to 2147483 seconds, not -1"},
        {"--connect-delay 99999999999999999999 http://h/x", 64,
         "--connect-delay needs a whole number, not \"99999999999999999999\""},
        {"--retries many http://h/x", 64, "--retries needs a whole number, not \"many\""},
        {"--rollback -5 http://h/x", 64, "--rollback takes 0 to 2147483647 bytes, not -5"},
        {"http://h/x --timeout", 64, "--timeout needs a value"},
        {"http://h/a http://h/b", 64, "only one URL can be given"},
        {"--quiet", 64, "no URL given"},
        {"--upload a", 64, "--upload needs a local file and a URL"},
        {"--overwrite keep --upload a ftp://h/a", 64,
         "--overwrite takes resume, delete or rename, not \"keep\""},
        {"--ftp-proxy-type http ftp://h/a", 64,
         "--ftp-proxy-type takes proxy, socks4, socks4a or socks5, not \"http\""},
        {"--help", 0, "-o - writes the file to standard output"},
    };
    for (const auto& c : cases) {
        const Result result = RunGet(work, c.args);
        EXPECT_EQ(result.status, c.status) << c.args << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.args << "\n"
                                                                    << result.output;
    }
}

// "-o -" sends the file, and only the file, to the standard output.
TEST(KarveloGet, DashAsOutputWritesTheFileToStandardOutput) {
    test::TempDir work;
    test::TempDir served;
    std::string content;
    for (int i = 0; i < 70000; ++i)
        content += static_cast<char>(i * 7 % 251);
    served.Write("data.bin", content);
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());
    const Result result = RunGet(work, "--retry-delay 0 -o - '" + nginx.Url("data.bin") + "'",
                                 "'" + (work / "errors.txt").string() + "'");
    EXPECT_EQ(result.status, 0) << test::ReadFileBytes(work / "errors.txt");
    EXPECT_TRUE(result.output == content) << result.output.size();
    EXPECT_NE(test::ReadFileBytes(work / "errors.txt").find("Finished"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(work / "data.bin"));
}

// A failure's cause is the last line on the error output, and the exit
// status tells the causes apart.
TEST(KarveloGet, CausesAndExitStatuses) {
    test::TempDir work;
    test::TempDir served;
    served.Write("data.bin", std::string(4000, 'd'));
    test::NginxPeer nginx(served.path());
    test::NginxPeer tls(served.path(), /*https=*/true);
    test::TinyproxyPeer proxy(test::TinyproxyPeer::Login{"proxy-user", "proxy-secret"});
    test::PyFtpdPeer ftp(served.path());
    test::HttpFaultPeer silent(served.path());
    ASSERT_TRUE(nginx.Started() && tls.Started() && proxy.Started() && ftp.Started() &&
                silent.Started());
    const std::string quick = "--retries 0 --connect-retries 0 --retry-delay 0 --connect-delay 0 ";
    const struct {
        std::string args;
        int status;
        std::string lastLine; // the start of the last line on the error output
    } cases[] = {
        {nginx.Url("missing.bin"), 3, "The server answered 404 Not Found"},
        {nginx.Url("private/data.bin"), 4, "The server refused the login: 401 Unauthorized"},
        {"--proxy 127.0.0.1:" + std::to_string(proxy.Port()) + " " + nginx.Url("data.bin"), 4,
         "The proxy refused the login: 407"},
        {"ftp://writer:wrong@127.0.0.1:" + std::to_string(ftp.Port()) + "/data.bin", 4,
         "The server refused the login: 530"},
        {tls.Url("data.bin"), 5, "The server's certificate was not accepted: SSL certificate"},
        {"http://127.0.0.1:" + std::to_string(test::FreePort()) + "/data.bin", 6,
         "No connection to the server: "},
        {"http://127.0.0.1:99999/data.bin", 6, "No connection to the server: "},
        {"gopher://127.0.0.1/data.bin", 6, "No connection to the server: "},
        {"--timeout 1 " + silent.Url("silent"), 6,
         "No connection to the server: no answer within 1 s"},
        {"--cacert '" + tls.CertificateFile() + "' " + tls.Url("data.bin"), 0, "Finished"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result result = RunGet(work, "-q -o out.bin " + quick + c.args,
                                     "'" + (work / "errors.txt").string() + "'");
        const std::string errors = test::ReadFileBytes(work / "errors.txt");
        EXPECT_EQ(result.status, c.status) << errors;
        const auto lastStart = errors.rfind('\n', errors.size() >= 2 ? errors.size() - 2 : 0);
        const std::string last = errors.substr(lastStart == std::string::npos ? 0 : lastStart + 1);
        if (c.status != 0) {
            EXPECT_TRUE(last.starts_with(c.lastLine)) << errors;
        }
    }
    const Result insecure = RunGet(work, "-q -o out.bin --insecure " + quick + tls.Url("data.bin"));
    EXPECT_EQ(insecure.status, 0) << insecure.output;
    EXPECT_NE(insecure.output.find("warning: --insecure"), std::string::npos) << insecure.output;
}

// Killed with SIGKILL in the middle of a download, karvelo-get has left
// what it received in the target, less at most the last megabyte it held,
// and the next run resumes there and leaves no staging file behind.
TEST(KarveloGet, KilledDownloadKeepsWhatArrivedAndResumes) {
    test::TempDir work;
    test::TempDir served;
    std::string content(6000000, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 13 % 251);
    served.Write("big.bin", content);
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    const std::string target = (work / "big.bin").string();
    // About 3 MB arrive in 3 s; the process is then killed by its id.
    const std::string killed =
        GetCommand(work, "-q -o big.bin '" + faults.Url("trickle/1000000/big.bin") + "'") +
        " >/dev/null 2>&1 & pid=$!; sleep 3; kill -9 $pid; wait $pid";
    ASSERT_NE(std::system(killed.c_str()), -1);
    const auto kept = std::filesystem::file_size(target);
    EXPECT_GE(kept, 1000000u) << "what arrived before the kill is in the target";
    EXPECT_TRUE(test::ReadFileBytes(target) == content.substr(0, kept));

    // A mark on the kept bytes shows that they are not fetched again, and a
    // staging file an earlier version left behind is removed.
    std::filesystem::create_directories(work / "cache" / "karvelo");
    work.Write("cache/karvelo/kvgLeft01", std::string(1000, 'o'));
    {
        std::fstream file(target, std::ios::in | std::ios::out | std::ios::binary);
        file.write(std::string(1000, 'Z').data(), 1000);
    }
    const Result rerun =
        RunGet(work, "-q --retry-delay 0 -o big.bin '" + faults.Url("big.bin") + "'");
    EXPECT_EQ(rerun.status, 0) << rerun.output;
    EXPECT_TRUE(test::ReadFileBytes(target) == std::string(1000, 'Z') + content.substr(1000));
    EXPECT_TRUE(std::filesystem::is_empty(work / "cache" / "karvelo"));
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

// A task of a task file that asks the engine for copies of file.bin: a
// download of missing, or a file search saving its pages into results.
std::unique_ptr<TOptions> SearchingTask(TTaskType type, const std::string& address,
                                        const test::TempDir& work,
                                        const test::SearchEnginePeer& engine) {
    auto task = std::make_unique<TOptions>();
    ApplyFirstRunSettings(*task);
    task->SetTaskType(type);
    task->SetWebAddress(address);
    task->SetSize(-1);
    task->SetSaveToFile((work / "file.bin").string());
    task->SetWorkDir((work / "results").string());
    task->SetSearchType(TSearchType::ExactSearch);
    task->SetRetryConnect(0);
    task->SetDelayConnect(0);
    task->SetDelayDownl(0);
    task->SetUseFtpSearch(true);
    task->SetMaxHits(50);
    TSearchItem& found = task->FtpSearchServers().Add();
    found.SetEnabled(true);
    found.SetServer(engine.Url("e"));
    found.Queries() = {"find?q=*"};
    return task;
}

TEST(KarveloGet, AMissingFileOfATaskIsFetchedFromTheCopyItsSearchFinds) {
    test::TempDir work;
    test::TempDir served;
    const std::string content(200000, 'c');
    served.Write("file.bin", content);
    test::TempDir empty;
    test::NginxPeer missing(empty.path());
    test::NginxPeer copies(served.path());
    ASSERT_TRUE(missing.Started() && copies.Started());
    test::SearchEnginePeer engine({{"", {copies.Url("file.bin"), copies.Url("other.bin")}}});
    ASSERT_TRUE(engine.Started());

    TOptions settings;
    ApplyFirstRunSettings(settings);
    settings.SetSearchUnknown(true);
    std::filesystem::create_directories(work / "home");
    test::ScriptedPrompter prompter;
    ASSERT_TRUE(TaskStore((work / "home").string(), prompter).SaveSettings(settings, {}));
    auto task = SearchingTask(TTaskType::tskDownload, missing.Url("file.bin"), work, engine);
    ASSERT_TRUE(WriteTaskFile((work / "task.kvt").string(), {task.get()}));

    const Result run = RunGet(work, "--task task.kvt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("File not found: " + missing.Url("file.bin")), std::string::npos)
        << run.output;
    EXPECT_TRUE(test::ReadFileBytes(work / "file.bin") == content) << "the copy's bytes";
}

TEST(KarveloGet, AFileSearchTaskSavesItsResultPageAndCountsTheCopies) {
    test::TempDir work;
    test::SearchEnginePeer engine(
        {{"", {"http://m.example/pub/file.bin", "ftp://n.example/file.bin", "http://m/x.iso"}}});
    ASSERT_TRUE(engine.Started());
    auto task = SearchingTask(TTaskType::tskSearch, "file.bin", work, engine);
    ASSERT_TRUE(WriteTaskFile((work / "task.kvt").string(), {task.get()}));

    const Result run = RunGet(work, "--task task.kvt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Found 2 results"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(work / "results" / "search-file-file.bin" / "127.0.0.1" /
                                        "000.htm"));
    EXPECT_EQ(engine.Queries(), std::vector<std::string>{"/e/find?q=file.bin"});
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
