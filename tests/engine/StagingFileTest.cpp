// Where a response body goes, decided without a server, and the writing of
// those bytes into a real target file.
#include "engine/StagingFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace karvelo {
namespace {

TEST(PlaceBodyTest, OnlyBytesOfTheFileReachTheTargetEachAtItsOffset) {
    using Range = HttpByteRange;
    const struct {
        const char* name;
        int status;
        int64_t askedFrom;
        std::optional<int64_t> length;
        std::optional<Range> range;
        BodyPlacement placement;
    } cases[] = {
        {"206 at the asked offset", 206, 5000, 300, Range{5000, 9999, 300000}, {5000, 0, 5000}},
        {"206 cut at its range, not its length", 206, 0, 99999, Range{0, 10240, {}}, {0, 0, 10241}},
        {"206 at another offset", 206, 5000, 5000, Range{4000, 8999, 300000}, {5000, 0, 0}},
        {"206 without a usable range", 206, 5000, 5000, std::nullopt, {5000, 0, 0}},
        {"200 to a ranged request", 200, 5000, 300000, std::nullopt, {5000, 5000, 295000}},
        {"200 shorter than the asked offset", 200, 5000, 3000, std::nullopt, {5000, 5000, 0}},
        {"200 to a whole request", 200, 0, 300000, std::nullopt, {0, 0, 300000}},
        {"200 of unknown length", 200, 0, std::nullopt, std::nullopt, {0, 0, -1}},
        {"200 whose length is no number", 200, 7, -1, std::nullopt, {7, 7, -1}},
        {"404 error page", 404, 5000, 512, std::nullopt, {5000, 0, 0}},
        {"500 with a range", 500, 0, 512, Range{0, 511, 512}, {0, 0, 0}},
        {"redirect that reached us", 302, 0, 0, std::nullopt, {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceBody(c.status, c.askedFrom, c.length, c.range), c.placement) << c.name;
}

class StagingFileTest : public ::testing::Test {
protected:
    std::string Target() const { return (work / "target.bin").string(); }

    test::TempDir work;
    StagingFile staging;
};

TEST_F(StagingFileTest, ResumedBytesLandAtTheirOffsetAndTheTailIsKept) {
    work.Write("target.bin", "0123456789");
    ASSERT_TRUE(staging.Create(Target(), 4));
    staging.Place(PlaceBody(206, 4, 3, HttpByteRange{4, 6, 10}));
    ASSERT_TRUE(staging.Write("abcdef", 6)); // longer than its range
    EXPECT_EQ(staging.Size(), 3);
    EXPECT_EQ(staging.FlushOut(), StagingFile::Flush::Written);
    EXPECT_EQ(test::ReadFileBytes(Target()), "0123abc789");
}

// The bytes a whole-file answer brings before the asked offset are those
// the target holds: they are skipped, so the target never shrinks, even when
// the transfer breaks before it passes the old end.
TEST_F(StagingFileTest, WholeFileAnswerToARangeNeverShrinksTheTarget) {
    work.Write("target.bin", "0123456789");
    ASSERT_TRUE(staging.Create(Target(), 6));
    staging.Place(PlaceBody(200, 6, 12, std::nullopt));
    ASSERT_TRUE(staging.Write("0123", 4));
    EXPECT_FALSE(staging.HasNewBytes());
    EXPECT_EQ(test::ReadFileBytes(Target()), "0123456789");
    ASSERT_TRUE(staging.Write("456789abcdef", 12));
    EXPECT_EQ(staging.FlushOut(), StagingFile::Flush::Written);
    EXPECT_EQ(test::ReadFileBytes(Target()), "0123456789ab") << "cut at the announced length";
}

TEST_F(StagingFileTest, ErrorAnswerWritesNothing) {
    work.Write("target.bin", "kept");
    ASSERT_TRUE(staging.Create(Target(), 4));
    staging.Place(PlaceBody(404, 4, 9, std::nullopt));
    ASSERT_TRUE(staging.Write("Not Found", 9));
    EXPECT_FALSE(staging.HasNewBytes());
    EXPECT_EQ(staging.FlushOut(), StagingFile::Flush::Written);
    EXPECT_EQ(test::ReadFileBytes(Target()), "kept");
}

// A process killed in the middle of a transfer has left all but the last
// megabyte in the target, which is made with the user's umask.
TEST_F(StagingFileTest, BytesReachTheTargetAsTheyComeWithTheUsersUmask) {
    const mode_t saved = umask(027);
    ASSERT_TRUE(staging.Create(Target(), 0));
    umask(saved);
    std::string body(3 << 20, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 31 % 251);
    ASSERT_TRUE(staging.Write(body.data(), body.size()));
    EXPECT_GE(std::filesystem::file_size(Target()), (2u << 20)) << "before any flush";
    EXPECT_EQ(staging.FlushOut(), StagingFile::Flush::Written);
    staging.Drop();
    EXPECT_TRUE(test::ReadFileBytes(Target()) == body);
    EXPECT_EQ(std::filesystem::status(Target()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
}

TEST_F(StagingFileTest, TargetThatCannotBeOpenedIsRefused) {
    EXPECT_FALSE(staging.Create((work / "no-folder" / "target.bin").string(), 10));
    EXPECT_FALSE(staging.IsOpen());
}

TEST_F(StagingFileTest, LeftStagingFilesAreRemoved) {
    work.Write("kvgA1b2C3", "orphan");
    work.Write("kvgA1b2C3.keep", "not one of ours");
    work.Write("notes.txt", "kept");
    RemoveLeftStagingFiles(work.path());
    EXPECT_FALSE(std::filesystem::exists(work / "kvgA1b2C3"));
    EXPECT_TRUE(std::filesystem::exists(work / "kvgA1b2C3.keep"));
    EXPECT_TRUE(std::filesystem::exists(work / "notes.txt"));
}

} // namespace
} // namespace karvelo
