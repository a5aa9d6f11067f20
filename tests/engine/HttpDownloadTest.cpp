// Downloads through the worker thread from real servers on 127.0.0.1: nginx
// for the regular paths, the fault server for what nginx does not do.
#include "engine/EngineHarness.h"
#include "engine/ProcessWide.h"
#include "support/HttpFaultPeer.h"
#include "support/NginxPeer.h"
#include "support/TinyproxyPeer.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace karvelo {
namespace {
namespace fs = std::filesystem;

class HttpDownloadTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        served.Write("a.zip", content);
    }
};

// A run stopped before it could check anything still says how it ended.
TEST_F(HttpDownloadTest, AStopWhileWaitingToBeOnlineEndsWithTheStopLine) {
    ProcessWide& g = Globals();
    g.Online = false;
    g.UseConnection = true;
    g.DialRounds = 0;
    g.RetryConnect = 10;
    TOptions& task = host.AddDownload("http://127.0.0.1:1/file.bin", Local());
    host.Start(task);
    ASSERT_TRUE(host.PumpUntil([&] { return host.Saw("Running"); }, std::chrono::seconds(10)));
    EXPECT_TRUE(host.StopAll(std::chrono::seconds(10)));
    g.UseConnection = false;
    g.Online = true;
    EXPECT_EQ(host.lines.back().text, "Terminated by user or by scheduler") << host.Transcript();
}

TEST_F(HttpDownloadTest, WholeFileFromNginx) {
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    TOptions& task = host.AddDownload(nginx.Url("file.bin"), Local());
    EXPECT_EQ(host.Run(task), "Finished");
    EXPECT_TRUE(LocalBytes() == content);
    EXPECT_TRUE(host.Saw("1/3 Downloading " + nginx.Url("file.bin")));
    ASSERT_EQ(host.Finished().size(), 1u) << "moved to the Finished list";
    EXPECT_EQ(host.Finished()[0]->Size(), 300000);
    EXPECT_TRUE(host.Finished()[0]->Resuming());
    EXPECT_EQ(host.Finished()[0]->State(), TStanURL::stReady);
}

TEST_F(HttpDownloadTest, ResumesAfterCutsWithAndWithoutRollBack) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    for (const bool rollBack : {false, true}) {
        SCOPED_TRACE(rollBack ? "roll-back" : "plain resume");
        fs::remove(Local());
        host.settings.SetUseRollBack(rollBack);
        host.settings.SetRollBack(5000);
        host.settings.SetRetryDownl(8);
        TOptions& task = host.AddDownload(faults.Url("cut/90000/file.bin"), Local());
        EXPECT_EQ(host.Run(task), "Finished");
        EXPECT_TRUE(LocalBytes() == content);
        EXPECT_TRUE(host.Saw("1/8 waiting 0 seconds for next download retry"));
    }
    // A partial file whose last bytes are damaged: only a roll-back fetches
    // them again.
    for (const bool rollBack : {false, true}) {
        SCOPED_TRACE(rollBack ? "damaged tail, roll-back" : "damaged tail, plain resume");
        const std::string damaged = content.substr(0, 45000) + std::string(5000, 'Z');
        downloads.Write("file.bin", damaged);
        host.settings.SetUseRollBack(rollBack);
        TOptions& task = host.AddDownload(faults.Url("file.bin"), Local());
        EXPECT_EQ(host.Run(task), "Finished");
        EXPECT_TRUE(LocalBytes() == (rollBack ? content : damaged + content.substr(50000)));
    }
}

// A server that ignores the range sends the file from its first byte: the
// bytes the partial file holds are skipped, so a transfer that breaks
// before it passes the old end leaves the file as it was.
TEST_F(HttpDownloadTest, WholeFileAnswerToARangeNeverShrinksThePartialFile) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    host.settings.SetRetryDownl(1);
    downloads.Write("file.bin", content.substr(0, 150000));
    TOptions& broken = host.AddDownload(faults.Url("norangecut/100000/file.bin"), Local());
    host.Run(broken);
    EXPECT_TRUE(LocalBytes() == content.substr(0, 150000)) << LocalBytes().size();

    TOptions& whole = host.AddDownload(faults.Url("norange/file.bin"), Local());
    EXPECT_EQ(host.Run(whole), "Finished") << host.Transcript();
    EXPECT_TRUE(LocalBytes() == content);
}

// A partial answer that gives the file another length than the task knows
// comes from a changed file: the download starts over rather than joining
// the two.
TEST_F(HttpDownloadTest, ChangedLengthInTheContentRangeRestartsTheFile) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    downloads.Write("file.bin", std::string(1000, 'Z'));
    TOptions& task = host.AddDownload(faults.Url("headlength/250000/file.bin"), Local());
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    EXPECT_TRUE(host.Saw("File size has been changed. Restarting download from the beginning."))
        << host.Transcript();
    EXPECT_TRUE(LocalBytes() == content);
    ASSERT_EQ(host.Finished().size(), 1u);
    EXPECT_EQ(host.Finished()[0]->Size(), int64_t(content.size()));
}

// A body of unknown length (chunked, without Content-Length) is fetched to
// its end, and a server that refuses HEAD is checked with a GET: from our
// server and from nginx passing its answers on.
TEST_F(HttpDownloadTest, ChunkedBodyAndRefusedHeadAreDownloaded) {
    test::HttpFaultPeer faults(served.path());
    test::NginxPeer nginx(served.path(), false, faults.Port());
    ASSERT_TRUE(faults.Started() && nginx.Started()) << nginx.ErrorLog();
    for (const std::string& url :
         {faults.Url("chunked/file.bin"), faults.Url("nohead/file.bin"),
          nginx.Url("proxied/chunked/file.bin"), nginx.Url("proxied/nohead/file.bin")}) {
        SCOPED_TRACE(url);
        fs::remove(Local());
        host.Clear(TaskListKind::Finished);
        TOptions& task = host.AddDownload(url, Local());
        EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
        EXPECT_TRUE(LocalBytes() == content) << LocalBytes().size();
        ASSERT_EQ(host.Finished().size(), 1u);
        EXPECT_EQ(host.Finished()[0]->Size(), int64_t(content.size()));
    }
}

// A space typed into the URL is sent escaped, as the FTP side takes it.
TEST_F(HttpDownloadTest, SpaceInTheUrlIsEscaped) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    served.Write("a b.bin", content);
    TOptions& task = host.AddDownload(faults.Url("a b.bin"), Local());
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    EXPECT_TRUE(LocalBytes() == content);
}

// An IPv6 literal keeps its brackets and its port in every line.
TEST_F(HttpDownloadTest, Ipv6LiteralUrlIsDownloaded) {
    test::HttpFaultPeer faults(served.path(), "::1");
    ASSERT_TRUE(faults.Started());
    const std::string url = faults.Url("file.bin");
    ASSERT_TRUE(url.starts_with("http://[::1]:")) << url;
    TOptions& task = host.AddDownload(url, Local());
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    EXPECT_TRUE(host.Saw("Checking " + url)) << host.Transcript();
    EXPECT_TRUE(host.Saw("1/3 Downloading " + url)) << host.Transcript();
    EXPECT_TRUE(LocalBytes() == content);
}

TEST_F(HttpDownloadTest, LongerBodyThanAnnouncedIsCut) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    TOptions& task = host.AddDownload(faults.Url("longbody/700/file.bin"), Local());
    EXPECT_EQ(host.Run(task), "Finished");
    EXPECT_TRUE(LocalBytes() == content);
}

// An answer whose Content-Length headers disagree ("1000" and "2000" for a
// 3000-byte body) has no end to trust: nothing of it is written, the partial
// file stays as it was, and the cause is shown. Agreeing repeats are one
// length.
TEST_F(HttpDownloadTest, LengthsThatDisagreeAreReportedAndWriteNothing) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    served.Write("three.bin", content.substr(0, 3000));
    host.settings.SetRetryDownl(1);
    const std::string partial = content.substr(0, 500);
    downloads.Write("three.bin", partial);
    TOptions& task =
        host.AddDownload(faults.Url("lengths/1000,2000/three.bin"), Local("three.bin"));
    EXPECT_NE(host.Run(task), "Finished") << host.Transcript();
    EXPECT_TRUE(host.Saw("The server answered conflicting lengths (Content-Length: 1000, 2000)"))
        << host.Transcript();
    EXPECT_TRUE(host.lines.back().error) << host.Transcript();
    EXPECT_TRUE(LocalBytes("three.bin") == partial)
        << LocalBytes("three.bin").size() << host.Transcript();

    fs::remove(Local("three.bin"));
    TOptions& agreeing =
        host.AddDownload(faults.Url("lengths/3000,3000/three.bin"), Local("three.bin"));
    EXPECT_EQ(host.Run(agreeing), "Finished") << host.Transcript();
    EXPECT_TRUE(LocalBytes("three.bin") == content.substr(0, 3000));
}

TEST_F(HttpDownloadTest, RetriesAreCountedAndReported) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    host.settings.SetRetryDownl(2);
    TOptions& task = host.AddDownload(faults.Url("cut/0/file.bin"), Local());
    EXPECT_EQ(host.Run(task), "2 times tried to download this file. Increase retry count, try "
                              "another URL or try later.")
        << host.Transcript();
    EXPECT_TRUE(host.lines.back().error) << host.Transcript();
    EXPECT_TRUE(host.Saw("1/2 waiting 0 seconds for next download retry"));
    EXPECT_TRUE(host.Saw("2/2 waiting 0 seconds for next download retry"));
    EXPECT_TRUE(host.Saw("3/2 Downloading " + faults.Url("cut/0/file.bin")));
    EXPECT_FALSE(fs::exists(Local())) << "an empty download is deleted";
}

TEST_F(HttpDownloadTest, StallEndsByTheNoDataTimeout) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    host.settings.SetTimeoutResume(1);
    host.settings.SetRetryDownl(1);
    TOptions& task = host.AddDownload(faults.Url("stall/50000/file.bin"), Local());
    EXPECT_NE(host.Run(task, std::chrono::seconds(30)), "Finished");
    EXPECT_TRUE(host.Saw("1/1 waiting 0 seconds for next download retry"));
    const std::string got = LocalBytes();
    EXPECT_TRUE(got.size() >= 50000 && got == content.substr(0, got.size()))
        << "what came is kept for resuming: " << got.size() << " bytes";
}

TEST_F(HttpDownloadTest, FinishDuringARetryPauseEndsTheRun) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    host.settings.SetDelayDownl(60);
    TOptions& task = host.AddDownload(faults.Url("cut/0/file.bin"), Local());
    host.Start(task);
    ASSERT_TRUE(
        host.PumpUntil([&] { return host.Saw("1/3 waiting 60 seconds for next download retry"); },
                       std::chrono::seconds(20)));
    EXPECT_TRUE(host.StopAll(std::chrono::seconds(5)));
    EXPECT_EQ(host.lines.back().text, "Terminated by user or by scheduler");
}

TEST_F(HttpDownloadTest, TruncationStopsAtTheLimit) {
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());
    host.settings.SetUseTruncate(true);
    host.settings.SetTruncateLimit(10);
    TOptions& task = host.AddDownload(nginx.Url("file.bin"), Local());
    EXPECT_EQ(host.Run(task), "Finished");
    const std::string got = LocalBytes();
    ASSERT_GE(got.size(), 10240u);
    EXPECT_LE(got.size(), 10241u) << "the request's range ends at the limit";
    EXPECT_TRUE(got == content.substr(0, got.size()));
}

TEST_F(HttpDownloadTest, DynamicUrlIsFetchedOnce) {
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());
    TOptions& task = host.AddDownload(nginx.Url("file.bin?id=5"), Local());
    EXPECT_EQ(host.Run(task), "Finished");
    EXPECT_TRUE(LocalBytes() == content);

    // Without a length from the check, the size is a stand-in; the whole
    // body is fetched all the same.
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    fs::remove(Local());
    TOptions& unknown = host.AddDownload(faults.Url("chunked/file.bin?id=5"), Local());
    EXPECT_EQ(host.Run(unknown), "Finished") << host.Transcript();
    EXPECT_TRUE(LocalBytes() == content) << LocalBytes().size();
}

TEST_F(HttpDownloadTest, CheckFailuresAreReported) {
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());
    const std::string notFound =
        "This file was not found on the original location. Try to search for alternate URLs";
    // The last line is the one the task shows: a refused login is named
    // there, never taken for a missing file.
    const struct {
        std::string path;
        std::string line;
        std::string last;
    } cases[] = {
        {"missing.bin", "File not found: " + nginx.Url("missing.bin"), notFound},
        {"private/file.bin", "Invalid user or password: " + nginx.Url("private/file.bin"),
         "Invalid user or password: " + nginx.Url("private/file.bin")},
        {"gone/a.zip", "File not found: " + nginx.Url("404.html"), notFound}, // followed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        host.lines.clear();
        TOptions& task = host.AddDownload(nginx.Url(c.path), Local("x.bin"));
        host.Run(task);
        EXPECT_TRUE(host.Saw(c.line)) << host.Transcript();
        EXPECT_EQ(host.lines.back().text, c.last) << host.Transcript();
        EXPECT_TRUE(host.lines.back().error);
        EXPECT_FALSE(fs::exists(Local("x.bin")));
    }
}

TEST_F(HttpDownloadTest, ErrorAnswersOfTheCheck) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    const std::pair<std::string, std::string> cases[] = {
        {"status/403", "Access denided: " + faults.Url("status/403")},
        {"status/500", "I can't check " + faults.Url("status/500")},
    };
    for (const auto& [path, line] : cases) {
        SCOPED_TRACE(path);
        host.lines.clear();
        TOptions& task = host.AddDownload(faults.Url(path), Local("x.bin"));
        host.Run(task);
        EXPECT_TRUE(host.Saw(line)) << host.Transcript();
        // Neither is retried: a 403 is permanent, and a 500 is an answer
        // that leaves the size unknown.
        EXPECT_EQ(std::count_if(host.lines.begin(), host.lines.end(),
                                [](const auto& l) { return l.text.starts_with("Checking "); }),
                  1);
    }
}

TEST_F(HttpDownloadTest, BasicAuthAndRedirects) {
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());
    const std::string login =
        std::string(test::NginxPeer::kUser) + ":" + test::NginxPeer::kPassword + "@";
    TOptions& secret = host.AddDownload(
        "http://" + login + "127.0.0.1:" + std::to_string(nginx.Port()) + "/private/file.bin",
        Local("secret.bin"));
    EXPECT_EQ(host.Run(secret), "Finished");
    EXPECT_TRUE(LocalBytes("secret.bin") == content);

    TOptions& moved = host.AddDownload(nginx.Url("moved/a.zip"), Local("a.zip"));
    EXPECT_EQ(host.Run(moved), "Finished");
    EXPECT_TRUE(LocalBytes("a.zip") == content);
    const TOptions& done = *host.Finished().back();
    EXPECT_EQ(done.WebAddress(), "http://127.0.0.1/a.zip");
    EXPECT_EQ(done.EnteredAddress(), "http://127.0.0.1/moved/a.zip");
}

TEST_F(HttpDownloadTest, ThroughAProxyWithCredentials) {
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());
    test::TinyproxyPeer proxy(test::TinyproxyPeer::Login{"proxyuser", "proxysecret"});
    ASSERT_TRUE(proxy.Started());
    host.settings.SetUseHTTPProxy(true);
    host.settings.SetHTTPProxy("127.0.0.1");
    host.settings.SetHTTPProxyPort(proxy.Port());
    host.settings.SetHTTPProxyUser("proxyuser");
    host.settings.SetHTTPProxyPassword("proxysecret");
    TOptions& task = host.AddDownload(nginx.Url("file.bin"), Local());
    EXPECT_EQ(host.Run(task), "Finished");
    EXPECT_TRUE(LocalBytes() == content);
    EXPECT_NE(proxy.Log().find("file.bin"), std::string::npos) << "went through the proxy";
}

TEST_F(HttpDownloadTest, CompleteFileEndsAtOnce) {
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());
    downloads.Write("file.bin", content);
    TOptions& task = host.AddDownload(nginx.Url("file.bin"), Local());
    task.SetSize(300000);
    EXPECT_EQ(host.Run(task), "Finished");
    EXPECT_FALSE(host.Saw("1/3 Downloading " + nginx.Url("file.bin")));
}

// A server that accepts and never answers has said nothing about the file:
// the check is retried like any time-out and the cause names the silence.
// A time-out of 0 or less, as a file may hold, waits one second.
TEST_F(HttpDownloadTest, SilentServerIsATimeOutNotAMissingFile) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    for (const int timeout : {1, 0, INT_MIN}) {
        SCOPED_TRACE(timeout);
        host.lines.clear();
        host.settings.SetTimeoutResume(timeout);
        TOptions& task = host.AddDownload(faults.Url("silent"), Local());
        host.Run(task, std::chrono::seconds(30));
        EXPECT_TRUE(host.Saw("No connection to the server: no answer within 1 s"))
            << host.Transcript();
        EXPECT_TRUE(host.Saw("I can't check " + faults.Url("silent"))) << host.Transcript();
        EXPECT_FALSE(host.Saw("File not found: " + faults.Url("silent"))) << host.Transcript();
        const auto checks = std::count_if(host.lines.begin(), host.lines.end(),
                                          [](auto& l) { return l.text.starts_with("Checking "); });
        EXPECT_EQ(checks, 2) << "checked once and retried once\n" << host.Transcript();
    }
}

// Delays and the roll-back read from a file may hold any 32-bit value: the
// run keeps them in the range the command line allows.
TEST_F(HttpDownloadTest, NumbersOutOfRangeAreKeptInRange) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    host.settings.SetDelayDownl(INT_MAX);
    host.settings.SetRetryDownl(1);
    TOptions& waiting = host.AddDownload(faults.Url("cut/0/file.bin"), Local());
    host.Start(waiting);
    ASSERT_TRUE(host.PumpUntil(
        [&] { return host.Saw("1/1 waiting 2147483 seconds for next download retry"); },
        std::chrono::seconds(20)))
        << host.Transcript();
    host.PumpUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_FALSE(host.Saw("2/1 Downloading " + faults.Url("cut/0/file.bin"))) << "the pause lasts\n"
                                                                              << host.Transcript();
    EXPECT_TRUE(host.StopAll(std::chrono::seconds(5)));
    host.Dispatcher().Shutdown();

    // A negative roll-back would resume beyond the end of the partial file.
    host.settings.SetDelayDownl(0);
    host.settings.SetUseRollBack(true);
    host.settings.SetRollBack(-5000);
    downloads.Write("file.bin", content.substr(0, 50000));
    TOptions& resumed = host.AddDownload(faults.Url("file.bin"), Local());
    EXPECT_EQ(host.Run(resumed), "Finished") << host.Transcript();
    EXPECT_TRUE(LocalBytes() == content) << LocalBytes().size();
}

// A size of 0, as a task file may say, is no finished download: the server
// is asked. A file that is empty on the server is fetched and kept.
TEST_F(HttpDownloadTest, SizeZeroStillAsksTheServer) {
    served.Write("empty.bin", "");
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    TOptions& stale = host.AddDownload(nginx.Url("file.bin"), Local());
    stale.SetSize(0);
    EXPECT_EQ(host.Run(stale), "Finished") << host.Transcript();
    EXPECT_TRUE(host.Saw("Checking " + nginx.Url("file.bin"))) << host.Transcript();
    EXPECT_TRUE(LocalBytes() == content) << LocalBytes().size();

    TOptions& empty = host.AddDownload(nginx.Url("empty.bin"), Local("empty.bin"));
    EXPECT_EQ(host.Run(empty), "Finished") << host.Transcript();
    EXPECT_TRUE(host.Saw("1/3 Downloading " + nginx.Url("empty.bin"))) << host.Transcript();
    EXPECT_TRUE(fs::exists(Local("empty.bin")));
    EXPECT_EQ(fs::file_size(Local("empty.bin")), 0u);
}

} // namespace
} // namespace karvelo
