/*
 * Tests of the main window's information panel, its page toolbars, copying Finished tasks back to
 * Running, automatic running, the version offer, start-up look and splash, stored paths and row
 * painting, plus the free functions that build the panel's progress and date text. Each window
 * test writes task lists and settings into the fixture's folder through TaskStore, opens the real
 * window with Open(), drives it through named actions and controls, and reads the results back
 * from labels, the lists or the files. A restart is made by resetting the window and opening it
 * again on the same folder, which is how saved state is checked. The TaskInfoText tests call the
 * text functions directly and need no window.
 */
#include "WindowFixture.h"
#include "engine/ProcessWide.h"
#include "mainwindow/TSplashForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskInfoText.h"
#include "mainwindow/TaskRow.h"
#include "model/DateTime.h"
#include "model/ProgramVersion.h"
#include "support/ScopedTimeZone.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <fstream>

namespace karvelo::test {
namespace {

// The fixture with lookups by object name of its own, which hide the fixture's lookups of the same
// names for the tests below.
class WindowPanel : public WindowFixture {
protected:
    // A label that is not found gives "<missing name>" as its text, so a comparison fails and
    // names the control instead of dereferencing null.
    QString Label(const char* name) const {
        auto* label = window->findChild<QLabel*>(name);
        return label ? label->text() : QString("<missing %1>").arg(name);
    }
    // Gives null when no action has that name; tests that trigger the result at once rely on the
    // action existing.
    QAction* Action(const char* name) const { return window->findChild<QAction*>(name); }
    // Index 0 is the Running page and index 1 the Finished page, as the tests below switch between
    // them.
    QTabWidget* Pages() const { return window->findChild<QTabWidget*>("PageControl"); }
};

// One task has a size, resuming and a status set, the other is disabled with none of these, so the
// two rows show the known and the unknown forms of each label.
TEST_F(WindowPanel, InfoPanelShowsTheSelectedTaskAndItsStateSurvivesARestart) {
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
    // The panel starts hidden when no saved panel state exists yet.
    EXPECT_TRUE(panel->isHidden());

    Action("RunBtnInfo")->trigger();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(Action("ViewInfo")->isChecked());
    // Rows are sorted by name: "off.zip" comes first.
    window->ListRunning().SelectRow(1);
    // The task is not running, so speed and time left show only their captions and the state label
    // is the status with two leading spaces.
    EXPECT_EQ(Label("RunLabelState"), "  Finished part");
    EXPECT_EQ(Label("RunLabelFirstStart"), "First start: never");
    EXPECT_EQ(Label("RunLabelSize"), "Size: 123456 bytes");
    EXPECT_EQ(Label("RunLabelResuming"), "Resuming: YES");
    EXPECT_EQ(Label("RunLabelNextStart"), "Next start: not scheduled");
    EXPECT_EQ(Label("RunLabelSpeed"), "Speed:");
    EXPECT_EQ(Label("RunLabelTimeLeft"), "Time left:");

    // Row 0 is the disabled task with no size: "?" marks the unknown values and the next start
    // reads disabled.
    window->ListRunning().SelectRow(0);
    EXPECT_EQ(Label("RunLabelNextStart"), "Next start: disabled");
    EXPECT_EQ(Label("RunLabelSize"), "Size: ?");
    EXPECT_EQ(Label("RunLabelResuming"), "Resuming: ?");

    // A long status line does not widen the panel.
    window->show();
    // Lets the shown window lay itself out before the width is measured, so the two widths are
    // compared after layout.
    QCoreApplication::processEvents();
    const int width = panel->width();
    // A 400-character status on row 1, which is then selected again so the panel takes the new
    // text.
    window->ListRunning().TaskAt(1)->SetStatus(std::string(400, 'x'));
    window->ListRunning().SelectRow(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->width(), width);

    // With no row selected, the labels go back to their bare captions.
    window->ListRunning().clearSelection();
    EXPECT_EQ(Label("RunLabelFirstStart"), "First start:");

    // The button's state is kept in the settings file.
    window.reset();
    // The reopened window reads the panel state from the settings; the Finished page's button
    // keeps its own state, still off.
    Open();
    EXPECT_TRUE(Action("RunBtnInfo")->isChecked());
    EXPECT_FALSE(window->findChild<TaskInfoPanel*>("RunInfoPanel")->isHidden());
    EXPECT_FALSE(Action("FinishedBtnInfo")->isChecked());
}

// ProgressOf builds the speed, time-left and percent lines from the task, its state image, a
// percent and the time now. First case: 4096 of 10240 bytes at 2048 bytes a second leaves 6144
// bytes, 3 seconds, so 0:00:03, and 2048 / 1024 gives 2.00 kBps. A search running 100 s at 50 %
// has 100 s left, 0:01:40; the only-search download running 7200 s at 25 % has three times that
// left, 21600 s, 6:00:00.
TEST(TaskInfoText, ProgressPartOfRunningTasks) {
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
    // Each case writes a part file of `current` bytes and points SaveToFile at it, so the bytes on
    // disk match CurrentSize.
    TempDir dir;
    for (const Case& c : cases) {
        TOptions task;
        task.SetTaskType(c.type);
        task.SetState(c.state);
        task.SetSpeed(c.speed);
        task.SetSize(c.size);
        task.SetSaveToFile(
            dir.Write("part", std::string(static_cast<size_t>(c.current), 'x')).string());
        task.SetCurrentSize(c.current);
        task.SetOnlySearch(c.onlySearch);
        // TDateTime counts days, so the seconds are divided by 86400 to put LastStart that long
        // before now.
        task.SetLastStart(now - c.secondsRunning / 86400.0);
        // Only running tasks get the running image; the ready case with kStateNone expects bare
        // captions.
        const int image = c.state == TStanURL::stRunning ? kStateRunning : kStateNone;
        const ProgressLines lines = ProgressOf(task, image, c.percent, now);
        EXPECT_EQ(lines.speed, c.speedText) << c.timeLeft;
        EXPECT_EQ(lines.timeLeft, c.timeLeft) << c.speedText;
        // A percent above 100 is capped: the 150 case expects 100.
        EXPECT_EQ(lines.percent, std::min(c.percent, 100));
    }
}

// Only the current page's toolbar is shown, and DownlPlay needs a selected Running row.
TEST_F(WindowPanel, PagesShowTheirOwnToolbarAndCommands) {
    auto task = Download("a.zip");
    WriteRunning({task.get()});
    Open();
    auto* running = window->findChild<QToolBar*>("TBarRunning");
    auto* finished = window->findChild<QToolBar*>("TBarFinished");
    EXPECT_FALSE(running->isHidden());
    EXPECT_TRUE(finished->isHidden());
    EXPECT_TRUE(Action("DownlPlay")->isEnabled());
    // Moving to Running is a Finished-page command, so it is off while the Running page is
    // current.
    EXPECT_FALSE(Action("GeneralMoveToRun")->isEnabled());
    window->ListRunning().clearSelection();
    EXPECT_FALSE(Action("DownlPlay")->isEnabled());

    // On the Finished page the Running commands go off, and Delete is off too because that list
    // has no rows.
    Pages()->setCurrentIndex(1);
    EXPECT_TRUE(running->isHidden());
    EXPECT_FALSE(finished->isHidden());
    EXPECT_FALSE(Action("DownlPlay")->isEnabled());
    EXPECT_FALSE(Action("GeneralDelete")->isEnabled()); // the Finished list is empty
}

// The Finished list holds three tasks: one new, one whose target file already exists, and one that
// saves to the same file as the Running task from another address.
TEST_F(WindowPanel, AddToRunningCopiesFinishedTasksThatAreNotDuplicates) {
    auto running = Download("same.zip");
    auto again = Download("again.zip");
    again->SetCurrentSize(777);
    again->SetLastCheck(46000);
    auto clash = Download("same.zip");
    clash->SetWebAddress("http://127.0.0.1:1/elsewhere/same.zip");
    auto fresh = Download("aaa.zip"); // sorts first: added before the question
    WriteRunning({running.get()});
    TaskStore(home.path().string() + "/", prompter)
        .SaveTaskList(TaskStore::kFinished, {fresh.get(), again.get(), clash.get()}, false);
    // Three bytes in the existing target make adding that task ask the existing-file question;
    // Resume then counts them as CurrentSize 3.
    std::ofstream(again->SaveToFile()) << "old";
    Open();
    std::vector<std::string> asked;
    std::vector<int> rowsWhileAsked;
    // The answer records the path asked about and the Running row count at that moment, and always
    // resumes.
    askExistingFile = [&](const std::string& path, int64_t) {
        asked.push_back(path);
        rowsWhileAsked.push_back(window->ListRunning().RowCount());
        return ExistingFileChoice::Resume;
    };
    // A task queued meanwhile gets its worker from the pass that follows.
    window->Dispatcher().StartTask(Task(0));
    ASSERT_EQ(window->QueueCount(), 1);
    Pages()->setCurrentIndex(1);
    window->ListFinished().selectAll();
    window->GeneralMoveToRunExecute();
    EXPECT_EQ(window->ThreadCount(), 1) << "a dispatch pass ran";

    // The task whose file is already taken is refused with the message below, so 3 rows remain:
    // the original and two copies.
    ASSERT_EQ(window->ListRunning().RowCount(), 3);
    const TOptions& added = Task(2);
    EXPECT_EQ(added.WebAddress(), again->WebAddress());
    // Resumed: the bytes on the disk count, and the server is asked again.
    EXPECT_EQ(added.CurrentSize(), 3);
    EXPECT_EQ(added.Size(), -1);
    EXPECT_EQ(added.LastCheck(), 0);
    EXPECT_EQ(asked, std::vector<std::string>{again->SaveToFile()});
    EXPECT_EQ(rowsWhileAsked, std::vector<int>{1}) << "no row joins while a question is open";
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Another task downloads to file " + running->SaveToFile() +
                                             ". Please choose another destination.");
    EXPECT_EQ(Pages()->currentIndex(), 0);
    EXPECT_EQ(window->ListRunning().SelectedRows(), std::vector<int>{2});
    // The Finished list keeps all three rows: tasks are copied to Running, not moved; the window
    // returns to the Running page with the resumed copy selected.
    EXPECT_EQ(window->ListFinished().RowCount(), 3);
    // The copies are in the Running list file at once.
    EXPECT_EQ(
        TaskStore(home.path().string() + "/", prompter).LoadTaskList(TaskStore::kRunning).size(),
        3u);
}

// The first trigger writes startNowAll, spAuto and StartNowNew into the settings file at once,
// read back here through LoadSettings; the second sets startPlay, spDontRun and false again.
TEST_F(WindowPanel, AutomaticRunningSetsTheStartSettingsAndTheStatusMark) {
    Open();
    auto* mark = window->findChild<QLabel*>("StatusAutoRun");
    EXPECT_TRUE(mark->isHidden());
    Action("AutomaticDownloading1")->trigger();
    EXPECT_FALSE(mark->isHidden());
    TOptions stored;
    SettingsHeader header;
    ASSERT_TRUE(TaskStore(home.path().string() + "/", prompter).LoadSettings(stored, header));
    EXPECT_EQ(stored.Start(), TStart::startNowAll);
    EXPECT_EQ(stored.StartPrevious(), TStartPrevious::spAuto);
    EXPECT_TRUE(stored.StartNowNew());

    Action("AutomaticDownloading1")->trigger();
    EXPECT_TRUE(mark->isHidden());
    EXPECT_EQ(window->GlobalSettings().Start(), TStart::startPlay);
    EXPECT_EQ(window->GlobalSettings().StartPrevious(), TStartPrevious::spDontRun);
    EXPECT_FALSE(window->GlobalSettings().StartNowNew());
}

// A newer version in the settings is offered once when Run is used; the No answer is queued before
// Run.
TEST_F(WindowPanel, RunOffersANewerVersionOnce) {
    auto task = Download("v.zip");
    task->SetEnabled(false); // Run then starts nothing
    WriteRunning({task.get()});
    Open();
    window->GlobalSettings().SetNewestVersion("99.5");
    prompter.answers.push_back(MsgButton::No);
    window->DownlPlayExecute();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "New version available");
    EXPECT_EQ(prompter.messages[0].text,
              "There is a new version of Karvelo available. Do you wish to download it now?");

    // The program's own version as text, one of the values after which no second offer appears.
    const std::string own = QByteArray::number(kProgramVersion).toStdString();
    for (const std::string& version : {std::string(), std::string("abc"), std::string("0"), own}) {
        window->GlobalSettings().SetNewestVersion(version);
        window->DownlPlayExecute();
    }
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// The constructor sets the splash status; ShowAtStart returns no sooner than 1400 ms after the
// clock started and deletes the splash, which the QPointer then reads as null.
TEST_F(WindowPanel, SplashShowsStartUpAndStaysItsMinimumTime) {
    QPointer<TSplashForm> splash = new TSplashForm;
    QElapsedTimer clock;
    clock.start();
    window = std::make_unique<TLogoAppForm>(TestContext(), prompter, std::vector<std::string>{},
                                            splash.data());
    EXPECT_EQ(splash->Status(), "Setting interface");
    window->ShowAtStart();
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_TRUE(splash.isNull());
    EXPECT_TRUE(window->isVisible());
}

// Resetting the window stores its size; reopening on the same folder restores 777 by 444.
TEST_F(WindowPanel, WindowKeepsItsSizeBetweenRuns) {
    Open();
    window->ShowAtStart();
    window->resize(777, 444);
    window.reset();
    Open();
    EXPECT_EQ(window->size(), QSize(777, 444));
}

// One hour, as TDateTime counts days; with a maximum work time set, both timers run while a task
// runs and stop once the only task is paused.
TEST_F(WindowPanel, StoppingTheLastTaskStopsTheWorkTimeTick) {
    auto task = Download("w.zip");
    WriteRunning({task.get()});
    Open();
    window->GlobalSettings().SetUseMaxWorkTime(true);
    window->GlobalSettings().SetMaxWorkTime(1.0 / 24);
    window->DownlPlayExecute();
    auto* tick = window->findChild<QTimer*>("Timer30s");
    auto* maximum = window->findChild<QTimer*>("WorkTimeTimer");
    EXPECT_TRUE(tick->isActive());
    EXPECT_TRUE(maximum->isActive());
    window->DownlPauseExecute();
    EXPECT_FALSE(window->TasksActive());
    EXPECT_FALSE(tick->isActive());
    EXPECT_FALSE(maximum->isActive());
}

// Dates show the time the wall clock showed, also on the days the clocks
// change, in two zones.
TEST(TaskInfoText, DatesShowTheirWallClockTimeAcrossDaylightSavingChanges) {
    // Each case is a wall-clock time on a day the named zone changes its clocks; the text must
    // show that same time.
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
        // The zone holds only for this loop pass and is restored when the guard goes out of scope.
        const ScopedTimeZone inZone(c.zone);
        const std::string text = InfoDateText(c.when);
        // Only the time at the end is checked, so the date part may take any form.
        EXPECT_TRUE(text.ends_with(std::string(" ") + c.time)) << c.zone << ": " << text;
    }
}

// The tray menu's show action is found by its object name and carries this text.
TEST_F(WindowPanel, TrayMenuOffersToShowKarvelo) {
    Open();
    auto* show = Action("TrayShowWindow");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), "Show Karvelo");
}

// Starting a task and Disable/Enable show their result in the open panel.
TEST_F(WindowPanel, StartAndDisableRefreshTheOpenPanel) {
    // Starting a task fills the last start in the open panel, and Disable toggles the next-start
    // text both ways.
    auto task = Download("p.zip");
    WriteRunning({task.get()});
    Open();
    // Midday three days before today in TDateTime days, so the date text does not depend on the
    // hour; for Now 46000.7 this gives 45997.5.
    const TDateTime now = std::floor(karvelo::Now()) - 3 + 0.5;
    // Set after Open: the context calls through the fixture's member at call time, so a later
    // assignment still takes effect.
    clock = [now] { return now; };
    Action("RunBtnInfo")->trigger();
    window->ListRunning().SelectRow(0);
    EXPECT_EQ(Label("RunLabelLastStart"), "Last start: never");

    window->Dispatcher().StartTask(Task(0));
    EXPECT_EQ(Label("RunLabelLastStart").toStdString(), "Last start: " + InfoDateText(now));
    // Stopped so no worker keeps running while Disable is tested.
    window->Dispatcher().StopTask(Task(0));

    Action("DownlDisable")->trigger();
    EXPECT_EQ(Label("RunLabelNextStart").toStdString(), "Next start: disabled");
    Action("DownlDisable")->trigger();
    EXPECT_EQ(Label("RunLabelNextStart").toStdString(), "Next start: not scheduled");
}

// The settings' look is applied at start: progress colours, grid lines and
// the lists' font when it is installed; a font that is not is replaced by
// the one in use.
TEST_F(WindowPanel, StartUpAppliesTheLookOfTheSettings) {
    // An installed family other than the one in use.
    QString other;
    // Picks the first installed family that differs from the application font, so a change of font
    // can be seen.
    for (const QString& family : QFontDatabase::families())
        if (family != QApplication::font().family() && other.isEmpty())
            other = family;
    ASSERT_FALSE(other.isEmpty());
    const struct {
        std::string fontName;
        int fontSize;
        bool installed;
    } fonts[] = {{other.toStdString(), 13, true}, {"No Such Font Anywhere", 0, false}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.fontName);
        TOptions settings;
        ApplyFirstRunSettings(settings);
        settings.SetShowGrid(true);
        // With red in the low byte, the stylesheet shows the bytes reversed as #RRGGBB: 0x332211
        // becomes #112233 and 0x665544 becomes #445566.
        settings.SetProgresStartColor(0x332211); // red in the low byte
        settings.SetProgresEndColor(0x665544);
        settings.SetFontName(f.fontName);
        settings.SetFontSize(f.fontSize);
        TaskStore(home.path().string() + "/", prompter).SaveSettings(settings, {});
        Open();
        EXPECT_TRUE(window->ListRunning().ShowsGrid());
        EXPECT_TRUE(window->ListFinished().ShowsGrid());
        const QString bar = window->findChild<QProgressBar*>("RunProgressBar")->styleSheet();
        EXPECT_TRUE(bar.contains("#112233") && bar.contains("#445566")) << bar.toStdString();
        const QFont font = Pages()->font();
        const TOptions& applied = window->GlobalSettings();
        if (f.installed) {
            EXPECT_EQ(font.family().toStdString(), f.fontName);
            EXPECT_EQ(font.pointSize(), 13);
        } else {
            EXPECT_EQ(applied.FontName(), font.family().toStdString());
            // The font that is not installed and size 0 are replaced by the family in use and size
            // 10.
            EXPECT_EQ(applied.FontSize(), 10) << "a size below 5 becomes 10";
        }
        // The window is reset so the next case's Open reads the settings saved for it.
        window.reset();
    }
}

// A question asked while starting up (a damaged file, overdue tasks) is
// not hidden behind the splash window, which stays on top of the others.
TEST_F(WindowPanel, StartUpQuestionsAreNotHiddenByTheSplash) {
    // Asking about previous tasks, a task whose start time has passed and a damaged Finished file
    // give two start-up questions.
    TOptions settings;
    ApplyFirstRunSettings(settings);
    settings.SetStartPrevious(TStartPrevious::spAsk);
    TaskStore(home.path().string() + "/", prompter).SaveSettings(settings, {});
    auto overdue = Download("late.zip");
    overdue->SetStart(TStart::startAt);
    overdue->SetStartTime(45000);
    WriteRunning({overdue.get()});
    home.Write("finished.ini", "damaged");

    // Records, for each message, whether the splash is visible while it is open.
    struct SplashWatch : ScriptedPrompter {
        QPointer<TSplashForm> splash;
        std::vector<bool> splashShown;
        MsgButton Message(const MessageRequest& request) override {
            splashShown.push_back(splash && splash->isVisible());
            return ScriptedPrompter::Message(request);
        }
    } watch;
    watch.splash = new TSplashForm;
    watch.splash->show();
    window = std::make_unique<TLogoAppForm>(TestContext(), watch, std::vector<std::string>{},
                                            watch.splash.data());
    ASSERT_EQ(watch.messages.size(), 2u);
    EXPECT_EQ(watch.messages[0].title, "Damaged file");
    EXPECT_EQ(watch.messages[1].title, "Scheduled tasks");
    // The splash is hidden while each question is open and shown again once it is answered.
    EXPECT_EQ(watch.splashShown, (std::vector<bool>{false, false}));
    EXPECT_TRUE(watch.splash->isVisible()) << "back once the question is answered";
    window.reset();
    // The splash outlives the window here, so the test deletes it.
    delete watch.splash.data();
}

// Paths inside the program folder are kept short, so the folder can move;
// a short path read from a file is inside the program folder.
TEST_F(WindowPanel, PathsInsideTheProgramFolderAreKeptShort) {
    // A path with a leading backslash is read as lying inside the program folder, and on saving a
    // path inside the folder is written back in that short form.
    auto task = Download("short.zip");
    task->SetSaveToFile("\\short.zip"); // the short form, as the file holds it
    WriteRunning({task.get()});
    Open();
    EXPECT_EQ(Task(0).SaveToFile(), (home / "short.zip").string());

    Task(0).SetSaveToFile((home / "sub/moved.zip").string());
    // SessionEnd writes the Running list to running.ini, where the short path is looked for.
    window->SessionEnd();
    EXPECT_NE(ReadFileBytes(home / "running.ini").find("\\sub/moved.zip"), std::string::npos);
}

// Painting a row only reads its task: the changes the row's rules make
// (a download whose file has gone counts from 0; its address is stored in
// full) happen when the row is drawn, so what is saved does not depend on
// what was on screen.
TEST_F(WindowPanel, WhatIsSavedDoesNotDependOnWhatWasPainted) {
    // Download only sets the target path and writes no file, so the 5000 bytes set below have no
    // file behind them.
    auto task = Download("gone.zip");
    WriteRunning({task.get()});
    Open();
    const std::string doubled = "http://127.0.0.1//a//gone.zip";
    Task(0).SetCurrentSize(5000);
    Task(0).SetWebAddress(doubled);
    window->ShowAtStart();
    // Painting the whole window draws every row, and the row shows 0% for the missing file while
    // its task keeps 5000.
    window->grab(); // paints every row
    EXPECT_EQ(window->ListRunning().Text(0, 1), "0%") << "the file has gone";
    window->SessionEnd();
    const TaskList stored =
        TaskStore(home.path().string() + "/", prompter).LoadTaskList(TaskStore::kRunning);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->CurrentSize(), 5000);
    EXPECT_EQ(stored[0]->WebAddress(), doubled);

    // DrawTaskRow applies the row's rules to the task itself: the size drops to 0 and the doubled
    // slashes are collapsed.
    window->DrawTaskRow(window->ListRunning(), 0);
    EXPECT_EQ(Task(0).CurrentSize(), 0);
    EXPECT_EQ(Task(0).WebAddress(), "http://127.0.0.1/a/gone.zip");
    EXPECT_EQ(window->ListRunning().Text(0, 1), "0%");
}

// The fixture points XDG_CONFIG_HOME at the test's folder, so this file is the one the window
// reads its trust settings from.
TEST_F(WindowPanel, HttpsTrustComesFromTheWindowsSettingsFile) {
    home.Write("config/karvelo/Karvelo.ini",
               "[Trust]\nCAFile=/etc/karvelo/ca.pem\nCAPath=/etc/karvelo/certs\nInsecure=true\n");
    Open();
    const HttpTrust trust = CurrentHttpTrust();
    EXPECT_EQ(trust.caFile, "/etc/karvelo/ca.pem");
    EXPECT_EQ(trust.caPath, "/etc/karvelo/certs");
    EXPECT_TRUE(trust.insecure);
    auto* mark = window->findChild<QLabel*>("InsecureMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isHidden()) << "switched-off checks are shown";
    window.reset();

    // An empty file and a new window clear the trust; CurrentHttpTrust is read without a window
    // and shows what the last window set.
    home.Write("config/karvelo/Karvelo.ini", "");
    Open();
    EXPECT_TRUE(CurrentHttpTrust().caFile.empty());
    EXPECT_FALSE(CurrentHttpTrust().insecure);
    EXPECT_TRUE(window->findChild<QLabel*>("InsecureMark")->isHidden());
}

} // namespace
} // namespace karvelo::test
