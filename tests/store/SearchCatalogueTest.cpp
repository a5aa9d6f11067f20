/*
 * Tests the search catalogue format. WriteSearchCatalogue must produce kTwoEngines exactly.
 * ReadSearchCatalogue appends new items, and on damaged bytes it throws StreamError but keeps the
 * engines read before the damage. The file functions report whether a file was missing, read or
 * failed, and they keep a backup on request. The shipped catalogues in the data folder are loaded
 * last to show they stay readable.
 */
#include "store/SearchCatalogue.h"

#include "model/ComponentStream.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

using namespace std::string_literals;

// Two engines: a user engine with one query and a page size that fits one
// byte, and an Ftpsearch engine whose own query lines are not kept, with a
// page size of two bytes and a last search date.
TSearchCollection TwoEngines() {
    TSearchCollection engines;
    TSearchItem& user = engines.Add();
    user.SetServer("http://a.example");
    user.Queries() = {"q=*"};
    user.SetResultsPerPage(10);
    user.SetServerType(TServerType::seUser);
    user.SetComments("A");
    TSearchItem& ftp = engines.Add();
    ftp.SetOpenInBrowser(true);
    ftp.SetServer("http://b.example");
    ftp.Queries() = {"not kept"};
    ftp.SetResultsPerPage(300);
    ftp.SetServerType(TServerType::seFtpSearch);
    ftp.SetLastSearch(1.5);
    ftp.SetEnabled(true);
    ftp.SetNoResultsLevel(3);
    return engines;
}

// The exact bytes of TwoEngines. Any change to the writer's format must be made here too, since
// the write test and the read tests all use this constant.
const std::string kTwoEngines = "\x02\x02"s                             // count 2
                                "\x08"                                  // not in a browser
                                "\x06\x10http://a.example"              // server
                                "\x06\x05q=*\r\n"                       // queries
                                "\x02\x0a"                              // 10 per page
                                "\x00"s                                 // seUser
                                "\x11\x00\x00\x00\x00\x00\x00\x00\x00"s // never searched
                                "\x06\x01"
                                "A"    // comments
                                "\x09" // in a browser
                                "\x06\x10http://b.example"
                                "\x06\x00"s                             // no queries kept
                                "\x03\x2c\x01"                          // 300 per page
                                "\x01"                                  // seFtpSearch
                                "\x11\x00\x00\x00\x00\x00\x00\xf8\x3f"s // 1.5
                                "\x06\x00"s;

TEST(SearchCatalogue, WritesTheCatalogueByteForByte) {
    EXPECT_EQ(WriteSearchCatalogue(TwoEngines()), kTwoEngines);
}

TEST(SearchCatalogue, ReadsEnginesAsFreshItemsAndAppends) {
    TSearchCollection engines;
    ReadSearchCatalogue(kTwoEngines, engines);
    // Read twice on purpose: the second read appends rather than replaces, so items 2 and 3 come
    // from it.
    ReadSearchCatalogue(kTwoEngines, engines);
    ASSERT_EQ(engines.Count(), 4);
    const TSearchItem& user = engines.Items(2);
    EXPECT_EQ(user.Server(), "http://a.example");
    EXPECT_EQ(user.Queries(), TStringList{"q=*"});
    EXPECT_EQ(user.ResultsPerPage(), 10);
    EXPECT_EQ(user.Comments(), "A");
    EXPECT_FALSE(user.OpenInBrowser());
    const TSearchItem& ftp = engines.Items(3);
    EXPECT_EQ(ftp.ServerType(), TServerType::seFtpSearch);
    EXPECT_TRUE(ftp.Queries().empty());
    EXPECT_EQ(ftp.ResultsPerPage(), 300);
    EXPECT_EQ(ftp.LastSearch(), 1.5);
    EXPECT_TRUE(ftp.OpenInBrowser());
    // Enabled and the no-results level are not kept.
    EXPECT_EQ(ftp.Enabled(), TSearchItem().Enabled());
    EXPECT_EQ(ftp.NoResultsLevel(), TSearchItem().NoResultsLevel());
}

TEST(SearchCatalogue, DamagedCataloguesFailAndKeepWhatWasRead) {
    const std::string unknownType = [] {
        std::string bytes = kTwoEngines;
        // The first match is the seFtpSearch byte of the second engine, as labelled in
        // kTwoEngines, followed by the next field. Overwriting that byte leaves a server type the
        // reader rejects.
        bytes[bytes.find("\x01\x11")] = '\x09';
        return bytes;
    }();
    for (const std::string& bytes :
         {kTwoEngines.substr(0, kTwoEngines.size() - 3), unknownType, "\x02\xff"s, ""s}) {
        TSearchCollection engines;
        EXPECT_THROW(ReadSearchCatalogue(bytes, engines), StreamError);
        EXPECT_LE(engines.Count(), 1);
    }
    TSearchCollection engines;
    EXPECT_THROW(ReadSearchCatalogue(kTwoEngines.substr(0, kTwoEngines.size() - 3), engines),
                 StreamError);
    // Cutting three bytes damages only the second engine, so exactly the first one stays.
    EXPECT_EQ(engines.Count(), 1);
}

TEST(SearchCatalogue, FilesLoadSaveAndKeepABackup) {
    test::TempDir dir;
    const std::string path = (dir / "UsrFtp.se").string();
    TSearchCollection engines;
    // A missing file is its own result and leaves the collection untouched.
    EXPECT_EQ(LoadSearchCatalogue(path, engines), CatalogueLoad::Missing);
    EXPECT_EQ(engines.Count(), 0);

    ASSERT_TRUE(SaveSearchCatalogue(path, TwoEngines()));
    EXPECT_EQ(test::ReadFileBytes(path), kTwoEngines);
    EXPECT_EQ(LoadSearchCatalogue(path, engines), CatalogueLoad::Read);
    EXPECT_EQ(engines.Count(), 2);

    TSearchCollection one;
    one.Add().SetServer("http://c.example");
    // Saving with a backup first copies the current file to the path plus .bak. The second such
    // save shows that the backup then holds the one-engine catalogue.
    ASSERT_TRUE(SaveSearchCatalogueWithBackup(path, one));
    EXPECT_EQ(test::ReadFileBytes(path + ".bak"), kTwoEngines);
    ASSERT_TRUE(SaveSearchCatalogueWithBackup(path, TwoEngines()));
    EXPECT_EQ(test::ReadFileBytes(path), kTwoEngines);
    EXPECT_EQ(test::ReadFileBytes(path + ".bak"), WriteSearchCatalogue(one));

    // Fifty bytes cover the first engine but not the second, so loading fails with one engine
    // kept.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << kTwoEngines.substr(0, 50);
    TSearchCollection damaged;
    EXPECT_EQ(LoadSearchCatalogue(path, damaged), CatalogueLoad::Failed);
    EXPECT_EQ(damaged.Count(), 1);
}

TEST(SearchCatalogue, ShippedCataloguesReadWithEngines) {
    // Each of the three files in the data folder must load with at least one engine.
    for (const char* name : {"StdFtp.se", "StdHttp.se", "StdMp3.se"}) {
        TSearchCollection engines;
        EXPECT_EQ(LoadSearchCatalogue(std::string(KARVELO_SOURCE_DIR "/data/") + name, engines),
                  CatalogueLoad::Read)
            << name;
        EXPECT_GT(engines.Count(), 0) << name;
    }
}

} // namespace
} // namespace karvelo
