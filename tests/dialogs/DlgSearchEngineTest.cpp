/*
 * Exercises the search-engine picker and its helper dialogs against catalogue files written fresh
 * into a temporary directory before each test. Each fixture test opens a standard and a user
 * catalogue, drives the dialog through named child widgets, and checks the widgets, the target
 * collection or the files written back. A scripted prompter stands in for message boxes and file
 * dialogs: tests queue its answers in advance and read back every message it was asked to show.
 * The editor and pattern-warning dialogs are checked separately, without the fixture's files.
 */
#include "dialogs/DlgSearchEngine.h"

#include "dialogs/DlgChkSrch.h"
#include "dialogs/DlgEditSearchEngine.h"
#include "dialogs/DlgInvalidRegEx.h"
#include "dialogs/DlgSecialCharRegEx.h"
#include "dialogs/SearchEngineRules.h"
#include "store/SearchCatalogue.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <fstream>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Builds one catalogue entry with a fixed page size of 10, so tests can tell when a value was
// copied from a catalogue rather than kept from a target entry.
TSearchItem Engine(const char* server, TServerType type, const char* comments,
                   TStringList queries = {}) {
    TSearchItem engine;
    engine.SetServer(server);
    engine.SetServerType(type);
    engine.SetComments(comments);
    engine.SetResultsPerPage(10);
    engine.Queries() = std::move(queries);
    return engine;
}

// Saves the given engines as a catalogue. The ASSERT inside this void helper stops only the
// helper, so a failed save shows up as a test failure while the caller goes on running.
void WriteCatalogue(const std::filesystem::path& path, std::vector<TSearchItem> engines) {
    TSearchCollection collection;
    for (TSearchItem& e : engines)
        collection.Add() = e;
    ASSERT_TRUE(SaveSearchCatalogue(path.string(), collection));
}

class DlgSearchEngineTest : public ::testing::Test {
protected:
    // The standard catalogue holds two engines whose comments sort as "Finder" before "Ftpsearch".
    // The user catalogue holds a single user-type engine with one query.
    void SetUp() override {
        WriteCatalogue(
            dir / "StdFtp.se",
            {Engine("http://ftpsearch.example.org", TServerType::seFtpSearch, "Ftpsearch"),
             Engine("http://find.example.com", TServerType::seUser, "Finder", {"find?q=*"})});
        WriteCatalogue(dir / "UsrFtp.se",
                       {Engine("http://mine.example.net", TServerType::seUser, "mine", {"s?q=*"})});
    }

    // Loads both fixture catalogues and shows the picker, so that visibility checks and signal
    // handlers behave as they would on screen.
    void Open(TDlgSearchEngine& picker) {
        picker.Open((dir / "StdFtp.se").string(), (dir / "UsrFtp.se").string());
        picker.show();
    }
    // Looks a child widget up by object name. A missing widget is recorded as a failure naming it,
    // but null is still returned, so callers that dereference the result will crash on that
    // failure.
    template <class W> static W* Get(const QDialog& dialog, const char* name) {
        W* widget = dialog.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Collects column 0, the server address, of each top-level row of the user list, in display
    // order.
    static QStringList UserRows(const QDialog& picker) {
        QStringList rows;
        auto* list = Get<QTreeWidget>(picker, "ListUserDef");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0);
        return rows;
    }

    test::TempDir dir;
    test::ScriptedPrompter prompter;
};

// The standard list shows "comments- server" rows sorted by comments, with the first row selected.
// The edit fields show the server and queries of the first user row.
TEST_F(DlgSearchEngineTest, OpensBothCataloguesSorted) {
    TDlgSearchEngine picker(prompter);
    Open(picker);
    auto* standard = Get<QListWidget>(picker, "ListStandard");
    ASSERT_EQ(standard->count(), 2);
    EXPECT_EQ(standard->item(0)->text(), "Finder- http://find.example.com");
    EXPECT_TRUE(standard->item(0)->isSelected());
    EXPECT_EQ(UserRows(picker), QStringList{"http://mine.example.net"});
    EXPECT_EQ(Get<QLineEdit>(picker, "EditServer")->text(), "http://mine.example.net");
    EXPECT_EQ(Get<QPlainTextEdit>(picker, "EditQueries")->toPlainText(), "s?q=*");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(DlgSearchEngineTest, ServerFieldIsNormalisedAndChecked) {
    TDlgSearchEngine picker(prompter);
    Open(picker);
    auto* server = Get<QLineEdit>(picker, "EditServer");
    server->setText(" www.example.com/files// ");
    emit server->editingFinished();
    EXPECT_EQ(server->text(), "http://www.example.com/files");

    // An FTP address is refused when Add is pressed, with one message that names the protocol.
    server->setText("ftp://files.example.com");
    Get<QPushButton>(picker, "BtnAdd")->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "Protocol FTP is not supported! You can use only HTTP servers.");
    EXPECT_EQ(prompter.messages[0].title, "Invalid Internet protocol");

    server->setText("http://new.example.com");
    // Block 2, "list", has no *, so the add is refused. The cursor is left on block 1 and the user
    // list keeps its single row.
    Get<QPlainTextEdit>(picker, "EditQueries")->setPlainText("find?q=*\n\nlist");
    Get<QPushButton>(picker, "BtnAdd")->click();
    EXPECT_EQ(prompter.messages.back().text,
              "Each query (line) should contain * in place of searched phrase!");
    EXPECT_EQ(Get<QPlainTextEdit>(picker, "EditQueries")->textCursor().blockNumber(), 1);
    EXPECT_EQ(UserRows(picker).size(), 1);

    // Trailing empty lines do not trigger the missing-* check, so the new server is appended as a
    // second row.
    Get<QPlainTextEdit>(picker, "EditQueries")->setPlainText("find?q=*\n\n");
    Get<QPushButton>(picker, "BtnAdd")->click();
    EXPECT_EQ(UserRows(picker), (QStringList{"http://mine.example.net", "http://new.example.com"}));
    // Pressing Add again with the same server leaves the list at two rows.
    Get<QPushButton>(picker, "BtnAdd")->click();
    EXPECT_EQ(UserRows(picker).size(), 2);
}

TEST_F(DlgSearchEngineTest, TakingSelectedEnginesEnablesThoseAlreadyThere) {
    TDlgSearchEngine picker(prompter);
    Open(picker);
    // Selects both standard engines, Finder and Ftpsearch, for taking.
    Get<QListWidget>(picker, "ListStandard")->selectAll();
    TSearchCollection target;
    // The server differs from the standard Ftpsearch entry only in letter case, and the entry is
    // disabled with 30 results per page.
    target.Add() = Engine("HTTP://FTPSEARCH.example.org", TServerType::seFtpSearch, "old");
    target.Items(0).SetEnabled(false);
    target.Items(0).SetResultsPerPage(30);
    // The existing entry keeps index 0 but takes the catalogue's comments and page size and is
    // enabled again. Finder, which had no match, is appended enabled.
    picker.TakeSelected(target);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Items(0).Comments(), "Ftpsearch");
    EXPECT_EQ(target.Items(0).ResultsPerPage(), 10);
    EXPECT_TRUE(target.Items(0).Enabled());
    EXPECT_EQ(target.Items(1).Server(), "http://find.example.com");
    EXPECT_EQ(target.Items(1).Queries(), TStringList{"find?q=*"});
    EXPECT_TRUE(target.Items(1).Enabled());
    // Taking the same selection again adds nothing, because both servers are already present.
    picker.TakeSelected(target);
    EXPECT_EQ(target.Count(), 2);
}

TEST_F(DlgSearchEngineTest, LoadingAFileTwiceDoublesTheUserList) {
    TDlgSearchEngine picker(prompter);
    Open(picker);
    const std::string std = (dir / "StdFtp.se").string();
    // Each Load click consumes one queued file answer, so the same two-engine file is picked
    // twice.
    prompter.fileAnswers = {FileDialogResult{{std}}, FileDialogResult{{std}}};
    Get<QPushButton>(picker, "BtnLoad")->click();
    Get<QPushButton>(picker, "BtnLoad")->click();
    EXPECT_EQ(prompter.fileDialogs[0].filter, "search engines (*.se)|*.se");
    // Loading appends without removing duplicates: 1 original row plus 2 per load gives 5.
    EXPECT_EQ(UserRows(picker).size(), 5);

    // OK writes the user catalogue and keeps the former one as backup.
    picker.accept();
    TSearchCollection written, backup;
    // The rewritten user file holds all 5 rows, and the ".bak" copy holds the single engine from
    // before.
    EXPECT_EQ(LoadSearchCatalogue((dir / "UsrFtp.se").string(), written), CatalogueLoad::Read);
    EXPECT_EQ(LoadSearchCatalogue((dir / "UsrFtp.se.bak").string(), backup), CatalogueLoad::Read);
    EXPECT_EQ(written.Count(), 5);
    EXPECT_EQ(backup.Count(), 1);
}

TEST_F(DlgSearchEngineTest, DeletingAsksAndSortingFollowsTheHeader) {
    TDlgSearchEngine picker(prompter);
    Open(picker);
    const std::string std = (dir / "StdFtp.se").string();
    prompter.fileAnswers = {FileDialogResult{{std}}};
    Get<QPushButton>(picker, "BtnLoad")->click();
    auto* list = Get<QTreeWidget>(picker, "ListUserDef");
    // After one load the user rows are sorted ascending by server.
    EXPECT_EQ(UserRows(picker),
              (QStringList{"http://find.example.com", "http://ftpsearch.example.org",
                           "http://mine.example.net"}));
    // A click on the header's first section reverses the order, so "mine" comes first.
    emit list->header()->sectionClicked(0);
    EXPECT_EQ(UserRows(picker).front(), "http://mine.example.net");

    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    // The first delete consumes No and keeps all three rows. The second consumes Yes and removes
    // the selected row.
    prompter.answers = {MsgButton::No, MsgButton::Yes};
    Get<QPushButton>(picker, "BtnDelete")->click();
    EXPECT_EQ(UserRows(picker).size(), 3);
    EXPECT_EQ(prompter.messages.back().text,
              "Are you sure to delete selected servers? They would not be available later.");
    EXPECT_EQ(prompter.messages.back().defaultButton, MsgButton::Cancel);
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    Get<QPushButton>(picker, "BtnDelete")->click();
    EXPECT_FALSE(UserRows(picker).contains("http://mine.example.net"));

    // Ctrl+A selects every row, and a second time none.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::sendEvent(list, &selectAll);
    EXPECT_EQ(list->selectedItems().size(), list->topLevelItemCount());
    QCoreApplication::sendEvent(list, &selectAll);
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(DlgSearchEngineTest, TheMp3CatalogueOffersNoFtpsearch) {
    // An empty standard catalogue is paired with a user file that does not exist yet. Opening them
    // shows no message, and the FTP-search controls stay hidden for this catalogue.
    WriteCatalogue(dir / "StdMp3.se", {});
    TDlgSearchEngine picker(prompter);
    picker.Open((dir / "StdMp3.se").string(), (dir / "UsrMp3.se").string());
    picker.show();
    EXPECT_FALSE(Get<QCheckBox>(picker, "ChkFTPSrchComp")->isVisible());
    EXPECT_FALSE(Get<QLabel>(picker, "LabelExactOnly")->isVisible());
    EXPECT_TRUE(prompter.messages.empty());

    // Overwrites the user file with a few bytes that do not load, so Open reports exactly one
    // unreadable-file message that names the path.
    std::ofstream(dir / "UsrMp3.se", std::ios::binary) << "\x02\x01\x09";
    TDlgSearchEngine damaged(prompter);
    damaged.Open((dir / "StdMp3.se").string(), (dir / "UsrMp3.se").string());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "I can't read file " + (dir / "UsrMp3.se").string());
}

TEST_F(DlgSearchEngineTest, EditorStaysOpenUntilItsFieldsPass) {
    TDlgEditSearchEngine editor(prompter);
    TSearchItem engine = Engine("http://find.example.com", TServerType::seFtpSearch, "x");
    // An FTP-search engine shows the fixed FtpSearchQuery(0) text, read-only, with the exact-only
    // label hidden.
    editor.Fields().Fill(engine);
    editor.show();
    EXPECT_EQ(Get<QPlainTextEdit>(editor, "EditQueries")->toPlainText().toStdString(),
              FtpSearchQuery(0));
    EXPECT_TRUE(Get<QPlainTextEdit>(editor, "EditQueries")->isReadOnly());
    EXPECT_FALSE(Get<QLabel>(editor, "LabelExactOnly")->isVisible());
    // Clicking the compatibility box shows the exact-only label and makes the queries editable.
    Get<QCheckBox>(editor, "ChkFTPSrchComp")->click();
    EXPECT_TRUE(Get<QLabel>(editor, "LabelExactOnly")->isVisible());
    EXPECT_FALSE(Get<QPlainTextEdit>(editor, "EditQueries")->isReadOnly());
    // accept() keeps the editor open while its checks fail and reports the missing query.
    editor.accept();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(prompter.messages.back().text, "Please specify at least one query!");
    Get<QPlainTextEdit>(editor, "EditQueries")->setPlainText(" go?q=* ");
    Get<QLineEdit>(editor, "EditComments")->setText("  mine ");
    // Once the query and comment are filled in, accept() closes the editor. WriteTo stores them
    // trimmed, with the type set to user.
    editor.accept();
    EXPECT_FALSE(editor.isVisible());
    editor.Fields().WriteTo(engine);
    EXPECT_EQ(engine.ServerType(), TServerType::seUser);
    EXPECT_EQ(engine.Queries(), TStringList{"go?q=*"});
    EXPECT_EQ(engine.Comments(), "mine");
}

TEST(PatternWarnings, ShowTheirTextsAndTheDontShowBox) {
    // The pattern passed to SetPattern is shown verbatim. The don't-show flag follows the
    // checkbox, unset until it is clicked.
    TDlgSecialCharRegEx special;
    special.SetPattern("*[ab");
    EXPECT_EQ(special.windowTitle(), "Special text pattern");
    EXPECT_EQ(special.findChild<QLabel*>("LabelPattern")->text(), "*[ab");
    EXPECT_FALSE(special.DontShowAgain());
    special.findChild<QCheckBox*>("ChkDontShow")->click();
    EXPECT_TRUE(special.DontShowAgain());
    TDlgInvalidRegEx invalid;
    EXPECT_EQ(invalid.windowTitle(), "Invalid match pattern");
    TDlgChkSrch check;
    EXPECT_EQ(check.windowTitle(), "Options");
    EXPECT_EQ(check.ChkExisting().text(), "Check if found files &exist");
    EXPECT_EQ(check.ChkRemoveNonExisting().text(), "&Remove nonexisting files");
}

} // namespace
} // namespace karvelo
