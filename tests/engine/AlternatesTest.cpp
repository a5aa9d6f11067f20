// Alternate URLs through the worker thread: pinging, the choice of the URL
// for an attempt, and the per-host connection limit.
#include "engine/EngineHarness.h"
#include "engine/ProcessWide.h"
#include "model/DateTime.h"
#include "net/Pinger.h"
#include "support/HttpFaultPeer.h"
#include "support/NginxPeer.h"
#include "support/PeerProcess.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace karvelo {
namespace {
namespace fs = std::filesystem;

class AlternatesTest : public test::EngineTest {
protected:
    AlternatesTest() : EngineTest(200000) {}
    void SetUp() override {
        EngineTest::SetUp();
        served.Write("plain/file.bin", content);
        Globals().IcmpAvailable = Pinger().Available();
    }
};

TEST_F(AlternatesTest, EachHostIsPingedOnceAndTheListSortsByTime) {
    if (!Globals().IcmpAvailable)
        GTEST_SKIP() << "no ICMP socket on this machine";
    TOptions& task = host.AddDownload("http://127.0.0.1:1/file.bin", Local());
    for (const char* url : {"http://127.0.0.1:1/a/file.bin", "http://127.0.0.2:1/b/file.bin",
                            "http://127.0.0.1:1/c/file.bin"}) {
        TServerItem& alt = task.AltAdresses().Add();
        alt.SetServer(url);
        alt.SetEnabled(true);
    }
    task.SetOnlyPing(true);
    EXPECT_EQ(host.Run(task), "Pinging alternate URLs finished.") << host.Transcript();
    EXPECT_EQ(std::count_if(host.lines.begin(), host.lines.end(),
                            [](const auto& l) { return l.text == "Pinging 127.0.0.1"; }),
              1);
    EXPECT_TRUE(host.Saw("Pinging 127.0.0.2"));
    const TServerCollection& alts = task.AltAdresses();
    ASSERT_EQ(alts.Count(), 3);
    for (int i = 0; i < alts.Count(); ++i)
        EXPECT_LT(alts.Items(i).PingTime(), TServerItem::kNoPing) << alts.Items(i).Server();
    for (int i = 1; i < alts.Count(); ++i)
        EXPECT_LE(alts.Items(i - 1).PingTime(), alts.Items(i).PingTime());
    EXPECT_FALSE(task.OnlyPing()) << "a one-run request is cleared";
}

TEST_F(AlternatesTest, MissingIcmpIsReported) {
    Globals().IcmpAvailable = false;
    TOptions& task = host.AddDownload("http://127.0.0.1:1/file.bin", Local());
    for (const char* url : {"http://127.0.0.1:1/a/file.bin", "http://127.0.0.2:1/b/file.bin"}) {
        TServerItem& alt = task.AltAdresses().Add();
        alt.SetServer(url);
        alt.SetEnabled(true);
    }
    task.SetOnlyPing(true);
    host.Run(task);
    EXPECT_TRUE(host.Saw("I can't ping. Missing DLL: icmp.dll"));
}

TEST_F(AlternatesTest, PartialFilePrefersTheResumingAlternate) {
    // The task's own server cannot resume (Python's plain server announces
    // no ranges); nginx can. With a partial file, the attempt takes nginx.
    const int plainPort = test::FreePort();
    test::PeerProcess plain({"/usr/bin/python3", "-m", "http.server", std::to_string(plainPort),
                             "--bind", "127.0.0.1", "--directory", served.path().string()});
    ASSERT_TRUE(test::WaitForPort(plainPort));
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());

    downloads.Write("file.bin", content.substr(0, 100000));
    TOptions& task = host.AddDownload(
        "http://127.0.0.1:" + std::to_string(plainPort) + "/plain/file.bin", Local());
    task.SetSize(200000);
    task.SetLastCheck(45000); // checked long ago: the run checks its own URL again
    TServerItem& alt = task.AltAdresses().Add();
    alt.SetServer(nginx.Url("file.bin"));
    alt.SetEnabled(true);
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    EXPECT_TRUE(host.Saw("1/3 Downloading " + nginx.Url("file.bin"))) << host.Transcript();
    EXPECT_TRUE(test::ReadFileBytes(Local()) == content);
}

TEST_F(AlternatesTest, CheckOnlyRunDisablesFailingAlternatesAndSkipsRecentOnes) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    TOptions& task = host.AddDownload(faults.Url("file.bin"), Local());
    const std::pair<std::string, double> alternates[] = {
        {faults.Url("status/403"), 0},     // never checked: checked now, refused
        {faults.Url("status/410"), Now()}, // checked moments ago: left alone
        {faults.Url("plain/file.bin"), 0}, // checked now, fine
    };
    for (const auto& [url, lastCheck] : alternates) {
        TServerItem& alt = task.AltAdresses().Add();
        alt.SetServer(url);
        alt.SetEnabled(true);
        alt.SetLastCheck(lastCheck);
    }
    task.SetOnlyChk(true);
    EXPECT_EQ(host.Run(task), "Alternate URLs checking finished.") << host.Transcript();
    auto enabled = [&](const std::string& path) {
        for (int i = 0; i < task.AltAdresses().Count(); ++i)
            if (task.AltAdresses().Items(i).Server().ends_with(path))
                return task.AltAdresses().Items(i).Enabled();
        ADD_FAILURE() << path << " is gone";
        return false;
    };
    EXPECT_FALSE(enabled("/status/403"));
    EXPECT_TRUE(enabled("/status/410"));
    EXPECT_TRUE(enabled("/plain/file.bin"));
    EXPECT_FALSE(host.Saw("Checking " + faults.Url("status/410")));
}

TEST_F(AlternatesTest, StartAddressOutsideTheListUsesTheTasksOwnUrl) {
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());
    TOptions& task = host.AddDownload(nginx.Url("file.bin"), Local());
    task.SetSize(200000);
    task.SetStartAddress("http://elsewhere.example/file.bin");
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    EXPECT_TRUE(host.Saw("1/3 Downloading " + nginx.Url("file.bin")));
    EXPECT_TRUE(host.Finished().back()->StartAddress().empty()) << "a one-run request";
}

// The task's login belongs to the task's server: an alternate on another
// port is asked with its own login, or with none.
TEST_F(AlternatesTest, AnAlternateReceivesOnlyItsOwnLogin) {
    test::HttpFaultPeer own(served.path());
    test::HttpFaultPeer other(served.path());
    test::HttpFaultPeer third(served.path());
    ASSERT_TRUE(own.Started() && other.Started() && third.Started());
    const auto withLogin = [](const std::string& url, const std::string& login) {
        return url.substr(0, 7) + login + "@" + url.substr(7);
    };
    const struct {
        const test::HttpFaultPeer& peer;
        std::string login, expected;
    } alternates[] = {
        {other, "", ""},
        {third, "mirror:mirror-pw", "Basic bWlycm9yOm1pcnJvci1wdw==\n"},
    };
    for (const auto& alternate : alternates) {
        SCOPED_TRACE(alternate.peer.Port());
        fs::remove(Local());
        host.lines.clear();
        const std::string altUrl = alternate.peer.Url("plain/file.bin");
        TOptions& task =
            host.AddDownload(withLogin(own.Url("plain/file.bin"), "owner:owner-pw"), Local());
        TServerItem& alt = task.AltAdresses().Add();
        alt.SetServer(alternate.login.empty() ? altUrl : withLogin(altUrl, alternate.login));
        alt.SetEnabled(true);
        task.SetStartAddress(alt.ServerUrl());
        EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
        EXPECT_TRUE(test::ReadFileBytes(Local()) == content);
        // Every request to the alternate (its check and its download) carries
        // its own login, or none.
        std::string logins = alternate.peer.Logins();
        EXPECT_EQ(logins.empty(), alternate.expected.empty()) << logins;
        for (size_t at; !alternate.expected.empty() &&
                        (at = logins.find(alternate.expected)) != std::string::npos;)
            logins.erase(at, alternate.expected.size());
        EXPECT_EQ(logins, "");
    }
    EXPECT_NE(own.Logins().find("Basic b3duZXI6b3duZXItcHc="), std::string::npos)
        << "the task's own server is asked with the task's login";
}

// An alternate whose check meets a redirect is chosen under the URL it was
// redirected to, ahead of the task's own URL listed after it.
TEST_F(AlternatesTest, RedirectingAlternateIsChosen) {
    Globals().IcmpAvailable = false; // the list keeps its order
    test::HttpFaultPeer faults(served.path());
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(faults.Started() && nginx.Started());
    TOptions& task = host.AddDownload(faults.Url("plain/file.bin"), Local());
    TServerItem& alt = task.AltAdresses().Add();
    alt.SetServer(nginx.Url("moved/file.bin"));
    alt.SetEnabled(true);
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    EXPECT_TRUE(host.Saw("1/3 Downloading " + nginx.Url("file.bin"))) << host.Transcript();
    EXPECT_TRUE(test::ReadFileBytes(Local()) == content);
}

TEST_F(AlternatesTest, PerHostLimitHoldsBackTheThirdWorker) {
    test::HttpFaultPeer faults(served.path());
    ASSERT_TRUE(faults.Started());
    host.settings.SetHttpMaxConnections(2);
    for (int i = 0; i < 3; ++i)
        host.Start(host.AddDownload(faults.Url("trickle/20000/file.bin"),
                                    (downloads / ("f" + std::to_string(i))).string()));
    EXPECT_TRUE(host.PumpUntil(
        [&] {
            return host.Saw("Connection count with 127.0.0.1 is too large. Waiting for other "
                            "tasks to finish.");
        },
        std::chrono::seconds(20)))
        << host.Transcript();
    EXPECT_TRUE(host.StopAll(std::chrono::seconds(10)));
}

} // namespace
} // namespace karvelo
