// The mirrors of a new or edited download join its alternates.
#include "store/MirrorList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

constexpr TDateTime kNow = 46000.5;

class ApplyMirrorsTest : public ::testing::Test {
protected:
    test::TempDir folder;
    MirrorList mirrors{folder.path().string()};

    ApplyMirrorsTest() {
        folder.Write("StdMirr.txt", ".kernel.org\n"
                                    "us http://cdn.kernel.org\n"
                                    "de www.kernel-mirror.example\n"
                                    "us http://www.kernel.org\n"
                                    ".gnu.org\n"
                                    "us http://ftp.gnu.org\n"
                                    "fr http://mirror.fr.example/gnu\n");
    }
    static TOptions Download(const std::string& url) {
        TOptions task;
        task.SetTaskType(TTaskType::tskDownload);
        task.SetWebAddress(url);
        task.SetUseMirrors(true);
        return task;
    }
    static std::vector<std::string> Alternates(const TOptions& task) {
        std::vector<std::string> urls;
        for (int i = 0; i < task.AltAdresses().Count(); ++i)
            urls.push_back(task.AltAdresses().Items(i).ServerUrl());
        return urls;
    }
};

TEST_F(ApplyMirrorsTest, TheOtherHostsOfTheGroupGiveTheRestOfTheAddress) {
    TOptions task = Download("http://www.kernel.org/pub/linux/kernel/v6.x/linux-6.6.tar.xz");
    ApplyMirrors(task, mirrors, kNow);
    EXPECT_EQ(Alternates(task),
              (std::vector<std::string>{
                  "http://cdn.kernel.org/pub/linux/kernel/v6.x/linux-6.6.tar.xz",
                  "http://www.kernel-mirror.example/pub/linux/kernel/v6.x/linux-6.6.tar.xz",
              }));
    EXPECT_EQ(task.LastMirrorUse(), kNow);

    // Within 14 days nothing more is added, even after the list grew.
    task.AltAdresses().Clear();
    ApplyMirrors(task, mirrors, kNow + 13.9);
    EXPECT_TRUE(Alternates(task).empty());
    ApplyMirrors(task, mirrors, kNow + 14);
    EXPECT_EQ(Alternates(task).size(), 2u);
}

TEST_F(ApplyMirrorsTest, AMirrorsBaseAddressPicksItsGroup) {
    TOptions task = Download("http://mirror.fr.example/gnu/wget/wget-1.21.tar.gz");
    ApplyMirrors(task, mirrors, kNow);
    EXPECT_EQ(Alternates(task),
              (std::vector<std::string>{"http://ftp.gnu.org/wget/wget-1.21.tar.gz"}));
}

TEST_F(ApplyMirrorsTest, CountriesAndTheTasksKindDecide) {
    TOptions us = Download("http://www.kernel.org/pub/a.tar");
    us.SetUseCountries(true);
    us.SetCountries("DE fr");
    ApplyMirrors(us, mirrors, kNow);
    EXPECT_EQ(Alternates(us),
              (std::vector<std::string>{"http://www.kernel-mirror.example/pub/a.tar"}));

    TOptions noCountries = Download("http://www.kernel.org/pub/a.tar");
    noCountries.SetUseCountries(true);
    TOptions unused = Download("http://www.kernel.org/pub/a.tar");
    unused.SetUseMirrors(false);
    TOptions upload = Download("http://www.kernel.org/pub/a.tar");
    upload.SetTaskType(TTaskType::tskUpload);
    TOptions elsewhere = Download("http://example.org/pub/a.tar");
    for (TOptions* task : {&noCountries, &unused, &upload, &elsewhere}) {
        ApplyMirrors(*task, mirrors, kNow);
        EXPECT_TRUE(Alternates(*task).empty()) << task->WebAddress();
        EXPECT_EQ(task->LastMirrorUse(), 0);
    }
}

TEST_F(ApplyMirrorsTest, KnownAlternatesAreNotAddedTwice) {
    TOptions task = Download("http://www.kernel.org/pub/a.tar");
    task.AltAdresses().Add().SetServer("http://cdn.kernel.org/pub/a.tar");
    ApplyMirrors(task, mirrors, kNow);
    EXPECT_EQ(Alternates(task), (std::vector<std::string>{
                                    "http://cdn.kernel.org/pub/a.tar",
                                    "http://www.kernel-mirror.example/pub/a.tar",
                                }));
}

} // namespace
} // namespace karvelo
