// The commands that open the task dialogs: New with its duplicate check,
// Properties on idle and busy tasks, and Schedule.
#include "TaskDialogFixture.h"
#include "dialogs/DlgScheduleAll.h"
#include "model/DateTime.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

namespace karvelo::test {
namespace {

constexpr TDateTime kNow = 46000.5; // 2025-12-09 12:00
constexpr TDateTime kSecond = 1.0 / 86400.0;

class TaskDialogCommands : public TaskDialogFixture {
protected:
    void OpenAt(const std::vector<TOptions*>& running = {}) {
        OpenShown(running);
        clock = [] { return kNow; };
    }
    TaskList SavedRunning() {
        ScriptedPrompter quiet;
        return TaskStore(home.path().string() + "/", quiet).LoadTaskList(TaskStore::kRunning);
    }
};

// New on the Finished page goes to Running; the clipboard's link fills the
// dialog; a task written to a file another download writes to is refused
// until the user takes the free name offered.
TEST_F(TaskDialogCommands, NewTaskComesThroughTheDuplicateCheckAndIsSaved) {
    auto other = Download("file.zip");
    other->SetSaveToFile((home / "dl" / "file.zip").string());
    OpenAt({other.get()});
    window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(1);
    Copy("http://example.org/pub/file.zip");
    answer = [](TDlgRunProperties&) { return true; };

    window->GeneralNewExecute();

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].localFile, InWorkDir("file.zip"));
    EXPECT_EQ(shown[1].localFile, InWorkDir("file (2).zip")) << "the free name offered";
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Another task downloads to file " + InWorkDir("file.zip") +
                                             ". Please choose another destination.");
    EXPECT_EQ(prompter.messages[0].title, "Duplicate file");
    EXPECT_EQ(window->findChild<QTabWidget*>("PageControl")->currentIndex(), 0);
    ASSERT_EQ(window->ListRunning().RowCount(), 2);
    const TOptions& added = Task(1);
    EXPECT_EQ(added.SaveToFile(), InWorkDir("file (2).zip"));
    EXPECT_EQ(added.WebAddress(), "http://example.org/pub/file.zip");
    EXPECT_TRUE(added.Enabled());
    EXPECT_EQ(window->ListRunning().SelectedRows(), std::vector<int>{1});
    const TaskList saved = SavedRunning();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]->SaveToFile(), InWorkDir("file (2).zip"));
}

TEST_F(TaskDialogCommands, CancelCreatesNothing) {
    OpenAt();
    Copy("http://example.org/pub/file.zip");
    window->GeneralNewExecute();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(window->ListRunning().RowCount(), 0);
    EXPECT_TRUE(SavedRunning().empty());
}

// A new task set to start at a moment already past starts two seconds
// ahead; one set to start at once starts when the settings say so.
TEST_F(TaskDialogCommands, NewTasksStartAsScheduled) {
    OpenAt();
    // The dialog refuses a past start itself; the record's start time is
    // what a dialog accepted a moment ago could hold.
    runTaskDialog = [](TDlgRunProperties& dialog) {
        dialog.findChild<QLineEdit*>("EditWWW")->setText("http://127.0.0.1:1/late.bin");
        dialog.SetLocalFile("/nonexistent-folder/late.bin");
        dialog.SetOwnOptions();
        dialog.OwnOptions().SetStart(TStart::startAt);
        dialog.OwnOptions().SetStartTime(kNow - 1);
        return true;
    };
    window->GeneralNewExecute();
    ASSERT_EQ(window->ListRunning().RowCount(), 1);
    EXPECT_EQ(Task(0).Start(), TStart::startAt);
    EXPECT_NEAR(Task(0).StartTime(), kNow + 2 * kSecond, kSecond / 1000);
    EXPECT_EQ(window->QueueCount() + window->ThreadCount(), 0);

    window->GlobalSettings().SetStartNowNew(true);
    runTaskDialog = [](TDlgRunProperties& dialog) {
        dialog.findChild<QLineEdit*>("EditWWW")->setText("http://127.0.0.1:1/now.bin");
        dialog.SetLocalFile("/nonexistent-folder/now.bin");
        dialog.SetOwnOptions();
        dialog.OwnOptions().SetStart(TStart::startNowAll);
        return true;
    };
    window->GeneralNewExecute();
    ASSERT_EQ(window->ListRunning().RowCount(), 2);
    EXPECT_TRUE(window->TasksActive()) << "started at once";
    window->Running().DownlPauseExecute();
}

// Properties: a task that runs is shown read only and stays as it is; an
// idle one takes the edit (a cleared comment included) and its state
// follows; the list is written.
TEST_F(TaskDialogCommands, PropertiesEditIdleTasksAndOnlyShowBusyOnes) {
    auto busy = Download("busy.bin");
    auto idle = Download("idle.bin");
    idle->SetComment("old comment");
    OpenAt({busy.get(), idle.get()});
    TOptions& runningTask = Task(0);
    TOptions& idleTask = Task(1);
    window->ListRunning().SelectRow(0);
    window->Running().DownlPlayExecute();
    ASSERT_TRUE(window->Dispatcher().IsBusy(runningTask));
    answer = [](TDlgRunProperties& dialog) {
        dialog.findChild<QPlainTextEdit*>("MemoComment")->setPlainText("");
        return true;
    };

    window->ListRunning().SelectRow(0);
    window->EditPropertiesExecute();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Running - options are read only");
    EXPECT_FALSE(shown[0].okEnabled);
    EXPECT_TRUE(window->Dispatcher().IsBusy(runningTask));

    idleTask.SetState(TStanURL::stWaiting); // held back by quiet hours that are over
    window->ListRunning().SelectRow(1);
    window->EditPropertiesExecute();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "Properties");
    EXPECT_TRUE(shown[1].okEnabled);
    EXPECT_EQ(idleTask.Comment(), "");
    EXPECT_EQ(idleTask.State(), TStanURL::stReady);
    const TaskList saved = SavedRunning();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]->Comment(), "");
    window->Running().DownlPauseExecute();
}

TEST_F(TaskDialogCommands, PropertiesOfATaskThatLeftTheListChangeNothing) {
    auto task = Download("gone.bin");
    auto finished = Download("done.bin");
    OpenAt({task.get(), finished.get()});
    window->ListRunning().SelectRow(0);
    runTaskDialog = [&](TDlgRunProperties&) {
        window->Dispatcher().MoveToFinished(Task(0)); // it finished meanwhile
        return true;
    };
    window->EditPropertiesExecute();
    EXPECT_EQ(window->ListRunning().RowCount(), 1);
    EXPECT_EQ(window->ListFinished().RowCount(), 1);
}

// Schedule: the dialog starts from the settings' start when it lies ahead;
// every selected task takes the choice.
TEST_F(TaskDialogCommands, ScheduleSetsTheStartOfEverySelectedTask) {
    auto a = Download("a.bin");
    auto b = Download("b.bin");
    auto c = Download("c.bin");
    OpenAt({a.get(), b.get(), c.get()});
    window->GlobalSettings().SetStart(TStart::startAt);
    window->GlobalSettings().SetStartTime(kNow + 1.25); // tomorrow 18:00
    TaskListView& list = window->ListRunning();
    list.clearSelection();
    list.SetRowSelected(0, true);
    list.SetRowSelected(2, true);
    std::vector<TStart> presetStarts;
    runScheduleDialog = [&](TDlgScheduleAll& dialog) {
        presetStarts.push_back(dialog.Start());
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    window->Running().DownlScheduleExecute();
    EXPECT_EQ(presetStarts, std::vector<TStart>{TStart::startAt});
    for (int row : {0, 2}) {
        EXPECT_EQ(Task(row).Start(), TStart::startAt);
        EXPECT_NEAR(Task(row).StartTime(), kNow + 1.25, kSecond);
    }
    EXPECT_EQ(Task(1).Start(), TStart::startPlay);

    runScheduleDialog = [](TDlgScheduleAll& dialog) {
        dialog.findChild<QRadioButton*>("RadioSchStartNowNew")->setChecked(true);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    window->Running().DownlScheduleExecute();
    EXPECT_EQ(Task(0).Start(), TStart::startNowAll);
    EXPECT_EQ(Task(2).Start(), TStart::startNowAll);
}

// The keys of the Running list: Enter opens the task's properties, Ctrl+V
// pastes a link into a new download, Ctrl+N opens a new one.
TEST_F(TaskDialogCommands, KeysOfTheRunningList) {
    auto task = Download("keys.bin");
    OpenAt({task.get()});
    TaskListView& list = window->ListRunning();
    window->activateWindow();
    list.setFocus();
    ASSERT_TRUE(WaitFor([&] { return list.hasFocus(); }));
    list.SelectRow(0);

    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Properties");
    EXPECT_TRUE(shown[0].webAddress.ends_with("/keys.bin"));

    Copy("http://example.org/pasted.zip");
    QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "New task");
    EXPECT_EQ(shown[1].localFile, InWorkDir("pasted.zip"));

    QTest::keyClick(&list, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].title, "New task");
}

} // namespace
} // namespace karvelo::test
