// Commands act on the tasks chosen, whatever happens to the lists meanwhile,
// and nothing waits for a worker while the window could be asked for
// something else.
#include "WindowFixture.h"
#include "dialogs/DlgDeleteTask.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <filesystem>

namespace karvelo::test {
namespace {

class CommandsHoldTasks : public WindowFixture {
protected:
    // Downloads named after the files, in the Running list, the window open.
    void OpenWith(const std::vector<std::string>& names) {
        WriteRunningDownloads(names);
        Open();
    }
    TOptions* Named(const std::string& name) {
        for (TOptions* task : window->ListRunning().Tasks())
            if (task->WebAddress().ends_with("/" + name))
                return task;
        return nullptr;
    }
    void Select(const std::vector<std::string>& names) {
        TaskListView& list = window->ListRunning();
        list.clearSelection();
        for (const std::string& name : names)
            list.SetRowSelected(list.RowOf(Named(name)), true);
    }
    void RunAll() {
        SelectAll();
        window->Running().DownlPlayExecute();
        ASSERT_TRUE(WaitFor([&] { return CountState(TStanURL::stRunning) == RowCount(); }));
    }
    int RowCount() { return window->ListRunning().RowCount(); }
    void MonitorClipboardFor(const std::string& pattern) {
        window->GlobalSettings().MonitoredFiles() = {"Y" + pattern};
        window->GlobalSettings().SetMonitorClipboard(true);
    }
    void DeleteAnswering(bool withFiles) {
        runDeleteDialog = [withFiles](TDlgDeleteTask& dialog) {
            dialog.ChkDownlFiles().setChecked(withFiles);
            return true;
        };
    }
};

// A stopped worker ends on its own: the commands and timers that follow run
// to their end at once, without the event loop turning meanwhile.
TEST_F(CommandsHoldTasks, StopTickCaptureAndDeleteCompleteWhileAStoppedWorkerEnds) {
    OpenWith({"a.bin", "b.bin"});
    RunAll();
    // Both workers wait for the silent server's answer to their check.
    ASSERT_TRUE(WaitFor([&] {
        return Task(0).Status().starts_with("Checking") && Task(1).Status().starts_with("Checking");
    }));
    MonitorClipboardFor("*.bin");
    bool eventLoopTurned = false;
    QTimer::singleShot(0, [&] { eventLoopTurned = true; });

    Select({"a.bin"});
    window->Running().DownlPauseExecute(); // a's worker ends on its own
    window->TimerOneMinTimer();
    QGuiApplication::clipboard()->setText("http://mirror.example/b.bin");
    Select({"b.bin"});
    window->Running().DownlPauseExecute();
    Select({"a.bin"});
    DeleteAnswering(false);
    window->GeneralDeleteExecute();

    EXPECT_FALSE(eventLoopTurned) << "nothing waited in a second event loop";
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Task(0).AltAdresses().Count(), 1) << "the captured link";
    EXPECT_EQ(Task(0).State(), TStanURL::stReady);
    EXPECT_FALSE(window->TasksActive());
    EXPECT_TRUE(WaitFor([&] { return window->Dispatcher().WorkersEnded(); }));
    EXPECT_EQ(Task(0).Status(), "Terminated by user or by scheduler");
}

// While the tick waits for its question, a Stop, a Delete, a captured link
// and a finished download wait in line and run, in order, once it is
// answered.
TEST_F(CommandsHoldTasks, ChangesArrivingWhileTheListsAreHeldWaitInLine) {
    auto overdue = Download("late.bin");
    overdue->SetStart(TStart::startAt);
    overdue->SetStartTime(45000);
    auto run = Download("run.bin");
    auto gone = Download("gone.bin");
    WriteRunning({overdue.get(), run.get(), gone.get()});
    Open();
    window->GlobalSettings().SetStartPrevious(TStartPrevious::spAsk);
    Select({"run.bin", "gone.bin"});
    window->Running().DownlPlayExecute();
    ASSERT_TRUE(WaitFor([&] { return CountState(TStanURL::stRunning) == 2; }));
    MonitorClipboardFor("*.bin");
    DeleteAnswering(false);

    TOptions* late = Named("late.bin");
    prompter.whileAsking = [&] {
        Select({"run.bin"});
        window->Running().DownlPauseExecute();
        Select({"gone.bin"});
        window->GeneralDeleteExecute();
        QGuiApplication::clipboard()->setText("http://mirror.example/run.bin");
        window->Dispatcher().MoveToFinished(*late);
        EXPECT_EQ(RowCount(), 3) << "nothing changed while the lists are held";
        EXPECT_EQ(Named("run.bin")->State(), TStanURL::stRunning);
        EXPECT_EQ(Named("run.bin")->AltAdresses().Count(), 0);
    };
    window->Dispatcher().SetStartingUp(true); // the tick asks about the overdue task
    prompter.answers.push_back(MsgButton::No);
    window->TimerOneMinTimer();

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Scheduled tasks");
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Task(0).State(), TStanURL::stReady) << "stopped";
    EXPECT_EQ(Task(0).AltAdresses().Count(), 1) << "the captured link";
    ASSERT_EQ(window->ListFinished().RowCount(), 1);
    EXPECT_TRUE(window->ListFinished().TaskAt(0)->WebAddress().ends_with("/late.bin"));
    EXPECT_FALSE(window->TasksActive());
}

// A task that finishes and a re-sort while the delete question is open do
// not change which tasks and files are deleted.
TEST_F(CommandsHoldTasks, DeleteRemovesExactlyTheChosenTasksAndFiles) {
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        home.Write(name, "x");
    OpenWith({"a.bin", "b.bin", "c.bin"});
    Select({"a.bin", "b.bin"});
    runDeleteDialog = [&](TDlgDeleteTask& dialog) {
        window->Dispatcher().MoveToFinished(*Named("a.bin")); // its worker completed
        window->ListRunning().SortBy(0, false);               // c, b, a
        dialog.ChkDownlFiles().setChecked(true);
        return true;
    };
    window->GeneralDeleteExecute();

    ASSERT_EQ(RowCount(), 1);
    EXPECT_TRUE(Task(0).WebAddress().ends_with("/c.bin"));
    ASSERT_EQ(window->ListFinished().RowCount(), 1);
    EXPECT_TRUE(window->ListFinished().TaskAt(0)->WebAddress().ends_with("/a.bin"));
    EXPECT_TRUE(std::filesystem::exists(home / "a.bin")) << "a finished: its file stays";
    EXPECT_FALSE(std::filesystem::exists(home / "b.bin"));
    EXPECT_TRUE(std::filesystem::exists(home / "c.bin"));
}

} // namespace
} // namespace karvelo::test
