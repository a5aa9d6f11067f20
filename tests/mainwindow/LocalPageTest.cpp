// The Local page on real files of a temporary folder (with a trash of its
// own), "G&o to Disk Location", View on the page, and the Help menu's pages.
#include "mainwindow/LocalPage.h"

#include "dialogs/DlgRunProperties.h"
#include "mainwindow/LocalFileView.h"
#include "mainwindow/WindowFixture.h"
#include "support/OpenedUrls.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <optional>

namespace karvelo::test {
namespace {
namespace fs = std::filesystem;

// The constructor builds a work tree in the temporary home: sub/inner, an empty folder, "a.txt"
// and "my file.txt", whose name has a space. launched collects paths given to the viewer, and
// dialogs collects the object names of the dialogs shown.
class LocalPageTest : public WindowFixture {
protected:
    fs::path work = home / "work";
    std::vector<std::string> launched;
    // The answer typed into the next small dialog (nullopt cancels it).
    std::optional<std::string> typed;
    std::vector<std::string> dialogs;

    LocalPageTest() {
        fs::create_directories(work / "sub" / "inner");
        fs::create_directories(work / "empty");
        home.Write("work/a.txt", "a");
        home.Write("work/my file.txt", "spaced");
    }

    // The settings are saved before Open, so the page starts in work and Delete uses the trash.
    // The hooks are replaced after Open.
    void OpenOn(const std::vector<TOptions*>& running = {}) {
        TOptions settings;
        ApplyFirstRunSettings(settings);
        settings.SetWorkDir(work.string());
        settings.SetRecycledDel(true);
        ASSERT_TRUE(TaskStore(home.path().string() + "/", prompter).SaveSettings(settings, {}));
        WriteRunning(running);
        Open();
        viewerLauncher = [this](const std::string&, const std::string& path) {
            launched.push_back(path);
            return true;
        };
        // typed fills Edit1 when present. The dialog counts as accepted whenever typed has a
        // value, so an empty string still accepts and nullopt cancels.
        runDialog = [this](QDialog& dialog) {
            dialogs.push_back(dialog.objectName().toStdString());
            if (auto* edit = dialog.findChild<QLineEdit*>("Edit1"); edit && typed)
                edit->setText(QString::fromStdString(*typed));
            return typed.has_value();
        };
    }
    LocalPage& Local() { return window->Local(); }
    LocalFileView& Page() { return Local().View(); }
    QTabWidget& Pages() { return *window->findChild<QTabWidget*>("PageControl"); }
    void ShowLocal() { Pages().setCurrentIndex(kLocal); }
    // Keys reach the page's shortcuts only in the active window.
    void ShowWindowWithLocal() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ShowLocal();
        Page().ListLocal().setFocus();
    }
    QAction& Action(const char* name) { return *window->findChild<QAction*>(name); }
    std::vector<std::string> Selected() { return Page().SelectedPaths(); }
    // Shows the entry's parent folder with the entry selected. The test fails unless exactly that
    // path ends up selected.
    void Select(const fs::path& entry) {
        ASSERT_TRUE(Page().ShowFolder(QString::fromStdString(entry.parent_path().string()),
                                      QString::fromStdString(entry.filename().string())));
        ASSERT_EQ(Selected(), std::vector<std::string>{entry.string()});
    }
};

TEST_F(LocalPageTest, StartsAtTheWorkingFolderAndUpStopsAtTheRoot) {
    OpenOn();
    ShowWindowWithLocal();
    EXPECT_EQ(Page().Folder().toStdString(), work.string());
    EXPECT_EQ(Page().ComboLocal().currentText().toStdString(), work.string());
    EXPECT_TRUE(Action("LocalUp").isEnabled());

    // Up (Backspace) selects the folder just left.
    Page().ShowFolder(QString::fromStdString((work / "sub").string()));
    QTest::keyClick(&Page().ListLocal(), Qt::Key_Backspace);
    EXPECT_EQ(Page().Folder().toStdString(), work.string());
    EXPECT_EQ(Selected(), std::vector<std::string>{(work / "sub").string()});

    // At the root, Up is disabled, and calling it directly leaves the page and its combo on "/".
    Page().ShowFolder("/");
    EXPECT_FALSE(Action("LocalUp").isEnabled());
    Local().LocalUpExecute();
    EXPECT_EQ(Page().Folder(), "/");
    EXPECT_EQ(Page().ComboLocal().currentText(), "/");
}

TEST_F(LocalPageTest, ANewFolderIsCreatedAndSelectedOrTheErrorSaid) {
    OpenOn();
    ShowLocal();
    // Surrounding spaces are dropped: the folder made is "fresh", and it is selected.
    typed = "  fresh  ";
    Local().LocalMkDirExecute();
    EXPECT_TRUE(fs::is_directory(work / "fresh"));
    EXPECT_EQ(Selected(), std::vector<std::string>{(work / "fresh").string()});
    EXPECT_EQ(dialogs, std::vector<std::string>{"DlgNewFolder"});

    typed = "a.txt/below"; // a file stands in the way
    Local().LocalMkDirExecute();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "I can't create folder " + (work / "a.txt/below").string());
    EXPECT_EQ(prompter.messages[0].title, "Error creating folder");
}

TEST_F(LocalPageTest, DeleteGoesToTheTrashAndShiftDeleteForGoodAfterTheQuestion) {
    OpenOn();
    ShowWindowWithLocal();
    // With deleting to the trash on, Delete moves the file into the home's data/Trash/files
    // without a question.
    Select(work / "a.txt");
    window->GeneralDeleteExecute();
    EXPECT_FALSE(fs::exists(work / "a.txt"));
    EXPECT_TRUE(fs::exists(home / "data/Trash/files/a.txt"));
    EXPECT_TRUE(prompter.messages.empty());

    Select(work / "sub");
    // Shift+Delete asks first. No keeps the folder; Yes removes it for good, not into the trash.
    // The two questions are the two messages.
    prompter.answers = {MsgButton::No};
    QTest::keyClick(&Page().ListLocal(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(fs::exists(work / "sub"));
    prompter.answers = {MsgButton::Yes};
    QTest::keyClick(&Page().ListLocal(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_FALSE(fs::exists(work / "sub"));
    EXPECT_FALSE(fs::exists(home / "data/Trash/files/sub"));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "Delete");
}

TEST_F(LocalPageTest, ATaskFileLoadsByDoubleClickAndByAddToRunning) {
    auto one = Download("one.bin");
    auto two = Download("two.bin");
    ASSERT_TRUE(WriteTaskFile((work / "Tasks.KVT").string(), {one.get(), two.get()}));
    OpenOn();
    ShowLocal();
    // The empty answer accepts the import dialog. Return on the selected file does what a double
    // click does.
    typed = "";
    Select(work / "Tasks.KVT");
    QTest::keyClick(&Page().ListLocal(), Qt::Key_Return); // as a double click
    ASSERT_EQ(window->ListRunning().RowCount(), 2);
    EXPECT_EQ(dialogs, std::vector<std::string>{"DlgImportBin"});
    EXPECT_TRUE(window->PendingTaskFile().empty());

    ShowLocal();
    Select(work / "Tasks.KVT");
    // Loading the same file again shows the import dialog once more, because both tasks are now
    // duplicates.
    Local().LocalToRunExecute();
    EXPECT_EQ(dialogs.size(), 2u) << "the same import, every task a duplicate now";
}

TEST_F(LocalPageTest, AddToRunningRefusesAFolderAndOpensAnUploadForAFile) {
    OpenOn();
    ShowLocal();
    Select(work / "sub");
    // For a folder the command is disabled, and calling it anyway shows only an error.
    EXPECT_FALSE(Action("GeneralMoveToRun").isEnabled());
    Local().LocalToRunExecute();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "I can't deal with a drectory! Please select a file.");
    EXPECT_EQ(prompter.messages[0].title, "Error");

    std::string localFile, searched;
    bool upload = false;
    // The upload dialog is filled from the selected file: its full path as the local file and its
    // bare name as the searched name. Returning false rejects it, so nothing is added.
    runTaskDialog = [&](TDlgRunProperties& dialog) {
        localFile = dialog.LocalFile();
        searched = dialog.findChild<QLineEdit*>("EditSrchFile")->text().toStdString();
        upload = dialog.findChild<QRadioButton*>("RadioUpload")->isChecked();
        return false;
    };
    Select(work / "my file.txt");
    Local().LocalToRunExecute();
    EXPECT_EQ(localFile, (work / "my file.txt").string());
    EXPECT_EQ(searched, "my file.txt");
    EXPECT_TRUE(upload);
    EXPECT_EQ(window->ListRunning().RowCount(), 0);

    // Accepted and set to start now, the upload starts at once even where
    // new tasks wait for a start.
    window->GlobalSettings().SetStartNowNew(false);
    runTaskDialog = [](TDlgRunProperties& dialog) {
        dialog.findChild<QLineEdit*>("EditWWW")->setText("ftp://127.0.0.1:1/incoming/");
        dialog.SetOwnOptions();
        dialog.OwnOptions().SetStart(TStart::startNowAll);
        return true;
    };
    ShowLocal();
    Select(work / "my file.txt");
    Local().LocalToRunExecute();
    ASSERT_EQ(window->ListRunning().RowCount(), 1);
    EXPECT_EQ(window->ListRunning().TaskAt(0)->TaskType(), TTaskType::tskUpload);
    EXPECT_TRUE(window->TasksActive()) << "started at once";
    // Pausing stops the upload started above before the window closes.
    window->Running().DownlPauseExecute();
}

TEST_F(LocalPageTest, GoToDiskShowsADownloadsFileAndASearchsMissingResults) {
    // The Running list shows them in the order of their names.
    home.Write("work/sub/a-got.bin", "x");
    auto download = Download("a-got.bin");
    download->SetSaveToFile((work / "sub/a-got.bin").string());
    auto missing = Download("b-gone.bin");
    missing->SetSaveToFile((work / "empty/b-gone.bin").string());
    auto search = Download("setup.exe");
    search->SetTaskType(TTaskType::tskSearch);
    search->SetWebAddress("setup.exe");
    // A search keeps its results in its own working folder.
    home.Write("work/searches/other.txt", "x");
    search->SetWorkDir((work / "searches").string());
    OpenOn({download.get(), missing.get(), search.get()});
    Page().ShowFolder("/");

    EXPECT_FALSE(Action("FileGoToHDD").icon().isNull()) << "the File menu shows its icon";
    // Row 0 is the download whose file exists. The page switches to Local, selects the file and
    // shows its folder, without a message.
    window->ListRunning().SelectRow(0);
    Local().FileGoToHDDExecute();
    EXPECT_EQ(Pages().currentIndex(), kLocal);
    EXPECT_EQ(Selected(), std::vector<std::string>{(work / "sub/a-got.bin").string()});
    EXPECT_EQ(Page().ComboLocal().currentText().toStdString(), (work / "sub").string());
    EXPECT_TRUE(prompter.messages.empty());

    Pages().setCurrentIndex(0);
    // Row 1's file is missing. An error is shown, and the page shows the folder that does exist.
    window->ListRunning().SelectRow(1);
    Local().FileGoToHDDExecute();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "File " + (work / "empty/b-gone.bin").string() + " doesn't exist!");
    EXPECT_EQ(Page().Folder().toStdString(), (work / "empty").string());

    Pages().setCurrentIndex(0);
    // A search opens its own working folder and reports the missing results folder, named
    // "search-file-" plus the searched name.
    window->ListRunning().SelectRow(2);
    Page().ShowFolder("/");
    Local().FileGoToHDDExecute();
    EXPECT_EQ(Page().Folder().toStdString(), (work / "searches").string());
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text,
              "Folder " + (work / "searches/search-file-setup.exe").string() + " doesn't exist!");
    EXPECT_EQ(prompter.messages[1].title, "Error");
}

TEST_F(LocalPageTest, ViewShowsTheSelectedFileAsOneParameter) {
    OpenOn();
    ShowLocal();
    Select(work / "my file.txt");
    // The path with a space reaches the viewer as one whole argument.
    Action("FileView").trigger();
    EXPECT_EQ(launched, std::vector<std::string>{(work / "my file.txt").string()});
    // A double click on a file views it too: nothing downloaded runs.
    Local().ListLocalDblClick((work / "my file.txt").string());
    EXPECT_EQ(launched.size(), 2u);
}

TEST_F(LocalPageTest, TheSelectionEnablesTheCommands) {
    OpenOn();
    ShowLocal();
    struct Case {
        fs::path show;      // folder shown
        const char* select; // entry selected in it, or none
        bool entry, file;   // what the commands expect
    } cases[] = {
        {work / "empty", nullptr, false, false},
        {work, "sub", true, false},
        {work, "a.txt", true, true},
    };
    // An empty folder with nothing selected disables every command. A folder enables the commands
    // that take any entry. Only a file also enables adding to Running and View.
    for (const Case& c : cases) {
        Page().ShowFolder(QString::fromStdString(c.show.string()), c.select ? c.select : "");
        SCOPED_TRACE(c.select ? c.select : "(nothing)");
        EXPECT_EQ(Action("GeneralDelete").isEnabled(), c.entry);
        EXPECT_EQ(Action("EditProperties").isEnabled(), c.entry);
        EXPECT_EQ(Action("EditCopy1").isEnabled(), c.entry);
        EXPECT_EQ(Action("EditCut1").isEnabled(), c.entry);
        EXPECT_EQ(Action("GeneralMoveToRun").isEnabled(), c.file);
        EXPECT_EQ(Action("FileView").isEnabled(), c.file);
    }
}

TEST_F(LocalPageTest, CopyIsCopyOnThePageAndCopyUrlElsewhere) {
    OpenOn();
    // The caption follows the page shown: "Copy" on Local, "Copy URL" elsewhere. The Local toolbar
    // is shown only while Local is shown.
    EXPECT_EQ(Action("EditCopy1").text(), "&Copy URL");
    ShowLocal();
    EXPECT_EQ(Action("EditCopy1").text(), "&Copy");
    EXPECT_FALSE(window->findChild<QToolBar*>("TBarLocal")->isHidden());
    Pages().setCurrentIndex(1);
    EXPECT_EQ(Action("EditCopy1").text(), "&Copy URL");
    EXPECT_TRUE(window->findChild<QToolBar*>("TBarLocal")->isHidden());
}

TEST_F(LocalPageTest, CopiedFilesPasteBesideAndCutFilesMove) {
    OpenOn();
    ShowLocal();
    Select(work / "a.txt");
    Action("EditCopy1").trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasUrls());
    EXPECT_EQ(data->urls().front(),
              QUrl::fromLocalFile(QString::fromStdString((work / "a.txt").string())));
    // Pasting a copy into its own folder keeps the original and writes "a (2).txt".
    Action("EditPaste1").trigger();
    EXPECT_EQ(test::ReadFileBytes(work / "a (2).txt"), "a");
    EXPECT_TRUE(fs::exists(work / "a.txt"));

    Select(work / "my file.txt");
    // Cut then paste moves the file into sub and selects it there.
    Action("EditCut1").trigger();
    Page().ShowFolder(QString::fromStdString((work / "sub").string()));
    Action("EditPaste1").trigger();
    EXPECT_FALSE(fs::exists(work / "my file.txt"));
    EXPECT_EQ(test::ReadFileBytes(work / "sub/my file.txt"), "spaced");
    EXPECT_EQ(Selected(), std::vector<std::string>{(work / "sub/my file.txt").string()});

    // A folder never goes into itself.
    Select(work / "sub");
    Action("EditCopy1").trigger();
    Page().ShowFolder(QString::fromStdString((work / "sub/inner").string()));
    // Pasting sub into its own inner folder is refused with one message.
    Action("EditPaste1").trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "I can't copy file " + (work / "sub").string() + " to " +
                                             (work / "sub/inner").string());
}

TEST(LocalPageRules, TheNameColumnTakesWhatTheOthersLeaveButAtLeast100) {
    // The first two cases both give the total width less 376 for these other arguments, 800 → 424
    // and 476 → 100. Anything narrower stays at the floor of 100.
    EXPECT_EQ(NameColumnWidth(800, 350, 16), 424);
    EXPECT_EQ(NameColumnWidth(476, 350, 16), 100);
    EXPECT_EQ(NameColumnWidth(300, 350, 16), 100);
}

TEST_F(LocalPageTest, HelpOpensThePageOfThePageShownAndTheIndex) {
    OpenOn();
    // OpenedUrls records the URLs the window asks to open, in order.
    OpenedUrls opened;
    ShowLocal();
    // Context help opens 40.html while Local is shown and 20.html on page 1; Index1 opens
    // index.html.
    Action("Context1").trigger();
    Pages().setCurrentIndex(1);
    Action("Context1").trigger();
    Action("Index1").trigger();
    ASSERT_EQ(opened.urls.size(), 3);
    EXPECT_TRUE(opened.urls[0].path().endsWith("/help/40.html"));
    EXPECT_TRUE(opened.urls[1].path().endsWith("/help/20.html"));
    EXPECT_TRUE(opened.urls[2].path().endsWith("/help/index.html"));
}

TEST_F(LocalPageTest, TheTipShowsAtTheFirstCaptureTickUnlessATaskFileIsLoaded) {
    auto task = Download("one.bin");
    // The task file passed at start must take the tip's place: the import dialog shows and the tip
    // does not.
    ASSERT_TRUE(WriteTaskFile((work / "start.kvt").string(), {task.get()}));
    for (bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "with a task file" : "without");
        window.reset();
        dialogs.clear();
        TOptions settings;
        ApplyFirstRunSettings(settings);
        settings.SetShowTipOfTheDay(true);
        ASSERT_TRUE(TaskStore(home.path().string() + "/", prompter).SaveSettings(settings, {}));
        Open(withFile ? std::vector<std::string>{(work / "start.kvt").string()}
                      : std::vector<std::string>{});
        runDialog = [this](QDialog& dialog) {
            dialogs.push_back(dialog.objectName().toStdString());
            return false;
        };
        // The first dialog comes from the window's start-up timing, so the test waits for the
        // window to activate and then for a dialog.
        window->ShowAtStart();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(WaitFor([&] { return !dialogs.empty(); }));
        EXPECT_EQ(dialogs, std::vector<std::string>{withFile ? "DlgImportBin" : "DlgTipOfTheDay"});
    }
}

TEST_F(LocalPageTest, TheTipsBoxGoesBackIntoTheSettingsAndComingSoonShows) {
    OpenOn();
    window->GlobalSettings().SetShowTipOfTheDay(true);
    // Clearing "ChkShowTips" in the tip dialog must write false back to the settings. The second
    // dialog shown is "Coming soon".
    runDialog = [this](QDialog& dialog) {
        dialogs.push_back(dialog.windowTitle().toStdString());
        if (auto* box = dialog.findChild<QCheckBox*>("ChkShowTips"))
            box->setChecked(false);
        return true;
    };
    Action("Tipoftheday1").trigger();
    EXPECT_FALSE(window->GlobalSettings().ShowTipOfTheDay());
    Action("ComingSoon1").trigger();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Tip of the Day", "Coming soon"}));
}

} // namespace
} // namespace karvelo::test
