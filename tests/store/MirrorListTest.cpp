#include "store/MirrorList.h"

#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace karvelo {
namespace {

TEST(MirrorList, HeadersEntriesAndDuplicates) {
    test::TempDir dir;
    dir.Write("StdMirr.txt", "// comment\n\n"
                             ".kernel.org\n"
                             "us http://mirror.us.example/pub/linux///\n"
                             "de  ftp://ftp.de.example/pub\n"
                             " nonsense line\n"
                             "xx not a url\n"
                             ".gnu.org\n"
                             "fr http://gnu.fr.example/\n");
    dir.Write("UsrMirr.txt", ".KERNEL.ORG\n"
                             "se http://a.se.example\n"
                             "no http://b.no.example\n"
                             "US HTTP://MIRROR.US.EXAMPLE/pub/linux\n"
                             ".new.org\n"
                             "it http://c.it.example\n");
    MirrorList list(dir.path().string());
    EXPECT_TRUE(list.Load());
    const std::vector<std::string> expected = {".kernel.org",
                                               "no http://b.no.example",
                                               "se http://a.se.example",
                                               "us http://mirror.us.example/pub/linux",
                                               "de  ftp://ftp.de.example/pub",
                                               ".gnu.org",
                                               "fr http://gnu.fr.example",
                                               ".new.org",
                                               "it http://c.it.example"};
    EXPECT_EQ(list.Entries(), expected);
    EXPECT_FALSE(list.Load()) << "dates unchanged";

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    dir.Write("UsrMirr.txt", "");
    std::filesystem::last_write_time(dir / "UsrMirr.txt",
                                     std::filesystem::file_time_type::clock::now());
    EXPECT_TRUE(list.Load());
    EXPECT_EQ(list.Entries().size(), 5u);
}

} // namespace
} // namespace karvelo
