// The Favourites page: groups of task records kept for reuse, the tasks of
// the selected group, and their commands. The group list's rows stand for
// the favourite groups of the task lists in the same order.
#include "core/CapturedLink.h"
#include "core/TaskEditRules.h"
#include "core/TaskRules.h"
#include "dialogs/DlgAddToFav.h"
#include "dialogs/DlgDeleteTask.h"
#include "dialogs/DlgDuplicateFav.h"
#include "dialogs/DlgFavNewFolder.h"
#include "dialogs/DlgRunProperties.h"
#include "dialogs/OKBottomDlg.h"
#include "icons/IconSet.h"
#include "mainwindow/FavouriteRules.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"
#include "model/Text.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>
#include <functional>

namespace karvelo {
namespace {

// A row of the group list, renamed in place with F2.
void AddGroupRow(QTreeWidget& tree, const std::string& name) {
    auto* item = new QTreeWidgetItem({QString::fromStdString(name)});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    tree.addTopLevelItem(item);
}

std::unique_ptr<TOptions> CopyOf(const TOptions& task) {
    auto copy = std::make_unique<TOptions>();
    copy->CopyFrom(&task);
    return copy;
}

} // namespace

QWidget* TLogoAppForm::BuildFavouritesPage() {
    treeFavourites_ = NewGroupList();
    listFavourites_ = new FavouriteListView;
    // The favourites beside their information panel, which starts hidden.
    favouritesInfo_ = new TaskInfoPanel("Favourites", false);
    splitFavouritesInfo_ = new QSplitter(Qt::Horizontal);
    splitFavouritesInfo_->setObjectName("SplitFavouritesInfo");
    splitFavouritesInfo_->setChildrenCollapsible(false);
    splitFavouritesInfo_->addWidget(listFavourites_);
    splitFavouritesInfo_->addWidget(favouritesInfo_);
    splitFavouritesInfo_->setStretchFactor(0, 1);
    favouritesInfo_->hide();
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName("SplitFavourites");
    split->setChildrenCollapsible(false);
    split->addWidget(treeFavourites_);
    split->addWidget(splitFavouritesInfo_);
    split->setStretchFactor(1, 1);
    split->setSizes({160, 600});
    QObject* life = favouritesLife_.get();
    connect(treeFavourites_, &QTreeWidget::currentItemChanged, life,
            [this] { TreeFavouritesSelectItem(); });
    connect(listFavourites_, &QTreeWidget::itemSelectionChanged, life,
            [this] { ListFavouritesSelectItem(); });
    // A group renamed in place keeps its new name, written at once; an
    // empty one its old.
    connect(treeFavourites_, &QTreeWidget::itemChanged, life, [this](QTreeWidgetItem* item) {
        const int group = treeFavourites_->indexOfTopLevelItem(item);
        const std::vector<FavouriteGroup>& groups = lists_.Favourites();
        if (group < 0 || group >= static_cast<int>(groups.size()))
            return;
        const std::string name = Trimmed(item->text(0).toStdString());
        if (!name.empty() && name != groups[group].name)
            lists_.Change(
                [group, name](TaskLists::Edit& edit) { edit.Favourites()[group].name = name; });
        item->setText(0, QString::fromStdString(groups[group].name));
    });
    return split;
}

// The page's menu and toolbar, "Add to &Favorites" for Running and
// Finished, and the shared commands (New, Delete, Add to Running,
// Properties, Copy URL) acting on favourites while the page shows.
void TLogoAppForm::BuildFavouriteCommands() {
    const auto action = [this](const char* name, const QString& caption, const char* icon,
                               std::function<void()> handler) {
        auto* a = new QAction(icons::Named(icon), caption, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(handler));
        return a;
    };
    QAction* newGroup =
        action("FavNewGroup", tr("New &Group"), "open-folder", [this] { FavNewGroupExecute(); });
    QAction* newFavourite = action("FavNew", tr("&New..."), "new", [this] { FavNewExecute(true); });
    QAction* add =
        action("FavAdd", tr("Add to &Favorites"), "favourites", [this] { FavAddExecute(); });
    favouritesBtnInfo_ = new QAction(icons::Named("info"), tr("Info"), this);
    favouritesBtnInfo_->setObjectName("FavouritesBtnInfo");
    favouritesBtnInfo_->setCheckable(true);
    connect(favouritesBtnInfo_, &QAction::triggered, this,
            [this](bool shown) { SetInfoShown(kFavourites, shown); });

    menuFavourites_ = AddPageMenu("MenuFavourites", tr("Favorite&s"));
    menuFavourites_->addActions({newGroup, newFavourite});
    menuFavourites_->addSeparator();
    menuFavourites_->addActions({moveToRun_, generalDelete_, editProperties_, editCopy_});
    menuFavourites_->menuAction()->setVisible(false);
    tbarFavourites_ = addToolBar(QStringLiteral("TBarFavourites"));
    tbarFavourites_->setObjectName("TBarFavourites");
    tbarFavourites_->setMovable(false);
    tbarFavourites_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbarFavourites_->setIconSize(QSize(24, 24));
    tbarFavourites_->addActions({newGroup, newFavourite});
    tbarFavourites_->addSeparator();
    tbarFavourites_->addActions({moveToRun_, generalDelete_, editProperties_, editCopy_});
    tbarFavourites_->addSeparator();
    tbarFavourites_->addAction(favouritesBtnInfo_);
    tbarFavourites_->hide();
    for (QToolBar* bar : {tbarRunning_, tbarFinished_}) {
        bar->addSeparator();
        bar->addAction(add);
    }
    const auto follow = [this, add] {
        const TaskListView* list = CurrentList();
        add->setEnabled(list && !list->SelectedRows().empty());
    };
    for (TaskListView* list : {listRunning_, listFinished_})
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
    connect(pageControl_, &QTabWidget::currentChanged, this, follow);
    follow();

    const auto onPage = [this](void (TLogoAppForm::*handler)()) {
        return [this, handler] {
            if (OnPage(kFavourites))
                (this->*handler)();
        };
    };
    connect(generalNew_, &QAction::triggered, this, [this] {
        if (OnPage(kFavourites))
            FavNewExecute(false);
    });
    // With the alternate list focused, Delete is its own (GeneralDeleteExecute).
    connect(generalDelete_, &QAction::triggered, this, [this] {
        if (OnPage(kFavourites) && !alternates_->ListFocused())
            FavDeleteExecute();
    });
    connect(moveToRun_, &QAction::triggered, this, onPage(&TLogoAppForm::FavMoveToRunExecute));
    connect(editProperties_, &QAction::triggered, this,
            onPage(&TLogoAppForm::FavPropertiesExecute));
    connect(editCopy_, &QAction::triggered, this, onPage(&TLogoAppForm::FavCopyUrlExecute));
    // Keys of the page's lists: Delete deletes (unless a group's name is
    // being edited), Enter and a double click open a favourite's properties.
    for (QWidget* list :
         {static_cast<QWidget*>(treeFavourites_), static_cast<QWidget*>(listFavourites_)}) {
        auto* key = new QShortcut(QKeySequence(Qt::Key_Delete), list);
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, &TLogoAppForm::FavDeleteExecute);
    }
    for (auto keys : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* key = new QShortcut(QKeySequence(keys), listFavourites_);
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, &TLogoAppForm::FavPropertiesExecute);
    }
    connect(listFavourites_, &QTreeWidget::itemDoubleClicked, this,
            [this] { FavPropertiesExecute(); });
}

// After start-up has read the favourites: the groups in order of their
// names, the first one selected.
void TLogoAppForm::FillFavouriteGroups() {
    for (const FavouriteGroup& group : lists_.Favourites())
        AddGroupRow(*treeFavourites_, group.name);
    SelectGroup(0);
    // The information panel opens as it was left.
    if (header_.favouritesInfo)
        SetInfoShown(kFavourites, true);
}

void TLogoAppForm::TabFavouritesEnter(bool entered) {
    tbarFavourites_->setVisible(entered);
    menuFavourites_->menuAction()->setVisible(entered);
    if (entered && listFavourites_->SelectedRows().empty() && listFavourites_->RowCount() > 0)
        listFavourites_->SelectRow(0);
}

// The commands follow the selected favourite; Delete also a selected group.
void TLogoAppForm::EnableFavouriteCommands() {
    const auto rows = listFavourites_->SelectedRows();
    const TOptions* task = rows.empty() ? nullptr : listFavourites_->TaskAt(rows.front());
    generalNew_->setEnabled(true);
    generalDelete_->setEnabled(task || treeFavourites_->currentItem());
    editProperties_->setEnabled(rows.size() == 1);
    moveToRun_->setEnabled(task != nullptr);
    const bool transfer = task && (task->TaskType() == TTaskType::tskDownload ||
                                   task->TaskType() == TTaskType::tskUpload);
    editCopy_->setEnabled(transfer);
    statusText_->setText(transfer ? QString::fromStdString(ShownAddress(*task)) : QString());
}

void TLogoAppForm::SelectGroup(int group) {
    QTreeWidgetItem* item = treeFavourites_->topLevelItem(group);
    if (!item)
        return;
    treeFavourites_->setCurrentItem(item);
    treeFavourites_->scrollToItem(item);
    TreeFavouritesSelectItem();
}

// A group newly selected (or changed since it was shown) fills the task
// list.
void TLogoAppForm::TreeFavouritesSelectItem() {
    if (destroying_)
        return;
    const int group = treeFavourites_->indexOfTopLevelItem(treeFavourites_->currentItem());
    if (group < 0) {
        listFavourites_->clear();
        shownGroup_ = -1;
        ShowFavouriteInfo();
    } else if (group != shownGroup_ || favouritesChanged_) {
        favouritesChanged_ = false;
        ShowGroup(group, 0);
    }
    EnableCommands();
}

void TLogoAppForm::ShowGroup(int group, int selectRow) {
    listFavourites_->ShowTasks(lists_.Favourites()[group].tasks);
    shownGroup_ = group;
    listFavourites_->SelectRow(selectRow);
}

void TLogoAppForm::ListFavouritesSelectItem() {
    ShowFavouriteInfo();
    EnableCommands();
}

// "New &Group": a group of the name typed, or the existing one of that name.
void TLogoAppForm::FavNewGroupExecute() {
    TDlgFavNewFolder dialog(this);
    if (!context_.runDialog(dialog))
        return;
    const std::string name = Trimmed(dialog.Name());
    if (name.empty()) {
        prompter_.Error("You should enter category name!", "Empty category name");
        return;
    }
    const std::vector<FavouriteGroup>& groups = lists_.Favourites();
    for (size_t group = 0; group < groups.size(); ++group) {
        if (groups[group].name == name) {
            SelectGroup(static_cast<int>(group));
            return;
        }
    }
    lists_.Change([name](TaskLists::Edit& edit) { edit.Favourites().push_back({name, {}}); });
    AddGroupRow(*treeFavourites_, name);
    SelectGroup(treeFavourites_->topLevelItemCount() - 1);
}

// "&New...": a new favourite in the selected group, from the task dialog
// loaded with the settings and the link on the clipboard. From the menu
// while the group list has the focus it makes a group instead.
void TLogoAppForm::FavNewExecute(bool fromToolbar) {
    if (!fromToolbar && focusWidget() == treeFavourites_) {
        FavNewGroupExecute();
        return;
    }
    if (lists_.Favourites().empty()) {
        prompter_.Error("Please create new group first!", "Missing group");
        return;
    }
    const int group = treeFavourites_->indexOfTopLevelItem(treeFavourites_->currentItem());
    if (group < 0)
        return;
    TDlgRunProperties dialog(*settings_, prompter_, this);
    OfferOtherOptions(dialog);
    dialog.SetNewTask(true);
    dialog.LoadOptions(*settings_);
    const std::string clipboard = Trimmed(QGuiApplication::clipboard()->text().toStdString());
    if (const auto fill = LinkForDialog(clipboard, false, settings_->WorkDir()))
        dialog.FillFromLink(fill->user, fill->password, fill->port, fill->webAddress,
                            fill->localFile);
    dialog.ShowAsDownload(std::string());
    const TaskList& tasks = lists_.Favourites()[group].tasks;
    while (context_.runTaskDialog(dialog)) {
        const int same = FindSameFavouriteWork(tasks, tasks.size(), dialog.OwnOptions(), false);
        int row = static_cast<int>(tasks.size());
        if (same >= 0) {
            TDlgDuplicateFav duplicate(this);
            if (!context_.runDialog(duplicate))
                continue; // back to the task dialog
            if (duplicate.Chosen() == TDlgDuplicateFav::Choice::Replace)
                row = same;
        }
        auto task = std::shared_ptr<TOptions>(CopyOf(dialog.OwnOptions()));
        lists_.Change([group, row, task](TaskLists::Edit& edit) {
            TaskList& groupTasks = edit.Favourites()[group].tasks;
            auto record = std::make_unique<TOptions>();
            record->CopyFrom(task.get());
            if (row == static_cast<int>(groupTasks.size())) {
                record->SetEnabled(true);
                groupTasks.push_back(std::move(record));
            } else {
                groupTasks[row] = std::move(record);
            }
        });
        favouritesChanged_ = true;
        SelectGroup(group);
        ShowGroup(group, row);
        return;
    }
}

// "Add to &Favorites": copies of the selected Running or Finished tasks join
// the group chosen in the dialog, except those that do the same work as a
// task the group held before.
void TLogoAppForm::FavAddExecute() {
    TaskListView* list = CurrentList();
    if (!list)
        return;
    const std::vector<TaskRef> selected = PageOf(list->Kind()).SelectedTasks();
    if (selected.empty())
        return;
    std::vector<std::string> names;
    for (const FavouriteGroup& group : lists_.Favourites())
        names.push_back(group.name);
    TDlgAddToFav dialog(names, prompter_, this);
    if (auto* groups = dialog.findChild<QTreeWidget*>("ListGroups"); groups->topLevelItemCount())
        groups->setCurrentItem(groups->topLevelItem(0));
    if (!context_.runDialog(dialog) || dialog.Chosen() < 0)
        return;
    for (const std::string& name : dialog.AddedGroups())
        AddGroupRow(*treeFavourites_, name);
    const int target = dialog.Chosen();
    auto skipped = std::make_shared<bool>(false);
    lists_.Change(
        [list, selected, target, skipped, added = dialog.AddedGroups()](TaskLists::Edit& edit) {
            for (const std::string& name : added)
                edit.Favourites().push_back({name, {}});
            TaskList& tasks = edit.Favourites()[target].tasks;
            const size_t before = tasks.size();
            for (const TaskRef& ref : selected) {
                if (list->RowOf(ref) < 0)
                    continue; // it left the list while the dialog was open
                if (FindSameFavouriteWork(tasks, before, *ref.task, true) >= 0) {
                    *skipped = true;
                    continue;
                }
                tasks.push_back(CopyOf(*ref.task));
            }
        });
    const TaskList& tasks = lists_.Favourites()[target].tasks;
    favouritesChanged_ = true;
    ShowPage(kFavourites);
    SelectGroup(target);
    ShowGroup(target, static_cast<int>(tasks.size()) - 1);
    listFavourites_->setFocus();
    if (*skipped)
        prompter_.Message(
            {"Some identical tasks were aleady present in this group.\r\nThey were not added.",
             "Duplicate task", static_cast<uint32_t>(MsgButton::Ok), MsgButton::None,
             MsgIcon::Information});
}

// The task dialog on the one selected favourite; after OK the record takes
// the dialog's and its row is drawn again.
void TLogoAppForm::FavPropertiesExecute() {
    const auto rows = listFavourites_->SelectedRows();
    if (rows.size() != 1 || shownGroup_ < 0)
        return;
    TOptions& task = *listFavourites_->TaskAt(rows.front());
    TDlgRunProperties dialog(*settings_, prompter_, this);
    OfferOtherOptions(dialog);
    dialog.LoadOptions(task);
    if (!context_.runTaskDialog(dialog))
        return;
    lists_.Change([&task, edited = std::shared_ptr<TOptions>(CopyOf(dialog.OwnOptions()))](
                      TaskLists::Edit& edit) {
        edit.Favourites();
        TakeEditedTask(task, *edited);
    });
    listFavourites_->DrawRow(rows.front());
    ShowFavouriteInfo();
    EnableCommands();
}

// Delete on the page: the selected group with every task in it when the
// group list has the focus, else the selected favourites; the favourites
// file is written either way.
void TLogoAppForm::FavDeleteExecute() {
    const bool wholeGroup = focusWidget() == treeFavourites_;
    const int group = treeFavourites_->indexOfTopLevelItem(treeFavourites_->currentItem());
    const auto rows = listFavourites_->SelectedRows();
    if (group >= 0 && (wholeGroup || !rows.empty())) {
        deleteDialog_->StartQuestion(QString::fromLatin1(
            wholeGroup ? TDlgDeleteTask::kDeleteGroup : TDlgDeleteTask::kDeleteTasks));
        if (!context_.runDeleteDialog(*deleteDialog_))
            return;
        const TaskList& tasks = lists_.Favourites()[group].tasks;
        if (wholeGroup) {
            for (const auto& task : tasks)
                DeleteTaskFiles(*task);
            {
                // The row and its group go together before anything is shown.
                const QSignalBlocker quiet(treeFavourites_);
                delete treeFavourites_->takeTopLevelItem(group);
                lists_.Change([group](TaskLists::Edit& edit) {
                    edit.Favourites().erase(edit.Favourites().begin() + group);
                });
            }
            listFavourites_->clear();
            shownGroup_ = -1;
            SelectGroup(std::min(group, treeFavourites_->topLevelItemCount() - 1));
        } else {
            for (int row : rows)
                DeleteTaskFiles(*tasks[row]);
            lists_.Change([group, rows](TaskLists::Edit& edit) {
                TaskList& groupTasks = edit.Favourites()[group].tasks;
                for (auto row = rows.rbegin(); row != rows.rend(); ++row)
                    groupTasks.erase(groupTasks.begin() + *row);
            });
            ShowGroup(group, std::min(rows.front(), static_cast<int>(tasks.size()) - 1));
        }
        EnableCommands();
    }
}

// Copies of the selected favourites that are not in Running yet join its
// end, to run from the start.
void TLogoAppForm::FavMoveToRunExecute() {
    std::vector<const TOptions*> tasks;
    for (int row : listFavourites_->SelectedRows())
        tasks.push_back(listFavourites_->TaskAt(row));
    AddCopiesToRunning(tasks);
}

void TLogoAppForm::FavCopyUrlExecute() {
    const auto rows = listFavourites_->SelectedRows();
    if (!rows.empty())
        CopyTaskUrl(*listFavourites_->TaskAt(rows.front()));
}

} // namespace karvelo
