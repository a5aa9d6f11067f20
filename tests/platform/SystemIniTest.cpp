// The system.ini beside the registry: sections and keys read and written
// as the old pages did, kept in its file with a backup.
#include "platform/SystemIni.h"

#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each test gets a fresh temporary directory, a scripted prompter that records its messages, and a
// SystemIni built on both. Members initialise in declaration order, so dir and prompter exist
// before ini is constructed from them.
class SystemIniTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    SystemIni ini{dir.path().string(), prompter};
};

TEST_F(SystemIniTest, ReadWriteAndDeleteKeys) {
    // Before any write, a missing key returns the caller's default unchanged.
    EXPECT_EQ(ini.ReadString("386enh", "COMBoostTime", "not set"), "not set");
    ASSERT_TRUE(ini.WriteString("386Enh", "COMBoostTime", "1"));
    ASSERT_TRUE(ini.WriteString("boot", "shell", "Explorer.exe"));
    // Lookup ignores case and surrounding spaces in both section and key, so these padded,
    // differently cased names still find the "1" written above.
    EXPECT_EQ(ini.ReadString(" 386ENH ", "comboosttime ", "not set"), "1");
    // Rewriting under other casing keeps the first spelling of section and key (Format still shows
    // "386Enh" and "COMBoostTime") and trims the value " 2 " to "2".
    ASSERT_TRUE(ini.WriteString("386enh", "COMBOOSTTIME", " 2 "));
    EXPECT_EQ(ini.ReadString("386Enh", "COMBoostTime", ""), "2");
    // Sections appear in the order they were first written, separated by one blank line, each key
    // as key=value ending in "\n".
    EXPECT_EQ(ini.Format(), "[386Enh]\nCOMBoostTime=2\n\n[boot]\nshell=Explorer.exe\n");

    EXPECT_TRUE(ini.DeleteKey("386ENH", "comboosttime"));
    // A second delete of the same key and a delete in a missing section both report false rather
    // than succeeding silently.
    EXPECT_FALSE(ini.DeleteKey("386enh", "COMBoostTime"));
    EXPECT_FALSE(ini.DeleteKey("nosuch", "COMBoostTime"));
    EXPECT_FALSE(ini.ValueExists("386enh", "COMBoostTime"));
    // Deleting a section's last key leaves the empty section in place.
    EXPECT_TRUE(ini.SectionExists("386enh"));

    // Names and values that the file could not hold are refused.
    for (const auto& [section, key, value] : {std::tuple{"a]b", "k", "v"},
                                              {"s", "k=x", "v"},
                                              {"s", ";k", "v"},
                                              {"s", "[k", "v"},
                                              {"s", " ", "v"},
                                              {"s", "k", "two\nlines"},
                                              {"s\r", "k", "v"}}) {
        // A refused write must also leave no section behind, so a failed write has no side effect
        // on the content.
        EXPECT_FALSE(ini.WriteString(section, key, value)) << section << key << value;
        EXPECT_FALSE(ini.SectionExists(section)) << section;
    }
}

TEST_F(SystemIniTest, FileRoundTripAndDamage) {
    ASSERT_TRUE(ini.WriteString("386enh", "COMBoostTime", "4"));
    ASSERT_TRUE(ini.Save());
    ASSERT_TRUE(ini.WriteString("386enh", "COMBoostTime", "1"));
    ASSERT_TRUE(ini.Save());

    // A file written by hand, with comments, blank lines and a section
    // given twice, reads as expected.
    dir.Write("system.ini",
              "; edited\r\n\r\n[386enh]\r\n  A = 1 \r\n[boot]\r\nB=\r\n[386ENH]\r\nC=3\r\n");
    SystemIni read(dir.path().string(), prompter);
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.Format(), "[386enh]\nA=1\nC=3\n\n[boot]\nB=\n");

    for (const std::string& bad : {"A=1\n[386enh]\n"s, "[386enh]\nno equals sign\n"s,
                                   "[386enh]\nA=\0\n"s, "[386enh\nA=1\n"s}) {
        dir.Write("system.ini", bad);
        prompter.messages.clear();
        SystemIni again(dir.path().string(), prompter);
        EXPECT_TRUE(again.Load()) << bad;
        EXPECT_EQ(again.ReadString("386enh", "COMBoostTime", "not set"), "4") << bad;
        ASSERT_EQ(prompter.messages.size(), 1u) << bad;
        EXPECT_EQ(prompter.messages[0].title, "Damaged file");
        EXPECT_TRUE(fs::exists(dir / "system.ini.damaged"));
        fs::remove(dir / "system.ini.damaged");
    }
}

} // namespace
} // namespace karvelo
