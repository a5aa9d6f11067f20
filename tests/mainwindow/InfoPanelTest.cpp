/*
 * Tests the information panel of the Running list and the text functions that fill it. The fixture
 * tests write tasks to the running list, open the window, select rows and read the panel's labels,
 * including after closing and reopening the window, since the panel's on/off state is saved. The
 * TaskInfoText tests call ProgressOf and InfoDateText directly with a fixed now and a scoped time
 * zone, so their results depend only on the values given.
 */
#include "WindowFixture.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskInfoText.h"
#include "mainwindow/TaskRow.h"
#include "model/DateTime.h"
#include "support/ScopedTimeZone.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>

namespace karvelo::test {
namespace {

// The information panels of the lists: what they show of the selected
// task, and when they show it again.
using InfoPanel = WindowFixture;

TEST_F(InfoPanel, InfoPanelShowsTheSelectedTaskAndItsStateSurvivesARestart) {
    // "sized.zip" has a known size, resuming and a status text; "off.zip" is disabled. Each fills
    // a different set of labels.
    auto sized = Download("sized.zip");
    sized->SetSize(123456);
    sized->SetResuming(true);
    sized->SetStatus("Finished part");
    auto off = Download("off.zip");
    off->SetEnabled(false);
    WriteRunning({sized.get(), off.get()});
    Open();
    auto* panel = window->findChild<TaskInfoPanel*>("RunInfoPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());

    Action("RunBtnInfo")->trigger();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(Action("ViewInfo")->isChecked());
    // Rows are sorted by name: "off.zip" comes first.
    window->ListRunning().SelectRow(1);
    // The status label is shown with two leading spaces. Speed and time left show only their
    // captions because the task is not running.
    EXPECT_EQ(Label("RunLabelState"), "  Finished part");
    EXPECT_EQ(Label("RunLabelFirstStart"), "First start: never");
    EXPECT_EQ(Label("RunLabelSize"), "Size: 123456 bytes");
    EXPECT_EQ(Label("RunLabelResuming"), "Resuming: YES");
    EXPECT_EQ(Label("RunLabelNextStart"), "Next start: not scheduled");
    EXPECT_EQ(Label("RunLabelSpeed"), "Speed:");
    EXPECT_EQ(Label("RunLabelTimeLeft"), "Time left:");

    // For the disabled task with nothing set, the next-start label says disabled, and size and
    // resuming show "?".
    window->ListRunning().SelectRow(0);
    EXPECT_EQ(Label("RunLabelNextStart"), "Next start: disabled");
    EXPECT_EQ(Label("RunLabelSize"), "Size: ?");
    EXPECT_EQ(Label("RunLabelResuming"), "Resuming: ?");

    // A long status line does not widen the panel.
    window->show();
    QCoreApplication::processEvents();
    const int width = panel->width();
    // A 400-character status on the selected task must leave the panel width measured before it
    // unchanged.
    window->ListRunning().TaskAt(1)->SetStatus(std::string(400, 'x'));
    window->ListRunning().SelectRow(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->width(), width);

    // With no row selected, the labels fall back to their bare captions.
    window->ListRunning().clearSelection();
    EXPECT_EQ(Label("RunLabelFirstStart"), "First start:");

    // The button's state is kept in the settings file.
    window.reset();
    Open();
    EXPECT_TRUE(Action("RunBtnInfo")->isChecked());
    EXPECT_FALSE(window->findChild<TaskInfoPanel*>("RunInfoPanel")->isHidden());
    EXPECT_FALSE(Action("FinishedBtnInfo")->isChecked());
}

TEST(TaskInfoText, ProgressPartOfRunningTasks) {
    // The day number with .5 is noon. Each task's LastStart is set secondsRunning before it.
    const TDateTime now = 46000.5;
    struct Case {
        TTaskType type;
        TStanURL state;
        int64_t speed, size, current;
        bool onlySearch;
        double secondsRunning;
        int percent;
        const char* speedText;
        const char* timeLeft;
    } cases[] = {
        {TTaskType::tskDownload, TStanURL::stRunning, 2048, 10240, 4096, false, 0, 40,
         "Speed: 2.00 kBps", "Time left: 0:00:03"},
        {TTaskType::tskDownload, TStanURL::stRunning, 0, 10240, 4096, false, 0, 40,
         "Speed: 0.00 kBps", "Time left: ?"},
        {TTaskType::tskDownload, TStanURL::stReady, 2048, 10240, 4096, false, 0, 40,
         "Speed:", "Time left:"},
        {TTaskType::tskSearch, TStanURL::stRunning, 0, 0, 0, false, 100, 50, "Speed",
         "Time left: 0:01:40"},
        {TTaskType::tskSearch, TStanURL::stRunning, 0, 0, 0, false, 100, 0, "Speed",
         "Time left: 2:45:00"},
        {TTaskType::tskMP3Search, TStanURL::stRunning, 0, 0, 0, false, 100, 150, "Speed",
         "Time left: 0:00:10"},
        {TTaskType::tskDownload, TStanURL::stRunning, 2048, 10240, 0, true, 7200, 25, "Speed",
         "Time left: 6:00:00"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        TOptions task;
        task.SetTaskType(c.type);
        task.SetState(c.state);
        task.SetSpeed(c.speed);
        task.SetSize(c.size);
        // The partial file holds exactly current bytes, matching SetCurrentSize.
        task.SetSaveToFile(
            dir.Write("part", std::string(static_cast<size_t>(c.current), 'x')).string());
        task.SetCurrentSize(c.current);
        task.SetOnlySearch(c.onlySearch);
        task.SetLastStart(now - c.secondsRunning / 86400.0);
        const int image = c.state == TStanURL::stRunning ? kStateRunning : kStateNone;
        // Worked cases: a download at 2048 B/s shows "2.00 kBps" and has 10240 - 4096 = 6144 bytes
        // left, which is 3 s, "0:00:03". At speed 0 the time left is "?". An only-search download
        // 25% done after 7200 s needs 3 × 7200 = 21600 s more, "6:00:00". A search 50% done after
        // 100 s needs 100 s more, "0:01:40".
        const ProgressLines lines = ProgressOf(task, image, c.percent, now);
        EXPECT_EQ(lines.speed, c.speedText) << c.timeLeft;
        EXPECT_EQ(lines.timeLeft, c.timeLeft) << c.speedText;
        // The percent is capped at 100, as the 150 of the MP3 search case shows.
        EXPECT_EQ(lines.percent, std::min(c.percent, 100));
    }
}

// Dates show the time the wall clock showed, also on the days the clocks
// change, in two zones.
TEST(TaskInfoText, DatesShowTheirWallClockTimeAcrossDaylightSavingChanges) {
    // The cases lie around the spring and autumn clock changes of both zones, including the autumn
    // hours that occur twice. Each must come back as the wall-clock time it was built from.
    const struct {
        const char* zone;
        TDateTime when;
        const char* time;
    } cases[] = {
        {"Europe/Berlin", WallClock(2030, 3, 31, 1, 30), "01:30:00"},
        {"Europe/Berlin", WallClock(2030, 3, 31, 3, 30), "03:30:00"},
        {"Europe/Berlin", WallClock(2030, 10, 27, 1, 30), "01:30:00"},
        {"Europe/Berlin", WallClock(2030, 10, 27, 2, 30), "02:30:00"},
        {"America/New_York", WallClock(2030, 3, 10, 1, 30), "01:30:00"},
        {"America/New_York", WallClock(2030, 11, 3, 0, 30), "00:30:00"},
        {"America/New_York", WallClock(2030, 11, 3, 1, 30), "01:30:00"},
    };
    for (const auto& c : cases) {
        const ScopedTimeZone inZone(c.zone);
        const std::string text = InfoDateText(c.when);
        // Only the trailing time is compared, so the date format does not matter here.
        EXPECT_TRUE(text.ends_with(std::string(" ") + c.time)) << c.zone << ": " << text;
    }
}

// Starting a task and Disable/Enable show their result in the open panel.
TEST_F(InfoPanel, StartAndDisableRefreshTheOpenPanel) {
    auto task = Download("p.zip");
    WriteRunning({task.get()});
    Open();
    // Noon three days ago is pinned on the clock so the last start written by StartTask is a known
    // value.
    const TDateTime now = std::floor(karvelo::Now()) - 3 + 0.5;
    clock = [now] { return now; };
    Action("RunBtnInfo")->trigger();
    window->ListRunning().SelectRow(0);
    EXPECT_EQ(Label("RunLabelLastStart"), "Last start: never");

    window->Dispatcher().StartTask(Task(0));
    EXPECT_EQ(Label("RunLabelLastStart").toStdString(), "Last start: " + InfoDateText(now));
    window->Dispatcher().StopTask(Task(0));

    // DownlDisable toggles: the first trigger disables the task, the second enables it again, and
    // the open panel follows each time.
    Action("DownlDisable")->trigger();
    EXPECT_EQ(Label("RunLabelNextStart").toStdString(), "Next start: disabled");
    Action("DownlDisable")->trigger();
    EXPECT_EQ(Label("RunLabelNextStart").toStdString(), "Next start: not scheduled");
}

} // namespace
} // namespace karvelo::test
