// Favourites: groups made, named and deleted, tasks added from Running and
// through the task dialog, and the favourites file written when it should.
#include "WindowFixture.h"
#include "dialogs/DlgAddToFav.h"
#include "dialogs/DlgDeleteTask.h"
#include "dialogs/DlgDuplicateFav.h"
#include "dialogs/DlgFavNewFolder.h"
#include "dialogs/DlgRunProperties.h"
#include "mainwindow/FavouriteListView.h"
#include "mainwindow/FavouriteRules.h"
#include "mainwindow/FavouritesPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>

namespace karvelo::test {
namespace {

TEST(FavouriteRules, SameWorkByAddressAndTypeOrBySong) {
    const auto task = [](TTaskType type, const std::string& address, const std::string& song) {
        TOptions t;
        t.SetTaskType(type);
        t.SetWebAddress(address);
        t.SetSong(song);
        return t;
    };
    const auto download = TTaskType::tskDownload;
    const auto mp3 = TTaskType::tskMP3Search;
    const struct {
        TOptions a, b;
        bool exact, ignoringCase;
    } cases[] = {
        {task(download, "http://h.org/a", ""), task(download, "http://h.org/a", "x"), true, true},
        {task(download, "http://h.org/a", ""), task(download, "http://H.org/A", ""), false, true},
        {task(download, "http://h.org/a", ""), task(TTaskType::tskSearch, "http://h.org/a", ""),
         false, false},
        {task(mp3, "one", "Song"), task(mp3, "two", "song"), false, true},
        {task(mp3, "", "Song"), task(mp3, "", "Other"), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameFavouriteWork(c.a, c.b, false), c.exact) << c.b.WebAddress();
        EXPECT_EQ(SameFavouriteWork(c.a, c.b, true), c.ignoringCase) << c.b.WebAddress();
    }
}

class Favourites : public WindowFixture {
protected:
    // Answers of the dialogs, in the order they open: a name for "New
    // favorites group", a group row (-1: "&New..." first with the next name)
    // for "Add to favorites", a choice (nothing: Cancel) for "Duplicate task".
    std::deque<std::string> groupNames;
    std::deque<int> chosenGroups;
    std::deque<std::optional<TDlgDuplicateFav::Choice>> duplicateChoices;
    // What the task dialog creates; nothing: Cancel.
    std::deque<std::unique_ptr<TOptions>> dialogTasks;
    int taskDialogs = 0;

    void OpenWith(const std::vector<std::string>& names) {
        WriteRunningDownloads(names);
        Open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        runDialog = [this](QDialog& dialog) { return Answer(dialog); };
        runTaskDialog = [this](TDlgRunProperties& dialog) {
            ++taskDialogs;
            if (dialogTasks.empty())
                return false;
            auto task = std::move(dialogTasks.front());
            dialogTasks.pop_front();
            if (!task)
                return false;
            dialog.LoadOptions(*task);
            return true;
        };
        runDeleteDialog = [](TDlgDeleteTask&) { return true; };
    }
    bool Answer(QDialog& dialog) {
        if (auto* folder = qobject_cast<TDlgFavNewFolder*>(&dialog)) {
            folder->findChild<QLineEdit*>("EditNewFavFolder")
                ->setText(QString::fromStdString(groupNames.front()));
            groupNames.pop_front();
            return true;
        }
        if (auto* add = qobject_cast<TDlgAddToFav*>(&dialog)) {
            int row = chosenGroups.front();
            chosenGroups.pop_front();
            auto* list = add->findChild<QTreeWidget*>("ListGroups");
            if (row < 0) {
                // "&New..." opens its own dialog: typed into as it shows.
                QTimer::singleShot(0, [this] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* folder = qobject_cast<TDlgFavNewFolder*>(w);
                            folder && folder->isVisible()) {
                            Answer(*folder);
                            folder->accept();
                        }
                });
                add->NewGroup();
                return true;
            }
            list->setCurrentItem(list->topLevelItem(row));
            return true;
        }
        if (auto* duplicate = qobject_cast<TDlgDuplicateFav*>(&dialog)) {
            const auto choice = duplicateChoices.front();
            duplicateChoices.pop_front();
            if (!choice)
                return false;
            duplicate
                ->findChild<QRadioButton*>(
                    *choice == TDlgDuplicateFav::Choice::Replace ? "RadioReplace" : "RadioAdd")
                ->setChecked(true);
            return true;
        }
        return false;
    }
    void NewGroup(const std::string& name) {
        groupNames.push_back(name);
        window->Favourites().NewGroup();
    }
    std::vector<std::string> GroupNames() const {
        std::vector<std::string> names;
        for (const FavouriteGroup& group : window->Lists().Favourites())
            names.push_back(group.name);
        return names;
    }
    size_t GroupSize(size_t group) const {
        return window->Lists().Favourites()[group].tasks.size();
    }
    std::vector<FavouriteGroup> Stored() {
        return TaskStore(home.path().string() + "/", prompter).LoadFavourites();
    }
    // The window active again after the dialogs, so that keys reach it.
    void Activate() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void ShowFavourites() { window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(2); }
};

TEST_F(Favourites, GroupsAreNamedOnceAndNeedAName) {
    OpenWith({});
    NewGroup("  Linux  ");
    NewGroup("Linux");
    NewGroup("Music");
    NewGroup("   ");

    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Linux", "Music"}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "You should enter category name!");
    EXPECT_EQ(prompter.messages[0].title, "Empty category name");
    // The existing group of the name was selected, not a new one made.
    NewGroup("Linux");
    EXPECT_EQ(window->Favourites().GroupList().currentItem()->text(0), "Linux");
    // Groups are written when they are made, not only at the end.
    const auto names = [](const std::vector<FavouriteGroup>& groups) {
        std::vector<std::string> result;
        for (const FavouriteGroup& group : groups)
            result.push_back(group.name);
        return result;
    };
    EXPECT_EQ(names(Stored()), (std::vector<std::string>{"Linux", "Music"}));

    // F2 renames the selected group in place.
    ShowFavourites();
    window->Favourites().GroupList().setFocus();
    QTest::keyClick(&window->Favourites().GroupList(), Qt::Key_F2);
    auto* editor = window->Favourites().GroupList().findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Debian");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return GroupNames()[0] == "Debian"; }));
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Debian", "Music"}));
    EXPECT_EQ(names(Stored()), (std::vector<std::string>{"Debian", "Music"})) << "renamed";
}

// A task added to a group a second time is left out with a message; two
// alike in one command both go in. The file is written as they go in.
TEST_F(Favourites, AddingToAGroupSkipsTasksItHeldBefore) {
    OpenWith({"a.bin", "b.bin"});
    window->ListRunning().SelectRow(0);
    groupNames = {"Tools"};
    chosenGroups = {-1};
    window->Favourites().AddToFavourites();
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"Tools"});
    ASSERT_EQ(GroupSize(0), 1u);
    EXPECT_EQ(window->findChild<QTabWidget*>("PageControl")->currentIndex(), 2);
    EXPECT_EQ(window->Favourites().FavouriteList().RowCount(), 1);
    EXPECT_TRUE(prompter.messages.empty());

    window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(0);
    SelectAll();
    chosenGroups = {0};
    window->Favourites().AddToFavourites();
    ASSERT_EQ(GroupSize(0), 2u); // b went in, a was there
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "Some identical tasks were aleady present in this group.\r\nThey were not added.");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Information);

    // Two tasks alike selected in one command both go in.
    auto twin = Download("a.bin");
    twin->SetSaveToFile((home / "other.bin").string());
    AddRunning(std::move(twin));
    window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(0);
    SelectAll();
    groupNames = {"Again"};
    chosenGroups = {-1};
    window->Favourites().AddToFavourites();
    EXPECT_EQ(GroupSize(1), 3u);

    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].tasks.size(), 2u);
    EXPECT_EQ(stored[1].tasks.size(), 3u);
}

TEST_F(Favourites, NewFavouritesNeedAGroupAndMayReplaceTheirDuplicate) {
    OpenWith({});
    ShowFavourites();
    window->Favourites().NewFavourite(true);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Please create new group first!");
    EXPECT_EQ(prompter.messages[0].title, "Missing group");
    EXPECT_EQ(taskDialogs, 0);

    NewGroup("Isos");
    auto first = Download("x.iso");
    first->SetComment("first");
    dialogTasks.push_back(std::move(first));
    window->Favourites().NewFavourite(true);
    ASSERT_EQ(GroupSize(0), 1u);
    EXPECT_TRUE(window->Lists().Favourites()[0].tasks[0]->Enabled());
    EXPECT_EQ(Stored()[0].tasks.size(), 1u); // a new favourite is written at once

    // The same work again: Cancel on the question goes back to the task
    // dialog; replacing keeps the number of tasks.
    for (const char* comment : {"cancelled", "second"}) {
        auto again = Download("x.iso");
        again->SetComment(comment);
        dialogTasks.push_back(std::move(again));
    }
    duplicateChoices = {std::nullopt, TDlgDuplicateFav::Choice::Replace};
    window->Favourites().NewFavourite(true);
    EXPECT_EQ(taskDialogs, 3);
    ASSERT_EQ(GroupSize(0), 1u);
    EXPECT_EQ(window->Lists().Favourites()[0].tasks[0]->Comment(), "second");

    dialogTasks.push_back(Download("x.iso"));
    duplicateChoices = {TDlgDuplicateFav::Choice::Add};
    window->Favourites().NewFavourite(true);
    EXPECT_EQ(GroupSize(0), 2u);
    EXPECT_EQ(window->Favourites().FavouriteList().RowCount(), 2);
    EXPECT_EQ(Stored()[0].tasks.size(), 2u);
}

// Delete on the page: the focused group list deletes the group, the task
// list the selected favourites; the file follows.
TEST_F(Favourites, DeletingGroupsAndFavouritesWritesTheFile) {
    OpenWith({"a.bin", "b.bin"});
    std::vector<QString> questions;
    runDeleteDialog = [&questions](TDlgDeleteTask& dialog) {
        questions.push_back(dialog.findChild<QLabel*>("LabelQuestion")->text());
        return true;
    };
    SelectAll();
    groupNames = {"One"};
    chosenGroups = {-1};
    window->Favourites().AddToFavourites();
    NewGroup("Two");
    window->Favourites().GroupList().setCurrentItem(
        window->Favourites().GroupList().topLevelItem(0));
    ASSERT_EQ(window->Favourites().FavouriteList().RowCount(), 2);

    Activate();
    window->Favourites().FavouriteList().setFocus();
    window->Favourites().FavouriteList().SelectRow(0);
    QTest::keyClick(&window->Favourites().FavouriteList(), Qt::Key_Delete);
    EXPECT_EQ(GroupSize(0), 1u);
    EXPECT_EQ(Stored()[0].tasks.size(), 1u);

    window->Favourites().GroupList().setFocus();
    QTest::keyClick(&window->Favourites().GroupList(), Qt::Key_Delete);
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"Two"});
    EXPECT_EQ(questions,
              (std::vector<QString>{TDlgDeleteTask::kDeleteTasks, TDlgDeleteTask::kDeleteGroup}));
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].name, "Two");
    EXPECT_EQ(window->Favourites().FavouriteList().RowCount(), 0);
}

// Add to Running from the page copies a favourite to Running, once.
TEST_F(Favourites, FavouritesGoBackToRunning) {
    OpenWith({"a.bin"});
    SelectAll();
    groupNames = {"One"};
    chosenGroups = {-1};
    window->Favourites().AddToFavourites();
    window->Lists().Change([this](TaskLists::Edit& edit) {
        edit.Remove(TaskListKind::Running, TaskRef::Of(Task(0)));
    });
    window->Favourites().FavouriteList().SelectRow(0);

    window->findChild<QAction*>("GeneralMoveToRun")->trigger();

    ASSERT_EQ(window->ListRunning().RowCount(), 1);
    EXPECT_EQ(window->findChild<QTabWidget*>("PageControl")->currentIndex(), 0);
    EXPECT_EQ(window->ListRunning().TaskAt(0)->WebAddress(),
              window->Lists().Favourites()[0].tasks[0]->WebAddress());
}

} // namespace
} // namespace karvelo::test
