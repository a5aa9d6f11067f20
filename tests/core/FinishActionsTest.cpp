/*
 * Checks four pieces of the end-of-work code against fakes: SoundQueue playing files one after
 * another through a fake player, NextDialEntry and DialRoundsWanted walking a list of dial entries
 * round by round, RunFinishSequence turning the machine off, hanging up and exiting in that order,
 * and ShutdownDayReached comparing days. Dial entries carry a first letter, Y for enabled and N
 * for disabled, and NextDialEntry returns the name after it. The finish sequence gets its shutdown
 * and exit steps as two callbacks, so the tests count calls instead of acting.
 */
#include "core/DialCycle.h"
#include "core/FinishSequence.h"
#include "core/SoundQueue.h"
#include "support/FakeDialUp.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <climits>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

using test::FakeDialUp;
using test::FakeSoundPlayer;
using test::ScriptedPrompter;

TEST(SoundQueue, SoundsPlayOneAfterAnotherAndMissingFilesAreSkipped) {
    test::TempDir dir;
    const std::string done = dir.Write("done.wav", "RIFF");
    const std::string error = dir.Write("error.wav", "RIFF");
    const std::string missing = dir / "missing.wav";
    FakeSoundPlayer player;
    SoundQueue sounds(player);

    // missing queues behind done; when its turn comes the file is not there, so the queue goes
    // straight on to error.
    sounds.PlaySound(done);
    sounds.PlaySound(missing);
    sounds.PlaySound(error);
    EXPECT_EQ(player.started, std::vector<std::string>{done});
    player.EndSound();
    EXPECT_EQ(player.started, (std::vector<std::string>{done, error}));
    EXPECT_TRUE(sounds.Playing());
    player.EndSound();
    EXPECT_FALSE(sounds.Playing());

    // An idle queue skips a missing file at once and stays idle; the next existing file starts
    // playing, the third start in all.
    sounds.PlaySound(missing);
    EXPECT_FALSE(sounds.Playing());
    sounds.PlaySound(done);
    EXPECT_EQ(player.started.size(), 3u);
}

TEST(DialCycle, EnabledEntriesAreDialledInTurnWhileRoundsRemain) {
    // Counters are {rounds, index}. When no enabled entry is found the rounds climb one past
    // repeatDialing and nothing is dialled: {NOff} with 3 gives 4, the empty list with 2 gives 3.
    // Two enabled entries are dialled in turn: One from index 0, then Two from index 1, after
    // which the index is back at 0.
    const struct {
        std::vector<std::string> connections;
        int repeatDialing;
        DialCounters before;
        std::optional<std::string> dialled;
        DialCounters after;
    } cases[] = {
        // The first entry disabled: the second is dialled, and passing the end
        // of the list counts a second round.
        {{"NFirst", "YSecond"}, 3, {0, 0}, "Second", {2, 0}},
        {{"NFirst", "YSecond"}, 2, {2, 0}, std::nullopt, {3, 0}},
        {{"YOnly"}, 5, {0, 0}, "Only", {2, 0}},
        {{"YOne", "YTwo"}, 5, {0, 0}, "One", {1, 1}},
        {{"YOne", "YTwo"}, 5, {1, 1}, "Two", {3, 0}},
        {{"NOff"}, 3, {0, 0}, std::nullopt, {4, 0}},
        {{}, 2, {0, 0}, std::nullopt, {3, 0}},
    };
    for (const auto& c : cases) {
        DialCounters counters = c.before;
        EXPECT_EQ(NextDialEntry(c.connections, c.repeatDialing, counters), c.dialled)
            << c.connections.size() << " entries, rounds " << c.before.rounds;
        EXPECT_EQ(counters.rounds, c.after.rounds);
        EXPECT_EQ(counters.index, c.after.index);
    }
}

// A settings file may hold any number of rounds: they are kept at the
// options dialog's most, so that a list without an enabled entry ends.
TEST(DialCycle, RoundsFromASettingsFileAreKeptInRange) {
    // A TOptions straight from its constructor, holding only the rounds set below.
    TOptions settings;
    settings.SetRepeatDialing(INT_MAX);
    DialCounters counters;
    // INT_MAX is brought down to a limit that a list with no enabled entry passes at 101 rounds,
    // so the search still ends.
    EXPECT_EQ(NextDialEntry({"NOff"}, DialRoundsWanted(settings), counters), std::nullopt);
    EXPECT_EQ(counters.rounds, 101);
    settings.SetRepeatDialing(INT_MIN);
    // Negative counts come back as 0.
    EXPECT_EQ(DialRoundsWanted(settings), 0);
}

// Bundles the fakes one finish run needs; sounds is declared after player because it is built on
// it.
struct FinishRun {
    FakeDialUp dialUp;
    ScriptedPrompter prompter;
    FakeSoundPlayer player;
    SoundQueue sounds{player};
    TOptions settings;
    // Counts of the shutdown and exit callbacks made.
    int shutdowns = 0;
    int exits = 0;

    // The shutdown callback returns shutdownGoesOn; false is the cancelled count-down, after which
    // the sequence neither hangs up nor exits.
    void Run(const FinishFlags& flags, bool shutdownGoesOn) {
        RunFinishSequence(flags, settings, dialUp, prompter, sounds,
                          {[&] {
                               ++shutdowns;
                               return shutdownGoesOn;
                           },
                           [&] { ++exits; }});
    }
};

TEST(FinishSequence, RunsTurnOffThenHangUpThenExitAsChosen) {
    // Traced from the cases: with all three flags and a cancelled count-down there is one shutdown
    // call and nothing else; with askClosing off both connections are hung up, Modem first;
    // answering No skips the hang-up but still exits, and Cancel skips both.
    const struct {
        const char* name;
        FinishFlags flags;
        bool shutdownGoesOn;
        bool connected;
        bool askClosing;
        std::optional<MsgButton> answer;
        int shutdowns;
        std::vector<std::string> hungUp;
        int exits;
    } cases[] = {
        {"exit only", {false, false, true}, true, true, true, {}, 0, {}, 1},
        {"count-down cancelled", {true, true, true}, false, true, true, {}, 1, {}, 0},
        {"turned off, then all",
         {true, true, true},
         true,
         true,
         false,
         {},
         1,
         {"Modem", "Other"},
         1},
        {"no connection", {false, true, true}, true, false, true, {}, 0, {}, 1},
        {"asked, Yes",
         {false, true, true},
         true,
         true,
         true,
         MsgButton::Yes,
         0,
         {"Modem", "Other"},
         1},
        {"asked, No", {false, true, true}, true, true, true, MsgButton::No, 0, {}, 1},
        {"asked, Cancel", {false, true, true}, true, true, true, MsgButton::Cancel, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FinishRun run;
        run.settings.SetAskClosing(c.askClosing);
        // A connected case has two active connections: the fake's own dial named Modem and one
        // more named Other.
        if (c.connected) {
            std::string status;
            run.dialUp.StartDial("Modem", status);
            run.dialUp.active.push_back({"Other", "other-uuid"});
        }
        if (c.answer)
            run.prompter.answers.push_back(*c.answer);
        run.Run(c.flags, c.shutdownGoesOn);
        EXPECT_EQ(run.shutdowns, c.shutdowns);
        EXPECT_EQ(run.dialUp.hungUp, c.hungUp);
        EXPECT_EQ(run.exits, c.exits);
        // The question comes only when connections are to be closed, exist and asking is on, and
        // only if a chosen shutdown went on.
        const bool asked = c.flags.closeConnection && c.connected && c.askClosing &&
                           (!c.flags.turnOffPC || c.shutdownGoesOn);
        ASSERT_EQ(run.prompter.messages.size(), asked ? 1u : 0u);
        if (asked) {
            const MessageRequest& question = run.prompter.messages[0];
            EXPECT_EQ(question.text, "Do You wish to close ALL Internet connections?");
            EXPECT_EQ(question.title, "Disconnecting");
            EXPECT_EQ(question.defaultButton, MsgButton::Cancel);
            EXPECT_EQ(question.icon, MsgIcon::Question);
        }
    }
}

TEST(FinishSequence, TheClosingSoundPlaysOnlyWhenThereIsAConnection) {
    test::TempDir dir;
    const std::string sound = dir.Write("close.wav", "RIFF");
    for (const bool connected : {false, true}) {
        FinishRun run;
        run.settings.SetUseSndCloseConn(true);
        run.settings.SetSndCloseConn(sound);
        if (connected)
            run.dialUp.active.push_back({"Other", "other-uuid"});
        // Closing connections is the only flag set; the sound plays only when a connection exists
        // to close.
        run.Run({false, true, false}, true);
        EXPECT_EQ(run.player.started.size(), connected ? 1u : 0u);
    }
}

TEST(FinishSequence, TheTurnOffAlarmActsOnlyOnTheChosenDay) {
    // A whole-day value; the checks add hours to it.
    const TDateTime today = 46368.0;
    const TDateTime elevenPm = 23.0 / 24.0;
    // ShutdownDayReached goes by the day: tomorrow's 23:00 against today's 23:00 is false, the
    // same moment is true, and today's 23:00 against today's noon is true although the hour has
    // not come.
    EXPECT_FALSE(ShutdownDayReached(today + 1 + elevenPm, today + elevenPm));
    EXPECT_TRUE(ShutdownDayReached(today + 1 + elevenPm, today + 1 + elevenPm));
    EXPECT_TRUE(ShutdownDayReached(today + elevenPm, today + 0.5));
}

} // namespace
} // namespace karvelo
