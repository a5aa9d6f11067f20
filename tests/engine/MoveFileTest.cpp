#include "engine/MoveFile.h"

#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace karvelo {
namespace {

// A file moves into a folder made for it, also to another file system
// (/dev/shm where it is one), and never over a file already there.
TEST(MoveFile, KeepsTheBytesAndReplacesNothing) {
    test::TempDir dir;
    const std::string from = dir.Write("part.bin", "partial bytes").string();
    const std::string to = (dir / "new/folder/part.bin").string();
    EXPECT_FALSE(MoveFileTo(from, to));
    EXPECT_EQ(test::ReadFileBytes(to), "partial bytes");
    EXPECT_FALSE(std::filesystem::exists(from));

    const std::string there = dir.Write("there.bin", "other").string();
    EXPECT_EQ(MoveFileTo(to, there), std::errc::file_exists);
    EXPECT_EQ(test::ReadFileBytes(there), "other");
    EXPECT_EQ(test::ReadFileBytes(to), "partial bytes");
    EXPECT_TRUE(MoveFileTo((dir / "missing").string(), (dir / "m2").string()));

    std::error_code ec;
    if (!std::filesystem::is_directory("/dev/shm", ec))
        GTEST_SKIP() << "no /dev/shm";
    const std::string away = "/dev/shm/karvelo-move-" + std::to_string(::getpid()) + ".bin";
    EXPECT_FALSE(MoveFileTo(to, away));
    EXPECT_EQ(test::ReadFileBytes(away), "partial bytes");
    EXPECT_FALSE(std::filesystem::exists(to));
    std::filesystem::remove(away, ec);
}

} // namespace
} // namespace karvelo
