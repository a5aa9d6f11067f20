// The alternate page of the information panels: the rows follow the task's
// entries through Add, Set, Delete, Disable/Enable and the list files, the
// commands refuse what cannot run, and a check by a real worker fills the
// Size column, and searches by real workers against the tests' search
// engine fill the list.
#include "mainwindow/AlternatePage.h"

#include "WindowFixture.h"
#include "core/AlternateEntries.h"
#include "core/TaskRules.h"
#include "dialogs/DlgChkSrch.h"
#include "dialogs/DlgDeleteTask.h"
#include "dialogs/DlgRunProperties.h"
#include "engine/ProcessWide.h"
#include "mainwindow/FavouriteListView.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/TaskInfoPanel.h"
#include "model/DateTime.h"
#include "support/NginxPeer.h"
#include "support/SearchEnginePeer.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <fstream>

namespace karvelo::test {
namespace {

// An engine of the tests asked with the query template "q=*".
TSearchItem LocalEngine(const std::string& server, bool inBrowser = false) {
    TSearchItem engine;
    engine.SetEnabled(true);
    engine.SetServer(server);
    engine.SetServerType(TServerType::seUser);
    engine.Queries() = {"q=*"};
    engine.SetOpenInBrowser(inBrowser);
    return engine;
}

// The task searches with the given engines only, none outside this machine.
void SearchOnlyWith(TOptions& task, const std::vector<TSearchItem>& engines) {
    task.FtpSearchServers().Clear();
    task.HTTPSearchServers().Clear();
    task.MP3SearchServers().Clear();
    for (const TSearchItem& engine : engines)
        task.FtpSearchServers().Add() = engine;
    task.SetUseFtpSearch(true);
    task.SetUseHttpSearch(false);
    task.SetUseMp3Search(false);
    task.SetMaxHits(50);
}

std::vector<std::string> AddressesOf(const TOptions& task) {
    std::vector<std::string> urls;
    for (int i = 0; i < task.AltAdresses().Count(); ++i)
        urls.push_back(task.AltAdresses().Items(i).ServerUrl());
    return urls;
}

class AlternatePageTest : public WindowFixture {
protected:
    // The search options dialogs shown (and accepted as they open).
    int optionDialogs = 0;
    // The pages and addresses the window opened in the desktop's browser.
    std::vector<std::string> opened;

    void SetUp() override {
        WindowFixture::SetUp();
        pageOpener = [this](const std::string& path) {
            opened.push_back(path);
            return true;
        };
    }

    // A Running download of file.zip with the given (enabled) alternates,
    // the window open on it with the alternate page shown.
    TOptions& OpenOnDownload(const std::vector<std::string>& alternates, int64_t size = -1) {
        auto task = Download("file.zip");
        task->SetSize(size);
        for (const std::string& url : alternates) {
            TServerItem& entry = task->AltAdresses().Add();
            entry.SetServer(url);
            entry.SetEnabled(true);
        }
        WriteRunning({task.get()});
        OpenAndShow(0);
        return Task(0);
    }
    void OpenAndShow(int page) {
        Open();
        runDialog = [this](QDialog& dialog) {
            optionDialogs += qobject_cast<TDlgChkSrch*>(&dialog) ? 1 : 0;
            return true;
        };
        Pages()->setCurrentIndex(page);
        const char* buttons[] = {"RunBtnInfo", "FinishedBtnInfo", "FavouritesBtnInfo"};
        Action(buttons[page])->trigger();
        Panel(page).SetAlternatesActive(true);
    }
    TaskInfoPanel& Panel(int page) const {
        return page == 0   ? window->RunInfo()
               : page == 1 ? window->FinishedInfo()
                           : *window->Favourites().Panel();
    }
    AlternatePage& Page(int page = 0) const { return Panel(page).Alternates(); }
    std::vector<std::string> Rows(int page = 0) const {
        std::vector<std::string> rows;
        for (int row = 0; row < Page(page).RowCount(); ++row)
            rows.push_back(Page(page).AddressAt(row));
        return rows;
    }
    void Type(const std::string& text, int page = 0) {
        Page(page).Edit().setText(QString::fromStdString(text));
    }
    // An address on the silent server: workers that run in these tests
    // connect to nothing outside this machine.
    std::string Mirror(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(silentPort) + "/mirror/" + path;
    }
    std::string LastTitle() const {
        return prompter.messages.empty() ? "" : prompter.messages.back().title;
    }
    TaskList StoredRunning() {
        return TaskStore(home.path().string() + "/", prompter).LoadTaskList(TaskStore::kRunning);
    }
};

TEST_F(AlternatePageTest, TypedAddressesAreCompletedAndACaseOnlyDifferenceUpdatesItsRow) {
    // The task's own address is not listed.
    TOptions& task = OpenOnDownload({Download("file.zip")->WebAddress()});
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Page().Toolbar().isVisibleTo(window.get()));
    EXPECT_TRUE(window->findChild<QMenu*>("MenuAlternate")->menuAction()->isVisible());
    // The menus of pages and panels stand before Help.
    const QList<QAction*> menus = window->menuBar()->actions();
    EXPECT_EQ(menus.back()->menu()->objectName(), "MenuHelp");
    // The Local page hides the menu; coming back shows it again.
    auto* pages = window->findChild<QTabWidget*>("PageControl");
    pages->setCurrentIndex(3);
    EXPECT_FALSE(window->findChild<QMenu*>("MenuAlternate")->menuAction()->isVisible());
    pages->setCurrentIndex(0);
    EXPECT_TRUE(window->findChild<QMenu*>("MenuAlternate")->menuAction()->isVisible());
    EXPECT_FALSE(Action("AlternateSet")->isEnabled());

    Type("ftp://mirror.example.net/pub/");
    window->Alternates().Add();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ftp://mirror.example.net/pub/file.zip"}));
    EXPECT_EQ(Page().Edit().text(), "ftp://mirror.example.net/pub/file.zip");
    EXPECT_TRUE(Action("AlternateSet")->isEnabled());
    // A new address is written with the Running list at once.
    ASSERT_EQ(StoredRunning().size(), 1u);
    EXPECT_EQ(AddressesOf(*StoredRunning().front()).back(),
              "ftp://mirror.example.net/pub/file.zip");

    task.AltAdresses().Items(1).SetEnabled(false);
    Type("FTP://Mirror.Example.NET/pub/file.zip");
    window->Alternates().Add();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ftp://Mirror.Example.NET/pub/file.zip"}));
    EXPECT_TRUE(Page().CheckedAt(0));
    EXPECT_EQ(AddressesOf(task), (std::vector<std::string>{
                                     task.WebAddress(), "ftp://Mirror.Example.NET/pub/file.zip"}));
    EXPECT_TRUE(task.AltAdresses().Items(1).Enabled());

    Type("news://news.example.org/file.zip");
    window->Alternates().Add();
    EXPECT_EQ(LastTitle(), "Invalid Internet protocol");
    EXPECT_EQ(Rows().size(), 1u);

    // While an address is typed, Ctrl+C and Ctrl+V are the edit box's.
    QAction* copyUrl = Action("EditCopy1");
    copyUrl->setShortcut(QKeySequence::Copy);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Page().Edit().setFocus();
    EXPECT_TRUE(copyUrl->shortcut().isEmpty());
    Page().List().setFocus();
    EXPECT_EQ(copyUrl->shortcut(), QKeySequence(QKeySequence::Copy));

    // The information page hides the menu and toolbar again.
    Panel(0).SetAlternatesActive(false);
    EXPECT_FALSE(window->findChild<QMenu*>("MenuAlternate")->menuAction()->isVisible());
}

TEST_F(AlternatePageTest, SetGivesTheSelectedRowAndItsEntryTheNewAddress) {
    TOptions& task =
        OpenOnDownload({"http://a.example.net/file.zip", "http://b.example.net/file.zip"});
    Page().SelectRow(1);
    EXPECT_EQ(Page().Edit().text(), "http://b.example.net/file.zip");
    Type("http://c.example.net/pub/");
    window->Alternates().Set();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"http://a.example.net/file.zip",
                                                "http://c.example.net/pub/file.zip"}));
    EXPECT_EQ(AddressesOf(task), (std::vector<std::string>{"http://a.example.net/file.zip",
                                                           "http://c.example.net/pub/file.zip"}));
    // An address that a row has already updates that row.
    Type("http://A.example.net/file.zip");
    window->Alternates().Set();
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(AddressesOf(task)[0], "http://A.example.net/file.zip");
    // With no row selected the address becomes a new entry of its own.
    Page().List().clearSelection();
    Type("ftp://d.example.net/file.zip");
    window->Alternates().Set();
    EXPECT_EQ(AddressesOf(task).back(), "ftp://d.example.net/file.zip");
    EXPECT_EQ(Rows().size(), 3u);
}

// A server's password shows only while the settings show passwords; an
// address typed back from a row keeps the entry's password, and a download
// goes on from the entry's own address.
TEST_F(AlternatePageTest, PasswordsStayHiddenUnlessShownAndTheEntriesKeepThem) {
    const std::string secret = "http://anna:secret@" + Mirror("a/file.zip").substr(7);
    const std::string hidden = "http://anna:*****@" + Mirror("a/file.zip").substr(7);
    TOptions& task = OpenOnDownload({secret}, 1000);
    task.AltAdresses().Items(0).SetSize(1000);
    Panel(0).ShowAlternates(&task);
    EXPECT_EQ(Rows(), std::vector<std::string>{hidden});

    Type(hidden);
    window->Alternates().Add();
    Page().SelectRow(0);
    Type(hidden);
    window->Alternates().Set();
    EXPECT_EQ(AddressesOf(task), std::vector<std::string>{secret});

    window->Alternates().AddToRunning();
    EXPECT_EQ(task.StartAddress(), secret);
    window->Dispatcher().StopTask(task);

    // Revealed (no personal password is set), the rows show it.
    EXPECT_TRUE(window->ToolsPasswordExecute(true));
    EXPECT_EQ(Rows(), std::vector<std::string>{secret});
}

TEST_F(AlternatePageTest, DeleteAndDisableFollowTheEntries) {
    TOptions& task =
        OpenOnDownload({"http://a.example.net/file.zip", "http://b.example.net/file.zip",
                        "http://c.example.net/file.zip"});
    AlternateListView& list = Page().List();
    list.topLevelItem(0)->setSelected(true);
    list.topLevelItem(1)->setSelected(true);
    // A task that is drawn again (its worker reports) keeps the rows
    // selected and the text typed.
    Type("http://typed.example.net/");
    window->Running().ShowTaskInfo();
    EXPECT_EQ(Page().SelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Page().Edit().text(), "http://typed.example.net/");
    window->Alternates().DisableEnable();
    EXPECT_FALSE(Page().CheckedAt(0));
    EXPECT_FALSE(Page().CheckedAt(1));
    EXPECT_FALSE(task.AltAdresses().Items(0).Enabled());
    EXPECT_FALSE(task.AltAdresses().Items(1).Enabled());
    EXPECT_TRUE(task.AltAdresses().Items(2).Enabled());
    // A click on a row's box sets its entry.
    list.topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(task.AltAdresses().Items(2).Enabled());
    window->Alternates().DisableEnable();
    EXPECT_TRUE(task.AltAdresses().Items(0).Enabled());

    window->Alternates().Delete();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"http://c.example.net/file.zip"}));
    EXPECT_EQ(AddressesOf(task), (std::vector<std::string>{"http://c.example.net/file.zip"}));
    EXPECT_TRUE(Page().Edit().text().isEmpty());

    // Ctrl+A and Delete in the list, as a user types them.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    list.setFocus();
    list.clearSelection();
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Page().SelectedRows().size(), 1u);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(task.AltAdresses().Count(), 0);
    EXPECT_FALSE(Action("AlternateDelete")->isEnabled());
}

// The Edit menu's and the toolbars' Delete act on the alternate list while
// it has the focus, as the Delete key does: the task stays, unasked.
TEST_F(AlternatePageTest, TheDeleteCommandActsOnTheFocusedAlternateList) {
    TOptions& task =
        OpenOnDownload({"http://a.example.net/file.zip", "http://b.example.net/file.zip"});
    int questions = 0;
    runDeleteDialog = [&](TDlgDeleteTask&) { return ++questions > 0; };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Page().List().setFocus();
    Page().SelectRow(0);
    Action("GeneralDelete")->trigger();
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(window->ListRunning().RowCount(), 1);
    EXPECT_EQ(AddressesOf(task), (std::vector<std::string>{"http://b.example.net/file.zip"}));

    // With the task list focused, Delete deletes the task after the question.
    window->ListRunning().setFocus();
    Action("GeneralDelete")->trigger();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(window->ListRunning().RowCount(), 0);
}

TEST_F(AlternatePageTest, SavedListsLoadBackAndRefusedLinesAreReported) {
    OpenOnDownload({"http://a.example.net/file.zip", "ftp://b.example.net/pub/file.zip"});
    const std::string saved = (home / "mirrors.lst").string();
    prompter.fileAnswers.push_back(FileDialogResult{{saved}, 1});
    window->Alternates().SaveList();
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].defaultExt, "lst");
    std::ifstream in(saved);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // In the order of the rows, sorted by name.
    EXPECT_EQ(text, "ftp://b.example.net/pub/file.zip\nhttp://a.example.net/file.zip\n");

    // Another download takes the list, with one line it cannot take.
    window.reset();
    auto other = Download("file.zip");
    WriteRunning({other.get()});
    OpenAndShow(0);
    std::ofstream(home / "more.txt") << text << "\r\nnews://x.example.org/file.zip\r\n\r\n";
    prompter.fileAnswers.push_back(FileDialogResult{{(home / "more.txt").string()}, 2});
    window->Alternates().LoadList();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ftp://b.example.net/pub/file.zip",
                                                "http://a.example.net/file.zip"}));
    EXPECT_EQ(LastTitle(), "Invalid adresses");
    EXPECT_EQ(prompter.messages.back().text,
              "Some text in input file doesn't match as alternate \r\nweb adress for this task.");
    EXPECT_EQ(AddressesOf(*StoredRunning().front()).size(), 2u);

    std::ofstream(home / "empty.lst") << "\n  \n";
    prompter.fileAnswers.push_back(FileDialogResult{{(home / "empty.lst").string()}, 1});
    window->Alternates().LoadList();
    EXPECT_EQ(LastTitle(), "Empty file");
}

TEST_F(AlternatePageTest, PingAndCheckRefuseWithoutAddressesOrWhileTheTaskRuns) {
    TOptions& task = OpenOnDownload({Mirror("a/file.zip")});
    task.SetLastStart(46000);
    window->Alternates().PingAddresses();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "There are no addresses to ping. Please search for some URLs.");
    EXPECT_EQ(prompter.messages[0].title, "Error");
    window->Alternates().CheckAddresses();
    EXPECT_EQ(prompter.messages.back().text,
              "There are no addresses to check. Please search for some URLs.");
    EXPECT_EQ(window->ThreadCount() + window->QueueCount(), 0);

    Type(Mirror("b/file.zip"));
    window->Alternates().Add();
    window->ListRunning().SelectRow(0);
    window->Running().DownlPlayExecute();
    window->Alternates().CheckAddresses();
    EXPECT_EQ(LastTitle(), "This task is running");
    EXPECT_EQ(optionDialogs, 0);
}

// With two addresses and the task idle, Ping runs the task once to ping
// them (on this machine: the addresses are 127.0.0.1).
TEST_F(AlternatePageTest, PingRunsAnIdleTaskOnceForItsAddresses) {
    TOptions& task = OpenOnDownload({Mirror("a/file.zip"), Mirror("b/file.zip")});
    if (!Globals().IcmpAvailable) // probed when the window opened
        GTEST_SKIP() << "ICMP echo cannot be sent here";
    window->Alternates().PingAddresses();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(task.OnlyPing());
    EXPECT_TRUE(window->Dispatcher().IsBusy(task));
    window->Dispatcher().StopTask(task);
}

TEST_F(AlternatePageTest, SearchingForMoreNeedsServersAndGoesOnWithTheDownload) {
    TOptions& task = OpenOnDownload({Mirror("a/file.zip")});
    // No search engine outside this machine may be asked.
    for (TOptions* record : {&task, &window->GlobalSettings()}) {
        record->FtpSearchServers().Clear();
        record->HTTPSearchServers().Clear();
        record->MP3SearchServers().Clear();
    }
    task.SetUseFtpSearch(false);
    task.SetUseHttpSearch(false);
    task.SetUseMp3Search(false);
    window->Alternates().SearchForMore();
    EXPECT_EQ(LastTitle(), "File search");
    EXPECT_EQ(optionDialogs, 0);

    task.SetUseHttpSearch(true);
    task.SetMaxHits(10);
    // A search half a day back asks first; No ends the command.
    TSearchItem& engine = task.HTTPSearchServers().Add();
    engine.SetEnabled(true);
    engine.SetServer("http://127.0.0.1:" + std::to_string(silentPort) + "/search");
    engine.SetLastSearch(Now() - 0.5);
    prompter.answers.push_back(MsgButton::No);
    window->Alternates().SearchForMore();
    EXPECT_EQ(LastTitle(), "Warning");
    EXPECT_EQ(optionDialogs, 0);
    EXPECT_FALSE(task.ForceSearch());
    task.HTTPSearchServers().Clear();

    window->Running().DownlPlayExecute();
    task.SetStartAddress(Mirror("a/file.zip"));
    window->Alternates().SearchForMore();
    EXPECT_EQ(optionDialogs, 1);
    EXPECT_TRUE(task.ForceSearch());
    EXPECT_TRUE(task.OnlySearch());
    EXPECT_TRUE(task.DownloadAfterSearch()); // it was running
    EXPECT_TRUE(task.StartAddress().empty());
    EXPECT_TRUE(window->Dispatcher().IsBusy(task));
    window->Dispatcher().StopTask(task);
}

TEST_F(AlternatePageTest, RunningFromAnAddressOfAnotherSizeAsksFirst) {
    TOptions& task = OpenOnDownload({Mirror("a/file.zip")}, 1000);
    task.AltAdresses().Items(0).SetSize(2000);
    Panel(0).ShowAlternates(&task);
    EXPECT_EQ(Action("AlternateAddToRun")->text(), "&Run from this location");

    prompter.answers.push_back(MsgButton::No);
    window->Alternates().AddToRunning();
    EXPECT_EQ(prompter.messages.back().text,
              "File size of selected alternate URL is not equal to original size. Do you wish to "
              "download selected alternate URL?");
    EXPECT_EQ(task.WebAddress(), Download("file.zip")->WebAddress());
    EXPECT_EQ(window->ThreadCount(), 0);

    prompter.answers.push_back(MsgButton::Yes);
    window->Alternates().AddToRunning();
    EXPECT_EQ(task.TaskUrl(), Mirror("a/file.zip"));
    EXPECT_EQ(task.StartAddress(), Mirror("a/file.zip"));
    EXPECT_TRUE(window->Dispatcher().IsBusy(task));
    window->Dispatcher().StopTask(task);
}

TEST_F(AlternatePageTest, AFinishedTasksAddressBecomesANewDownloadWithItsAlternates) {
    auto done = Download("file.zip");
    for (const char* url : {"http://a.example.net/file.zip", "http://b.example.net/other.zip",
                            "ftp://c.example.net/FILE.ZIP"})
        done->AltAdresses().Add().SetServer(url);
    done->AltAdresses().Items(2).SetSize(777);
    TaskStore(home.path().string() + "/", prompter)
        .SaveTaskList(TaskStore::kFinished, {done.get()}, false);
    OpenAndShow(1);
    window->GlobalSettings().SetStartNowNew(false);
    window->ListFinished().SelectRow(0);
    EXPECT_EQ(Action("AlternateAddToRun")->text(), "Add to &running");
    Page(1).SelectRow(Page(1).RowOf("ftp://c.example.net/FILE.ZIP"));
    runTaskDialog = [](TDlgRunProperties& dialog) {
        dialog.SetOwnOptions(); // as OK does
        return true;
    };
    window->Alternates().AddToRunning();
    EXPECT_EQ(Pages()->currentIndex(), 0);
    ASSERT_EQ(window->ListRunning().RowCount(), 1);
    const TOptions& added = Task(0);
    EXPECT_EQ(added.WebAddress(), "ftp://c.example.net/FILE.ZIP");
    EXPECT_EQ(AddressesOf(added), (std::vector<std::string>{"http://a.example.net/file.zip",
                                                            "ftp://c.example.net/FILE.ZIP"}));
    EXPECT_EQ(added.AltAdresses().Items(1).Size(), 777);
    EXPECT_EQ(window->ThreadCount() + window->QueueCount(), 0); // new tasks wait for Run here
    EXPECT_EQ(StoredRunning().size(), 1u);
}

TEST_F(AlternatePageTest, TheSearchPageOfAnAddressFoundByAnEngine) {
    TOptions& task =
        OpenOnDownload({"http://a.example.net/file.zip", "http://b.example.net/file.zip"});
    TServerItem& found = task.AltAdresses().Items(1);
    found.SetSearchEngine("http://www.filesearch.example/cgi?q=file.zip");
    found.SetSENo(3);
    Page().SelectRow(0);
    window->Alternates().GoToSearchPage();
    EXPECT_EQ(prompter.messages.back().text, "This URL was not found with a search engine.\r\nWeb "
                                             "page containing this URL is not present on disk.");
    Page().SelectRow(1);
    window->Alternates().GoToSearchPage();
    const std::string page =
        (home / "search-download-file.zip" / "www.filesearch.example" / "003.htm").string();
    EXPECT_EQ(prompter.messages.back().text, "File " + page + " doesn't exist. It was deleted.");
    EXPECT_EQ(LastTitle(), "Page doesn't exist");
    std::filesystem::create_directories(std::filesystem::path(page).parent_path());
    std::ofstream(page) << "<html></html>";
    window->Alternates().GoToSearchPage();
    EXPECT_EQ(opened, (std::vector<std::string>{page}));

    // A local name too long for the search pages' folder: the page is missing.
    task.SetSaveToFile((home / (std::string(245, 'n') + ".zip")).string());
    window->Alternates().GoToSearchPage();
    EXPECT_TRUE(prompter.messages.back().text.ends_with(" doesn't exist. It was deleted."));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(AlternatePageTest, FavouritesHaveTheirPanelAndSearchesTheirResults) {
    auto search = Download("file.zip");
    search->SetTaskType(TTaskType::tskSearch);
    search->SetWebAddress("file.zip");
    search->AltAdresses().Add().SetServer("ftp://a.example.net/file.zip");
    std::vector<std::unique_ptr<TOptions>> tasks;
    tasks.push_back(std::move(search));
    std::vector<FavouriteGroup> groups;
    groups.push_back({"Tools", std::move(tasks)});
    TaskStore(home.path().string() + "/", prompter).SaveFavourites({&groups[0]});
    OpenAndShow(2);
    window->Favourites().FavouriteList().SelectRow(0);
    EXPECT_EQ(Rows(2), (std::vector<std::string>{"ftp://a.example.net/file.zip"}));
    EXPECT_EQ(window->findChild<QMenu*>("MenuAlternate")->title(), "Resu&lts");
    EXPECT_FALSE(Action("AlternateSearch")->isEnabled());

    Type("ftp://b.example.net/pub/file.zip", 2);
    window->Alternates().Add();
    const auto stored = TaskStore(home.path().string() + "/", prompter).LoadFavourites();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(AddressesOf(*stored[0].tasks[0]).size(), 2u);
    // The button's state is kept in the settings file.
    window.reset();
    Open();
    EXPECT_TRUE(Action("FavouritesBtnInfo")->isChecked());
}

// A real worker checks the addresses against nginx and fills the Size column.
TEST_F(AlternatePageTest, CheckingAddressesFillsTheirSizes) {
    TempDir served;
    served.Write("file.zip", std::string(3000, 'k'));
    served.Write("copy/file.zip", std::string(3000, 'k'));
    NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    auto task = Download("file.zip");
    task->SetWebAddress(nginx.Url("file.zip"));
    for (const char* path : {"file.zip", "copy/file.zip"}) {
        TServerItem& entry = task->AltAdresses().Add();
        entry.SetServer(nginx.Url(path));
        entry.SetEnabled(true);
    }
    WriteRunning({task.get()});
    OpenAndShow(0);
    EXPECT_EQ(Page().List().topLevelItem(0)->text(1), "?");
    window->Alternates().CheckAddresses();
    EXPECT_EQ(optionDialogs, 1);
    EXPECT_TRUE(WaitFor([&] {
        return Page().RowCount() == 1 && Page().List().topLevelItem(0)->text(1) == "3000";
    })) << Task(0).Status();
    EXPECT_TRUE(WaitFor([&] { return !window->Dispatcher().IsBusy(Task(0)); }));
}

// The starting address answers 404: the search finds a copy on a second
// server, the window lists it with the engine that found it and tells the
// user to choose, and running from the copy fetches its bytes.
TEST_F(AlternatePageTest, AMissingFilesCopyFoundByASearchIsListedAndRunFrom) {
    std::string content;
    for (int i = 0; content.size() < 300000; ++i)
        content += std::to_string(i * 7919) + ",";
    TempDir empty, mirror;
    empty.Write("index.html", "");
    mirror.Write("pub/file.zip", content);
    NginxPeer original(empty.path()), copies(mirror.path());
    ASSERT_TRUE(original.Started()) << original.ErrorLog();
    ASSERT_TRUE(copies.Started()) << copies.ErrorLog();
    const std::string copy = copies.Url("pub/file.zip");
    SearchEnginePeer engine({{"", {copy}}});
    ASSERT_TRUE(engine.Started());

    auto download = Download("file.zip");
    download->SetWebAddress(original.Url("file.zip"));
    SearchOnlyWith(*download, {LocalEngine(engine.Url("e"))});
    WriteRunning({download.get()});
    OpenAndShow(0);
    window->GlobalSettings().SetSearchUnknown(true);
    window->ListRunning().SelectRow(0);
    window->Running().DownlPlayExecute();
    ASSERT_TRUE(WaitFor([&] {
        return !window->Dispatcher().IsBusy(Task(0)) && Task(0).AltAdresses().Count() > 1;
    })) << Task(0).Status();
    EXPECT_EQ(Task(0).Status(), "This file was not found on the original location. Try to "
                                "download it from an alternate URL");
    EXPECT_EQ(engine.Queries(), std::vector<std::string>{"/e/q=file.zip"});
    Panel(0).ShowAlternates(&Task(0));
    EXPECT_EQ(Rows(), std::vector<std::string>{copy});
    const TServerItem& found =
        Task(0).AltAdresses().Items(FindAltEntry(Task(0).AltAdresses(), copy));
    EXPECT_EQ(found.SearchEngine(), engine.Url("e"));

    // The result page it was found in is on disk.
    Page().SelectRow(0);
    window->Alternates().GoToSearchPage();
    ASSERT_EQ(opened.size(), 1u) << (prompter.messages.empty() ? ""
                                                               : prompter.messages.back().text);
    EXPECT_NE(ReadFileBytes(opened[0]).find(copy), std::string::npos);

    prompter.answers.push_back(MsgButton::Yes); // should the sizes differ
    window->Alternates().AddToRunning();
    EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(home / "file.zip") == content; }))
        << (window->ListRunning().RowCount() ? Task(0).Status() : "");
}

// Search for more on an idle download: the engine is asked once, its copy
// joins the list, and the run ends with the count of what it found.
TEST_F(AlternatePageTest, SearchingForMoreOnAnIdleDownloadListsTheCopiesFound) {
    TempDir served;
    served.Write("file.zip", std::string(3000, 'k'));
    NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    const std::string copy = "http://copies.example.net/pub/file.zip";
    SearchEnginePeer engine({{"", {copy}}});
    ASSERT_TRUE(engine.Started());
    auto download = Download("file.zip");
    download->SetWebAddress(nginx.Url("file.zip"));
    download->SetSize(3000);
    download->SetCheckExisting(false);
    SearchOnlyWith(*download, {LocalEngine(engine.Url("e"))});
    WriteRunning({download.get()});
    OpenAndShow(0);
    window->ListRunning().SelectRow(0);
    window->Alternates().SearchForMore();
    EXPECT_EQ(optionDialogs, 1);
    ASSERT_TRUE(WaitFor([&] { return !window->Dispatcher().IsBusy(Task(0)); }));
    EXPECT_EQ(Task(0).Status(), "Searching for alternate URLs finished. Found 1 results");
    EXPECT_FALSE(Task(0).DownloadAfterSearch());
    EXPECT_EQ(engine.Queries(), std::vector<std::string>{"/e/q=file.zip"});
    Panel(0).ShowAlternates(&Task(0));
    EXPECT_EQ(Rows(), std::vector<std::string>{copy});
}

// A file search run from the window: an engine marked for the browser is
// opened there once and never fetched, the other's results fill the task's
// results page, and the row's progress counts them against MaxHits.
TEST_F(AlternatePageTest, ASearchTaskShowsItsResultsOnItsResultsPage) {
    SearchEnginePeer engine(
        {{"fetched", {"http://a.example.net/pub/tool.zip", "ftp://b.example.net/tool.zip"}}});
    ASSERT_TRUE(engine.Started());
    auto search = Download("tool.zip");
    search->SetTaskType(TTaskType::tskSearch);
    search->SetSearchType(TSearchType::ExactSearch);
    search->SetWebAddress("tool.zip");
    search->SetWorkDir(home.path().string());
    SearchOnlyWith(*search,
                   {LocalEngine(engine.Url("browser"), true), LocalEngine(engine.Url("fetched"))});
    search->SetMaxHits(4);
    search->SetCheckExisting(false);
    WriteRunning({search.get()});
    OpenAndShow(0);
    window->ListRunning().SelectRow(0);
    window->Running().DownlPlayExecute();
    const auto ended = [&]() -> const TOptions* {
        if (window->ListRunning().RowCount() > 0)
            return window->Dispatcher().IsBusy(Task(0)) ? nullptr : &Task(0);
        return window->ListFinished().RowCount() > 0 ? window->ListFinished().TaskAt(0) : nullptr;
    };
    ASSERT_TRUE(WaitFor([&] { return ended() != nullptr; }));
    const TOptions& task = *ended();
    EXPECT_EQ(task.Status(), "Found 2 results");
    EXPECT_EQ(opened, std::vector<std::string>{engine.Url("browser/q=tool.zip")});
    EXPECT_EQ(engine.Queries(), std::vector<std::string>{"/fetched/q=tool.zip"});
    EXPECT_EQ(TaskProgress(task), 50);

    const int page = window->ListRunning().RowCount() > 0 ? 0 : 1;
    if (page == 1) {
        Pages()->setCurrentIndex(1);
        Action("FinishedBtnInfo")->setChecked(true);
        window->ListFinished().SelectRow(0);
    }
    Panel(page).ShowAlternates(&task);
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"ftp://b.example.net/tool.zip",
                                                    "http://a.example.net/pub/tool.zip"}));
    auto* tabs = Panel(page).findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(&Page(page))), "Search res&ults");
}

} // namespace
} // namespace karvelo::test
