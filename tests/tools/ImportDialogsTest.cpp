/*
 * Tests the task import dialogs with a ScriptedPrompter that records every message box and answers
 * questions from a preset list. TDlgImport takes rows from ClassifyImportText or AddRow; selecting
 * a row fills EditImport and the kind radios, and BtnSetClick checks the edited text against the
 * checked kind. TDlgImportBin lists existing TOptions tasks, marks duplicates that cannot be
 * ticked, returns the ticked tasks through Chosen and sorts by the clicked column.
 */
#include "model/Options.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "tools/DlgImport.h"
#include "tools/DlgImportBin.h"
#include "tools/DlgImportList.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace karvelo::test {
namespace {

// One row as shown: kind text in column 0, task text in column 1, and whether it is ticked.
struct Shown {
    std::string kind;
    std::string text;
    bool ticked;
};

// Reads a row back from the tree as the user sees it.
Shown RowOf(const TDlgImport& dialog, int row) {
    const QTreeWidgetItem* item = dialog.ListImport().topLevelItem(row);
    return {item->text(0).toStdString(), item->text(1).toStdString(), ImportList::Ticked(item)};
}

// A click on a row's check box, as the user makes it.
void ClickTick(QTreeWidgetItem* item) {
    // Only the check state is flipped; any refusal, message or selection seen afterwards comes
    // from the dialog's own reaction to that change.
    item->setCheckState(0, ImportList::Ticked(item) ? Qt::Unchecked : Qt::Checked);
}

class DlgImportTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompter prompter;
    // Declared after prompter, so the prompter is already constructed when the dialog is built
    // with it.
    TDlgImport dialog{prompter};

    void Select(int row) {
        dialog.ListImport().setCurrentItem(dialog.ListImport().topLevelItem(row));
    }
    // Radios are found by object name; checking one unchecks the others of its group.
    void Check(const char* radio) { dialog.findChild<QRadioButton*>(radio)->setChecked(true); }
    void Type(const std::string& text) {
        dialog.findChild<QLineEdit*>("EditImport")->setText(QString::fromStdString(text));
    }
};

TEST_F(DlgImportTest, SelectingARowShowsItsTextAndKind) {
    EXPECT_EQ(dialog.windowTitle(), "Import tasks");
    EXPECT_EQ(dialog.HelpContext(), 500);
    // Rows come from classifying three lines of text, kept in that order.
    for (const auto& row : ClassifyImportText(
             "http://www.example.org/a.zip\nnews://news.example.org/b.txt\nsome song title\n"))
        dialog.AddRow(row);

    // Rows are selected out of order, so each selection must refresh the box and the radio rather
    // than keep the previous ones.
    const struct {
        int row;
        const char* text;
        const char* radio;
    } cases[] = {{1, "news://news.example.org/b.txt", "RadioUnknown"},
                 {0, "http://www.example.org/a.zip", "RadioDownload"},
                 {2, "some song title", "RadioMp3Search"}};
    for (const auto& c : cases) {
        Select(c.row);
        EXPECT_EQ(dialog.findChild<QLineEdit*>("EditImport")->text(), c.text);
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(c.radio)->isChecked()) << c.text;
    }
    // A news: address gets the "invalid protocol" kind text along with the Unknown radio.
    EXPECT_EQ(RowOf(dialog, 1).kind, "invalid protocol");
}

// "&Set" checks the text for the checked kind; a failed check tells why,
// unticks the row and leaves its text.
TEST_F(DlgImportTest, SetChecksTheTextForTheKind) {
    const std::string folder = dir.path().string();
    const std::string existing = dir.Write("here.zip", "x").string();
    // Each case gives the radio and typed text, the answer to a question (None means no question
    // is expected) and the row and message expected after Set; e.g. an upload typed as
    // "\tmp\nowhere\file.zip" becomes "/tmp/nowhere/file.zip", and answering No leaves it
    // unticked.
    const struct {
        const char* radio;
        std::string typed;
        MsgButton answer;
        Shown row;           // after Set; text "" means unchanged
        std::string message; // "" for none
        std::string title;
    } cases[] = {
        {"RadioUpload", existing, MsgButton::None, {"upload", existing, true}, "", ""},
        {"RadioUpload",
         "\\tmp\\nowhere\\file.zip",
         MsgButton::No,
         {"upload", "/tmp/nowhere/file.zip", false},
         "File /tmp/nowhere/file.zip doesn't exists. Do you wish to continue?",
         "File not found"},
        {"RadioUpload",
         "/tmp/nowhere/file.zip",
         MsgButton::Yes,
         {"upload", "/tmp/nowhere/file.zip", true},
         "File /tmp/nowhere/file.zip doesn't exists. Do you wish to continue?",
         "File not found"},
        {"RadioUpload", folder + "/", MsgButton::None, {"???", folder + "/", false}, "", ""},
        {"RadioUpload",
         "file.zip",
         MsgButton::None,
         {"search", "", false},
         "Please specify filename!",
         "Missing filename"},
        {"RadioUpload",
         "some/file.zip",
         MsgButton::None,
         {"search", "", false},
         "Filename some/file.zip is not valid!",
         "Invalid filename"},
        {"RadioDownload",
         "http:\\\\www.example.org\\a b\\c.zip",
         MsgButton::None,
         {"download", "http://www.example.org/a b/c.zip", true},
         "",
         ""},
        {"RadioDownload",
         "news://news.example.org/file.txt",
         MsgButton::None,
         {"search", "", false},
         "You can only use HTTP and FTP servers!",
         "Invailid Internet protocol"},
        {"RadioDownload",
         "http://bad!host/file.txt",
         MsgButton::None,
         {"search", "", false},
         "Host name bad!host is not valid!",
         "Invalid host name"},
        // Hosts of a LAN are hosts like any other.
        {"RadioDownload",
         "http://localhost/file.txt",
         MsgButton::None,
         {"download", "http://localhost/file.txt", true},
         "",
         ""},
        {"RadioDownload",
         "ftp://ftp.example.org/pub/",
         MsgButton::None,
         {"search", "", false},
         "Please specify filename!",
         "Missing filename"},
        {"RadioDownload",
         "http://www.example.org/?id=5",
         MsgButton::None,
         {"download", "http://www.example.org/?id=5", true},
         "",
         ""},
        {"RadioSearch", "  linux.iso  ", MsgButton::None, {"search", "linux.iso", true}, "", ""},
        {"RadioMp3Search",
         "artist song",
         MsgButton::None,
         {"MP3 search", "artist song", true},
         "",
         ""},
        {"RadioUnknown", "whatever", MsgButton::None, {"???", "", false}, "", ""},
    };
    // Each case starts from a single ticked Search row "before", selected, so an unchanged text
    // reads as "before".
    for (const auto& c : cases) {
        dialog.ListImport().clear();
        dialog.AddRow({ImportKind::Search, "before", 3, true});
        Select(0);
        prompter.messages.clear();
        // Only question cases queue an answer; the others expect no question at all.
        if (c.answer != MsgButton::None)
            prompter.answers = {c.answer};
        Check(c.radio);
        Type(c.typed);

        dialog.BtnSetClick();

        const Shown row = RowOf(dialog, 0);
        // Since the row starts as Search, a failed case expecting kind "search" and an empty text
        // means the row kept both its kind and its text.
        const std::string text = c.row.text.empty() ? "before" : c.row.text;
        EXPECT_EQ(row.kind, c.row.kind) << c.typed;
        EXPECT_EQ(row.text, text) << c.typed;
        EXPECT_EQ(row.ticked, c.row.ticked) << c.typed;
        if (c.message.empty()) {
            EXPECT_TRUE(prompter.messages.empty()) << c.typed;
            continue;
        }
        ASSERT_EQ(prompter.messages.size(), 1u) << c.typed;
        EXPECT_EQ(prompter.messages[0].text, c.message);
        EXPECT_EQ(prompter.messages[0].title, c.title);
        const bool question = c.answer != MsgButton::None;
        // Questions use the question icon with Cancel as default; plain failures use the error
        // icon.
        EXPECT_EQ(prompter.messages[0].icon, question ? MsgIcon::Question : MsgIcon::Error);
        if (question) {
            EXPECT_EQ(prompter.messages[0].defaultButton, MsgButton::Cancel);
        }
    }
}

TEST_F(DlgImportTest, AnUnknownRowCannotBeTicked) {
    dialog.AddRow({ImportKind::Search, "first", 3, true});
    dialog.AddRow({ImportKind::Unknown, "/tmp/folder/", 2, false});
    QTreeWidgetItem* unknown = dialog.ListImport().topLevelItem(1);

    // The tick on the Unknown row is refused, yet the click still makes that row current, and
    // Rows() reports it unticked.
    ClickTick(unknown);

    EXPECT_FALSE(ImportList::Ticked(unknown));
    EXPECT_EQ(dialog.ListImport().currentItem(), unknown); // the click selected it
    EXPECT_FALSE(dialog.Rows()[1].ticked);
}

// Del deletes the selected rows, except while the edit box has the focus,
// where it deletes a character.
TEST_F(DlgImportTest, DelDeletesRowsButEditsTheTextBox) {
    for (const char* line : {"a.zip", "b.zip", "c.zip", "d.zip"})
        dialog.AddRow({ImportKind::Search, line, 3, true});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* edit = dialog.findChild<QLineEdit*>("EditImport");
    // Rows 1 and 2 end up selected, row 1 current, so the edit box holds "b.zip".
    Select(1);
    dialog.ListImport().topLevelItem(2)->setSelected(true);

    edit->setFocus();
    edit->setCursorPosition(0);
    // With the edit box focused, Delete removes the first character of "b.zip" and no row.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), ".zip");
    EXPECT_EQ(dialog.ListImport().topLevelItemCount(), 4);

    dialog.ListImport().setFocus();
    // With the list focused the same key deletes both selected rows; "d.zip" moves to index 1 and
    // becomes current.
    QTest::keyClick(&dialog.ListImport(), Qt::Key_Delete);
    ASSERT_EQ(dialog.ListImport().topLevelItemCount(), 2);
    EXPECT_EQ(RowOf(dialog, 1).text, "d.zip");
    EXPECT_EQ(dialog.ListImport().currentItem(), dialog.ListImport().topLevelItem(1));
}

// The caller owns the task; Chosen later returns these very pointers, so the dialog keeps the
// objects themselves.
std::unique_ptr<TOptions> Task(TTaskType type, const std::string& address,
                               const std::string& file) {
    auto task = std::make_unique<TOptions>();
    task->SetTaskType(type);
    task->SetWebAddress(address);
    task->SetSaveToFile(file);
    return task;
}

TEST(DlgImportBin, ShowsEachTaskAndMarksDuplicates) {
    ScriptedPrompter prompter;
    TDlgImportBin dialog(prompter);
    auto download = Task(TTaskType::tskDownload, "http://www.example.org/pub/a.zip", "/d/a.zip");
    // The comment's CR LF shows as a single space in the comment column ("two lines").
    download->SetComment("two\r\nlines");
    auto upload = Task(TTaskType::tskUpload, "ftp://ftp.example.org/in/", "/home/u/up.txt");
    auto search = Task(TTaskType::tskSearch, "linux.iso", "/d/linux.iso");
    auto mp3 = Task(TTaskType::tskMP3Search, "", "");
    mp3->SetAuthor("Artist");
    mp3->SetSong("Song");
    mp3->SetAlbum("Album");
    dialog.AddTask(*download, false);
    // The flag marks the upload as a duplicate: its row starts unticked, so Chosen skips it.
    dialog.AddTask(*upload, true);
    dialog.AddTask(*search, false);
    dialog.AddTask(*mp3, false);

    EXPECT_EQ(dialog.windowTitle(), "Import tasks");
    EXPECT_EQ(dialog.HelpContext(), 550);
    const ImportList& list = dialog.ListImport();
    // Columns: the last part of the save-to file (author/song/album for the MP3 search), comment,
    // address, save-to file and an empty fifth; search and MP3 tasks show no address.
    const QStringList columns[] = {
        {"a.zip", "two lines", "http://www.example.org/pub/a.zip", "/d/a.zip", ""},
        {"up.txt", "", "ftp://ftp.example.org/in/", "/home/u/up.txt", ""},
        {"linux.iso", "", "", "/d/linux.iso", ""},
        {"Artist/Song/Album", "", "", "", ""}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(list.topLevelItem(row)->text(column), columns[row][column]);
    EXPECT_TRUE(TDlgImportBin::IsDuplicateRow(list.topLevelItem(1)));
    EXPECT_FALSE(ImportList::Ticked(list.topLevelItem(1)));
    // Chosen lists the ticked tasks in row order.
    EXPECT_EQ(dialog.Chosen(), (std::vector<TOptions*>{download.get(), search.get(), mp3.get()}));

    // Ticking the duplicate says why it cannot be imported.
    ClickTick(list.topLevelItem(1));
    EXPECT_FALSE(ImportList::Ticked(list.topLevelItem(1)));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "This task is already present on the running list!\r\nIt cannot be imported.");
    EXPECT_EQ(prompter.messages[0].title, "Duplicate task");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    // Unticking another row is no question.
    ClickTick(list.topLevelItem(0));
    EXPECT_EQ(dialog.Chosen(), (std::vector<TOptions*>{search.get(), mp3.get()}));
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST(DlgImportBin, ColumnClicksSortAndFlipTheOrder) {
    ScriptedPrompter prompter;
    TDlgImportBin dialog(prompter);
    auto b = Task(TTaskType::tskDownload, "http://www.example.org/b.zip", "/z/b.zip");
    auto a = Task(TTaskType::tskDownload, "http://www.example.org/a.zip", "/y/a.zip");
    auto c = Task(TTaskType::tskDownload, "http://www.example.org/c.zip", "/x/c.zip");
    for (TOptions* task : {b.get(), a.get(), c.get()})
        dialog.AddTask(*task, false);
    ImportList& list = dialog.ListImport();
    const auto firstColumn = [&list](int column) {
        QStringList texts;
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            texts << list.topLevelItem(row)->text(column);
        return texts;
    };

    // Sorting column 0 ascending, then clicking the same column, flips it to descending.
    list.SortBy(0, true);
    EXPECT_EQ(firstColumn(0), QStringList({"a.zip", "b.zip", "c.zip"}));
    list.ListImportColumnClick(0);
    // SortTag holds the column, plus kAscending when ascending: 0 is column 0 descending, while a
    // first click on column 3 gives 3 + kAscending.
    EXPECT_EQ(list.SortTag(), 0);
    EXPECT_EQ(firstColumn(0), QStringList({"c.zip", "b.zip", "a.zip"}));
    list.ListImportColumnClick(3);
    EXPECT_EQ(list.SortTag(), 3 + ImportList::kAscending);
    // Ordered by save-to file, which here differs from the name order.
    EXPECT_EQ(firstColumn(3), QStringList({"/x/c.zip", "/y/a.zip", "/z/b.zip"}));
    // Only the sorted column's header carries an icon.
    EXPECT_TRUE(list.headerItem()->icon(0).isNull());
    EXPECT_FALSE(list.headerItem()->icon(3).isNull());
}

} // namespace
} // namespace karvelo::test
