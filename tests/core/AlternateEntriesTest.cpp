// The alternates of a task as the alternate page lists and edits them.
#include "core/AlternateEntries.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TOptions DownloadWith(const std::string& address, const std::vector<std::string>& alternates) {
    TOptions task;
    task.SetTaskType(TTaskType::tskDownload);
    task.SetWebAddress(address);
    for (const std::string& url : alternates)
        task.AltAdresses().Add().SetServer(url);
    return task;
}

std::vector<std::string> Addresses(const TOptions& task) {
    std::vector<std::string> urls;
    for (int i = 0; i < task.AltAdresses().Count(); ++i)
        urls.push_back(task.AltAdresses().Items(i).ServerUrl());
    return urls;
}

TEST(AlternateEntries, TheNameColumnIsTheFullAddress) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"ftp://user:pw@files.example.org:2121/pub/a.zip",
         "ftp://user:pw@files.example.org:2121/pub/a.zip"},
        {"files.example.org/pub/a.zip", "http://files.example.org/pub/a.zip"},
        {"ftp.example.org/pub/a.zip", "ftp://ftp.example.org/pub/a.zip"},
        {"http://:pw@files.example.org/a.zip", "http://:pw@files.example.org/a.zip"},
        {"http://anna@files.example.org:8080/a.zip", "http://anna:@files.example.org:8080/a.zip"},
    };
    for (const auto& c : cases) {
        TServerItem entry;
        entry.SetServer(c.stored);
        EXPECT_EQ(entry.ServerUrl(), c.shown) << c.stored;
    }
}

TEST(AlternateEntries, PasswordsAreHiddenUnlessShownAndHiddenOnesAreKept) {
    TServerItem entry;
    entry.SetServer("ftp://anna:pw@files.example.org:2121/pub/a.zip");
    EXPECT_EQ(ShownAltAddress(entry, true), "ftp://anna:pw@files.example.org:2121/pub/a.zip");
    EXPECT_EQ(ShownAltAddress(entry, false), "ftp://anna:*****@files.example.org:2121/pub/a.zip");
    TServerItem open;
    open.SetServer("http://files.example.org/a.zip");
    EXPECT_EQ(ShownAltAddress(open, false), "http://files.example.org/a.zip");

    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"ftp://anna:*****@files.example.org:2121/pub/a.zip",
         "ftp://anna:pw@files.example.org:2121/pub/a.zip"},
        {"ftp://bob:*****@files.example.org/pub/b.zip", "ftp://bob:pw@files.example.org/pub/b.zip"},
        {"ftp://anna:new@files.example.org/pub/a.zip",
         "ftp://anna:new@files.example.org/pub/a.zip"},
        {"ftp://files.example.org/pub/a.zip", "ftp://files.example.org/pub/a.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithKeptPassword(c.typed, entry), c.kept) << c.typed;
}

TEST(AlternateEntries, AddressesMatchByHostAndPathIgnoringCaseAndLogin) {
    const TOptions task = DownloadWith("http://www.example.org/pub/file.zip",
                                       {"http://www.example.org/pub/file.zip",
                                        "ftp://anna:pw@Mirror.example.net:2121/Pub/file.zip",
                                        "http://other.example.com/file.zip"});
    const struct {
        const char* typed;
        int entry;
    } cases[] = {
        {"ftp://mirror.example.net/pub/FILE.zip", 1},
        {"FTP://bob@MIRROR.example.net:21/pub/file.zip", 1},
        {"http://mirror.example.net/pub/file.zip", -1}, // another scheme
        {"http://other.example.com/file.zip", 2},
        {"http://other.example.com/dir/file.zip", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindAltEntry(task.AltAdresses(), c.typed), c.entry) << c.typed;
    // The task's own address is not listed.
    EXPECT_EQ(ShownAltEntries(task), (std::vector<int>{1, 2}));
}

TEST(AlternateEntries, PuttingAnAddressUpdatesItsEntryOrAddsOne) {
    TOptions task =
        DownloadWith("http://www.example.org/file.zip", {"http://a.example.net/file.zip"});
    task.AltAdresses().Items(0).SetEnabled(false);
    task.AltAdresses().Items(0).SetSize(100);

    EXPECT_FALSE(PutAltEntry(task, "http://A.Example.NET/file.zip"));
    EXPECT_EQ(Addresses(task), (std::vector<std::string>{"http://A.Example.NET/file.zip"}));
    EXPECT_TRUE(task.AltAdresses().Items(0).Enabled());
    EXPECT_EQ(task.AltAdresses().Items(0).Size(), 100);

    EXPECT_TRUE(PutAltEntry(task, "ftp://b.example.net/file.zip"));
    const TServerItem& added = task.AltAdresses().Items(1);
    EXPECT_TRUE(added.Enabled());
    EXPECT_EQ(added.Size(), -1);

    EXPECT_TRUE(RemoveAltEntry(task, "http://a.example.net/FILE.ZIP"));
    EXPECT_FALSE(RemoveAltEntry(task, "http://a.example.net/file.zip"));
    EXPECT_EQ(Addresses(task), (std::vector<std::string>{"ftp://b.example.net/file.zip"}));
}

TEST(AlternateEntries, ANewTaskTakesTheAlternatesOfItsFile) {
    TOptions source =
        DownloadWith("http://www.example.org/file.zip",
                     {"http://a.example.net/FILE.ZIP", "http://b.example.net/other.zip",
                      "ftp://c.example.net/pub/file.zip"});
    TServerItem& known = source.AltAdresses().Items(0);
    known.SetSize(4096);
    known.SetResuming(true);
    known.SetPingTime(12);
    known.SetLastCheck(45000.25);
    source.AltAdresses().Items(2).SetEnabled(false);

    TOptions target;
    target.SetWebAddress("ftp://c.example.net/pub/file.zip");
    CopyAltsNamedLike(source, target);
    ASSERT_EQ(Addresses(target), (std::vector<std::string>{"http://a.example.net/FILE.ZIP",
                                                           "ftp://c.example.net/pub/file.zip"}));
    const TServerItem& copied = target.AltAdresses().Items(0);
    EXPECT_EQ(copied.Size(), 4096);
    EXPECT_TRUE(copied.Resuming());
    EXPECT_EQ(copied.PingTime(), 12);
    EXPECT_EQ(copied.LastCheck(), 45000.25);
    EXPECT_FALSE(target.AltAdresses().Items(1).Enabled());

    // An upload's addresses are no alternates of a file to fetch.
    source.SetTaskType(TTaskType::tskUpload);
    TOptions fromUpload;
    fromUpload.SetWebAddress("ftp://c.example.net/pub/file.zip");
    CopyAltsNamedLike(source, fromUpload);
    EXPECT_EQ(fromUpload.AltAdresses().Count(), 0);
}

} // namespace
} // namespace karvelo
