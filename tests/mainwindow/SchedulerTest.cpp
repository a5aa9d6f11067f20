// The scheduler of the real window, driven by its handlers with a set clock.
#include "core/QuietHours.h"
#include "core/RepeatTime.h"
#include "mainwindow/WindowFixture.h"
#include "model/DateTime.h"

#include <QTimer>
#include <cmath>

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
        window->SetClock([now] { return now; });
        window->TimerOneMinTimer();
    }
    bool Started(int row) { return Task(row).State() != TStanURL::stReady; }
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

} // namespace
} // namespace karvelo::test
