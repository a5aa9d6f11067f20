/*
 * Checks that RemoveFile deletes a file outright or moves it to the trash depending on the
 * process-wide RecycledDel flag, that RemoveFileForGood ignores that flag, and that a missing path
 * still counts as removed.
 */
#include "engine/RemoveFile.h"

#include "engine/ProcessWide.h"
#include "platform/desktop/Trash.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace karvelo {
namespace {
namespace fs = std::filesystem;

TEST(RemoveFile, ForGoodOrToTheTrash) {
    test::TempDir dir;
    // Installs the desktop mover so that the trash case goes through MoveToTrash.
    SetTrashMover(MoveToTrash);
    // The trash lives below the data folder, on the file system of the file.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);

    Globals().RecycledDel = false;
    const auto gone = dir.Write("gone.txt", "x");
    EXPECT_TRUE(RemoveFile(gone.string()));
    EXPECT_FALSE(fs::exists(gone));

    Globals().RecycledDel = true;
    const auto trashed = dir.Write("trashed.txt", "y");
    EXPECT_TRUE(RemoveFile(trashed.string()));
    EXPECT_FALSE(fs::exists(trashed));
    EXPECT_TRUE(fs::exists(dir / "data/Trash/files/trashed.txt"));

    const auto bak = dir.Write("list.bak", "z");
    // RecycledDel is still true here, yet nothing lands in the trash.
    EXPECT_TRUE(RemoveFileForGood(bak.string()));
    EXPECT_FALSE(fs::exists(dir / "data/Trash/files/list.bak"));

    // A path that never existed still returns true.
    EXPECT_TRUE(RemoveFile((dir / "never there").string()));
    // Restores the flag and the environment so later tests in this process start from deletion for
    // good.
    Globals().RecycledDel = false;
    unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace karvelo
