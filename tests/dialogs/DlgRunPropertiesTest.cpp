#include "dialogs/DlgRunProperties.h"

#include "dialogs/DateTimeFields.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

using Request = TDlgRunProperties::OptionsRequest;

// The tests' "now": 2026-12-13 10:00:00 as a record's date-time.
TDateTime TestNow() {
    return DateTimeOf(QDate(2026, 12, 13), QTime(10, 0));
}
const TDateTime kSecond = 1.0 / 86400.0;

// A properties dialog on a task, with scripted message boxes and a fixed
// clock; `folder` is a real folder for local files.
class PropertiesFixture : public ::testing::Test {
protected:
    TOptions settings;
    test::ScriptedPrompter prompter;
    test::TempDir folder;
    std::unique_ptr<TDlgRunProperties> dialog;

    void Open(const TOptions& task, bool newTask) {
        dialog = std::make_unique<TDlgRunProperties>(settings, prompter);
        dialog->SetClock(TestNow);
        dialog->SetNewTask(newTask);
        dialog->LoadOptions(task);
        dialog->show();
    }

    TOptions Download(const std::string& address) {
        TOptions task;
        task.SetTaskType(TTaskType::tskDownload);
        task.SetWebAddress(address);
        task.SetSaveToFile(Local("a.zip"));
        return task;
    }

    std::string Local(const std::string& name) const { return (folder / name).string(); }

    template <class W> W* Get(const char* name) {
        W* widget = dialog->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit(const char* name) { return Get<QLineEdit>(name); }
    QString Text(const char* name) { return Edit(name)->text(); }

    // The user leaves a control for another one of the dialog.
    void Leave(const char* name) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Get<QWidget>(name), &out);
    }

    // OK pressed: true when the dialog closed.
    bool PressOk() {
        Get<QPushButton>("OKBtn")->click();
        return !dialog->isVisible();
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const MessageRequest& m : prompter.messages)
            titles.push_back(m.title);
        return titles;
    }

    QWidget* CurrentPage() { return Get<QTabWidget>("PageControl1")->currentWidget(); }
};

TEST_F(PropertiesFixture, PrioritiesShowAsLoadedAndNewTasksStoreNormal) {
    TOptions high = Download("http://www.example.org/a.zip");
    high.SetPriority(TThreadPriority::tpHigher);
    Open(high, false);
    EXPECT_TRUE(Get<QRadioButton>("RadioPriorityHigh")->isChecked());
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(dialog->OwnOptions().Priority(), TThreadPriority::tpHigher);

    TOptions fresh; // a fresh record has tpIdle
    Open(fresh, true);
    EXPECT_EQ(dialog->windowTitle(), "New task");
    EXPECT_TRUE(Get<QRadioButton>("RadioPriorityNormal")->isChecked());
    dialog->reject();
    EXPECT_EQ(dialog->OwnOptions().Priority(), TThreadPriority::tpLower);
}

TEST_F(PropertiesFixture, EachKindShowsItsPagesAndAnExistingTaskKeepsItsKind) {
    const struct {
        TTaskType kind;
        const char* radio;
        const char* notebookPage;
        bool connections, searchTab, retry, referer, overwrite;
    } cases[] = {
        {TTaskType::tskDownload, "RadioDownload", "DownUpLoad", true, false, false, true, false},
        {TTaskType::tskUpload, "RadioUpload", "DownUpLoad", true, false, false, false, true},
        {TTaskType::tskSearch, "RadioSearch", "File search", false, true, true, false, false},
        {TTaskType::tskMP3Search, "RadioMp3Search", "Mp3 search", false, false, true, false, false},
    };
    for (const auto& c : cases) {
        TOptions task;
        task.SetTaskType(c.kind);
        Open(task, false);
        auto* pages = Get<QTabWidget>("PageControl1");
        EXPECT_EQ(Get<QStackedWidget>("Notebook1")->currentWidget()->objectName(), c.notebookPage);
        EXPECT_EQ(!Get<QWidget>("PanelConnections")->isHidden(), c.connections) << c.radio;
        EXPECT_EQ(pages->isTabVisible(pages->indexOf(Get<QWidget>("PageSearch"))), c.searchTab)
            << c.radio;
        EXPECT_FALSE(pages->isTabVisible(pages->indexOf(Get<QWidget>("TabSheet1"))));
        EXPECT_EQ(!Get<QWidget>("ChkSrchRetry")->isHidden() &&
                      !Get<QWidget>("PanelRepeatEvery")->isHidden(),
                  c.retry)
            << c.radio;
        EXPECT_EQ(!Get<QWidget>("EditReferer")->isHidden(), c.referer) << c.radio;
        EXPECT_EQ(!Get<QWidget>("PanelOverwr")->isHidden(), c.overwrite) << c.radio;
        for (const char* radio : {"RadioDownload", "RadioUpload", "RadioSearch", "RadioMp3Search"})
            EXPECT_EQ(Get<QRadioButton>(radio)->isVisible(), radio == std::string(c.radio))
                << c.radio << " " << radio;
    }
}

TEST_F(PropertiesFixture, ANewTaskOffersEveryKindAndSwitchesBetweenThem) {
    settings.SetWebAddress("");
    Open(settings, true);
    for (const char* radio : {"RadioDownload", "RadioUpload", "RadioSearch", "RadioMp3Search"})
        EXPECT_TRUE(Get<QRadioButton>(radio)->isVisible()) << radio;
    Edit("EditWWW")->setText("song title");
    Get<QRadioButton>("RadioMp3Search")->click();
    EXPECT_EQ(Text("EditAuthor"), "song title");
    EXPECT_EQ(dialog->focusWidget(), Edit("EditAuthor"));
    Get<QRadioButton>("RadioUpload")->click();
    EXPECT_EQ(Get<QCheckBox>("ChkTruncate")->text(), "Uploa&d only first");
    EXPECT_TRUE(Get<QWidget>("PanelOverwr")->isVisible());
    EXPECT_FALSE(Get<QWidget>("ChkFTPSearch")->isVisible());
    Get<QRadioButton>("RadioDownload")->click();
    EXPECT_EQ(Get<QCheckBox>("ChkTruncate")->text(), "&Download only first");
    EXPECT_FALSE(Get<QWidget>("PanelOverwr")->isVisible());
}

TEST_F(PropertiesFixture, LeavingTheAddressMovesLoginAndPortIntoTheirFields) {
    Open(Download(""), true);
    Edit("EditLocal")->setText(QString::fromStdString(Local("")));
    Edit("EditWWW")->setText("ftp://joe:secret@ftp.example.org:2121/pub/my%20file.zip");
    Leave("EditWWW");
    EXPECT_EQ(Text("EditWWW"), "ftp://ftp.example.org/pub/my file.zip");
    EXPECT_EQ(Text("EditUser"), "joe");
    EXPECT_EQ(Text("EditPassword"), "secret");
    EXPECT_EQ(Text("EditPort"), "2121");
    EXPECT_EQ(Text("EditLocal").toStdString(), Local("my file.zip"));

    ASSERT_TRUE(PressOk());
    const TOptions& task = dialog->OwnOptions();
    EXPECT_EQ(task.WebAddress(), "ftp://ftp.example.org/pub/my file.zip");
    EXPECT_EQ(task.FtpPort(), 2121);
    EXPECT_EQ(task.TCPUser(), "joe");
    EXPECT_EQ(task.TCPPassword(), "secret");
    ASSERT_EQ(task.UserPwdList().Count(), 1);
    EXPECT_EQ(task.UserPwdList().Items(0).User(), "joe");
}

// A new download's local name follows its address until the user types
// or chooses one; an existing task's only where it names a folder.
TEST_F(PropertiesFixture, TheLocalNameFollowsTheAddressUntilTheUserChoosesOne) {
    const struct {
        const char* address;
        std::string local;
        bool typed;
        bool newTask;
        std::string expected;
    } cases[] = {
        {"http://www.example.org/pub/", Local(""), false, true, Local("")},
        {"http://www.example.org/pub/my%20file.zip", Local(""), false, true, Local("my file.zip")},
        {"http://www.example.org/pub/new.zip", Local("old.zip"), false, true, Local("new.zip")},
        {"http://www.example.org/pub/new.zip", Local("old.zip"), true, true, Local("old.zip")},
        {"http://www.example.org/pub/new.zip", Local("old.zip"), false, false, Local("old.zip")},
        {"http://www.example.org/pub/new.zip", Local(""), false, false, Local("new.zip")},
    };
    for (const auto& c : cases) {
        Open(Download(""), c.newTask);
        Edit("EditLocal")->setText(QString::fromStdString(c.local));
        if (c.typed) // as the user's typing does
            emit Edit("EditLocal")->textEdited(Edit("EditLocal")->text());
        Edit("EditWWW")->setText(c.address);
        Leave("EditWWW");
        EXPECT_EQ(Text("EditLocal").toStdString(), c.expected) << c.address << " " << c.typed;
    }
}

// With a link taken from the clipboard, typing another address takes the
// new file name at once, so the old name is not saved with new bytes.
TEST_F(PropertiesFixture, TypingAnotherAddressRenamesTheLinksFile) {
    Open(settings, true);
    dialog->FillFromLink("", "", "", "ftp://ftp.example.org/ftpfile.zip", Local("ftpfile.zip"));
    Edit("EditWWW")->selectAll();
    QTest::keyClicks(Edit("EditWWW"), "http://127.0.0.1:8080/files/medium.bin");
    EXPECT_EQ(Text("EditLocal").toStdString(), Local("medium.bin"));
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(dialog->OwnOptions().SaveToFile(), Local("medium.bin"));
}

// Tabbing through an empty new download and pressing OK name the missing
// address, not a missing file name.
TEST_F(PropertiesFixture, AnEmptyAddressIsReportedAsTheAddressNotTheFileName) {
    settings.SetWorkDir(folder.path().string());
    Open(settings, true);
    Leave("EditWWW");
    Leave("EditLocal");
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(Titles(), std::vector<std::string>{"Wrong WWW address"});
}

// Ctrl+Tab and Ctrl+Shift+Tab step over the pages a download does not show.
TEST_F(PropertiesFixture, CtrlTabVisitsOnlyTheShownPages) {
    Open(Download("http://www.example.org/a.zip"), true);
    auto* pages = Get<QTabWidget>("PageControl1");
    std::vector<QString> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(pages->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
        visited.push_back(pages->tabText(pages->currentIndex()));
    }
    EXPECT_EQ(visited,
              (std::vector<QString>{"Connections", "Schedule", "Standard", "Connections"}));
    QTest::keyClick(pages->currentWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Standard");
}

TEST_F(PropertiesFixture, ANewTaskStartsInTheWorkingFolder) {
    settings.SetWorkDir(folder.path().string());
    Open(settings, true);
    EXPECT_EQ(Text("EditLocal").toStdString(), Local(""));
    Edit("EditWWW")->setText("http://www.example.org/index.html");
    Leave("EditWWW");
    // A web page is no file to search copies of; the box is unchecked once.
    EXPECT_FALSE(Get<QCheckBox>("ChkFTPSearch")->isChecked());
    EXPECT_EQ(Text("EditLocal").toStdString(), Local("index.html"));
}

TEST_F(PropertiesFixture, LeavingATimePickerDropsTheSeconds) {
    TOptions task = Download("http://www.example.org/a.zip");
    task.SetStartTime(DateTimeOf(QDate(2026, 12, 20), QTime(8, 0, 30)));
    Open(task, false);
    auto* picker = Get<QTimeEdit>("TimeNotBetween1");
    picker->setTime(QTime(10, 15, 42));
    EXPECT_TRUE(Get<QCheckBox>("ChkSchUseNotBetween")->isChecked());
    Leave("TimeNotBetween1");
    EXPECT_EQ(picker->time(), QTime(10, 15));
    // Equal times mean no quiet period.
    Get<QTimeEdit>("TimeNotBetween2")->setTime(QTime(10, 15));
    Leave("TimeNotBetween2");
    EXPECT_FALSE(Get<QCheckBox>("ChkSchUseNotBetween")->isChecked());

    // Dropping the seconds of the start time on OK chooses no start time.
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(dialog->OwnOptions().Start(), TStart::startPlay);
    EXPECT_EQ(TimeOf(dialog->OwnOptions().StartTime()), QTime(8, 0));
}

TEST_F(PropertiesFixture, AStartTimeOneSecondAheadIsRefusedOnlyForNewTasks) {
    for (const bool newTask : {true, false}) {
        prompter.messages.clear();
        TOptions task = Download("http://www.example.org/a.zip");
        task.SetStart(TStart::startAt);
        task.SetStartTime(TestNow());
        Open(task, newTask);
        // Start times keep no seconds: the clock stands one second before.
        dialog->SetClock([] { return TestNow() - kSecond; });
        Get<QRadioButton>("RadioSchStartAt")->setChecked(true);
        if (newTask) {
            EXPECT_FALSE(PressOk());
            ASSERT_EQ(Titles(), std::vector<std::string>{"Invalid date"});
            EXPECT_EQ(prompter.messages[0].text, "Please choose correct date!");
            EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
            EXPECT_EQ(CurrentPage(), Get<QWidget>("PageSchedule"));
            EXPECT_EQ(dialog->focusWidget(), Get<QWidget>("DateSchStartTime"));
            // The date goes back to today.
            EXPECT_EQ(Get<QDateEdit>("DateSchStartDate")->date(), QDate(2026, 12, 13));
        } else {
            EXPECT_TRUE(PressOk());
            EXPECT_TRUE(prompter.messages.empty());
        }
    }
}

TEST_F(PropertiesFixture, UncheckingTheSearchSwitchesEverySearchKindOff) {
    TOptions task = Download("http://www.example.org/a.zip");
    task.SetUseFtpSearch(true);
    task.SetUseHttpSearch(true);
    task.SetUseMp3Search(true);
    task.FtpSearchServers().Add().SetEnabled(true);
    Open(task, false);
    EXPECT_TRUE(Get<QCheckBox>("ChkFTPSearch")->isChecked());
    Get<QCheckBox>("ChkFTPSearch")->click();
    ASSERT_TRUE(PressOk());
    EXPECT_FALSE(dialog->OwnOptions().UseFtpSearch());
    EXPECT_FALSE(dialog->OwnOptions().UseHttpSearch());
    EXPECT_FALSE(dialog->OwnOptions().UseMp3Search());
}

// What a download's OK reports, in order, for addresses and local names.
TEST_F(PropertiesFixture, ADownloadIsCheckedInOrder) {
    const struct {
        std::string address;
        std::string local;
        std::vector<MsgButton> answers;
        std::vector<std::string> titles;
        bool closes;
        const char* focus;
    } cases[] = {
        {"www.example.org/", Local("a.zip"), {}, {"Wrong WWW address"}, false, "EditWWW"},
        {"gopher://gopher.example.org/a.zip",
         Local("a.zip"),
         {},
         {"Wrong WWW address"},
         false,
         "EditWWW"},
        {"http://www.example.org/a.zip", "a.zip", {}, {"Invalid filename"}, false, "EditLocal"},
        {"http://www.example.org/a.zip", Local("a.zip"), {}, {}, true, nullptr},
        {"https://www.example.org/a.zip", Local("a.zip"), {}, {}, true, nullptr},
        // Hosts of a LAN and IPv6 literals, as browsers take them.
        {"http://localhost:8080/a.zip", Local("a.zip"), {}, {}, true, nullptr},
        {"http://intranet/a.zip", Local("a.zip"), {}, {}, true, nullptr},
        {"http://[::1]/a.zip", Local("a.zip"), {}, {}, true, nullptr},
        {"ftp://[2001:db8::7]:2121/pub/a.zip", Local("a.zip"), {}, {}, true, nullptr},
        // A doubly escaped FTP address is offered its decoded form.
        {"ftp://ftp.example.org/a%2520b.zip",
         Local("a.zip"),
         {MsgButton::Cancel},
         {"Warning"},
         false,
         nullptr},
        {"ftp://ftp.example.org/a%2520b.zip",
         Local("a.zip"),
         {MsgButton::Yes},
         {"Warning"},
         true,
         nullptr},
        // The local file lies below a file: its "drive" is not ready.
        {"http://www.example.org/a.zip",
         Local("plain/a.zip"),
         {MsgButton::Cancel},
         {"Drive not ready"},
         false,
         "EditLocal"},
        {"http://www.example.org/a.zip",
         Local("plain/a.zip"),
         {MsgButton::Yes},
         {"Drive not ready"},
         true,
         nullptr},
    };
    folder.Write("plain", "x");
    for (const auto& c : cases) {
        prompter.messages.clear();
        prompter.answers.assign(c.answers.begin(), c.answers.end());
        Open(Download(""), false);
        Edit("EditWWW")->setText(QString::fromStdString(c.address));
        Edit("EditLocal")->setText(QString::fromStdString(c.local));
        Get<QTabWidget>("PageControl1")->setCurrentIndex(1);
        EXPECT_EQ(PressOk(), c.closes) << c.address;
        EXPECT_EQ(Titles(), c.titles) << c.address;
        if (c.focus) {
            EXPECT_EQ(dialog->focusWidget(), Get<QWidget>(c.focus)) << c.address;
            EXPECT_EQ(CurrentPage(), Get<QWidget>("PageStandard")) << c.address;
        }
    }
    EXPECT_EQ(dialog->OwnOptions().SaveToFile(), Local("plain/a.zip"));
}

TEST_F(PropertiesFixture, TheMessagesOfADownloadAreThoseOfTheProgram) {
    Open(Download(""), false);
    Edit("EditWWW")->setText("gopher://gopher.example.org/a.zip");
    EXPECT_FALSE(PressOk());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "You should enter Web location and filename! If you "
                                         "aren't sure you can try to SEARCH the file.");
    // A valid FTP-looking host with an unknown scheme.
    prompter.messages.clear();
    Edit("EditWWW")->setText("news://ftp.example.org/a.zip");
    EXPECT_FALSE(PressOk());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "Protocol news is not supported! You can download only from http and ftp servers.");
    EXPECT_EQ(prompter.messages[0].title, "Invalid Internet protocol");

    prompter.messages.clear();
    Edit("EditWWW")->setText("http://www.example.org/a.zip");
    Edit("EditLocal")->setText("relative.zip");
    EXPECT_FALSE(PressOk());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Filename relative.zip is not correct!");

    prompter.messages.clear();
    Edit("EditLocal")->setText(QString::fromStdString(Local("a?.zip")));
    EXPECT_FALSE(PressOk());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "Filename cannot contain any of these characters:\r\n? * | \" < >");
    EXPECT_EQ(prompter.messages[0].title, "Invalid filename");
}

TEST_F(PropertiesFixture, AnUploadIsCheckedInOrder) {
    folder.Write("up.zip", "data");
    const struct {
        std::string local;
        std::string address;
        std::vector<MsgButton> answers;
        std::vector<std::string> texts;
        bool closes;
        const char* focus;
    } cases[] = {
        {Local(""),
         "http://www.example.org/in/",
         {},
         {"Please specify filename for uploading!"},
         false,
         "EditLocal"},
        {Local("missing.zip"),
         "ftp://ftp.example.org/in/x.zip",
         {},
         {"File " + Local("missing.zip") + " doesn't exists. Do you wish to continue?"},
         false,
         "EditLocal"},
        {Local("up.zip"),
         "no host/",
         {},
         {"Target web adress for uploading is invalid!"},
         false,
         "EditWWW"},
        {Local("up.zip"), "ftp://ftp.example.org/in/x.zip", {}, {}, true, nullptr},
        {Local("missing.zip"),
         "ftp://ftp.example.org/in/x.zip",
         {MsgButton::Yes},
         {"File " + Local("missing.zip") + " doesn't exists. Do you wish to continue?"},
         true,
         nullptr},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        prompter.answers.assign(c.answers.begin(), c.answers.end());
        TOptions task;
        task.SetTaskType(TTaskType::tskUpload);
        Open(task, false);
        Edit("EditLocal")->setText(QString::fromStdString(c.local));
        Edit("EditWWW")->setText(QString::fromStdString(c.address));
        Get<QTabWidget>("PageControl1")->setCurrentIndex(1);
        EXPECT_EQ(PressOk(), c.closes) << c.local << " " << c.address;
        std::vector<std::string> texts;
        for (const MessageRequest& m : prompter.messages)
            texts.push_back(m.text);
        EXPECT_EQ(texts, c.texts) << c.local << " " << c.address;
        if (c.focus) {
            EXPECT_EQ(dialog->focusWidget(), Get<QWidget>(c.focus));
            EXPECT_EQ(CurrentPage(), Get<QWidget>("PageStandard"));
        }
    }
    // An upload goes to an FTP server whatever the address said.
    Edit("EditWWW")->setText("http://www.example.org/in/x.zip");
    Leave("EditWWW");
    EXPECT_EQ(Text("EditWWW"), "ftp://www.example.org/in/x.zip");
    // The missing file's question defaults to Cancel.
    EXPECT_EQ(prompter.messages[0].defaultButton, MsgButton::Cancel);
    EXPECT_EQ(prompter.messages[0].title, "File not found");
}

TEST_F(PropertiesFixture, AnUploadToAFolderTakesTheFileName) {
    TOptions task;
    task.SetTaskType(TTaskType::tskUpload);
    Open(task, false);
    Edit("EditWWW")->setText("ftp://ftp.example.org/in");
    Leave("EditWWW");
    Edit("EditLocal")->setText("\\home\\me\\up.zip ");
    Leave("EditLocal");
    EXPECT_EQ(Text("EditLocal"), "/home/me/up.zip");
    EXPECT_EQ(Text("EditWWW"), "ftp://ftp.example.org/in");
    Edit("EditWWW")->setText("ftp://ftp.example.org/in/");
    prompter.fileAnswers.push_back(FileDialogResult{{Local("chosen.zip")}, 1});
    Get<QAbstractButton>("BtnBrowseLocal")->click();
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].kind, FileDialogKind::Open);
    EXPECT_EQ(prompter.fileDialogs[0].fileName, "up.zip");
    EXPECT_EQ(Text("EditWWW"), "ftp://ftp.example.org/in/chosen.zip");
}

TEST_F(PropertiesFixture, AFileSearchWithOnlyHttpServersForAnExactSearchAsksNothing) {
    settings.SetUseHttpSearch(true);
    settings.HTTPSearchServers().Add().SetEnabled(true);
    Open(settings, true);
    Get<QRadioButton>("RadioSearch")->click();
    EXPECT_EQ(Get<QComboBox>("ComboSrchType")->currentText(), "Exact search");
    Edit("EditSrchFile")->setText("linux.iso");
    EXPECT_TRUE(PressOk());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(dialog->OwnOptions().TaskType(), TTaskType::tskSearch);
    EXPECT_EQ(dialog->OwnOptions().WebAddress(), "linux.iso");
    EXPECT_EQ(dialog->OwnOptions().SearchType(), TSearchType::ExactSearch);
}

TEST_F(PropertiesFixture, AFileSearchWithoutServersOpensTheOptionsOnItsSearchPage) {
    std::vector<Request> requests;
    auto addFtpServer = [&requests](TOptions& record, const Request& request) {
        requests.push_back(request);
        record.FtpSearchServers().Add().SetEnabled(true);
        record.SetUseFtpSearch(true);
        return true;
    };
    const struct {
        bool withEditor;
        MsgButton answer;
        bool closes;
    } cases[] = {
        {true, MsgButton::Yes, true},
        {false, MsgButton::Yes, false}, // no options dialog: as if cancelled
        {true, MsgButton::No, true},
        {true, MsgButton::Cancel, false},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        prompter.answers = {MsgButton::Yes, c.answer}; // the space warning, the servers
        requests.clear();
        Open(settings, true);
        if (c.withEditor)
            dialog->SetOptionsEditor(addFtpServer);
        Get<QRadioButton>("RadioSearch")->click();
        Edit("EditSrchFile")->setText("my file.iso");
        EXPECT_EQ(PressOk(), c.closes) << static_cast<int>(c.answer);
        EXPECT_EQ(Titles(), (std::vector<std::string>{"Warning", "File search"}));
        EXPECT_EQ(prompter.messages[1].text, "Would you like to specify search servers?");
        if (c.withEditor && c.answer == MsgButton::Yes) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].page, Request::Page::Searching);
            EXPECT_TRUE(requests[0].uncheckFtpSearch);
            EXPECT_TRUE(requests[0].uncheckHttpSearch); // an exact search
            EXPECT_EQ(requests[0].focus, Request::Focus::FtpSearchServers);
        } else {
            EXPECT_TRUE(requests.empty());
        }
    }
}

TEST_F(PropertiesFixture, CheckingTheSearchBoxAsksForServersWhenThereAreNone) {
    const struct {
        bool withEditor;
        MsgButton answer;
        bool staysChecked;
    } cases[] = {
        {true, MsgButton::Yes, true},
        {true, MsgButton::No, false},
        {false, MsgButton::Yes, false},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        prompter.answers = {c.answer};
        TOptions task = Download("http://www.example.org/a.zip");
        Open(task, false);
        if (c.withEditor)
            // As the options dialog does: adding servers ticks their list's box.
            dialog->SetOptionsEditor([](TOptions& record, const Request&) {
                record.HTTPSearchServers().Add().SetEnabled(true);
                record.SetUseHttpSearch(true);
                return true;
            });
        auto* box = Get<QCheckBox>("ChkFTPSearch");
        EXPECT_FALSE(box->isChecked());
        box->click();
        EXPECT_EQ(Titles(), std::vector<std::string>{"File search"});
        EXPECT_EQ(box->isChecked(), c.staysChecked);
    }
}

TEST_F(PropertiesFixture, OtherOptionsExistsOnlyWithAnOptionsDialogAndReloadsTheRecord) {
    TOptions task = Download("http://www.example.org/a.zip");
    Open(task, false);
    EXPECT_FALSE(Get<QWidget>("BtnOtherOptions")->isVisible());
    dialog->SetOptionsEditor([](TOptions& record, const Request& request) {
        EXPECT_EQ(request.page, Request::Page::Any);
        EXPECT_EQ(record.Comment(), "typed before");
        record.SetComment("changed in the options");
        record.SetUseTruncate(true);
        return true;
    });
    ASSERT_TRUE(Get<QWidget>("BtnOtherOptions")->isVisible());
    Get<QPlainTextEdit>("MemoComment")->setPlainText("typed before");
    Get<QPushButton>("BtnOtherOptions")->click();
    EXPECT_EQ(Get<QPlainTextEdit>("MemoComment")->toPlainText(), "changed in the options");
    EXPECT_TRUE(Get<QCheckBox>("ChkTruncate")->isChecked());
    EXPECT_EQ(Text("EditWWW"), "http://www.example.org/a.zip");
}

// After the options dialog a new task's dialog shows the record again, with
// the start the user chose before.
TEST_F(PropertiesFixture, TheOptionsDialogReloadsTheRecordAndKeepsTheChosenStart) {
    settings.SetStartNowNew(true);
    Open(settings, true);
    EXPECT_TRUE(Get<QRadioButton>("RadioSchStartNowNew")->isChecked());
    dialog->SetOptionsEditor([](TOptions& record, const Request&) {
        record.SetComment("from the options");
        return true;
    });
    Get<QRadioButton>("RadioSchStartAt")->setChecked(true);
    Get<QPushButton>("BtnOtherOptions")->click();
    EXPECT_TRUE(Get<QRadioButton>("RadioSchStartAt")->isChecked());
    EXPECT_EQ(Get<QPlainTextEdit>("MemoComment")->toPlainText(), "from the options");

    // Also after "Would you like to specify search servers?" and OK.
    dialog->SetOptionsEditor([](TOptions& record, const Request&) {
        record.FtpSearchServers().Add().SetEnabled(true);
        record.SetUseFtpSearch(true);
        record.SetComment("servers added");
        return true;
    });
    prompter.answers = {MsgButton::Yes};
    Get<QCheckBox>("ChkFTPSearch")->setChecked(false);
    Get<QCheckBox>("ChkFTPSearch")->click();
    EXPECT_EQ(prompter.messages.back().text, "Would you like to specify search servers?");
    EXPECT_EQ(Get<QPlainTextEdit>("MemoComment")->toPlainText(), "servers added");
    EXPECT_TRUE(Get<QRadioButton>("RadioSchStartAt")->isChecked());
}

// A searched name is kept as typed, "@" and all.
TEST_F(PropertiesFixture, AFileSearchKeepsItsNameAsTyped) {
    settings.SetUseFtpSearch(true);
    settings.FtpSearchServers().Add().SetEnabled(true);
    Open(settings, true);
    Get<QRadioButton>("RadioSearch")->click();
    Edit("EditSrchFile")->setText("icon@2x.png");
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(dialog->OwnOptions().WebAddress(), "icon@2x.png");
}

TEST_F(PropertiesFixture, AnMp3SearchNeedsAPhraseServersAndAudioTypes) {
    std::vector<Request> requests;
    Open(settings, true);
    dialog->SetOptionsEditor([&requests](TOptions& record, const Request& request) {
        requests.push_back(request);
        if (request.focus == Request::Focus::Mp3SearchServers) {
            record.MP3SearchServers().Add().SetEnabled(true);
            record.SetUseMp3Search(true);
        } else {
            record.Mp3Files() = {"Y*.mp3"};
        }
        return true;
    });
    Get<QRadioButton>("RadioMp3Search")->click();
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(Titles(), std::vector<std::string>{"Missing data"});
    EXPECT_EQ(prompter.messages[0].text, "Please enter author, song title or album for searching!");
    EXPECT_EQ(dialog->focusWidget(), Edit("EditAuthor"));

    prompter.messages.clear();
    prompter.answers = {MsgButton::Yes, MsgButton::Yes};
    Edit("EditSong")->setText(" Yesterday ");
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Mp3 search", "Mp3 search"}));
    EXPECT_EQ(prompter.messages[1].text, "Would you like to specify what to treat as audio files?");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].page, Request::Page::Mp3);
    EXPECT_EQ(requests[1].focus, Request::Focus::AudioFileTypes);
    const TOptions& task = dialog->OwnOptions();
    EXPECT_EQ(task.Song(), "Yesterday");
    EXPECT_FALSE(task.UseFtpSearch());
    EXPECT_FALSE(task.UseHttpSearch());
    EXPECT_TRUE(task.UseMp3Search());
}

TEST_F(PropertiesFixture, AnMp3DownloadMayAskForMp3SearchServers) {
    TOptions task = Download("http://www.example.org/song.mp3");
    task.FtpSearchServers().Add().SetEnabled(true);
    task.SetUseFtpSearch(true);
    prompter.answers = {MsgButton::Yes};
    Open(task, false);
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Searching", "MP3 search"}));
    EXPECT_EQ(prompter.messages[1].text,
              "Please specify search servers by clicking button \"Other options...\".");
    prompter.answers = {MsgButton::No};
    EXPECT_TRUE(PressOk());
}

TEST_F(PropertiesFixture, ANewDownloadOfAnotherFileDropsTheMp3Search) {
    settings.FtpSearchServers().Add().SetEnabled(true);
    settings.MP3SearchServers().Add().SetEnabled(true);
    settings.SetUseFtpSearch(true);
    settings.SetUseMp3Search(true);
    Open(settings, true);
    Edit("EditWWW")->setText("http://www.example.org/a.zip");
    Edit("EditLocal")->setText(QString::fromStdString(Local("a.zip")));
    ASSERT_TRUE(PressOk());
    EXPECT_FALSE(dialog->OwnOptions().UseMp3Search());
    EXPECT_TRUE(dialog->OwnOptions().UseFtpSearch());
}

TEST_F(PropertiesFixture, CouplingsFollowTheUsersEditsOnly) {
    TOptions task;
    task.SetTaskType(TTaskType::tskSearch);
    task.SetStartTime(DateTimeOf(QDate(2026, 12, 20), QTime(8, 0)));
    task.SetFirstSearchInDomain("example.org");
    Open(task, false);
    // Loading checked nothing on its own.
    EXPECT_TRUE(Get<QRadioButton>("RadioSchStartPlay")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>("ChkSrchDomain")->isChecked());

    Get<QSpinBox>("SEditTruncate")->setValue(5000);
    EXPECT_TRUE(Get<QCheckBox>("ChkTruncate")->isChecked());
    Get<QSpinBox>("EditMaxSize")->setValue(100);
    Get<QSpinBox>("EditMinSize")->setValue(300);
    EXPECT_EQ(Get<QSpinBox>("EditMaxSize")->value(), 300);
    Get<QSpinBox>("EditMaxSize")->setValue(200);
    EXPECT_EQ(Get<QSpinBox>("EditMinSize")->value(), 200);
    EXPECT_TRUE(Get<QCheckBox>("ChkSrchSizes")->isChecked());
    Get<QCheckBox>("ChkSrchRetry")->setChecked(true);
    EXPECT_TRUE(Get<QCheckBox>("ChkSchUseRepeatEvery")->isChecked());
    Get<QCheckBox>("ChkSchUseRepeatEvery")->setChecked(false);
    EXPECT_FALSE(Get<QCheckBox>("ChkSrchRetry")->isChecked());
    Get<QTimeEdit>("DateSchStartTime")->setTime(QTime(9, 30));
    EXPECT_TRUE(Get<QRadioButton>("RadioSchStartAt")->isChecked());

    Edit("EditSrchDomain")->setText("  Example.ORG ");
    EXPECT_TRUE(Get<QCheckBox>("ChkSrchDomain")->isChecked());
    Leave("EditSrchDomain");
    EXPECT_EQ(Text("EditSrchDomain"), "example.org");
    Edit("EditSrchPath")->setText("   ");
    Leave("EditSrchPath");
    EXPECT_EQ(Text("EditSrchPath"), "");
    EXPECT_FALSE(Get<QCheckBox>("ChkSrchPath")->isChecked());
    Get<QCheckBox>("ChkSrchPath")->setChecked(true);
    Leave("ChkSrchPath");
    EXPECT_FALSE(Get<QCheckBox>("ChkSrchPath")->isChecked());
}

TEST_F(PropertiesFixture, ACalendarDateBeforeTodayIsRefused) {
    Open(Download("http://www.example.org/a.zip"), false);
    auto* date = Get<QDateEdit>("DateSchStartDate");
    date->setDate(QDate(2026, 12, 14));
    const QDate yesterday(2026, 12, 12);
    date->setDate(yesterday);
    emit date->calendarWidget()->clicked(yesterday);
    EXPECT_EQ(date->date(), QDate(2026, 12, 14));
    EXPECT_EQ(Titles(), std::vector<std::string>{"Invalid date"});
}

TEST_F(PropertiesFixture, ARunningTaskIsReadOnlyAndCancelStillWritesTheRecord) {
    Open(Download("http://www.example.org/a.zip"), false);
    dialog->SetReadOnly();
    EXPECT_EQ(dialog->windowTitle(), "Running - options are read only");
    EXPECT_FALSE(Get<QPushButton>("OKBtn")->isEnabled());
    Get<QPlainTextEdit>("MemoComment")->setPlainText("note");
    dialog->reject();
    EXPECT_EQ(dialog->OwnOptions().Comment(), "note");
}

TEST_F(PropertiesFixture, GoingToCancelLeavesARefusedNameUnchecked) {
    Open(Download("http://www.example.org/a.zip"), false);
    QApplication::setActiveWindow(dialog.get());
    Edit("EditLocal")->setText("/home/me/a?.zip");
    Edit("EditLocal")->setFocus();
    Get<QPushButton>("CancelBtn")->setFocus();
    EXPECT_TRUE(prompter.messages.empty());
    Edit("EditLocal")->setFocus();
    Get<QPushButton>("OKBtn")->setFocus();
    EXPECT_EQ(Titles(), std::vector<std::string>{"Invalid filename"});
    EXPECT_EQ(dialog->focusWidget(), Edit("EditLocal"));
}

TEST_F(PropertiesFixture, ReturnPressesOkAfterTheFocusVisitedOtherButtons) {
    Open(Download("http://www.example.org/a.zip"), false);
    QApplication::setActiveWindow(dialog.get());
    Get<QPushButton>("HelpBtn")->setFocus();
    Edit("EditUser")->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(Edit("EditUser"), &enter);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PropertiesFixture, TheNewTaskCommandsFillTheDialog) {
    Open(settings, true);
    dialog->FillFromLink("joe", "pw", "8080", "http://www.example.org/a.zip", Local("a.zip"));
    dialog->ShowAsDownload("http://www.example.org/");
    EXPECT_EQ(Text("EditPort"), "8080");
    EXPECT_EQ(Text("EditReferer"), "http://www.example.org/");
    EXPECT_EQ(dialog->LocalFile(), Local("a.zip"));
    dialog->FillFromLink("", "", "", "http://www.example.org/b.zip", Local("b.zip"));
    EXPECT_EQ(Text("EditPort"), "8080"); // an empty port leaves the box alone
    ASSERT_TRUE(PressOk());
    const TOptions& task = dialog->OwnOptions();
    EXPECT_EQ(task.TaskType(), TTaskType::tskDownload);
    EXPECT_EQ(task.HttpPort(), 8080);
    EXPECT_EQ(task.Referer(), "http://www.example.org/");

    Open(settings, true);
    dialog->ShowAsUpload(Local("up.zip"), "up.zip");
    EXPECT_TRUE(Get<QRadioButton>("RadioUpload")->isChecked());
    EXPECT_EQ(Text("EditSrchFile"), "up.zip");
    dialog->SetLocalFile(Local("other.zip"));
    EXPECT_EQ(Text("EditLocal").toStdString(), Local("other.zip"));
}

} // namespace
} // namespace karvelo
