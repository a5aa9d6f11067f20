// The terminal program, run as a user would run it.
#include "support/TempDir.h"
#include "tools/ZipArchives.h"

#include <gtest/gtest.h>

namespace karvelo::test {
namespace {
namespace fs = std::filesystem;

// The built program, found under the build folder.
const std::string kProgram = KARVELO_BINARY_DIR "/src/apps/karvelo-zipfix/karvelo-zipfix";

TEST(ZipFixCli, RepairsIntoTheProposedNameAndLogsBesideIt) {
    TempDir dir;
    // The space in the name checks that the program handles paths that need quoting.
    const fs::path zip = ZipWithTool(dir, "my files.zip", {{"a.txt", "aaaa"}, {"b.txt", "bb"}});
    // Cutting 30 bytes breaks the central directory but leaves both members' local headers and
    // data whole.
    fs::resize_file(zip, fs::file_size(zip) - 30); // into the central directory
    // Takes the first proposed name, so the program has to move on to (2).
    dir.Write("my files REPAIRED.zip", "already there");

    const std::string out = ShellOutput(kProgram + " " + Quoted(zip.string()));
    const fs::path repaired = dir / "my files REPAIRED (2).zip";
    const fs::path log = dir / "my files REPAIRED (2).txt";
    // Standard output gives each report, the totals, and then the paths of the repaired archive
    // and of the log, which share a stem and differ in extension.
    EXPECT_EQ(out, "a.txt\t seems to be OK\n"
                   "b.txt\t seems to be OK\n"
                   "Total files: 2\n"
                   "Errors: 0\n"
                   "Repaired archive: " +
                       repaired.string() +
                       "\n"
                       "Log: " +
                       log.string() + "\n");
    EXPECT_EQ(UnzipNames(repaired), (std::vector<std::string>{"a.txt", "b.txt"}));
    // The log starts with the damaged file's path, lists the reports, then a line of 36 stars and
    // the totals.
    EXPECT_EQ(ReadFileBytes(log), "************ REPAIRING " + zip.string() + "\n\n" +
                                      "a.txt\t seems to be OK\nb.txt\t seems to be OK\n\n" +
                                      std::string(36, '*') + "\nTotal files: 2\nErrors: 0\n");
}

// The exit status tells whether a repair ran, not whether anything was recovered.
TEST(ZipFixCli, ExitStatusTellsWhetherTheRepairRan) {
    TempDir dir;
    const fs::path junk = dir.Write("junk.zip", "no archive here");
    const std::string q = " >/dev/null 2>&1";
    EXPECT_EQ(
        Shell(kProgram + " " + Quoted(junk.string()) + " " + Quoted((dir / "o.zip").string()) + q),
        0);
    // A file with no members still counts as a run: status 0 and an empty output archive.
    EXPECT_EQ(fs::file_size(dir / "o.zip"), 0u);
    // A missing source gives 1, while no arguments or three arguments give 2.
    EXPECT_EQ(Shell(kProgram + " " + Quoted((dir / "missing.zip").string()) + q), 1);
    EXPECT_EQ(Shell(kProgram + q), 2);
    EXPECT_EQ(Shell(kProgram + " a b c" + q), 2);
    // The missing source's error message is printed.
    EXPECT_NE(ShellOutput(kProgram + " " + Quoted((dir / "missing.zip").string()) + " 2>&1")
                  .find("No input or no output stream has been defined"),
              std::string::npos);
}

} // namespace
} // namespace karvelo::test
