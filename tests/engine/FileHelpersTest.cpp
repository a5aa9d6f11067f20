/*
 * Checks the file helpers on real paths: FileSizeOf gives -1 for a folder or a missing path and
 * full 64-bit sizes, FreeSpaceOf answers for a path whose folders are not made yet and gives -1
 * for an empty one, and MakeTempFile makes distinct empty files.
 */
#include "engine/FileHelpers.h"

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(FileHelpers, FileSizeOf) {
    test::TempDir dir;
    EXPECT_EQ(FileSizeOf(dir.path().string()), -1) << "a folder";
    EXPECT_EQ(FileSizeOf((dir / "missing").string()), -1);
    EXPECT_EQ(FileSizeOf(dir.Write("five", "12345").string()), 5);
    // A sparse file of 5 GiB: sizes are not cut to 32 bits.
    const auto big = dir / "big";
    std::ofstream(big).close();
    // 5 << 30 is 5368709120 bytes, above the 4294967296 a 32-bit count can hold; resize_file
    // reaches it without writing any data.
    std::filesystem::resize_file(big, 5ll << 30);
    EXPECT_EQ(FileSizeOf(big.string()), 5ll << 30);
}

TEST(FileHelpers, FreeSpaceOfNearestExistingFolder) {
    test::TempDir dir;
    const int64_t free = FreeSpaceOf(dir.path().string());
    EXPECT_GT(free, 0);
    EXPECT_GT(FreeSpaceOf((dir / "not/yet/made.zip").string()), 0);
    EXPECT_EQ(FreeSpaceOf(""), -1);
}

TEST(FileHelpers, MakeTempFileCreatesAnEmptyFile) {
    const std::string a = MakeTempFile();
    const std::string b = MakeTempFile();
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(FileSizeOf(a), 0);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

} // namespace
} // namespace karvelo
