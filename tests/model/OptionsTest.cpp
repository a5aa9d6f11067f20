#include "model/Options.h"

#include "model/ComponentStream.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(Options, FreshRecordDefaults) {
    TOptions r;
    EXPECT_EQ(r.Size(), -1);
    EXPECT_EQ(r.TaskType(), TTaskType::tskNothing);
    EXPECT_EQ(r.AltAdresses().Count(), 0);
    EXPECT_TRUE(r.TextFiles().empty());
    TServerItem item;
    EXPECT_EQ(item.PingTime(), 65535);
    EXPECT_EQ(item.Size(), -1);
    EXPECT_EQ(TSearchItem().NoResultsLevel(), 2147483647);
}

TEST(Options, WebAddressRule) {
    TOptions r;
    r.SetWebAddress("ftp://joe:pw@files.example:2121/pub/a.zip");
    EXPECT_EQ(r.WebAddress(), "ftp://files.example/pub/a.zip");
    EXPECT_EQ(r.FtpPort(), 2121);
    EXPECT_EQ(r.HttpPort(), 2121);
    EXPECT_EQ(r.TCPUser(), "joe");
    EXPECT_EQ(r.TCPPassword(), "pw");
    EXPECT_EQ(r.TaskUrl(), "ftp://joe:pw@files.example:2121/pub/a.zip");

    r.SetWebAddress("host.example:xx/a.zip");
    EXPECT_EQ(r.WebAddress(), "host.example/a.zip") << "no scheme stays without one";
    EXPECT_EQ(r.FtpPort(), -1);
    EXPECT_EQ(r.TaskUrl(), "http://host.example/a.zip");

    r.SetWebAddress("");
    EXPECT_EQ(r.WebAddress(), "host.example/a.zip");
    EXPECT_EQ(r.HttpPort(), -1);
    EXPECT_EQ(r.TCPUser(), "");

    // A searched name with "@" is no login, also after a copy through the stream.
    r.SetTaskType(TTaskType::tskSearch);
    r.SetWebAddress("icon@2x.png");
    TOptions copy;
    copy.CopyFrom(&r);
    for (const TOptions* record : {&r, &copy}) {
        EXPECT_EQ(record->WebAddress(), "icon@2x.png");
        EXPECT_EQ(record->TCPUser(), "");
    }

    // The task dialog writes the port of an HTTPS address as HTTP's.
    r.SetTaskType(TTaskType::tskDownload);
    r.SetWebAddress("https://host.example:8443/a.zip");
    r.SetHttpPort(9443);
    EXPECT_EQ(r.TaskUrl(), "https://host.example:9443/a.zip");
}

TEST(Options, ServerRule) {
    TServerItem item;
    item.SetServer("joe:pw@ftp.example/pub/a.zip");
    EXPECT_EQ(item.Server(), "ftp://ftp.example/pub/a.zip");
    EXPECT_EQ(item.Port(), -1);
    EXPECT_EQ(item.User(), "joe");
    EXPECT_EQ(item.Password(), "pw");
    EXPECT_EQ(item.ServerUrl(), "ftp://joe:pw@ftp.example/pub/a.zip");
    item.SetServer("www.example:8080/a");
    EXPECT_EQ(item.Server(), "http://www.example/a");
    EXPECT_EQ(item.Port(), 8080);
    EXPECT_EQ(ServerUrlOf(nullptr), "");
}

TEST(Options, PathRuleKeepsShortFormInsideProgramFolder) {
    SetProgramFolder("/opt/Karvelo/");
    TOptions r;
    r.SetSndFinish("/opt/Karvelo/Sounds/done.wav");
    EXPECT_EQ(r.SndFinish(), "/opt/Karvelo/Sounds/done.wav");
    std::string bytes;
    WriteRecord(bytes, r);
    EXPECT_NE(bytes.find("\\Sounds/done.wav"), std::string::npos);

    r.SetSaveToFile("/home/u/a.zip");
    EXPECT_EQ(r.SaveToFile(), "/home/u/a.zip");
    r.SetWorkDir("\\Sounds\\x"); // as written by another machine
    EXPECT_EQ(r.WorkDir(), "/opt/Karvelo/Sounds/x");

    SetProgramFolder("/srv/moved/"); // the folder moved: short paths follow it
    TOptions back;
    StreamReader reader(bytes);
    ReadRecord(reader, back);
    EXPECT_EQ(back.SndFinish(), "/srv/moved/Sounds/done.wav");
    SetProgramFolder("");
}

TEST(Options, ScramblingRoundTripsAndKeepsLength) {
    std::string text;
    for (int n = 0; n <= 300; ++n) {
        const std::string scrambled = ScrambleText(text);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_EQ(UnscrambleText(scrambled), text);
        if (n >= 4) {
            EXPECT_NE(scrambled, text);
        }
        text.push_back(static_cast<char>(n * 7));
    }
    TOptions r;
    r.SetHTTPProxyPassword("s3cret");
    EXPECT_EQ(r.HTTPProxyPassword(), "s3cret");
}

TEST(Options, UploadSizeIsTheLocalFilesSize) {
    test::TempDir dir;
    TOptions r;
    r.SetTaskType(TTaskType::tskUpload);
    r.SetSaveToFile((dir / "up.bin").string());
    EXPECT_EQ(r.Size(), -1);
    dir.Write("up.bin", std::string(1234, 'x'));
    EXPECT_EQ(r.Size(), 1234);
    r.SetSaveToFile(dir.path().string());
    EXPECT_EQ(r.Size(), -1) << "a folder has no size";
}

TEST(Options, CopyFromKeepsTargetValuesForSourceDefaults) {
    TOptions source, target;
    source.SetTaskType(TTaskType::tskDownload);
    source.SetWebAddress("http://a.example/f.zip");
    target.SetComment("kept");
    target.SetNot1Between(0.5);
    target.AltAdresses().Add().SetServer("http://alt.example/f.zip");
    target.SetMinDiskSpace(77); // settings-only: a task source leaves it
    target.CopyFrom(&source);
    EXPECT_EQ(target.WebAddress(), "http://a.example/f.zip");
    EXPECT_EQ(target.TaskType(), TTaskType::tskDownload);
    EXPECT_EQ(target.Comment(), "kept");
    EXPECT_EQ(target.Not1Between(), 0.0) << "midnight reaches the copy";
    EXPECT_EQ(target.AltAdresses().Count(), 1);
    EXPECT_EQ(target.MinDiskSpace(), 77);
    target.CopyFrom(nullptr);
    EXPECT_EQ(target.Comment(), "kept");
}

TEST(Options, Mp3Query) {
    TOptions r;
    r.SetAuthor("a b");
    r.SetSong("c");
    EXPECT_EQ(r.Mp3Query(), "a+b+c");
    r.SetAuthor("");
    EXPECT_EQ(r.Mp3Query(), "+c");
}

TSearchCollection Engines(std::initializer_list<TDateTime> lastSearches) {
    TSearchCollection engines;
    for (TDateTime t : lastSearches) {
        TSearchItem& e = engines.Add();
        e.SetEnabled(true);
        e.SetLastSearch(t);
    }
    return engines;
}

TEST(Options, EarliestSearch) {
    TOptions r;
    EXPECT_EQ(r.EarliestSearch(Engines({5.0, 3.0, 0})), 0);
    EXPECT_EQ(r.EarliestSearch(Engines({0, 5.0, 3.0})), 3.0);
    TSearchCollection engines = Engines({1.0, 2.0});
    engines.Items(0).SetEnabled(false);
    EXPECT_EQ(r.EarliestSearch(engines), 2.0);
    r.SetTaskType(TTaskType::tskSearch); // not an exact search: FTP-search engines only
    EXPECT_EQ(r.EarliestSearch(engines), 0);
}

TEST(Options, LastSearchTimeTakesTheEarliestListInUse) {
    TOptions r;
    r.SetUseMp3Search(true);
    r.MP3SearchServers() = Engines({9.0});
    EXPECT_EQ(r.LastSearchTime(), 9.0) << "a list in use alone still counts";
    r.SetUseHttpSearch(true);
    r.HTTPSearchServers() = Engines({4.0});
    EXPECT_EQ(r.LastSearchTime(), 4.0);
    r.SetUseFtpSearch(true);
    r.FtpSearchServers() = Engines({6.0});
    EXPECT_EQ(r.LastSearchTime(), 4.0);
}

TEST(Options, EnabledAltCountAndCopyBanners) {
    TOptions r;
    r.AltAdresses().Add().SetEnabled(true);
    r.AltAdresses().Add();
    EXPECT_EQ(r.EnabledAltCount(), 1);

    TBmpCollection source, target;
    source.Add().SetSplTo("/tmp/s.png");
    target.Add();
    target.Add();
    TBmpCollection::CopyBanners(source, target);
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.Items(0).SplTo(), "/tmp/s.png");
}

} // namespace
} // namespace karvelo
