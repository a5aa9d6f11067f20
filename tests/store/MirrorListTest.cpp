/*
 * Tests MirrorList, which merges a folder's standard mirror list with the user's list. Each list
 * has header lines that start with a dot and entries made of a country code and an address. The
 * tests show comments, empty lines and malformed lines dropped, trailing slashes removed, and user
 * entries joined to the matching header. Load returns true when it read the files and false when
 * their dates are unchanged, so a test changes a file's date before expecting a reload.
 */
#include "store/MirrorList.h"

#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace karvelo {
namespace {

// The user's .KERNEL.ORG joins the standard header regardless of case, and its entries come first,
// as no then se. Its US line differs from the standard us line only in case and trailing slashes,
// so it is dropped. A header the standard list lacks is added at the end with its entries, and
// spacing inside an entry is kept.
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

    // Pauses and then sets the date to now, so the emptied user list carries a date that differs
    // from the one already loaded.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    dir.Write("UsrMirr.txt", "");
    std::filesystem::last_write_time(dir / "UsrMirr.txt",
                                     std::filesystem::file_time_type::clock::now());
    EXPECT_TRUE(list.Load());
    // Only the five standard lines remain: two headers and three entries.
    EXPECT_EQ(list.Entries().size(), 5u);
}

// The entries of the shipped list: its lines that are neither empty nor
// comments.
size_t ShippedEntryCount() {
    // KARVELO_SOURCE_DIR is a string literal from the build, pasted onto the relative path.
    std::ifstream in(KARVELO_SOURCE_DIR "/data/StdMirr.txt");
    size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += !line.empty() && !line.starts_with("//");
    return count;
}

// Makes a folder the program folder while it lasts.
struct ScopedProgramFolder {
    // Overwrites any existing value; the destructor unsets the variable rather than restoring an
    // earlier one.
    explicit ScopedProgramFolder(const std::filesystem::path& folder) {
        ::setenv("KARVELO_HOME", folder.c_str(), 1);
    }
    ~ScopedProgramFolder() { ::unsetenv("KARVELO_HOME"); }
};

// The shipped list must hold a .kernel.org header, because the user's entry is expected to land
// right after it.
TEST(MirrorList, AProgramFolderWithoutItsOwnStandardListReadsTheShippedOne) {
    test::TempDir dir;
    ScopedProgramFolder home(dir.path());
    dir.Write("UsrMirr.txt", ".kernel.org\n"
                             "zz http://mirror.zz.example\n");
    MirrorList list(dir.path().string());
    ASSERT_TRUE(list.Load());
    // Every line of the shipped list is taken, and the user's mirror joins
    // its group.
    const std::vector<std::string>& shipped = list.Entries();
    EXPECT_EQ(shipped.size(), ShippedEntryCount() + 1);
    const auto header = std::find(shipped.begin(), shipped.end(), ".kernel.org");
    ASSERT_NE(header, shipped.end());
    EXPECT_EQ(*(header + 1), "zz http://mirror.zz.example");

    // A list of the folder's own takes the shipped one's place.
    dir.Write("StdMirr.txt", ".own.org\n"
                             "de http://own.de.example\n");
    // Load sees the new standard file and returns true. The user's header is missing from the
    // folder's own list, so it is appended with its entry.
    EXPECT_TRUE(list.Load());
    const std::vector<std::string> own = {".own.org", "de http://own.de.example", ".kernel.org",
                                          "zz http://mirror.zz.example"};
    EXPECT_EQ(list.Entries(), own);
}

} // namespace
} // namespace karvelo
