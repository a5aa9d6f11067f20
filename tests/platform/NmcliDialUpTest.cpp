/*
 * These tests cover NmcliDialUp's handling of nmcli. First they check how a terse output line is
 * split into fields, with a backslash escaping a colon or another backslash. Then a shell script
 * named nmcli is put first on PATH. It appends each call's arguments to a calls file, and it
 * answers "connection show" with four connections of different types; every other call prints
 * nothing. The tests then read the calls file to see which connections were listed, hung up and
 * dialed.
 */
#include "platform/desktop/NmcliDialUp.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

// "\\:" stays inside its field as a colon and "\\\\" becomes one backslash. Trailing colons still
// end fields, so "back\\slash::" yields three fields, two of them empty.
TEST(NmcliDialUp, TerseLinesSplitAtUnescapedColons) {
    const struct {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"Modem:1234:gsm", {"Modem", "1234", "gsm"}},
        {"Home\\: DSL:ab-cd:pppoe", {"Home: DSL", "ab-cd", "pppoe"}},
        {"back\\\\slash::", {"back\\slash", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitTerseLine(c.line), c.fields) << c.line;
}

// NetworkManager does not run here: a stand-in nmcli on the PATH lists one
// connection of each kind and logs how it was called.
class FakeNmcli : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string log = (dir_ / "calls").string();
        dir_.Write("nmcli",
                   "#!/bin/sh\n"
                   "echo \"$@\" >> '" +
                       log +
                       "'\n"
                       "case \"$*\" in\n"
                       "  *'connection show'*) printf '%s\\n' 'Office Wi-Fi:w-1:802-11-wireless'"
                       " 'Mobile\\: Stick:m-2:gsm' 'Wired:e-3:802-3-ethernet' 'DSL:p-4:pppoe' ;;\n"
                       "esac\n");
        // The script has to be executable to be run from PATH; owner_all gives the owner read,
        // write and execute.
        std::filesystem::permissions(dir_ / "nmcli", std::filesystem::perms::owner_all);
        // The old PATH is kept and the temporary folder is put before it, so this script is found
        // ahead of any other nmcli. TearDown restores the kept value.
        oldPath_ = std::getenv("PATH");
        setenv("PATH", (dir_.path().string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }
    std::string Calls() const { return test::ReadFileBytes(dir_ / "calls"); }

    test::TempDir dir_;
    std::string oldPath_;
};

TEST_F(FakeNmcli, OnlyModemLikeConnectionsAreEntriesAndAreHungUp) {
    NmcliDialUp dialUp;
    // Only the gsm and pppoe connections become entries; the wireless and wired ones are left out.
    // The escaped colon in "Mobile\: Stick" comes back unescaped.
    EXPECT_EQ(dialUp.Entries(), (std::vector<std::string>{"Mobile: Stick", "DSL"}));
    const std::vector<DialUpConnection> active = dialUp.ActiveConnections();
    ASSERT_EQ(active.size(), 2u);
    for (const DialUpConnection& connection : active)
        dialUp.HangUp(connection);
    const std::string calls = Calls();
    // Hang-up addresses each connection by its uuid, and the uuids of the two excluded connections
    // must appear in no call at all.
    EXPECT_NE(calls.find("connection down uuid m-2"), std::string::npos) << calls;
    EXPECT_NE(calls.find("connection down uuid p-4"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("w-1"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("e-3"), std::string::npos) << calls;
}

TEST_F(FakeNmcli, DialingAnEntryBringsItUpByName) {
    NmcliDialUp dialUp;
    std::string status;
    ASSERT_TRUE(dialUp.StartDial("Mobile: Stick", status));
    DialState state = DialState::Dialing;
    // The dial finishes in the background, so the loop runs Qt events and polls State every 10 ms.
    // It gives up after 500 rounds, about five seconds, or as soon as the state leaves Dialing.
    for (int i = 0; i < 500 && state == DialState::Dialing; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
        state = dialUp.State(status);
    }
    EXPECT_EQ(state, DialState::Connected);
    // The dial call must pass a wait of 90 and the connection's unescaped name.
    EXPECT_NE(Calls().find("--wait 90 connection up id Mobile: Stick"), std::string::npos);
}

} // namespace
} // namespace karvelo
