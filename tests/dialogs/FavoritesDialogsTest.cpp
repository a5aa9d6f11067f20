/*
 * Checks the favourites dialogs: choosing or creating a group to add a task to, naming a new
 * group, and choosing what to do with a duplicate task. The "New..." button opens a modal naming
 * dialog, so AnswerNewGroup queues its reply on a zero-delay timer that fires inside that dialog's
 * event loop. A scripted prompter records each error message, so tests can check both the text and
 * that the dialog stayed open.
 */
#include "dialogs/DlgAddToFav.h"
#include "dialogs/DlgDuplicateFav.h"
#include "dialogs/DlgFavNewFolder.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <optional>

namespace karvelo {
namespace {

using test::ScriptedPrompter;

// Types `name` into the "New favorites group" dialog that "&New..." opens
// and presses OK, or Cancel when there is no name.
void AnswerNewGroup(std::optional<QString> name) {
    // The zero-delay timer runs only once the modal loop started by the next "New..." click is
    // processing events. This is why callers must call AnswerNewGroup before clicking.
    QTimer::singleShot(0, [name] {
        TDlgFavNewFolder* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && qobject_cast<TDlgFavNewFolder*>(window))
                dialog = static_cast<TDlgFavNewFolder*>(window);
        // An ASSERT here leaves only the lambda, so if no dialog is found the modal dialog stays
        // open and the click never returns.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "New favorites group");
        EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QLineEdit*>("EditNewFavFolder"));
        if (!name) {
            dialog->findChild<QPushButton*>("CancelBtn")->click();
            return;
        }
        dialog->findChild<QLineEdit*>("EditNewFavFolder")->setText(*name);
        dialog->findChild<QPushButton*>("OKBtn")->click();
    });
}

// Reads column 0 of each top-level group row, in display order.
QStringList Rows(const TDlgAddToFav& dialog) {
    QStringList rows;
    const auto* list = dialog.findChild<QTreeWidget*>("ListGroups");
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        rows << list->topLevelItem(row)->text(0);
    return rows;
}

TEST(DlgAddToFav, ListsTheGroupsUnderTheirColumn) {
    ScriptedPrompter prompter;
    TDlgAddToFav dialog({"Linux", "Music"}, prompter);

    EXPECT_EQ(dialog.windowTitle(), "Add to favorites");
    EXPECT_EQ(dialog.HelpContext(), 45);
    EXPECT_EQ(dialog.findChild<QTreeWidget*>("ListGroups")->headerItem()->text(0), "Group");
    EXPECT_EQ(Rows(dialog), QStringList({"Linux", "Music"}));
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Please &select a group:");
    EXPECT_EQ(dialog.findChild<QPushButton*>("BtnNew")->text(), "&New...");
    // With no current row, Chosen reports -1.
    EXPECT_EQ(dialog.Chosen(), -1);
}

TEST(DlgAddToFav, OkWithoutAGroupToChooseStaysOpen) {
    const struct {
        std::vector<std::string> groups;
        const char* message;
    } cases[] = {
        {{}, "Please create a new favorite group!"},
        {{"Linux", "Music"}, "Please select a group!"},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        TDlgAddToFav dialog(c.groups, prompter);
        dialog.show();
        dialog.findChild<QPushButton*>("OKBtn")->click();
        EXPECT_TRUE(dialog.isVisible()) << c.message;
        ASSERT_EQ(prompter.messages.size(), 1u) << c.message;
        EXPECT_EQ(prompter.messages[0].text, c.message);
        EXPECT_EQ(prompter.messages[0].title, "Missing group");
        EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    }
}

TEST(DlgAddToFav, DoubleClickOnARowChoosesIt) {
    ScriptedPrompter prompter;
    TDlgAddToFav dialog({"Linux", "Music", "Games"}, prompter);
    dialog.show();
    auto* list = dialog.findChild<QTreeWidget*>("ListGroups");
    list->setCurrentItem(list->topLevelItem(1));
    // Double-clicking the current row accepts the dialog with that row's index.
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Chosen(), 1);
}

TEST(DlgAddToFav, NewSelectsAnExistingGroupOrAppendsANewOne) {
    const struct {
        const char* what;
        std::optional<QString> typed;
        QStringList rows;
        int selected;
        std::vector<std::string> added;
    } cases[] = {
        {"existing name", "Music", {"Linux", "Music", "Games"}, 1, {}},
        {"new name", "Fonts", {"Linux", "Music", "Games", "Fonts"}, 3, {"Fonts"}},
        {"new name with spaces around",
         "  Fonts ",
         {"Linux", "Music", "Games", "Fonts"},
         3,
         {"Fonts"}},
        {"cancelled", std::nullopt, {"Linux", "Music", "Games"}, 0, {}},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        TDlgAddToFav dialog({"Linux", "Music", "Games"}, prompter);
        dialog.show();
        auto* list = dialog.findChild<QTreeWidget*>("ListGroups");
        list->setCurrentItem(list->topLevelItem(0));

        AnswerNewGroup(c.typed);
        dialog.findChild<QPushButton*>("BtnNew")->click();

        EXPECT_TRUE(prompter.messages.empty()) << c.what;
        EXPECT_EQ(Rows(dialog), c.rows) << c.what;
        EXPECT_EQ(dialog.Chosen(), c.selected) << c.what;
        EXPECT_EQ(dialog.AddedGroups(), c.added) << c.what;
        // OK then accepts, with the same choice the "New..." step left.
        dialog.findChild<QPushButton*>("OKBtn")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(dialog.Chosen(), c.selected) << c.what;
    }
}

TEST(DlgAddToFav, NewWithAnEmptyNameIsRefused) {
    ScriptedPrompter prompter;
    TDlgAddToFav dialog({}, prompter);
    dialog.show();
    // A name of only spaces counts as empty: an error is shown, no row is added and the dialog
    // stays open.
    AnswerNewGroup(QString(" "));
    dialog.findChild<QPushButton*>("BtnNew")->click();

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "You should enter category name!");
    EXPECT_EQ(prompter.messages[0].title, "Empty category name");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    EXPECT_TRUE(Rows(dialog).isEmpty());
    EXPECT_TRUE(dialog.AddedGroups().empty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST(DlgAddToFav, GroupsAddedOneAfterAnotherKeepTheirOrder) {
    ScriptedPrompter prompter;
    TDlgAddToFav dialog({}, prompter);
    dialog.show();
    // The second "Fonts" matches an existing row, so it only selects index 0 and is not added
    // again.
    for (const char* name : {"Fonts", "Games", "Fonts"}) {
        AnswerNewGroup(QString(name));
        dialog.findChild<QPushButton*>("BtnNew")->click();
    }
    EXPECT_EQ(dialog.Groups(), (std::vector<std::string>{"Fonts", "Games"}));
    EXPECT_EQ(dialog.AddedGroups(), (std::vector<std::string>{"Fonts", "Games"}));
    EXPECT_EQ(dialog.Chosen(), 0);
}

TEST(DlgFavNewFolder, TheNameTakesTheFocusWhenTheDialogIsActivated) {
    TDlgFavNewFolder dialog;
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>("EditNewFavFolder");
    dialog.findChild<QPushButton*>("OKBtn")->setFocus();
    ASSERT_NE(dialog.focusWidget(), edit);
    dialog.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(dialog.isActiveWindow());
    // The ActivationChange event is sent by hand after the window has become active, and the
    // dialog then moves focus from OK to the name field.
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(&dialog, &activated);
    EXPECT_EQ(dialog.focusWidget(), edit);
}

// A window manager shows the whole title beside its buttons.
TEST(DlgFavNewFolder, IsWideEnoughForItsTitle) {
    TDlgFavNewFolder dialog;
    dialog.show();
    // The 120-pixel margin beyond the title's text width leaves room for the window manager's
    // title-bar buttons.
    EXPECT_GE(dialog.width(), dialog.fontMetrics().horizontalAdvance("New favorites group") + 120);
}

TEST(DlgDuplicateFav, AddsBesideTheOldTaskUnlessReplaceIsChosen) {
    TDlgDuplicateFav dialog;
    EXPECT_EQ(dialog.windowTitle(), "Duplicate task");
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(),
              "In this favourites group is another task doing\r\nTHE SAME work. Do You wish to:");
    auto* add = dialog.findChild<QRadioButton*>("RadioAdd");
    auto* replace = dialog.findChild<QRadioButton*>("RadioReplace");
    EXPECT_EQ(add->text(), "add new task (duplicate)");
    EXPECT_EQ(replace->text(), "replace old task");
    // Add is checked by default, and Chosen follows whichever radio button is checked.
    EXPECT_TRUE(add->isChecked());
    EXPECT_EQ(dialog.Chosen(), TDlgDuplicateFav::Choice::Add);
    replace->setChecked(true);
    EXPECT_EQ(dialog.Chosen(), TDlgDuplicateFav::Choice::Replace);
}

} // namespace
} // namespace karvelo
