#include "WindowFixture.h"
#include "model/ProgramVersion.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <fstream>

namespace karvelo::test {
namespace {

// The pages' toolbars and the commands of the Running and Finished lists.
using PageCommands = WindowFixture;

TEST_F(PageCommands, PagesShowTheirOwnToolbarAndCommands) {
    auto task = Download("a.zip");
    WriteRunning({task.get()});
    Open();
    auto* running = window->findChild<QToolBar*>("TBarRunning");
    auto* finished = window->findChild<QToolBar*>("TBarFinished");
    EXPECT_FALSE(running->isHidden());
    EXPECT_TRUE(finished->isHidden());
    EXPECT_TRUE(Action("DownlPlay")->isEnabled());
    EXPECT_FALSE(Action("GeneralMoveToRun")->isEnabled());
    window->ListRunning().clearSelection();
    EXPECT_FALSE(Action("DownlPlay")->isEnabled());

    Pages()->setCurrentIndex(1);
    EXPECT_TRUE(running->isHidden());
    EXPECT_FALSE(finished->isHidden());
    EXPECT_FALSE(Action("DownlPlay")->isEnabled());
    EXPECT_FALSE(Action("GeneralDelete")->isEnabled()); // the Finished list is empty
}

TEST_F(PageCommands, AddToRunningCopiesFinishedTasksThatAreNotDuplicates) {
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
    std::ofstream(again->SaveToFile()) << "old";
    Open();
    std::vector<std::string> asked;
    std::vector<int> rowsWhileAsked;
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
    EXPECT_EQ(window->ListFinished().RowCount(), 3);
    // The copies are in the Running list file at once.
    EXPECT_EQ(
        TaskStore(home.path().string() + "/", prompter).LoadTaskList(TaskStore::kRunning).size(),
        3u);
}

TEST_F(PageCommands, AutomaticRunningSetsTheStartSettingsAndTheStatusMark) {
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

TEST_F(PageCommands, RunOffersANewerVersionOnce) {
    auto task = Download("v.zip");
    task->SetEnabled(false); // Run then starts nothing
    WriteRunning({task.get()});
    Open();
    window->GlobalSettings().SetNewestVersion("99.5");
    prompter.answers.push_back(MsgButton::No);
    window->Running().DownlPlayExecute();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "New version available");
    EXPECT_EQ(prompter.messages[0].text,
              "There is a new version of Karvelo available. Do you wish to download it now?");

    const std::string own = QByteArray::number(kProgramVersion).toStdString();
    for (const std::string& version : {std::string(), std::string("abc"), std::string("0"), own}) {
        window->GlobalSettings().SetNewestVersion(version);
        window->Running().DownlPlayExecute();
    }
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// Painting a row only reads its task: the changes the row's rules make
// (a download whose file has gone counts from 0; its address is stored in
// full) happen when the row is drawn, so what is saved does not depend on
// what was on screen.
TEST_F(PageCommands, WhatIsSavedDoesNotDependOnWhatWasPainted) {
    auto task = Download("gone.zip");
    WriteRunning({task.get()});
    Open();
    const std::string doubled = "http://127.0.0.1//a//gone.zip";
    Task(0).SetCurrentSize(5000);
    Task(0).SetWebAddress(doubled);
    window->ShowAtStart();
    window->grab(); // paints every row
    EXPECT_EQ(window->ListRunning().Text(0, 1), "0%") << "the file has gone";
    window->SessionEnd();
    const TaskList stored =
        TaskStore(home.path().string() + "/", prompter).LoadTaskList(TaskStore::kRunning);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->CurrentSize(), 5000);
    EXPECT_EQ(stored[0]->WebAddress(), doubled);

    window->Running().DrawRow(0);
    EXPECT_EQ(Task(0).CurrentSize(), 0);
    EXPECT_EQ(Task(0).WebAddress(), "http://127.0.0.1/a/gone.zip");
    EXPECT_EQ(window->ListRunning().Text(0, 1), "0%");
}

} // namespace
} // namespace karvelo::test
