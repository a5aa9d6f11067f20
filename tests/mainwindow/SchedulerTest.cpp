// The scheduler of the real window, driven by its handlers with a set clock.
#include "core/QuietHours.h"
#include "core/RepeatTime.h"
#include "mainwindow/WindowFixture.h"
#include "model/DateTime.h"
#include "support/ScopedTimeZone.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <limits>

namespace karvelo::test {
namespace {

constexpr double kHour = 1.0 / 24;
constexpr double kMinute = 1.0 / 1440;

class Scheduler : public WindowFixture {
protected:
    // A day well ahead of the real clock, so that rows drawn at start-up
    // show their scheduled time as still to come.
    const TDateTime day = std::floor(karvelo::Now()) + 10;

    void SaveSettings(const std::function<void(TOptions&)>& change) {
        TOptions settings;
        ApplyFirstRunSettings(settings);
        change(settings);
        TaskStore(home.path().string() + "/", prompter).SaveSettings(settings, {});
    }
    std::unique_ptr<TOptions> ScheduledAt(const std::string& name, TDateTime when) const {
        auto task = Download(name);
        task->SetStart(TStart::startAt);
        task->SetStartTime(when);
        return task;
    }
    void TickAt(TDateTime now) {
        clock = [now] { return now; };
        window->TimerOneMinTimer();
    }
    bool Started(int row) { return Task(row).State() != TStanURL::stReady; }
    // A download that ends at once: nothing listens at its address.
    std::unique_ptr<TOptions> Refused(const std::string& name) const {
        auto task = Download(name);
        task->SetWebAddress("http://127.0.0.1:1/" + name);
        task->SetRetryConnect(0);
        task->SetDelayConnect(0);
        task->SetRetryDownl(0);
        return task;
    }
    // Dispatch passes until the workers have ended and been collected.
    bool RunsEnd() {
        return WaitFor([&] {
            window->ChkThreadsExecute();
            return !window->TasksActive();
        });
    }
    QTimer& Timer(const char* name) const { return *window->findChild<QTimer*>(name); }
};

TEST(QuietHours, WindowsWithAndWithoutMidnight) {
    TOptions settings, task;
    settings.SetUseNotBetween(true);
    const struct {
        double from, to, at;
        bool quiet;
    } cases[] = {
        {22 * kHour, 6 * kHour, 23.5 * kHour, true},
        {22 * kHour, 6 * kHour, 6 * kHour, true},
        {22 * kHour, 6 * kHour, 6 * kHour + kMinute, false},
        {8 * kHour, 17 * kHour, 8 * kHour, false},
        {8 * kHour, 17 * kHour, 17 * kHour, false},
        {8 * kHour, 17 * kHour, 12 * kHour, true},
        {5 * kHour, 5 * kHour, 20 * kHour, true},
    };
    for (const auto& c : cases) {
        settings.SetNot1Between(c.from);
        settings.SetNotBetween2(c.to);
        EXPECT_EQ(InQuietHours(settings, task, 46000 + c.at), c.quiet)
            << c.from * 24 << "-" << c.to * 24 << " at " << c.at * 24;
    }
    settings.SetUseNotBetween(false);
    task.SetUseNotBetween(true);
    task.SetNot1Between(8 * kHour);
    task.SetNotBetween2(17 * kHour);
    EXPECT_TRUE(InQuietHours(settings, task, 46000 + 12 * kHour)) << "the task's own window";
}

TEST(RepeatTime, FirstTimeAfterNowOnTheGrid) {
    TOptions task;
    task.SetFirstStart(46082 + 14 * kHour); // 1 March, 14:00
    task.SetRepeatEveryAt(3 * kHour);
    task.SetRepeatEvery(1);
    task.SetRepeatEveryUnit(TTimeUnit::tmDay);
    const TDateTime finished = 46086 + 10 * kHour; // 5 March, 10:00
    EXPECT_NEAR(NextRepeatTime(task, finished), 46087 + 3 * kHour, 1e-9) << "6 March, 03:00";

    task.SetRepeatEveryUnit(TTimeUnit::tmHour);
    task.SetRepeatEvery(6);
    EXPECT_NEAR(NextRepeatTime(task, finished), 46086 + 14 * kHour, 1e-9);
    task.SetRepeatEveryUnit(TTimeUnit::tmWeek);
    task.SetRepeatEvery(1);
    EXPECT_NEAR(NextRepeatTime(task, finished), 46089 + 3 * kHour, 1e-9);
    task.SetRepeatEveryUnit(TTimeUnit::tmMonth);
    task.SetStartTime(12345);
    EXPECT_EQ(NextRepeatTime(task, finished), 12345) << "other units keep their time";
}

TEST_F(Scheduler, SessionEndWritesTheLists) {
    auto task = Download("a.bin");
    task->SetComment("before");
    WriteRunning({task.get()});
    Open();
    Task(0).SetComment("changed this session");
    window->SessionEnd();
    const TaskList stored =
        TaskStore(home.path().string() + "/", prompter).LoadTaskList(TaskStore::kRunning);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->Comment(), "changed this session");
}

TEST_F(Scheduler, AScheduledTaskStartsInTheMinuteBeforeItsTime) {
    auto onTime = ScheduledAt("a.bin", day + 10 * kHour);
    auto lateTick = ScheduledAt("b.bin", day + 10 * kHour);
    auto missed = ScheduledAt("c.bin", day + 10 * kHour);
    WriteRunning({onTime.get(), lateTick.get(), missed.get()});
    Open();
    ASSERT_EQ(window->ListRunning().RowCount(), 3);

    // Rows 1 and 2 are only looked at by later ticks.
    Task(1).SetEnabled(false);
    Task(2).SetEnabled(false);
    TickAt(day + 10 * kHour - 0.5 * kMinute);
    EXPECT_TRUE(Started(0));

    Task(1).SetEnabled(true);
    TickAt(day + 10 * kHour + 0.5 * kMinute); // up to a minute late, row still shows "later"
    EXPECT_TRUE(Started(1));

    Task(2).SetEnabled(true);
    TickAt(day + 10 * kHour + 2 * kMinute); // more than a minute late
    EXPECT_FALSE(Started(2));
}

TEST_F(Scheduler, OverdueTasksAtStartAreAskedAboutOnceAndWaitForTheStartUpDelay) {
    SaveSettings([](TOptions& s) { s.SetStartPrevious(TStartPrevious::spAsk); });
    auto first = ScheduledAt("a.bin", 45000);
    auto second = ScheduledAt("b.bin", 45000);
    WriteRunning({first.get(), second.get()});
    prompter.answers.push_back(MsgButton::Yes);
    Open();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "You have sheduled some tasks, but they wasn't "
                                         "started.\r\nDo you wish to start them now?");
    EXPECT_EQ(prompter.messages[0].title, "Scheduled tasks");
    EXPECT_EQ(prompter.messages[0].defaultButton, MsgButton::Cancel);
    EXPECT_TRUE(Task(0).AutostartDelayed());
    EXPECT_TRUE(Task(1).AutostartDelayed());
    EXPECT_EQ(window->QueueCount() + window->ThreadCount(), 0) << "not before the delay ends";
    EXPECT_TRUE(window->AutostartDelayTimer().isActive());

    window->AutostartDelayTimerTimer();
    EXPECT_FALSE(window->StartingUp());
    EXPECT_EQ(window->QueueCount() + window->ThreadCount(), 2);
}

TEST_F(Scheduler, TasksMarkedToRunAtStartStartAfterTheDelay) {
    SaveSettings([](TOptions& s) { s.SetStart(TStart::startNowAll); });
    auto task = Download("a.bin");
    task->SetStart(TStart::startNowAll);
    WriteRunning({task.get()});
    Open();
    EXPECT_TRUE(Task(0).AutostartDelayed());
    EXPECT_EQ(window->AutostartDelayTimer().interval(), 5000);
    window->AutostartDelayTimerTimer();
    EXPECT_TRUE(WaitFor([&] { return window->ThreadCount() == 1; }));
}

TEST_F(Scheduler, MaximumWorkTimeStopsEveryTask) {
    SaveSettings([](TOptions& s) {
        s.SetUseMaxWorkTime(true);
        s.SetMaxWorkTime(kMinute);
    });
    auto task = Download("a.bin");
    WriteRunning({task.get()});
    Open();
    window->Dispatcher().StartTask(Task(0));
    EXPECT_EQ(window->WorkTimeText(), "0:00 / 0:01");
    window->ChkThreadsExecute();
    ASSERT_TRUE(WaitFor([&] { return window->ThreadCount() == 1; }));
    window->Timer30sTimer();
    window->Timer30sTimer();
    EXPECT_EQ(window->WorkTimeText(), "0:01 / 0:01");
    EXPECT_EQ(window->ThreadCount(), 1) << "a minute is not more than the maximum";
    window->Timer30sTimer();
    EXPECT_EQ(window->ThreadCount(), 0);
}

// The clocks change: a scheduled time they skip starts in the minute before
// the first moment after the gap, and one they repeat starts once.
TEST_F(Scheduler, ScheduledTimesAcrossDaylightSavingChanges) {
    const struct {
        const char* zone;
        int springDay, autumnMonth, autumnDay, repeatedHour;
    } zones[] = {{"Europe/Berlin", 31, 10, 27, 2}, {"America/New_York", 10, 11, 3, 1}};
    for (const auto& z : zones) {
        SCOPED_TRACE(z.zone);
        const ScopedTimeZone inZone(z.zone);
        const int year = 2030;
        const auto spring = [&](int h, int m, int s = 0) {
            return WallClock(year, 3, z.springDay, h, m, s);
        };
        const auto autumn = [&](int h, int m, int s = 0) {
            return WallClock(year, z.autumnMonth, z.autumnDay, h, m, s);
        };
        const int r = z.repeatedHour;
        auto skipped = ScheduledAt("a-skipped.bin", spring(2, 30));
        auto repeated = ScheduledAt("b-repeated.bin", autumn(r, 30));
        WriteRunning({skipped.get(), repeated.get()});
        Open();

        TickAt(spring(1, 58, 30));
        EXPECT_FALSE(Started(0)) << "02:30 does not come: due at 03:00";
        TickAt(spring(1, 59, 30));
        EXPECT_TRUE(Started(0)) << "in the minute before 03:00";

        TickAt(autumn(r, 29, 30));
        ASSERT_TRUE(Started(1)) << "the first time the clock shows it";
        window->Dispatcher().StopTask(Task(1));
        // Ten-minute steps through the rest of the hour, then through it
        // again after the clocks went back.
        for (const int minute : {39, 49, 59})
            TickAt(autumn(r, minute, 30));
        for (const int minute : {9, 19, 29}) {
            TickAt(autumn(r, minute, 30));
            EXPECT_FALSE(Started(1)) << "the repeated hour, minute " << minute;
        }
        window.reset();
    }
}

// Work that ends by itself gets its finish check every time, also work the
// scheduler started after an earlier end.
TEST_F(Scheduler, WorkThatEndsByItselfIsCheckedEveryTime) {
    auto first = Refused("a.bin");
    auto later = Refused("b.bin");
    WriteRunning({first.get(), later.get()});
    Open();
    QSignalSpy done(window.get(), &TLogoAppForm::allWorkDone);
    window->ListRunning().SelectRow(0);
    window->Running().DownlPlayExecute();
    ASSERT_TRUE(RunsEnd());
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(window->UserStopped()) << "only a Stop keeps the finish actions away";

    Task(1).SetStart(TStart::startAt);
    Task(1).SetStartTime(day + 10 * kHour);
    TickAt(day + 10 * kHour - 0.5 * kMinute);
    ASSERT_TRUE(Started(1));
    ASSERT_TRUE(RunsEnd());
    EXPECT_EQ(done.count(), 2);
}

// When work ends by itself the work-time timers stop, so the maximum work
// time never fires later on tasks that wait for their quiet hours to end.
TEST_F(Scheduler, WorkThatEndsByItselfStopsTheWorkTimeTimers) {
    SaveSettings([](TOptions& s) {
        s.SetUseMaxWorkTime(true);
        s.SetMaxWorkTime(2.0 / 86400); // two seconds
    });
    auto quiet = Download("a-quiet.bin");
    quiet->SetUseNotBetween(true);
    quiet->SetNot1Between(9 * kHour);
    quiet->SetNotBetween2(11 * kHour);
    auto refused = Refused("b-refused.bin");
    WriteRunning({quiet.get(), refused.get()});
    Open();
    clock = [this] { return day + 10 * kHour; };
    window->ListRunning().selectAll();
    window->Running().DownlPlayExecute();
    ASSERT_EQ(Task(0).State(), TStanURL::stWaiting) << "held back by its quiet hours";
    ASSERT_TRUE(Timer("WorkTimeTimer").isActive());
    ASSERT_TRUE(RunsEnd());

    EXPECT_FALSE(Timer("WorkTimeTimer").isActive());
    EXPECT_FALSE(Timer("Timer30s").isActive());
    QTest::qWait(2500); // past the maximum work time
    EXPECT_EQ(Task(0).State(), TStanURL::stWaiting) << "still waiting for its hours to end";
}

// The maximum work time shows from the start; times too long for a timer
// take the largest interval instead of overflowing.
TEST_F(Scheduler, StartUpShowsTheMaximumWorkTimeAndCapsLongTimes) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    const struct {
        double maxWorkTime, startDelay;
        const char* label;
        int workTimeInterval, delayInterval;
    } cases[] = {
        {1.5 * kHour, 60.0 / 86400, "--:-- / 1:30", 5400000, 60000},
        {30.0, 30.0, "--:-- / 720:00", kLargest, kLargest},
        {60.0, 1.0 / 86400, "--:-- / 1440:00", kLargest, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SaveSettings([&](TOptions& s) {
            s.SetUseMaxWorkTime(true);
            s.SetMaxWorkTime(c.maxWorkTime);
            s.SetUseAutoStartDelay(true);
            s.SetAutostartDelay(c.startDelay);
        });
        Open();
        EXPECT_EQ(window->WorkTimeText(), c.label);
        EXPECT_EQ(Timer("WorkTimeTimer").interval(), c.workTimeInterval);
        EXPECT_EQ(window->AutostartDelayTimer().interval(), c.delayInterval);
        window.reset();
    }
}

} // namespace
} // namespace karvelo::test
