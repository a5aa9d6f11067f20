// What follows the task dialog's OK: new tasks and edited ones.
#include "core/TaskEditRules.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

constexpr TDateTime kNow = 46000.5;
// TDateTime counts days, so a second is 1/86400 of one.
constexpr TDateTime kSecond = 1.0 / 86400.0;

TEST(TaskEditRules, AScheduledStartLessThanTwoSecondsAheadMovesTwoSecondsAhead) {
    // Only startAt tasks move: any start time before now plus two seconds, 0 included, becomes
    // exactly now plus two seconds; later times and other start modes are kept.
    const struct {
        TStart start;
        TDateTime startTime;
        TDateTime expected;
    } cases[] = {
        {TStart::startAt, kNow - 1, kNow + 2 * kSecond},           // long past
        {TStart::startAt, 0, kNow + 2 * kSecond},                  // never set
        {TStart::startAt, kNow + 1 * kSecond, kNow + 2 * kSecond}, // too close
        {TStart::startAt, kNow + 3 * kSecond, kNow + 3 * kSecond}, // far enough
        {TStart::startPlay, kNow - 1, kNow - 1},                   // not scheduled
        {TStart::startNowAll, kNow - 1, kNow - 1},
    };
    for (const auto& c : cases) {
        TOptions task;
        task.SetStart(c.start);
        task.SetStartTime(c.startTime);
        KeepStartTimeAhead(task, kNow);
        // Compared within a thousandth of a second because the times are fractions of a day.
        EXPECT_NEAR(task.StartTime(), c.expected, kSecond / 1000) << c.startTime;
    }
}

TEST(TaskEditRules, ANewTaskIsEnabledAndStartsAhead) {
    TOptions task;
    task.SetStart(TStart::startAt);
    task.SetStartTime(kNow - 1);
    // PrepareNewTask both enables the task and applies the same two-second rule.
    PrepareNewTask(task, kNow);
    EXPECT_TRUE(task.Enabled());
    EXPECT_NEAR(task.StartTime(), kNow + 2 * kSecond, kSecond / 1000);
}

// A new task made from a record that ran (the settings while work goes on,
// a captured link) shows no start or finish of its own.
TEST(TaskEditRules, ANewTaskHasNeverRun) {
    TOptions task;
    task.SetFirstStart(kNow - 2);
    task.SetLastStart(kNow - 1);
    task.SetLastFinish(kNow - 1);
    PrepareNewTask(task, kNow);
    EXPECT_EQ(task.FirstStart(), 0);
    EXPECT_EQ(task.LastStart(), 0);
    EXPECT_EQ(task.LastFinish(), 0);
}

TEST(TaskEditRules, ANewTaskStartsAtOnceWhenImmediateAndTheSettingsSaySo) {
    for (TStart start : {TStart::startPlay, TStart::startNowAll, TStart::startAt})
        for (bool startNowNew : {false, true}) {
            TOptions settings, task;
            settings.SetStartNowNew(startNowNew);
            task.SetStart(start);
            // Only startNowAll with StartNowNew set starts at once; of the six pairs, one is true.
            EXPECT_EQ(StartsAtOnce(task, settings), start == TStart::startNowAll && startNowNew);
        }
}

// TakeEditedTask copies what the dialog edits into row and keeps row's identity and run-time
// fields.
TEST(TaskEditRules, AnEditedRecordKeepsItsRunTimeFieldsAndLosesClearedOnes) {
    TOptions row;
    row.SetComment("old comment");
    row.SetWebAddress("http://example.org/old.zip");
    row.SetAutostartDelayed(true);
    row.SetLastStart(kNow - 1);
    row.SetState(TStanURL::stWaiting);
    row.SetSpeed(1234);
    row.AltAdresses().Add().SetServer("http://mirror.example/old.zip");
    const TaskId id = row.Id();

    TOptions edited;
    edited.CopyFrom(&row);
    edited.SetComment(""); // cleared in the dialog
    edited.SetWebAddress("http://example.org/new.zip");
    edited.SetAutostartDelayed(false);
    edited.SetLastStart(0);
    edited.SetState(TStanURL::stReady);
    // The dialog's comment, now empty, and the new address are taken; the autostart flag, last
    // start, state and speed stay as row had them, though edited changed each.
    TakeEditedTask(row, edited);

    EXPECT_EQ(row.Id(), id) << "the same record";
    EXPECT_EQ(row.Comment(), "");
    EXPECT_EQ(row.WebAddress(), "http://example.org/new.zip");
    EXPECT_EQ(row.AltAdresses().Count(), 1);
    EXPECT_TRUE(row.AutostartDelayed());
    EXPECT_EQ(row.LastStart(), kNow - 1);
    EXPECT_EQ(row.State(), TStanURL::stWaiting);
    EXPECT_EQ(row.Speed(), 1234);
}

TEST(TaskEditRules, WhatAnEditedIdleTaskNeedsNext) {
    // Traced from the cases: a waiting startPlay task is made ready unless quiet hours are in use
    // and it is quiet now; a running task is stopped to wait only when it uses quiet hours and
    // they are on; an error task is made ready only for startAt.
    const struct {
        TStanURL state;
        TStart start;
        bool useNotBetween;
        bool quiet;
        TEditFollowUp expected;
    } cases[] = {
        {TStanURL::stWaiting, TStart::startPlay, false, false, TEditFollowUp::MakeReady},
        {TStanURL::stWaiting, TStart::startPlay, true, true, TEditFollowUp::None},
        {TStanURL::stWaiting, TStart::startAt, false, true, TEditFollowUp::None},
        {TStanURL::stReady, TStart::startAt, false, true, TEditFollowUp::MakeReady},
        {TStanURL::stError, TStart::startAt, false, false, TEditFollowUp::MakeReady},
        {TStanURL::stError, TStart::startPlay, false, false, TEditFollowUp::None},
        {TStanURL::stRunning, TStart::startPlay, true, true, TEditFollowUp::StopAndWait},
        {TStanURL::stRunning, TStart::startPlay, false, true, TEditFollowUp::None},
        {TStanURL::stRunning, TStart::startAt, true, false, TEditFollowUp::None},
    };
    for (const auto& c : cases) {
        TOptions task;
        task.SetState(c.state);
        task.SetStart(c.start);
        task.SetUseNotBetween(c.useNotBetween);
        EXPECT_EQ(AfterTaskEdited(task, c.quiet), c.expected)
            << static_cast<int>(c.state) << " " << static_cast<int>(c.start) << " " << c.quiet;
    }
}

// The own address's entry, hidden on the alternate page, takes the login
// and port added in the dialog and is enabled again; other entries stay.
TEST(TaskEditRules, AnEditedTaskChecksItsOwnAddressWithItsNewLogin) {
    TOptions task;
    task.SetTaskType(TTaskType::tskDownload);
    // The task's own address carries a port; its entry below has none.
    task.SetWebAddress("http://127.0.0.1:18093/secret/hidden.txt");
    task.SetLastCheck(kNow);
    // The own entry: same host and path as the task's address, disabled.
    TServerItem& own = task.AltAdresses().Add();
    own.SetServer("http://127.0.0.1/secret/hidden.txt");
    own.SetEnabled(false);
    TServerItem& mirror = task.AltAdresses().Add();
    mirror.SetServer("http://mirror.example:81/secret/hidden.txt");
    mirror.SetEnabled(false);
    task.SetTCPUser("joe");
    task.SetTCPPassword("pw");

    // RecheckOwnAddress clears LastCheck to 0, writes the task's login and port into the own entry
    // and enables it; the mirror, on another host, is untouched.
    RecheckOwnAddress(task);
    EXPECT_EQ(task.LastCheck(), 0);
    EXPECT_EQ(own.ServerUrl(), "http://joe:pw@127.0.0.1:18093/secret/hidden.txt");
    EXPECT_TRUE(own.Enabled());
    EXPECT_EQ(mirror.ServerUrl(), "http://mirror.example:81/secret/hidden.txt");
    EXPECT_FALSE(mirror.Enabled());
}

// A download's bytes are left behind only by a new location while the old
// file holds some.
TEST(TaskEditRules, APartialFileIsLeftBehindByANewLocation) {
    test::TempDir dir;
    const std::string partial = dir.Write("part.bin", "1234").string();
    const std::string empty = dir.Write("empty.bin", "").string();
    const struct {
        TTaskType type;
        std::string previous;
        std::string now;
        bool leaves;
    } cases[] = {
        {TTaskType::tskDownload, partial, (dir / "new/part.bin").string(), true},
        {TTaskType::tskDownload, partial, partial, false},
        {TTaskType::tskDownload, empty, (dir / "new/empty.bin").string(), false},
        {TTaskType::tskDownload, (dir / "none.bin").string(), (dir / "new.bin").string(), false},
        {TTaskType::tskUpload, partial, (dir / "new/part.bin").string(), false},
    };
    // Only a download whose previous file exists with bytes and whose location changed leaves it
    // behind: the same path, an empty or absent file, or an upload all give false.
    for (const auto& c : cases) {
        TOptions task;
        task.SetTaskType(c.type);
        task.SetSaveToFile(c.now);
        EXPECT_EQ(LeavesPartialFile(task, c.previous), c.leaves) << c.previous << " " << c.now;
    }
}

} // namespace
} // namespace karvelo
