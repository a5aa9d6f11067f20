// Where a response body goes, decided without a server, and the staging
// file's copy of those bytes into a real target file.
#include "engine/StagingFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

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
        {"206 at the asked offset", 206, 5000, 300, Range{5000, 9999}, {5000, false, 5000}},
        {"206 cut at its range, not its length", 206, 0, 99999, Range{0, 10240}, {0, false, 10241}},
        {"206 at another offset", 206, 5000, 5000, Range{4000, 8999}, {5000, false, 0}},
        {"206 without a usable range", 206, 5000, 5000, std::nullopt, {5000, false, 0}},
        {"200 to a ranged request", 200, 5000, 300000, std::nullopt, {0, true, 300000}},
        {"200 to a whole request", 200, 0, 300000, std::nullopt, {0, false, 300000}},
        {"200 of unknown length", 200, 0, std::nullopt, std::nullopt, {0, false, -1}},
        {"200 whose length is no number", 200, 7, -1, std::nullopt, {0, true, -1}},
        {"404 error page", 404, 5000, 512, std::nullopt, {5000, false, 0}},
        {"500 with a range", 500, 0, 512, Range{0, 511}, {0, false, 0}},
        {"redirect that reached us", 302, 0, 0, std::nullopt, {0, false, 0}},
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
    test::TempDir cache;
    work.Write("target.bin", "0123456789");
    ASSERT_TRUE(staging.Create(cache.path(), 4));
    staging.Place(PlaceBody(206, 4, 3, HttpByteRange{4, 6}));
    ASSERT_TRUE(staging.Write("abcdef", 6)); // longer than its range
    EXPECT_EQ(staging.Size(), 3);
    EXPECT_EQ(staging.FlushInto(Target(), true), StagingFile::Flush::Copied);
    EXPECT_EQ(test::ReadFileBytes(Target()), "0123abc789");
    staging.Drop();
    EXPECT_TRUE(std::filesystem::is_empty(cache.path())) << "the staging file is deleted";
}

TEST_F(StagingFileTest, WholeFileAnswerReplacesALongerTarget) {
    test::TempDir cache;
    work.Write("target.bin", std::string(100, 'Z'));
    ASSERT_TRUE(staging.Create(cache.path(), 60));
    staging.Place(PlaceBody(200, 60, std::nullopt, std::nullopt));
    ASSERT_TRUE(staging.Write("first", 5));
    EXPECT_EQ(staging.FlushInto(Target(), false), StagingFile::Flush::Copied);
    EXPECT_EQ(test::ReadFileBytes(Target()), "first") << "cut before the first copy";
    ASSERT_TRUE(staging.Write("second", 6));
    EXPECT_EQ(staging.FlushInto(Target(), true), StagingFile::Flush::Copied);
    EXPECT_EQ(test::ReadFileBytes(Target()), "firstsecond") << "later copies only append";
}

TEST_F(StagingFileTest, ErrorAnswerWritesNothing) {
    test::TempDir cache;
    work.Write("target.bin", "kept");
    ASSERT_TRUE(staging.Create(cache.path(), 4));
    staging.Place(PlaceBody(404, 4, 9, std::nullopt));
    ASSERT_TRUE(staging.Write("Not Found", 9));
    EXPECT_FALSE(staging.HasNewBytes());
    EXPECT_EQ(test::ReadFileBytes(Target()), "kept");
}

TEST_F(StagingFileTest, WholeFileFromTheFirstByteIsMovedIntoPlace) {
    test::TempDir cache;
    ASSERT_TRUE(staging.Create(cache.path(), 0));
    const std::string body(3 << 20, 'x'); // more than the write buffer holds
    ASSERT_TRUE(staging.Write(body.data(), body.size()));
    EXPECT_EQ(staging.FlushInto(Target(), true), StagingFile::Flush::Moved);
    staging.Drop();
    EXPECT_TRUE(test::ReadFileBytes(Target()) == body);
    EXPECT_EQ(std::filesystem::status(Target()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0644));
}

TEST_F(StagingFileTest, TargetThatCannotBeOpenedIsReported) {
    test::TempDir cache;
    ASSERT_TRUE(staging.Create(cache.path(), 10));
    ASSERT_TRUE(staging.Write("abc", 3));
    EXPECT_EQ(staging.FlushInto((work / "no-folder" / "target.bin").string(), true),
              StagingFile::Flush::CannotCreate);
    EXPECT_TRUE(staging.HasNewBytes()) << "the bytes wait for a later flush";
}

} // namespace
} // namespace karvelo
