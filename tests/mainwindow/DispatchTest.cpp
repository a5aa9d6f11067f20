#include "WindowFixture.h"
#include "dialogs/DlgDeleteTask.h"
#include "mainwindow/TaskRow.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>

namespace karvelo::test {
namespace {

class Dispatch : public WindowFixture {
protected:
    // n tasks named t0, t1, ... in the Running list, the window open.
    void OpenWith(int n) {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back("t" + std::to_string(i));
        WriteRunningDownloads(names);
        Open();
    }
    int RowsWithState(int image) {
        int count = 0;
        for (int row = 0; row < window->ListRunning().RowCount(); ++row)
            count += window->ListRunning().StateImageAt(row) == image ? 1 : 0;
        return count;
    }
};

TEST_F(Dispatch, TwoConnectionsRunTwoOfFiveTasksAndTheRestWait) {
    OpenWith(5);
    window->GlobalSettings().SetMaxConnections(2);
    SelectAll();
    window->Running().DownlPlayExecute();
    EXPECT_EQ(window->ThreadCount(), 2);
    EXPECT_EQ(window->QueueCount(), 3);
    EXPECT_TRUE(WaitFor([&] { return RowsWithState(kStateRunning) == 2; }));
    EXPECT_EQ(CountState(TStanURL::stWaiting), 3);
    EXPECT_EQ(RowsWithState(kStateWaiting), 3);
    EXPECT_TRUE(window->TimerThreads().isActive());

    // A thread that ends leaves its slot to the next queued task.
    window->ListRunning().clearSelection();
    for (int row = 0; row < 5; ++row)
        if (Task(row).State() == TStanURL::stRunning) {
            window->Dispatcher().StopTask(Task(row));
            break;
        }
    window->ChkThreadsExecute();
    EXPECT_EQ(window->ThreadCount(), 2);
    EXPECT_EQ(window->QueueCount(), 2);
}

TEST_F(Dispatch, LoweringTheLimitRequeuesTheLowestPriorities) {
    OpenWith(3);
    window->GlobalSettings().SetMaxConnections(3);
    const TThreadPriority priorities[] = {TThreadPriority::tpHigher, TThreadPriority::tpLowest,
                                          TThreadPriority::tpLower};
    for (int row = 0; row < 3; ++row)
        Task(row).SetPriority(priorities[row]);
    SelectAll();
    window->Running().DownlPlayExecute();
    ASSERT_EQ(window->ThreadCount(), 3);
    ASSERT_TRUE(WaitFor([&] { return CountState(TStanURL::stRunning) == 3; }));

    window->GlobalSettings().SetMaxConnections(1);
    window->ChkThreadsExecute();
    EXPECT_EQ(window->ThreadCount(), 1);
    EXPECT_EQ(window->QueueCount(), 2);
    for (int row = 0; row < 3; ++row) {
        const bool kept = Task(row).Priority() == TThreadPriority::tpHigher;
        EXPECT_EQ(Task(row).State(), kept ? TStanURL::stRunning : TStanURL::stWaiting) << row;
        if (!kept) {
            EXPECT_EQ(Task(row).Status(), "Waiting");
        }
    }
}

TEST_F(Dispatch, ALowTaskIsHandedTheOnlyThreadFirst) {
    OpenWith(2);
    window->GlobalSettings().SetMaxConnections(1);
    Task(0).SetPriority(TThreadPriority::tpHigher);
    Task(1).SetPriority(TThreadPriority::tpLowest);
    SelectAll();
    window->Running().DownlPlayExecute();
    ASSERT_EQ(window->ThreadCount(), 1);
    EXPECT_TRUE(WaitFor([&] { return Task(1).State() == TStanURL::stRunning; }));
    EXPECT_EQ(Task(0).State(), TStanURL::stWaiting);
}

TEST_F(Dispatch, RunLeavesDisabledAndRunningTasksAloneAndReportsInvalidOnes) {
    OpenWith(2);
    Task(0).SetEnabled(false);
    auto upload = std::make_unique<TOptions>();
    upload->SetTaskType(TTaskType::tskUpload);
    upload->SetWebAddress("ftp://127.0.0.1/up.bin");
    upload->SetSaveToFile((home / "no such file").string());
    upload->SetEnabled(true);
    const int uploadRow = AddRunning(std::move(upload));
    window->Running().DrawRow(uploadRow);
    EXPECT_EQ(window->ListRunning().StateImageAt(uploadRow), kStateInvalid);

    SelectAll();
    window->Running().DownlPlayExecute();
    EXPECT_EQ(window->ThreadCount(), 1);
    EXPECT_EQ(Task(0).State(), TStanURL::stReady);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Invalid properties");
    EXPECT_EQ(prompter.messages[0].text,
              "Some properties for task no such file are not correct.\r\n"
              "Please set them by pressing Alt-Enter.");

    window->Running().DownlPlayExecute(); // a task handed to a thread is not queued again
    EXPECT_EQ(window->ThreadCount(), 1);
    EXPECT_EQ(window->QueueCount(), 0);
}

TEST_F(Dispatch, StopSetsUserStoppedSoTheFinishCheckDoesNotRun) {
    OpenWith(1);
    SelectAll();
    window->Running().DownlPlayExecute();
    ASSERT_EQ(window->ThreadCount(), 1);
    window->Running().DownlPauseExecute();
    EXPECT_TRUE(window->UserStopped());
    EXPECT_FALSE(window->TasksActive());
    EXPECT_EQ(Task(0).State(), TStanURL::stReady);
    EXPECT_EQ(window->GlobalSettings().LastStart(), 0);
}

TEST_F(Dispatch, ARunningTaskIsStoredAsReady) {
    OpenWith(1);
    SelectAll();
    window->Running().DownlPlayExecute();
    ASSERT_TRUE(WaitFor([&] { return Task(0).State() == TStanURL::stRunning; }));
    window.reset(); // stops the worker and writes the lists

    Open();
    ASSERT_EQ(window->ListRunning().RowCount(), 1);
    EXPECT_EQ(Task(0).State(), TStanURL::stReady);
    EXPECT_EQ(window->ThreadCount(), 0);
}

TEST_F(Dispatch, ClosingWithRunningTasksAsksAndNoKeepsTheProgramOpen) {
    OpenWith(1);
    trayAvailable = [] { return true; };
    SelectAll();
    window->Running().DownlPlayExecute();
    prompter.answers.push_back(MsgButton::No);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "There are running tasks. Do you really want to quit?");
    EXPECT_EQ(prompter.messages[0].title, "Exit Karvelo?");
    EXPECT_EQ(window->ThreadCount(), 1);

    window->Running().DownlPauseExecute();
    window->show();
    EXPECT_FALSE(window->close()); // nothing runs: the window goes to the tray
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(window->TrayNoticeShown()) << "the user is told where it went";
    EXPECT_TRUE(window->close());
}

// Where the desktop shows no tray, a hidden window could never be found
// again: closing ends the program, and Send to Tray only minimises.
TEST_F(Dispatch, WithoutATrayClosingEndsTheProgram) {
    Open();
    trayAvailable = [] { return false; };
    window->show();
    window->findChild<QAction*>("FileHideApp")->trigger();
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(window->isHidden());
    window->showNormal();
    QSignalSpy closed(window.get(), &TLogoAppForm::closed);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(prompter.messages.empty()) << "nothing runs: no question";
    EXPECT_FALSE(window->TrayNoticeShown());
}

TEST_F(Dispatch, AFailedRunMarksItsRowByTheStartPreviousSetting) {
    for (const auto& [previous, image] : {std::pair{TStartPrevious::spAuto, kStateRunsAtStart},
                                          std::pair{TStartPrevious::spDontRun, kStateNone}}) {
        auto task = Download("refused.bin");
        task->SetWebAddress("http://127.0.0.1:1/refused.bin"); // nothing listens there
        task->SetRetryConnect(0);
        task->SetDelayConnect(0);
        task->SetRetryDownl(0);
        WriteRunning({task.get()});
        Open();
        window->GlobalSettings().SetStartPrevious(previous);
        window->Dispatcher().StartTask(Task(0));
        window->ChkThreadsExecute();
        ASSERT_TRUE(WaitFor([&] { return !Task(0).Status().empty() && Task(0).Error(); }));
        ASSERT_TRUE(WaitFor([&] { return window->ListRunning().StateImageAt(0) == image; }))
            << Task(0).Status();
        window.reset();
    }
}

TEST_F(Dispatch, CopyUrlSelectAllAndSortByFinishTime) {
    auto early = Download("early.bin");
    auto late = Download("late.bin");
    late->SetWebAddress("http://joe:secret@127.0.0.1:8080/late.bin");
    WriteRunning({late.get(), early.get()});
    Open();

    const int lateRow = Task(0).WebAddress().ends_with("late.bin") ? 0 : 1;
    window->ListRunning().SelectRow(lateRow);
    window->EditCopy1Execute();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "http://127.0.0.1:8080/late.bin");
    window->GlobalSettings().SetShowPasswords(true);
    window->EditCopy1Execute();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "http://joe:secret@127.0.0.1:8080/late.bin");

    QTest::keyClick(&window->ListRunning(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window->ListRunning().SelectedRows().size(), 2u);
    QTest::keyClick(&window->ListRunning(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(window->ListRunning().SelectedRows().empty()) << "all selected: cleared";

    window->ListRunning().TaskAt(0)->SetLastFinish(46001);
    window->ListRunning().TaskAt(1)->SetLastFinish(46000);
    window->Dispatcher().MoveToFinished(*window->ListRunning().TaskAt(0));
    window->Dispatcher().MoveToFinished(*window->ListRunning().TaskAt(0));
    ASSERT_EQ(window->ListFinished().RowCount(), 2);
    window->Finished().BtnFinSortClick();
    EXPECT_EQ(window->ListFinished().TaskAt(0)->LastFinish(), 46000);
    EXPECT_EQ(window->ListFinished().TaskAt(1)->LastFinish(), 46001);
}

TEST_F(Dispatch, StartWithSystemWritesAndRemovesTheAutostartEntry) {
    Open();
    const auto entry = home / "config/autostart/karvelo.desktop";
    EXPECT_FALSE(std::filesystem::exists(entry));
    window->StartWithSystemExecute();
    const std::string text = ReadFileBytes(entry);
    EXPECT_NE(text.find("Name=Karvelo\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\" -a\n"), std::string::npos) << text;
    TOptions stored;
    SettingsHeader header;
    ASSERT_TRUE(TaskStore(home.path().string() + "/", prompter).LoadSettings(stored, header));
    EXPECT_TRUE(stored.AutoStart()) << "the toggle saves the settings";
    window->StartWithSystemExecute();
    EXPECT_FALSE(std::filesystem::exists(entry));
}

TEST_F(Dispatch, DeleteAsksThenRemovesTasksAndTheirFiles) {
    auto a = Download("a.bin");
    auto b = Download("b.bin");
    auto c = Download("c.bin");
    WriteRunning({a.get(), b.get(), c.get()});
    for (const char* name :
         {"a.bin", "b.bin", "c.bin", "search-download-a.bin", "search-download-b.bin"})
        home.Write(name, "x");
    Open();
    window->ListRunning().selectAll();
    window->ListRunning().SetRowSelected(2, false); // a and b, sorted by name

    bool asked = false;
    runDeleteDialog = [&](TDlgDeleteTask& dialog) {
        asked = true;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Warning");
        EXPECT_TRUE(dialog.ChkSEFiles().isChecked()) << "ticked by default";
        return false; // Cancel
    };
    window->GeneralDeleteExecute();
    EXPECT_TRUE(asked);
    EXPECT_EQ(window->ListRunning().RowCount(), 3) << "Cancel deletes nothing";

    runDeleteDialog = [](TDlgDeleteTask& dialog) {
        dialog.ChkDownlFiles().setChecked(true);
        return true;
    };
    window->GeneralDeleteExecute();
    ASSERT_EQ(window->ListRunning().RowCount(), 1);
    EXPECT_TRUE(Task(0).WebAddress().ends_with("c.bin"));
    for (const char* name : {"a.bin", "b.bin", "search-download-a.bin", "search-download-b.bin"})
        EXPECT_FALSE(std::filesystem::exists(home / name)) << name;
    EXPECT_EQ(
        TaskStore(home.path().string() + "/", prompter).LoadTaskList(TaskStore::kRunning).size(),
        1u)
        << "the list file is written";

    // The next question starts with the files kept, whatever was chosen
    // before.
    std::optional<bool> ticked;
    runDeleteDialog = [&](TDlgDeleteTask& dialog) {
        ticked = dialog.ChkDownlFiles().isChecked();
        return true;
    };
    window->ListRunning().selectAll();
    window->GeneralDeleteExecute();
    EXPECT_EQ(ticked, false);
    EXPECT_TRUE(std::filesystem::exists(home / "c.bin"));
}

} // namespace
} // namespace karvelo::test
