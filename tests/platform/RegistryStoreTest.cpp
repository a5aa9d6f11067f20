// The registry store: typed values, paths, moved keys, and its file with
// the backup that a damaged or interrupted save falls back to.
#include "platform/RegistryStore.h"

#include "platform/RegistryFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kMstcp = "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP";
const std::string kScheduler =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RemoteComputer\\"
    "NameSpace\\{D6277990-4C6A-11CF-8D87-00AA0060F5BF}";

// What each kind of value reads as: a receive window is written as a DWORD
// or as decimal text, and either reads back as the number.
TEST(RegistryValues, ReadAsNumberAndText) {
    struct Case {
        RegValue written;
        std::optional<uint32_t> number;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {RegValue::Dword(5840), 5840, "5840"},
        {RegValue::Dword(0xffffffff), 0xffffffff, "4294967295"},
        {RegValue::String("5840"), 5840, "5840"},
        {RegValue::String("4294967296"), std::nullopt, "4294967296"},
        {RegValue::String("-1"), std::nullopt, "-1"},
        {RegValue::String(" 64"), std::nullopt, " 64"},
        {RegValue::String("64k"), std::nullopt, "64k"},
        {RegValue::String(""), std::nullopt, ""},
        {RegValue::Binary(std::string("\1\0\0\0", 4)), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        RegistryKeys keys;
        ASSERT_TRUE(keys.SetValue(kMstcp, "DefaultRcvWindow", c.written));
        const auto read = keys.Value(kMstcp, "DefaultRcvWindow");
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, c.written);
        EXPECT_EQ(read->AsNumber(), c.number) << c.written.data;
        EXPECT_EQ(read->AsText(), c.text) << c.written.data;
        EXPECT_EQ(keys.ReadDword(kMstcp, "DefaultRcvWindow", 8192), c.number.value_or(8192));
    }
}

TEST(RegistryValues, AbsentValuesDefaultValueAndCase) {
    RegistryKeys keys;
    EXPECT_EQ(keys.ReadDword(kMstcp, "DefaultRcvWindow", 8192), 8192u);
    EXPECT_FALSE(keys.KeyExists(kMstcp)) << "reading creates no key";

    // Names of keys and values match whatever their case; a leading or
    // doubled backslash changes nothing.
    ASSERT_TRUE(keys.WriteString(kMstcp, "DefaultTTL", "128"));
    const std::string other =
        "hkey_local_machine\\\\SYSTEM\\currentcontrolset\\services\\vxd\\mstcp";
    EXPECT_EQ(keys.Value(other, "defaultttl"), RegValue::String("128"));
    ASSERT_TRUE(keys.WriteString(other, "DEFAULTTTL", "64"));
    EXPECT_EQ(keys.ValueNames(kMstcp), std::vector<std::string>{"DefaultTTL"});
    EXPECT_EQ(keys.Value(kMstcp, "DefaultTTL")->data, "64");
    EXPECT_EQ(keys.SubkeyNames("HKEY_LOCAL_MACHINE"), std::vector<std::string>{"System"});

    // The default value is the one named "", apart from the named ones.
    const std::string ipmtu = "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\"
                              "Net\\0000\\Ndi\\params\\IPMTU";
    EXPECT_FALSE(keys.ValueExists(ipmtu, ""));
    ASSERT_TRUE(keys.WriteString(ipmtu, "", "1400"));
    ASSERT_TRUE(keys.WriteString(ipmtu + "\\enum", "1400", "Custom (1400)"));
    EXPECT_EQ(keys.Value(ipmtu, "")->data, "1400");
    EXPECT_EQ(keys.ValueNames(ipmtu), std::vector<std::string>{""});

    // A value's type follows its last write.
    ASSERT_TRUE(keys.WriteDword(kMstcp, "DefaultRcvWindow", 5840));
    ASSERT_TRUE(keys.WriteString(kMstcp, "DefaultRcvWindow", "11680"));
    EXPECT_EQ(keys.Value(kMstcp, "DefaultRcvWindow")->type, RegType::String);
}

TEST(RegistryKeys, CreateDeleteAndRefusedPaths) {
    RegistryKeys keys;
    const std::string adapter =
        "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\Net";
    ASSERT_TRUE(keys.WriteBinary(adapter + "\\0000", "SLOWNET", std::string(1, '\1')));
    ASSERT_TRUE(keys.CreateKey(adapter + "\\0001\\Ndi"));
    EXPECT_TRUE(keys.KeyExists(adapter));
    EXPECT_EQ(keys.SubkeyNames(adapter), (std::vector<std::string>{"0000", "0001"}));

    // Deleting a value never makes its key; deleting a key takes its subkeys.
    EXPECT_FALSE(keys.DeleteValue(adapter + "\\0002", "SLOWNET"));
    EXPECT_FALSE(keys.KeyExists(adapter + "\\0002"));
    EXPECT_TRUE(keys.DeleteValue(adapter + "\\0000", "slownet"));
    EXPECT_FALSE(keys.DeleteValue(adapter + "\\0000", "SLOWNET"));
    EXPECT_TRUE(keys.KeyExists(adapter + "\\0000")) << "a key stays without its values";
    EXPECT_TRUE(keys.DeleteKey(adapter + "\\0001"));
    EXPECT_FALSE(keys.KeyExists(adapter + "\\0001"));
    EXPECT_FALSE(keys.KeyExists(adapter + "\\0001\\Ndi"));
    EXPECT_FALSE(keys.DeleteKey(adapter + "\\0001"));
    EXPECT_TRUE(keys.KeyExists(adapter + "\\0000"));

    // The roots always exist; a path without one, or a name with a line
    // break, is refused.
    EXPECT_TRUE(keys.KeyExists("HKEY_CURRENT_USER"));
    for (const std::string bad : {"", "\\", "System\\CurrentControlSet", "HKLM\\Software",
                                  "HKEY_LOCAL_MACHINE\\Soft\nware"}) {
        EXPECT_FALSE(keys.CreateKey(bad)) << bad;
        EXPECT_FALSE(keys.WriteDword(bad, "x", 1)) << bad;
        EXPECT_FALSE(keys.KeyExists(bad)) << bad;
    }
}

// The remote task scheduler's key goes aside with its subkeys and values
// and comes back the same.
TEST(RegistryKeys, MoveKeyWithSubkeys) {
    RegistryKeys keys;
    ASSERT_TRUE(keys.WriteString(kScheduler, "", "Scheduled Tasks"));
    ASSERT_TRUE(keys.WriteDword(kScheduler + "\\Inner\\Deep", "Flag", 7));
    const auto before = keys.Entries();
    const std::string aside = kScheduler + " Disabled";

    ASSERT_TRUE(keys.MoveKey(kScheduler, aside));
    EXPECT_FALSE(keys.KeyExists(kScheduler));
    EXPECT_TRUE(keys.KeyExists(aside));
    EXPECT_EQ(keys.Value(aside, "")->data, "Scheduled Tasks");
    EXPECT_EQ(keys.ReadDword(aside + "\\inner\\deep", "flag", 0), 7u);
    EXPECT_FALSE(keys.MoveKey(kScheduler, aside)) << "the key is already aside";

    // Back again under the name given, also in another case.
    ASSERT_TRUE(keys.MoveKey(aside, kScheduler));
    EXPECT_FALSE(keys.KeyExists(aside));
    const auto after = keys.Entries();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].path, before[i].path);
        EXPECT_EQ(after[i].values, before[i].values);
    }

    // Never over another key, into itself, or from or to a root.
    ASSERT_TRUE(keys.CreateKey(aside));
    EXPECT_FALSE(keys.MoveKey(kScheduler, aside));
    EXPECT_FALSE(keys.MoveKey(kScheduler, kScheduler + "\\Inner\\Mine"));
    EXPECT_FALSE(keys.MoveKey("HKEY_LOCAL_MACHINE", "HKEY_USERS\\Copy"));
    EXPECT_FALSE(keys.MoveKey(kScheduler, "HKEY_USERS"));
    EXPECT_TRUE(keys.KeyExists(kScheduler + "\\Inner\\Deep"));
    // Below another parent, whose keys are made.
    EXPECT_TRUE(keys.MoveKey(kScheduler, "HKEY_CURRENT_USER\\Kept\\Scheduler"));
    EXPECT_EQ(keys.ReadDword("HKEY_CURRENT_USER\\Kept\\Scheduler\\Inner\\Deep", "Flag", 0), 7u);
}

class RegistryStoreTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    RegistryStore store{dir.path().string(), prompter};

    RegistryStore Reloaded() {
        RegistryStore again(dir.path().string(), prompter);
        again.Load();
        return again;
    }
};

// Every kind of value, odd names and empty keys come back from the file.
TEST_F(RegistryStoreTest, FileKeepsEverything) {
    EXPECT_FALSE(store.Load()) << "no file yet";
    const std::string odd = "HKEY_CURRENT_USER\\Name \"with\" ]brackets[ and spaces ";
    ASSERT_TRUE(store.WriteDword(kMstcp, "DefaultRcvWindow", 5840));
    ASSERT_TRUE(store.WriteString(kMstcp, "DefaultTTL", "128"));
    ASSERT_TRUE(store.WriteString(kMstcp, "", "default text"));
    ASSERT_TRUE(store.WriteBinary(kMstcp, "SLOWNET", std::string("\0\1\n\xff", 4)));
    ASSERT_TRUE(store.WriteBinary(kMstcp, "Empty", ""));
    ASSERT_TRUE(store.WriteString(odd, "a \"quoted\\\" name\r\n", std::string("tab\there\0", 9)));
    ASSERT_TRUE(store.CreateKey(kScheduler));
    ASSERT_TRUE(store.WriteDword("HKEY_USERS", "OnTheRoot", 1));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(fs::status(dir / "registry.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const RegistryStore again = Reloaded();
    EXPECT_TRUE(prompter.messages.empty());
    const auto saved = store.Entries();
    const auto read = again.Entries();
    ASSERT_EQ(read.size(), saved.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].path, saved[i].path);
        EXPECT_EQ(read[i].values, saved[i].values) << read[i].path;
    }
    EXPECT_TRUE(again.KeyExists(kScheduler));

    const std::string text = test::ReadFileBytes(dir / "registry.ini");
    EXPECT_TRUE(text.starts_with("Karvelo registry 1\n")) << text;
    for (const std::string line :
         {"\n@=\"default text\"\n", "\n\"DefaultRcvWindow\"=dword:000016d0\n",
          "\n\"SLOWNET\"=hex:00,01,0a,ff\n", "\n\"Empty\"=hex:\n",
          "\n\"a \\\"quoted\\\\\\\" name\\x0d\\x0a\"=\"tab\\x09here\\x00\"\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

// A file that cannot be read is set aside and its backup (the file before
// the last save) is read instead; the user is told once.
TEST_F(RegistryStoreTest, DamagedFileFallsBackToItsBackup) {
    const std::string bad[] = {
        "",
        "Karvelo registry 2\n",
        "Karvelo registry 1\n\"NoKey\"=dword:00000001\n",
        "Karvelo registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=dword:123\n",
        "Karvelo registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"unterminated\n",
        "Karvelo registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"bad \\q escape\"\n",
        "Karvelo registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:01,0\n",
        "Karvelo registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:01,\n",
        "Karvelo registry 1\n[NoRoot\\A]\n",
        "Karvelo registry 1\n[HKEY_LOCAL_MACHINE\\A\n",
        "Karvelo registry 1\n[HKEY_LOCAL_MACHINE\\A\0]\n"s,
    };
    ASSERT_TRUE(store.WriteDword(kMstcp, "DefaultRcvWindow", 8192));
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.WriteDword(kMstcp, "DefaultRcvWindow", 5840));
    ASSERT_TRUE(store.Save());
    const std::string backup = test::ReadFileBytes(dir / "registry.bak");
    for (const std::string& text : bad) {
        dir.Write("registry.ini", text);
        dir.Write("registry.bak", backup);
        prompter.messages.clear();
        const RegistryStore again = Reloaded();
        EXPECT_EQ(again.ReadDword(kMstcp, "DefaultRcvWindow", 0), 8192u) << text;
        ASSERT_EQ(prompter.messages.size(), 1u) << text;
        EXPECT_EQ(prompter.messages[0].title, "Damaged file");
        EXPECT_NE(prompter.messages[0].text.find("was read instead"), std::string::npos);
        EXPECT_EQ(test::ReadFileBytes(dir / "registry.ini.damaged"), text);
        fs::remove(dir / "registry.ini.damaged");
    }

    // Both damaged: nothing but the roots, and the user hears of both.
    dir.Write("registry.ini", "garbage");
    dir.Write("registry.bak", "garbage too");
    prompter.messages.clear();
    RegistryStore again(dir.path().string(), prompter);
    EXPECT_FALSE(again.Load());
    EXPECT_FALSE(again.KeyExists(kMstcp));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find("damaged too"), std::string::npos);
}

// A save cut off before its new file took the file's place leaves the old
// content, and the next save goes through.
TEST_F(RegistryStoreTest, InterruptedSaveKeepsTheOldContent) {
    ASSERT_TRUE(store.WriteString(kMstcp, "DefaultTTL", "32"));
    ASSERT_TRUE(store.Save());
    dir.Write("registry.ini.new", "Karvelo registry 1\n[HKEY_LOCAL_MACHINE\\Half");

    RegistryStore again = Reloaded();
    EXPECT_EQ(again.Value(kMstcp, "DefaultTTL")->data, "32");
    EXPECT_TRUE(prompter.messages.empty());
    ASSERT_TRUE(again.WriteString(kMstcp, "DefaultTTL", "128"));
    ASSERT_TRUE(again.Save());
    EXPECT_FALSE(fs::exists(dir / "registry.ini.new"));
    EXPECT_EQ(Reloaded().Value(kMstcp, "DefaultTTL")->data, "128");
    EXPECT_NE(test::ReadFileBytes(dir / "registry.bak").find("\"32\""), std::string::npos);
}

TEST_F(RegistryStoreTest, SaveThatFailsSaysSo) {
    RegistryStore nowhere((dir / "missing" / "folder").string(), prompter);
    ASSERT_TRUE(nowhere.WriteDword(kMstcp, "DefaultRcvWindow", 5840));
    EXPECT_FALSE(nowhere.Save());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "I can't write to file " + (dir / "missing" / "folder" / "registry.ini").string());
}

} // namespace
} // namespace karvelo
