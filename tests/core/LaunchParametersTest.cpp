/*
 * Checks how the program's command-line words are sorted and how a later start's words are passed
 * on. ParseLaunchParameters takes the tray option in many spellings, stops at the first existing
 * task file, keeps download addresses in order and collects the other words as unknown.
 * LaunchMessage turns the result into text that ReadLaunchMessage reads back, or show when there
 * is nothing to pass.
 */
#include "core/LaunchParameters.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace karvelo {
namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The next search starts after the inserted text, so a replacement that contains from is not
    // replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(LaunchParameters, EverySpellingOfTheTrayOptionStartsInTheTray) {
    for (const std::string spelling : {"-a", "/-a", "--a", "A", "\\a", "//--\\\\A"})
        EXPECT_TRUE(ParseLaunchParameters({spelling}).trayStart) << spelling;
    EXPECT_FALSE(ParseLaunchParameters({"-b"}).trayStart);
    // The option must be the letter a alone.
    EXPECT_FALSE(ParseLaunchParameters({"-ab"}).trayStart);
}

TEST(LaunchParameters, AnExistingTaskFileIsRememberedAndEndsTheScan) {
    test::TempDir dir;
    const std::string file = dir.Write("List.KvT", "x").string();
    const LaunchParameters launch = ParseLaunchParameters({file, "-a"});
    EXPECT_EQ(launch.pendingTaskFile, file);
    // The -a after the file is never looked at.
    EXPECT_FALSE(launch.trayStart);

    const std::string missing = (dir / "missing.kvt").string();
    EXPECT_EQ(ParseLaunchParameters({missing}).pendingTaskFile, "");
    EXPECT_EQ(ParseLaunchParameters({missing}).unknown, std::vector<std::string>{missing});

    // A launcher passes a dropped file as a file:// address.
    test::TempDir spaced;
    const std::string named = spaced.Write("my list.kvt", "x").string();
    EXPECT_EQ(ParseLaunchParameters({"file://" + ReplaceAll(named, " ", "%20")}).pendingTaskFile,
              named);
}

// Addresses to download are kept in order; what is neither an address, a
// task file nor "-a" is kept to be reported.
TEST(LaunchParameters, AddressesAreKeptAndOtherWordsAreReported) {
    const LaunchParameters launch =
        ParseLaunchParameters({"https://example.org/a.iso", "-a", "notes.txt",
                               "FTP://ftp.example.org/pub/b.zip", "mailto:x@example.org", "-x"});
    EXPECT_EQ(launch.addresses, (std::vector<std::string>{"https://example.org/a.iso",
                                                          "FTP://ftp.example.org/pub/b.zip"}));
    EXPECT_TRUE(launch.trayStart);
    EXPECT_EQ(launch.unknown,
              (std::vector<std::string>{"notes.txt", "mailto:x@example.org", "-x"}));
}

// A later start hands its task file and addresses to the running program.
TEST(LaunchParameters, TheMessageToTheRunningProgramCarriesFileAndAddresses) {
    // With nothing but -a there is nothing to pass, so the message is the bare show.
    EXPECT_EQ(LaunchMessage(ParseLaunchParameters({"-a"})), "show");
    LaunchParameters launch;
    launch.pendingTaskFile = "/home/u/list.kvt";
    launch.addresses = {"http://example.org/a b.zip", "ftp://example.org/c.zip"};
    const LaunchParameters read = ReadLaunchMessage(LaunchMessage(launch));
    EXPECT_EQ(read.pendingTaskFile, launch.pendingTaskFile);
    EXPECT_EQ(read.addresses, launch.addresses);
    EXPECT_TRUE(ReadLaunchMessage("show").addresses.empty());
}

} // namespace
} // namespace karvelo
