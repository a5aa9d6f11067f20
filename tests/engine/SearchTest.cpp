// Searches run by a worker against a search engine of the tests: the
// queries it gets, the result pages saved, and the copies taken from them.
#include "engine/EngineHarness.h"
#include "engine/SearchRules.h"
#include "model/DateTime.h"
#include "support/NginxPeer.h"
#include "support/SearchEnginePeer.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

using test::SearchEnginePeer;
using Strings = std::vector<std::string>;
using Table = SearchEnginePeer::Table;

const std::string kFtpSearchTail =
    "&doit=Search&type=Exact+search&hits=30&matches=&hitsprmatch=&limdom=&limpath=&limsize1=&"
    "limsize2=&limtime1=&limtime2=&f1=Count&f2=Mode&f3=Size&f4=Date&f5=Host&f6=Path&header=none&"
    "sort=none&trlen=20";

TSearchItem Engine(const std::string& server, Strings queries = {}, bool inBrowser = false) {
    TSearchItem engine;
    engine.SetEnabled(true);
    engine.SetServer(server);
    engine.SetServerType(queries.empty() ? TServerType::seFtpSearch : TServerType::seUser);
    engine.Queries() = queries;
    engine.SetOpenInBrowser(inBrowser);
    return engine;
}

Strings Addresses(const TOptions& task) {
    Strings addresses;
    for (int i = 0; i < task.AltAdresses().Count(); ++i)
        addresses.push_back(task.AltAdresses().Items(i).ServerUrl());
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

class SearchTest : public test::EngineTest {
protected:
    // A file search for name made from the settings, with the engines.
    TOptions& AddFileSearch(const std::string& name, const std::vector<TSearchItem>& engines) {
        auto task = std::make_unique<TOptions>();
        task->CopyFrom(&host.settings);
        task->SetTaskType(TTaskType::tskSearch);
        task->SetSearchType(TSearchType::ExactSearch);
        task->SetWebAddress(name);
        task->SetWorkDir(work.path().string());
        task->SetUseFtpSearch(true);
        task->SetMaxHits(50);
        for (const TSearchItem& engine : engines)
            task->FtpSearchServers().Add() = engine;
        return host.AddRunning(std::move(task));
    }
    // The task after its run, in whichever list it ended.
    const TOptions& Ended() const {
        return host.Finished().empty() ? *host.Running().back() : *host.Finished().back();
    }

    test::TempDir work;
};

TEST_F(SearchTest, AFileSearchTakesTheCopiesBothKindsOfEngineLinkTo) {
    SearchEnginePeer engine(
        {{"ftpsearch",
          {"http://m.example/pub/linux.iso", "ftp://m.example/pub/linux%20old.iso",
           "http://m.example/get.php?f=linux.iso", "/rel/linux-2.iso", "http://m.example/bsd.iso",
           "#top"}},
         {"tmpl", {"/l/?uddg=http%3A%2F%2Fmirror.example%2Flinux.iso&rut=x"}}});
    ASSERT_TRUE(engine.Started());
    TOptions& task = AddFileSearch(
        "linux", {Engine(engine.Url("ftpsearch")), Engine(engine.Url("tmpl"), {"find?q=*"})});
    EXPECT_EQ(host.Run(task), "Found 4 results") << host.Transcript();

    EXPECT_EQ(engine.Queries(),
              (Strings{"/ftpsearch/query=linux" + kFtpSearchTail, "/tmpl/find?q=linux"}));
    const TOptions& ended = Ended();
    EXPECT_EQ(Addresses(ended),
              (Strings{"ftp://m.example/pub/linux old.iso", engine.Url("rel/linux-2.iso"),
                       "http://m.example/pub/linux.iso", "http://mirror.example/linux.iso"}));
    for (int i = 0; i < ended.AltAdresses().Count(); ++i) {
        const TServerItem& found = ended.AltAdresses().Items(i);
        const bool wrapped = found.ServerUrl() == "http://mirror.example/linux.iso";
        EXPECT_EQ(found.SearchEngine(), engine.Url(wrapped ? "tmpl" : "ftpsearch"));
        EXPECT_EQ(found.SENo(), 0);
    }
    EXPECT_TRUE(host.Saw("Performing FTP search"));
    EXPECT_TRUE(host.Saw("Searching with 127.0.0.1")) << host.Transcript();
    const std::string page = ResultPagePath(ended, ended.FtpSearchServers().Items(1), 0);
    EXPECT_TRUE(page.starts_with(work.path().string() + "/search-file-linux/")) << page;
    EXPECT_NE(test::ReadFileBytes(page).find("uddg="), std::string::npos) << page;
    EXPECT_GT(ended.FtpSearchServers().Items(0).LastSearch(), Now() - 1);
}

TEST_F(SearchTest, BrowserEnginesOpenOncePerLevelAndAreNeverFetched) {
    SearchEnginePeer engine(
        {{"tmpl", {"http://m/linux.iso"}}, {"tmpl/next", {"http://n/linux.iso"}}});
    ASSERT_TRUE(engine.Started());
    TOptions& task =
        AddFileSearch("linux", {Engine(engine.Url("browser"), {"a?q=*", "b?q=*"}, true),
                                Engine(engine.Url("tmpl"), {"find?q=*", "next?q=*"})});
    EXPECT_EQ(host.Run(task), "Found 2 results") << host.Transcript();
    EXPECT_EQ(host.opened,
              (Strings{engine.Url("browser/a?q=linux"), engine.Url("browser/b?q=linux")}));
    EXPECT_EQ(engine.Queries(), (Strings{"/tmpl/find?q=linux", "/tmpl/next?q=linux"}));
}

TEST_F(SearchTest, MaxHitsEndsTheSearch) {
    SearchEnginePeer engine(
        {{"", {"http://a/linux.iso", "http://b/linux.iso", "http://c/linux.iso"}}});
    ASSERT_TRUE(engine.Started());
    TOptions& task = AddFileSearch("linux", {Engine(engine.Url("one"), {"q=*", "more=*"}),
                                             Engine(engine.Url("two"), {"q=*"})});
    task.SetMaxHits(2);
    host.Run(task);
    EXPECT_EQ(engine.Queries(), Strings{"/one/q=linux"}) << "a page's links are taken whole";
    EXPECT_EQ(Ended().AltAdresses().Count(), 3);
}

TEST_F(SearchTest, ARepeatingSearchWaitsForItsNextTimeAfterItsRun) {
    SearchEnginePeer engine(Table{{"", {"http://a/linux.iso"}}});
    ASSERT_TRUE(engine.Started());
    TOptions& task = AddFileSearch("linux", {Engine(engine.Url("e"), {"q=*"})});
    task.SetUseRepeatEvery(true);
    task.SetRepeatEvery(2);
    task.SetRepeatEveryUnit(TTimeUnit::tmHour);
    task.SetFirstStart(Now());
    EXPECT_EQ(host.Run(task), "Found 1 results");
    ASSERT_EQ(host.Running().size(), 1u);
    EXPECT_EQ(host.Running()[0]->Start(), TStart::startAt);
    EXPECT_GT(host.Running()[0]->StartTime(), Now() + 1.5 / 24);
    EXPECT_EQ(host.Finished().size(), 1u) << "the finished run's copy";
}

TEST_F(SearchTest, AnEngineAskedTodayIsLeftOutUnlessTheSearchIsForced) {
    SearchEnginePeer engine(Table{{"", {"http://a/linux.iso"}}});
    ASSERT_TRUE(engine.Started());
    TSearchItem today = Engine(engine.Url("e"), {"q=*"});
    today.SetLastSearch(Now() - 0.5);
    TOptions& task = AddFileSearch("linux", {today});
    EXPECT_EQ(host.Run(task), "Found 0 results");
    EXPECT_TRUE(engine.Queries().empty());

    TOptions& forced = AddFileSearch("linux", {today});
    forced.SetForceSearch(true);
    EXPECT_EQ(host.Run(forced), "Found 1 results") << host.Transcript();
    EXPECT_EQ(engine.Queries(), Strings{"/e/q=linux"});
}

TEST_F(SearchTest, AnEngineWhosePageBringsNothingNewIsNotAskedBeyondThatLevel) {
    SearchEnginePeer engine(Table{{"", {"http://a/linux.iso"}}});
    ASSERT_TRUE(engine.Started());
    TOptions& task = AddFileSearch("linux", {Engine(engine.Url("e"), {"1=*", "2=*", "3=*"})});
    EXPECT_EQ(host.Run(task), "Found 1 results");
    EXPECT_EQ(engine.Queries(), (Strings{"/e/1=linux", "/e/2=linux"}));
    EXPECT_EQ(Ended().FtpSearchServers().Items(0).NoResultsLevel(), 1);
}

TEST_F(SearchTest, AResultFolderThatCannotBeWrittenEndsThePass) {
    SearchEnginePeer engine(Table{{"", {"http://a/linux.iso"}}});
    ASSERT_TRUE(engine.Started());
    const auto notAFolder = work.Write("file", "x");
    TOptions& task = AddFileSearch(
        "linux", {Engine(engine.Url("e"), {"q=*"}), Engine(engine.Url("f"), {"q=*"})});
    task.SetWorkDir(notAFolder.string());
    host.Run(task);
    const std::string page = notAFolder.string() + "/search-file-linux/127.0.0.1/000.htm";
    EXPECT_TRUE(std::any_of(host.lines.begin(), host.lines.end(), [&](const auto& line) {
        return line.error && line.text == "I can't write to " + page;
    })) << host.Transcript();
    EXPECT_TRUE(engine.Queries().empty());
}

TEST_F(SearchTest, ASilentEngineIsAskedAgainBySearchTasks) {
    SearchEnginePeer engine(Table{});
    ASSERT_TRUE(engine.Started());
    host.settings.SetTimeoutNoResume(1);
    host.settings.SetRetryConnect(2);
    TOptions& task = AddFileSearch("linux", {Engine(engine.Url("silent/e"), {"q=*"})});
    EXPECT_EQ(host.Run(task), "Found 0 results");
    EXPECT_EQ(engine.Queries().size(), 3u) << "the first try and two more";
}

TEST_F(SearchTest, AnMp3SearchKeepsTheAudioFilesOfTheSettingsMasks) {
    SearchEnginePeer engine(Table{{"", {"http://h/x/song.mp3", "http://h/x/song.txt"}}});
    ASSERT_TRUE(engine.Started());
    host.settings.Mp3Files() = {"Y*.mp3"};
    auto mp3 = std::make_unique<TOptions>();
    mp3->CopyFrom(&host.settings);
    mp3->SetTaskType(TTaskType::tskMP3Search);
    mp3->SetAuthor("The Band");
    mp3->SetSong("Song");
    mp3->SetWorkDir(work.path().string());
    mp3->SetUseMp3Search(true);
    mp3->SetMaxHits(50);
    mp3->MP3SearchServers().Add() = Engine(engine.Url("mp3"), {"find?q=*"});
    TOptions& task = host.AddRunning(std::move(mp3));
    EXPECT_TRUE(host.Run(task) == "Found 1 results") << host.Transcript();
    EXPECT_TRUE(host.Saw("Performing MP3 search"));
    EXPECT_EQ(engine.Queries(), Strings{"/mp3/find?q=The+Band+Song"});
    EXPECT_EQ(Addresses(Ended()), Strings{"http://h/x/song.mp3"});
}

// Nobody is there to choose among the copies: the run goes on from the one
// found, and the missing address stays missing (no retries of a 404).
TEST_F(SearchTest, AMissingFileIsDownloadedFromTheCopyASearchFound) {
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    SearchEnginePeer engine(Table{{"", {nginx.Url("file.bin"), nginx.Url("other.bin")}}});
    ASSERT_TRUE(engine.Started());
    host.settings.SetSearchUnknown(true);
    TOptions& task = host.AddDownload(nginx.Url("missing/file.bin"), Local());
    task.SetUseFtpSearch(true);
    task.SetMaxHits(50);
    task.FtpSearchServers().Add() = Engine(engine.Url("e"), {"q=*"});
    EXPECT_EQ(host.Run(task), "Finished") << host.Transcript();
    EXPECT_TRUE(LocalBytes() == content) << "the copy's bytes";
    EXPECT_EQ(engine.Queries(), Strings{"/e/q=file.bin"});
    EXPECT_TRUE(host.Saw("File not found: " + nginx.Url("missing/file.bin"))) << host.Transcript();
}

} // namespace
} // namespace karvelo
