/*
 * Drives the options dialog through its named child widgets, with a temporary folder as both
 * program folder and working folder. A scripted prompter records each message and file dialog and
 * hands back queued answers. The dialog's two pattern-warning hooks record the patterns they get
 * instead of showing them. Each test opens the dialog on a record with Open, then changes widgets
 * or clicks buttons. It checks the widgets directly, or calls StoreOptions to read the controls
 * back into a fresh record.
 */
#include "dialogs/DlgOptions.h"

#include "dialogs/DlgOptionsEditor.h"
#include "dialogs/OrderedList.h"
#include "model/ProgramPaths.h"
#include "store/FirstRunSettings.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

// A global settings record and an options dialog on it, with the pattern
// warnings recorded instead of shown.
class DlgOptionsTest : public ::testing::Test {
protected:
    // Resetting the connection question first matters because the dialog asks it only once per run
    // (see the connection test). Without the reset, one test's answer would silence the next. The
    // program folder gets a trailing separator from joining an empty part.
    void SetUp() override {
        TDlgOptions::ResetConnectionQuestion();
        SetProgramFolder((home.path() / "").string());
        ApplyFirstRunSettings(settings);
        settings.SetWorkDir(home.path().string() + "/");
    }

    // The pattern hooks are installed before LoadOptions. The special-pattern hook accepts every
    // pattern and clears dontShow, so each such pattern is warned about again. The dialog is shown
    // because tests check isVisible and move keyboard focus.
    std::unique_ptr<TDlgOptions> Open(const TOptions& record, OptionsServices services = {}) {
        auto dialog = std::make_unique<TDlgOptions>(settings, prompter, std::move(services));
        dialog->SetPatternWarnings(
            [this](const std::string& pattern, bool& dontShow) {
                specialWarnings.push_back(pattern);
                dontShow = false;
                return true;
            },
            [this](const std::string& pattern) { malformedWarnings.push_back(pattern); });
        dialog->LoadOptions(record);
        dialog->show();
        return dialog;
    }

    // A missing child widget records a failure naming it, and the null pointer is still returned
    // to the caller.
    template <class W> static W* Get(const TDlgOptions& dialog, const char* name) {
        W* widget = dialog.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void Click(const TDlgOptions& dialog, const char* button) {
        Get<QPushButton>(dialog, button)->click();
    }
    // Each row becomes its check mark as "Y" or "N" followed by its text, the same form the record
    // lists use. A checked "*.zip" row reads "Y*.zip".
    static QStringList Rows(const TDlgOptions& dialog, const char* list) {
        QStringList rows;
        auto* tree = Get<QTreeWidget>(dialog, list);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows << (tree->topLevelItem(i)->checkState(0) == Qt::Checked ? "Y" : "N") +
                        tree->topLevelItem(i)->text(0);
        return rows;
    }
    // Puts the text in the monitor field and presses Add, as a user would.
    static void AddPattern(const TDlgOptions& dialog, const QString& pattern) {
        Get<QLineEdit>(dialog, "EditMonitor")->setText(pattern);
        Click(dialog, "BtnMonitorAdd");
    }

    // The temporary folder is removed when the fixture ends, taking any file a test wrote with it.
    test::TempDir home;
    TOptions settings;
    test::ScriptedPrompter prompter;
    std::vector<std::string> specialWarnings;
    std::vector<std::string> malformedWarnings;
};

// The global record, whose type is tskNothing, shows all ten pages, and each task type shows a
// subset. For uploads the address scheme picks the FTP or the HTTP page.
TEST_F(DlgOptionsTest, EachKindOfRecordShowsItsPages) {
    const struct {
        TTaskType type;
        const char* address;
        QStringList pages;
    } cases[] = {
        {TTaskType::tskNothing,
         "",
         {"General", "Downloads", "Searching", "MP3", "Schedule", "Internet", "Connections", "HTTP",
          "FTP", "Interface"}},
        {TTaskType::tskDownload,
         "http://example.org/a.zip",
         {"Searching", "MP3", "Connections", "HTTP", "FTP"}},
        {TTaskType::tskUpload, "ftp://example.org/in/", {"Connections", "FTP"}},
        {TTaskType::tskUpload, "http://example.org/in/", {"Connections", "HTTP"}},
        {TTaskType::tskSearch, "a.zip", {"General", "Searching", "Connections", "HTTP"}},
        {TTaskType::tskMP3Search, "", {"General", "MP3", "Connections", "HTTP"}},
        {TTaskType::tskZip,
         "",
         {"General", "Downloads", "Searching", "MP3", "Connections", "HTTP", "FTP"}},
    };
    for (const auto& c : cases) {
        TOptions record;
        record.SetTaskType(c.type);
        record.SetWebAddress(c.address);
        auto dialog = Open(record);
        EXPECT_EQ(dialog->VisiblePages(), c.pages) << static_cast<int>(c.type) << c.address;
        // Whatever page was last current, the dialog opens on one of the pages it shows.
        EXPECT_TRUE(dialog->VisiblePages().contains(dialog->CurrentPage()));
    }
}

// Controls are written into a blank record, so every value checked came from the dialog. Values
// without a control come through unchanged from the loaded record.
TEST_F(DlgOptionsTest, StoringWritesTheControlsBack) {
    TOptions record;
    ApplyFirstRunSettings(record);
    record.MonitoredFiles() = {"Yzip", "Nexe"};
    record.SetHTTPProxyPort(-1);
    record.SetFTPProxyPort(2121);
    record.SetFTPProxyType(TFtpConnectionType::ftpDirect);
    record.SetHTTPProxyPassword("s3cret");
    record.IdentifyList() = {"Wget/1.21", "Karvelo/1.0"};
    record.SetIdentify("Karvelo/1.0");
    // A standard ftpsearch-type engine. Its queries are dropped on store, while its level and
    // server are kept.
    TSearchItem& engine = record.FtpSearchServers().Add();
    engine.SetServer("http://ftpsearch.example.org");
    engine.SetServerType(TServerType::seFtpSearch);
    engine.Queries() = {"kept only for user engines"};
    engine.SetComments("old one");
    engine.SetNoResultsLevel(4);
    record.SetCountries("  pl de ");
    record.SetUseCountries(true);
    record.SetRepeatEveryUnit(TTimeUnit::tmWeek);
    record.SetRetryNotFoundSearch(true);
    record.SetUseRepeatEvery(false);
    // Values of controls that are never shown.
    record.SetNoRobots(true);
    record.SetDomain(" example.org ");
    record.ExtensionList() = {"Yzip", "rar", "Nexe", "com"};
    TServerItem& mail = record.EMails().Add();
    mail.SetServer("me@example.org");
    mail.SetSize(25);
    record.SetGlobalRetryUnit(TTimeUnit::tmDay);
    record.SetOnFail2(TOnConnectionFail::failUpload);
    auto dialog = Open(record);
    // Unticking the row is the only user change. The engine comes back with Enabled false.
    Get<QTreeWidget>(*dialog, "ListFTPSearchServers")
        ->topLevelItem(0)
        ->setCheckState(0, Qt::Unchecked);

    // The identify list comes back sorted, and the countries text is trimmed to "pl de". The
    // repeat box comes back on even though the record had it off.
    TOptions stored;
    dialog->StoreOptions(stored);
    EXPECT_EQ(stored.MonitoredFiles(), (TStringList{"Yzip", "Nexe"}));
    EXPECT_EQ(stored.HTTPProxyPort(), -1);
    EXPECT_EQ(stored.FTPProxyPort(), 2121);
    EXPECT_EQ(stored.FTPProxyType(), TFtpConnectionType::ftpProxy);
    EXPECT_EQ(stored.HTTPProxyPassword(), "s3cret");
    EXPECT_EQ(stored.IdentifyList(), (TStringList{"Karvelo/1.0", "Wget/1.21"}));
    EXPECT_EQ(stored.Identify(), "Karvelo/1.0");
    EXPECT_EQ(stored.Countries(), "pl de");
    EXPECT_EQ(stored.RepeatEveryUnit(), TTimeUnit::tmWeek);
    EXPECT_TRUE(stored.UseRepeatEvery());
    EXPECT_TRUE(stored.NoRobots());
    EXPECT_EQ(stored.Domain(), "example.org");
    EXPECT_EQ(stored.ExtensionList(), record.ExtensionList());
    ASSERT_EQ(stored.EMails().Count(), 1);
    EXPECT_EQ(stored.EMails().Items(0).Size(), 25);
    EXPECT_EQ(stored.GlobalRetryUnit(), TTimeUnit::tmDay);
    // A choice the list does not offer falls back to the first.
    EXPECT_EQ(stored.OnFail2(), TOnConnectionFail::failResume);
    EXPECT_EQ(stored.MaxConnections(), record.MaxConnections());
    EXPECT_EQ(stored.WorkDir(), record.WorkDir());
    ASSERT_EQ(stored.FtpSearchServers().Count(), 1);
    const TSearchItem& kept = stored.FtpSearchServers().Items(0);
    EXPECT_EQ(kept.Server(), "http://ftpsearch.example.org");
    EXPECT_EQ(kept.NoResultsLevel(), 4);
    EXPECT_FALSE(kept.Enabled());
    EXPECT_TRUE(kept.Queries().empty());
}

// OK turns backslashes into slashes, folds doubled slashes and adds a trailing slash. The first
// case shows this with "\\new//sub" becoming "/new/sub/".
TEST_F(DlgOptionsTest, OkNormalisesTheWorkingFolderOrRefusesIt) {
    auto dialog = Open(settings);
    auto* workDir = Get<QLineEdit>(*dialog, "EditWorkDir");
    workDir->setText(QString::fromStdString(home.path().string()) + "\\new//sub");
    dialog->accept();
    EXPECT_EQ(workDir->text(), QString::fromStdString(home.path().string()) + "/new/sub/");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.messages.empty());

    // The field is relative, so OK shows an error naming the folder with its slash added. The
    // dialog stays open, switched from HTTP back to General, where the field lives.
    dialog = Open(settings);
    workDir = Get<QLineEdit>(*dialog, "EditWorkDir");
    workDir->setText("relative/folder");
    dialog->ShowPage("HTTP");
    dialog->accept();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Directory name relative/folder/ is not correct!");
    EXPECT_EQ(prompter.messages[0].title, "Invalid directory name");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->CurrentPage(), "General");
}

// With speed choice 1, 57 connections is enough to ask. Answering No keeps the dialog open on the
// Connections page.
TEST_F(DlgOptionsTest, TooManyConnectionsAreQuestionedOncePerRun) {
    auto dialog = Open(settings);
    Get<QComboBox>(*dialog, "ComboSpeed")->setCurrentIndex(1);
    Get<QSpinBox>(*dialog, "SpinConnMaxConn")->setValue(57);
    prompter.answers = {MsgButton::No};
    dialog->accept();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "Such a big number of connections can slow down your work.\r\nDo you wish to "
              "continue ?");
    EXPECT_EQ(prompter.messages[0].title, "Dialog Title");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->CurrentPage(), "Connections");
    // The second OK asks nothing, because the question has been asked once already, so the dialog
    // accepts.
    dialog->accept();
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // A task's options ask nothing.
    TDlgOptions::ResetConnectionQuestion();
    TOptions task;
    task.SetTaskType(TTaskType::tskZip);
    task.SetWorkDir(settings.WorkDir());
    dialog = Open(task);
    dialog->accept();
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// With WarnRegEx on, "*.*" asks with Cancel as the default button. Answering No leaves the list
// empty.
TEST_F(DlgOptionsTest, MonitoredPatternsAreCheckedBeforeTheyAreTaken) {
    TOptions record = settings;
    record.MonitoredFiles().clear();
    record.SetWarnRegEx(true);
    auto dialog = Open(record);

    prompter.answers = {MsgButton::No};
    AddPattern(*dialog, "*.*");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "File mask *.* may cause to treat ALL files as matching.\r\nWould you like to "
              "continue?");
    EXPECT_EQ(prompter.messages[0].defaultButton, MsgButton::Cancel);
    EXPECT_TRUE(Rows(*dialog, "ListMonitor").isEmpty());

    // Patterns are stored in lower case. Adding one already present ticks its row again instead of
    // adding a second one.
    AddPattern(*dialog, "*.ZIP");
    Get<QTreeWidget>(*dialog, "ListMonitor")->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    AddPattern(*dialog, "*.ZIP");
    EXPECT_EQ(Rows(*dialog, "ListMonitor"), QStringList{"Y*.zip"});
    // The first checked pattern turns clipboard watching on, but leaves click watching and the
    // browser boxes alone.
    EXPECT_TRUE(Get<QCheckBox>(*dialog, "ChkMonitorClipboard")->isChecked());
    // Watching the browser is left as it was, with its browser boxes.
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkMonitorClicks")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkMSIE")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkNetscape")->isChecked());

    // "*[ab" is both special and malformed and is refused. "x[ab" is only special, so the hook's
    // true answer lets it in.
    AddPattern(*dialog, "*[ab");
    AddPattern(*dialog, "x[ab");
    EXPECT_EQ(malformedWarnings, std::vector<std::string>{"*[ab"});
    EXPECT_EQ(specialWarnings, (std::vector<std::string>{"*[ab", "x[ab"}));
    EXPECT_EQ(Rows(*dialog, "ListMonitor"), (QStringList{"Y*.zip", "Yx[ab"}));

    // A character that is not allowed in file names refuses the pattern with its own title.
    AddPattern(*dialog, "a|b");
    EXPECT_EQ(prompter.messages.back().text, "Filename cannot contain: / \\ : \" < > |");
    EXPECT_EQ(prompter.messages.back().title, "Invalid filename");
}

// The delete button removes the first row here, "Y*.zip", leaving no checked pattern. That turns
// both watch boxes off and disables the browser box.
TEST_F(DlgOptionsTest, DeletingTheLastCheckedPatternStopsMonitoring) {
    TOptions record = settings;
    record.MonitoredFiles() = {"Y*.zip", "N*.exe"};
    record.SetMonitorClipboard(true);
    record.SetMonitorClicks(true);
    auto dialog = Open(record);
    Click(*dialog, "BtnMonitorDelete");
    EXPECT_EQ(Rows(*dialog, "ListMonitor"), QStringList{"N*.exe"});
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkMonitorClipboard")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkMonitorClicks")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkMSIE")->isEnabled());

    // Ticking clipboard watching with no checked pattern is undone, and the user is told why.
    Get<QCheckBox>(*dialog, "ChkMonitorClipboard")->click();
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkMonitorClipboard")->isChecked());
    EXPECT_EQ(prompter.messages.back().text,
              "Please specify at least one filename for automatic downloading.");
}

// Leaving the field splits "user:password@host:port" into the host, port, user and password
// fields. Here that gives "proxy.example.com", "3128", "me" and "pw".
TEST_F(DlgOptionsTest, LeavingAProxyServerSplitsItsText) {
    auto dialog = Open(settings);
    auto* server = Get<QLineEdit>(*dialog, "EditHttpProxy");
    server->setFocus();
    server->setText("me:pw@proxy.example.com:3128");
    EXPECT_TRUE(Get<QCheckBox>(*dialog, "CheckUseHttpProxy")->isChecked());
    emit server->editingFinished();
    EXPECT_EQ(server->text(), "proxy.example.com");
    EXPECT_EQ(Get<QLineEdit>(*dialog, "EditHttpProxyPort")->text(), "3128");
    EXPECT_EQ(Get<QLineEdit>(*dialog, "EditHttpProxyUser")->text(), "me");
    EXPECT_EQ(Get<QLineEdit>(*dialog, "EditHttpProxyPassword")->text(), "pw");
    EXPECT_TRUE(Get<QCheckBox>(*dialog, "CheckUseHttpProxy")->isChecked());

    // A host with a socks scheme turns "Use proxy" off.
    server->setText("socks://gate.example.org");
    emit server->editingFinished();
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "CheckUseHttpProxy")->isChecked());

    // With "Use HTTP proxy" the FTP page follows what the user types.
    Get<QCheckBox>(*dialog, "ChkFTPHTTPProxies")->click();
    // The signal is emitted directly, as typing would emit it. Copying goes only from HTTP to FTP.
    // Typing in the FTP field breaks the link and unticks the box.
    Get<QLineEdit>(*dialog, "EditHttpProxyUser")->textEdited("someone");
    EXPECT_EQ(Get<QLineEdit>(*dialog, "EditFTPProxyUser")->text(),
              Get<QLineEdit>(*dialog, "EditHttpProxyUser")->text());
    Get<QLineEdit>(*dialog, "EditFTPProxyUser")->textEdited("other");
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkFTPHTTPProxies")->isChecked());
}

// LAN proxies ("proxy") and IPv6 literals are proxies like any other:
// leaving the field and OK keep "Use proxy server".
TEST_F(DlgOptionsTest, ProxyHostsWithoutADotOrInBracketsAreKept) {
    // Only the socks address is dropped. Hosts without a dot, and bracketed IPv6 literals, keep
    // the box both after leaving the field and after OK and StoreOptions.
    const std::pair<const char*, bool> cases[] = {
        {"proxy", true},
        {"[::1]", true},
        {"localhost", true},
        {"proxy.lan", true},
        {"socks://gate.example.org", false},
    };
    for (const auto& [host, kept] : cases) {
        auto dialog = Open(settings);
        auto* server = Get<QLineEdit>(*dialog, "EditHttpProxy");
        auto* use = Get<QCheckBox>(*dialog, "CheckUseHttpProxy");
        server->setText(host);
        emit server->editingFinished();
        EXPECT_EQ(use->isChecked(), kept) << host;
        use->setChecked(true);
        dialog->accept();
        TOptions stored;
        dialog->StoreOptions(stored);
        EXPECT_EQ(stored.UseHTTPProxy(), kept) << host;
    }
}

// Boxes change by the user's clicks only: editing an engine's text leaves
// the list's "Use" box as it is, and a roll-back box turned off stays off.
TEST_F(DlgOptionsTest, BoxesTheUserTurnedOffStayOff) {
    // The record has an enabled engine but search turned off, and roll-back on at 300.
    TOptions record = settings;
    TSearchItem& engine = record.FtpSearchServers().Add();
    engine.SetServer("http://files.example.org");
    engine.SetEnabled(true);
    record.SetUseFtpSearch(false);
    record.SetUseRollBack(true);
    record.SetRollBack(300);
    auto dialog = Open(record);
    // The editor hook stands in for the engine dialog and always reports a change.
    dialog->SetEngineEditor([](TSearchItem& edited) {
        edited.SetComments("edited");
        return true;
    });
    Get<QTreeWidget>(*dialog, "ListFTPSearchServers")->topLevelItem(0)->setSelected(true);
    Click(*dialog, "BtnFTPSearchEdit");
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkFTPSearch")->isChecked());

    // Unticking roll-back keeps the 300 in its spin box. Only the use flag is stored as off.
    Get<QCheckBox>(*dialog, "ChkRollBack")->click();
    dialog->accept();
    TOptions stored;
    dialog->StoreOptions(stored);
    EXPECT_FALSE(stored.UseFtpSearch());
    EXPECT_FALSE(stored.UseRollBack());
    EXPECT_EQ(stored.RollBack(), 300);
    // The browser box names what the check looks for.
    EXPECT_EQ(Get<QCheckBox>(*dialog, "ChkMSIE")->text(), "&Chromium 88 or Firefox 109 or later");
}

// Up moves the selected rows 1 and 3 to the top as one block, keeping their order. So a b c d
// becomes b d a c. The selection follows the moved rows, and no drag timer is left running.
TEST_F(DlgOptionsTest, UpGathersSelectedServersIntoOneBlock) {
    TOptions record = settings;
    for (const char* name : {"http://a.example.org", "http://b.example.org", "http://c.example.org",
                             "http://d.example.org"})
        record.FtpSearchServers().Add().SetServer(name);
    auto dialog = Open(record);
    auto* list = Get<TOrderedList>(*dialog, "ListFTPSearchServers");
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(3)->setSelected(true);
    Click(*dialog, "BtnFTPSearchUp");
    TOptions stored;
    dialog->StoreOptions(stored);
    QStringList order;
    for (int i = 0; i < stored.FtpSearchServers().Count(); ++i)
        order << QString::fromStdString(stored.FtpSearchServers().Items(i).Server()).mid(7, 1);
    EXPECT_EQ(order, (QStringList{"b", "d", "a", "c"}));
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    EXPECT_TRUE(list->topLevelItem(1)->isSelected());
    EXPECT_EQ(list->DragTimer(), nullptr);

    // Dropped on a row below them, the selected rows end behind it.
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    list->DropOn(list->topLevelItem(3));
    QStringList dropped;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        dropped << list->topLevelItem(i)->text(0).mid(7, 1);
    EXPECT_EQ(dropped, (QStringList{"d", "c", "b", "a"}));
}

TEST_F(DlgOptionsTest, SearchServerListsAddEditAndDelete) {
    // The picker hook gets the standard engine file from the program folder and the user file from
    // the working folder. The engine it adds becomes the one selected row, and search turns on.
    auto dialog = Open(settings);
    std::string standard, user;
    dialog->SetEnginePicker(
        [&](const std::string& s, const std::string& u, TSearchCollection& into) {
            standard = s;
            user = u;
            TSearchItem& engine = into.Add();
            engine.SetServer("http://files.example.org");
            engine.SetEnabled(true);
            return true;
        });
    dialog->SetEngineEditor([](TSearchItem& engine) {
        engine.SetComments("edited");
        return true;
    });
    Click(*dialog, "BtnFTPSearchAdd");
    EXPECT_TRUE(standard.ends_with("StdFtp.se"));
    EXPECT_EQ(user, home.path().string() + "/UsrFtp.se");
    EXPECT_TRUE(Get<QCheckBox>(*dialog, "ChkFTPSearch")->isChecked());
    auto* list = Get<QTreeWidget>(*dialog, "ListFTPSearchServers");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    Click(*dialog, "BtnFTPSearchEdit");
    // The edited comments show in column 1 of the row.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "edited");

    // Deleting asks first. Yes empties the list, and an empty list turns search off.
    prompter.answers = {MsgButton::Yes};
    Click(*dialog, "BtnFTPSearchDelete");
    EXPECT_EQ(prompter.messages.back().text,
              "Are you sure to delete selected servers? They would may not be available later.");
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkFTPSearch")->isChecked());

    // With no engines, ticking either search box is undone, and each box has its own message.
    Get<QCheckBox>(*dialog, "ChkFTPSearch")->click();
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkFTPSearch")->isChecked());
    EXPECT_EQ(prompter.messages.back().text, "Please specify at least one searching server");
    Get<QCheckBox>(*dialog, "ChkSearchUnknown")->click();
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkSearchUnknown")->isChecked());
    EXPECT_EQ(prompter.messages.back().title, "Missing search engines");
}

// A program password is set, so ticking the box calls the ask hook. A false answer leaves the box
// off and masked, and the dialog adds no message of its own.
TEST_F(DlgOptionsTest, ShowPasswordsAsksForTheProgramPassword) {
    settings.SetPassword("open sesame");
    bool right = false;
    int asked = 0;
    OptionsServices services;
    services.askProgramPassword = [&] {
        ++asked;
        return right;
    };
    auto dialog = Open(settings, services);
    auto* box = Get<QCheckBox>(*dialog, "ChkShowPasswords");
    auto* password = Get<QLineEdit>(*dialog, "EditHttpProxyPassword");
    box->click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(box->isChecked());
    // The password command told the user (or was cancelled): nothing more.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // After a right answer, the flag is written straight into the settings record, with no
    // StoreOptions, and passwords are shown. Unticking clears it again.
    right = true;
    box->click();
    EXPECT_TRUE(settings.ShowPasswords());
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    box->click();
    EXPECT_FALSE(settings.ShowPasswords());
}

// "gone" is not among the dial-up entries the service returns, so loading leaves the use box off
// even though the record had it on.
TEST_F(DlgOptionsTest, DialUpRowsMustNameExistingConnections) {
    TOptions record = settings;
    record.Connections() = {"Ygone", "Nhome"};
    record.SetUseConnection(true);
    OptionsServices services;
    services.dialUpEntries = [] { return std::vector<std::string>{"home", "work"}; };
    auto dialog = Open(record, services);
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkUseConnection")->isChecked());
    auto* list = Get<QTreeWidget>(*dialog, "ListConnections");
    // Ticking a row that names a known entry turns the use box on. Re-ticking the unknown row is
    // undone, with a message.
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(Get<QCheckBox>(*dialog, "ChkUseConnection")->isChecked());
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(prompter.messages.back().title, "Invalid connection name");
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // Add with an empty name field is refused.
    Click(*dialog, "BtnConnectionAdd");
    EXPECT_EQ(prompter.messages.back().title, "Missing connection name");
}

// The editor runs the dialog modally. The zero-delay timer fires inside that modal loop, reads the
// page shown and accepts. That lets the editor return.
TEST_F(DlgOptionsTest, TheTaskDialogOpensATasksOptionsAtTheAskedPage) {
    TOptions task;
    task.SetTaskType(TTaskType::tskDownload);
    task.SetWorkDir(settings.WorkDir());
    task.SetUseFtpSearch(true);
    task.FtpSearchServers().Add().SetServer("http://files.example.org");
    task.FtpSearchServers().Items(0).SetEnabled(true);
    const auto editor = TaskOptionsEditor(settings, prompter, {}, nullptr);
    TDlgRunProperties::OptionsRequest request;
    request.page = TDlgRunProperties::OptionsRequest::Page::Searching;
    request.uncheckFtpSearch = true;
    QString shownPage;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TDlgOptions*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownPage = dialog->CurrentPage();
        dialog->accept();
    });
    // The request turns FTP search off on the task but keeps its servers.
    EXPECT_TRUE(editor(task, request));
    EXPECT_EQ(shownPage, "Searching");
    EXPECT_FALSE(task.UseFtpSearch());
    EXPECT_EQ(task.FtpSearchServers().Count(), 1);
}

// Turning the PC off ticks "close connection" and disables the ask box. Unticking close clears
// turn-off, and ticking close again enables the ask box.
TEST_F(DlgOptionsTest, ScheduleAndSoundBoxesFollowEachOther) {
    auto dialog = Open(settings);
    auto* close = Get<QCheckBox>(*dialog, "ChkSchCloseConnection");
    auto* ask = Get<QCheckBox>(*dialog, "ChkSchAskClosing");
    auto* turnOff = Get<QCheckBox>(*dialog, "ChkSchTurnOffPC");
    turnOff->click();
    EXPECT_TRUE(close->isChecked());
    EXPECT_FALSE(ask->isEnabled());
    close->click();
    EXPECT_FALSE(turnOff->isChecked());
    EXPECT_FALSE(ask->isEnabled());
    close->click();
    EXPECT_TRUE(ask->isEnabled());
    turnOff->click();
    turnOff->click();
    EXPECT_TRUE(ask->isEnabled());
    // Ticking ask while turn-off is on clears turn-off. The box is enabled by hand first so that
    // the click takes effect.
    turnOff->click();
    ask->setEnabled(true);
    ask->click();
    EXPECT_FALSE(turnOff->isChecked());

    // A sound box refuses to tick with an empty path or a missing file, showing a different
    // message for each.
    auto* sound = Get<QCheckBox>(*dialog, "ChkSndError");
    sound->click();
    EXPECT_FALSE(sound->isChecked());
    EXPECT_EQ(prompter.messages.back().text, "Please choose sound file!");
    Get<QLineEdit>(*dialog, "EditSndError")->setText("/no/such.wav");
    sound->click();
    EXPECT_EQ(prompter.messages.back().text, "File /no/such.wav doesn't exist!");
    const std::string wav = (home / "done.wav").string();
    std::ofstream(wav) << "RIFF";
    // Browsing uses the wave filter. Picking an existing file ticks the box.
    prompter.fileAnswers = {FileDialogResult{{wav}}};
    Click(*dialog, "BtnSndErrorBrowse");
    EXPECT_EQ(prompter.fileDialogs.back().filter, "Wave files (*.wav)|*.wav");
    EXPECT_TRUE(sound->isChecked());
    // The browse dialog starts in the program folder when no file is set.
    Click(*dialog, "BtnSndFinishBrowse");
    EXPECT_EQ(prompter.fileDialogs.back().initialDir, home.path().string());
    Click(*dialog, "BtnSndErrorClear");
    EXPECT_TRUE(Get<QLineEdit>(*dialog, "EditSndError")->text().isEmpty());

    // The roll-back spin decides its box.
    Get<QSpinBox>(*dialog, "SpinRollBack")->setValue(300);
    EXPECT_TRUE(Get<QCheckBox>(*dialog, "ChkRollBack")->isChecked());
    Get<QSpinBox>(*dialog, "SpinRollBack")->setValue(0);
    EXPECT_FALSE(Get<QCheckBox>(*dialog, "ChkRollBack")->isChecked());
}

} // namespace
} // namespace karvelo
