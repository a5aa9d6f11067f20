/*
 * Runs the Favourites page: the group list, the selected group's task list with its information
 * panel (hidden at first), and the page's menu, toolbar, keys and shared commands. Every change to
 * the favourites goes through TaskLists::Change with an edit callback, and the page then updates
 * the group rows or rebuilds the task list. shownGroup_ and changed_ record which group the task
 * list shows and whether the next selection must rebuild it. The constructor makes the widgets;
 * BuildCommands needs the frame's shared actions and FillGroups needs the loaded favourites, so
 * both are called later.
 */
#include "mainwindow/FavouritesPage.h"

#include "core/CapturedLink.h"
#include "core/TaskEditRules.h"
#include "core/TaskLists.h"
#include "core/TaskRules.h"
#include "dialogs/DlgAddToFav.h"
#include "dialogs/DlgDeleteTask.h"
#include "dialogs/DlgDuplicateFav.h"
#include "dialogs/DlgFavNewFolder.h"
#include "dialogs/DlgRunProperties.h"
#include "dialogs/HelpContexts.h"
#include "icons/IconSet.h"
#include "mainwindow/AlternatePage.h"
#include "mainwindow/FavouriteListView.h"
#include "mainwindow/FavouriteRules.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/WindowContext.h"
#include "model/Text.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <algorithm>

namespace karvelo {
namespace {

// A row of the group list, renamed in place with F2.
void AddGroupRow(QTreeWidget& tree, const std::string& name) {
    auto* item = new QTreeWidgetItem({QString::fromStdString(name)});
    // The editable flag lets the F2 trigger set in NewGroupList open an editor; the finished edit
    // reaches GroupRenamed through itemChanged.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    tree.addTopLevelItem(item);
}

// A new record that CopyFrom fills from task, so a favourite is stored as its own record and not
// as the dialog's or list's.
std::unique_ptr<TOptions> CopyOf(const TOptions& task) {
    auto copy = std::make_unique<TOptions>();
    copy->CopyFrom(&task);
    return copy;
}

} // namespace

FavouritesPage::FavouritesPage(PageHost& host, bool& infoShown)
    : host_(host), infoShown_(infoShown) {
    groups_ = NewGroupList();
    list_ = new FavouriteListView;
    // The favourites beside their information panel, which starts hidden.
    info_ = new TaskInfoPanel("Favourites", false);
    infoSplit_ = new QSplitter(Qt::Horizontal);
    infoSplit_->setObjectName("SplitFavouritesInfo");
    infoSplit_->setChildrenCollapsible(false);
    infoSplit_->addWidget(list_);
    infoSplit_->addWidget(info_);
    // Stretch factor 1 on the list sends extra width to it and leaves the panel's width as it is.
    infoSplit_->setStretchFactor(0, 1);
    info_->hide();
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName("SplitFavourites");
    split->setChildrenCollapsible(false);
    split->addWidget(groups_);
    split->addWidget(infoSplit_);
    split->setStretchFactor(1, 1);
    // Starting widths in pixels: 160 for the groups and 600 for the rest. Stretch 1 on index 1
    // gives later growth to the favourites side.
    split->setSizes({160, 600});
    widget_ = split;
    // The page is the context of its widgets' connections: it goes with the
    // window's members, so that nothing the widgets report while the
    // window's children are deleted reaches the favourites.
    connect(groups_, &QTreeWidget::currentItemChanged, this, [this] { GroupSelected(); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { FavouriteSelected(); });
    // itemChanged also fires for GroupRenamed's own setText; that nested call finds the name
    // unchanged and writes nothing.
    connect(groups_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { GroupRenamed(item); });
    // The actions the frame places: "Add to &Favorites" on the Running and
    // Finished toolbars, the Info button with the other two.
    add_ = NewAction("FavAdd", tr("Add to &Favorites"), "favourites");
    connect(add_, &QAction::triggered, this, &FavouritesPage::AddToFavourites);
    infoButton_ = NewAction("FavouritesBtnInfo", tr("Info"), "info");
    infoButton_->setCheckable(true);
    // triggered carries the new checked state, so the button's tick decides whether the panel is
    // shown.
    connect(infoButton_, &QAction::triggered, this, [this](bool shown) { SetInfoShown(shown); });
}

// An action of the frame, so that its menus and keys find it.
QAction* FavouritesPage::NewAction(const char* name, const QString& caption, const char* icon) {
    // The frame window is the parent, so the action lives as long as the window.
    auto* a = new QAction(icons::Named(icon), caption, &host_.Frame());
    a->setObjectName(name);
    return a;
}

// The page's menu and toolbar and the keys of its lists; the shared
// commands (New, Delete, Properties, Copy URL, Add to Running) come
// through Run.
void FavouritesPage::BuildCommands() {
    QAction* newGroup = NewAction("FavNewGroup", tr("New &Group"), "open-folder");
    connect(newGroup, &QAction::triggered, this, &FavouritesPage::NewGroup);
    QAction* newFavourite = NewAction("FavNew", tr("&New..."), "new");
    connect(newFavourite, &QAction::triggered, this, [this] { NewFavourite(true); });

    const SharedActions& shared = host_.Shared();
    menu_ = host_.AddPageMenu("MenuFavourites", tr("Favorite&s"));
    menu_->addActions({newGroup, newFavourite});
    menu_->addSeparator();
    menu_->addActions(
        {shared.moveToRun, shared.generalDelete, shared.editProperties, shared.editCopy});
    // The menu stays hidden until Entered shows it for this page.
    menu_->menuAction()->setVisible(false);
    toolbar_ = host_.Frame().addToolBar(QStringLiteral("TBarFavourites"));
    toolbar_->setObjectName("TBarFavourites");
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(24, 24));
    toolbar_->addActions({newGroup, newFavourite});
    toolbar_->addSeparator();
    toolbar_->addActions(
        {shared.moveToRun, shared.generalDelete, shared.editProperties, shared.editCopy});
    toolbar_->addSeparator();
    toolbar_->addAction(infoButton_);
    // Hidden like the menu; Entered(true) shows both.
    toolbar_->hide();

    // Keys of the page's lists: Delete deletes (unless a group's name is
    // being edited), Enter and a double click open a favourite's properties.
    for (QWidget* list : {static_cast<QWidget*>(groups_), static_cast<QWidget*>(list_)}) {
        // There is one shortcut per list because WidgetShortcut fires only while that list has the
        // focus. Delete then reads the focus to choose between a group and its tasks.
        auto* key = new QShortcut(QKeySequence(Qt::Key_Delete), list);
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, &FavouritesPage::Delete);
    }
    // Both Return and the keypad's Enter open the properties, and only on the favourite list.
    for (auto keys : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* key = new QShortcut(QKeySequence(keys), list_);
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, &FavouritesPage::EditProperties);
    }
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { EditProperties(); });
}

void FavouritesPage::FillGroups() {
    for (const FavouriteGroup& group : host_.Lists().Favourites())
        AddGroupRow(*groups_, group.name);
    // SelectGroup ignores an index out of range, so with no groups nothing is selected.
    SelectGroup(0);
}

// New acts here; Delete, Properties and Copy URL act on the selected
// favourites (Delete also on a selected group).
bool FavouritesPage::Applies(SharedCommand command) const {
    // SelectedTask is the lowest selected row, so these commands apply as soon as any favourite is
    // selected.
    const TOptions* task = SelectedTask();
    switch (command) {
    case SharedCommand::New:
        return true;
    case SharedCommand::Delete:
        // Even with no favourite selected, a current group still lets Delete remove the whole
        // group.
        return task || groups_->currentItem();
    case SharedCommand::Properties:
        // Properties needs exactly one selected favourite, unlike the other commands.
        return list_->SelectedRows().size() == 1;
    case SharedCommand::CopyUrl:
        return task && task->IsTransfer();
    case SharedCommand::AddToRunning:
        return task != nullptr;
    case SharedCommand::Paste:
        // Paste does nothing on this page.
        return false;
    }
    // Reached only for a value outside the enum.
    return false;
}

void FavouritesPage::Run(SharedCommand command) {
    switch (command) {
    case SharedCommand::New:
        // false marks the shared New command, which makes a group instead when the group list has
        // the focus.
        NewFavourite(false);
        return;
    case SharedCommand::Delete:
        Delete();
        return;
    case SharedCommand::Properties:
        EditProperties();
        return;
    case SharedCommand::CopyUrl:
        CopyUrl();
        return;
    case SharedCommand::AddToRunning:
        MoveToRunning();
        return;
    case SharedCommand::Paste:
        return;
    }
}

void FavouritesPage::Entered(bool entered) {
    toolbar_->setVisible(entered);
    menu_->menuAction()->setVisible(entered);
    // On entering, the first favourite is selected if none is, so the commands and the panel have
    // a task to act on.
    if (entered && list_->SelectedRows().empty() && list_->RowCount() > 0)
        list_->SelectRow(0);
}

// The commands follow the selected favourite; Delete also a selected group.
void FavouritesPage::EnableCommands() {
    const SharedActions& shared = host_.Shared();
    const TOptions* task = SelectedTask();
    shared.generalNew->setEnabled(Applies(SharedCommand::New));
    shared.generalDelete->setEnabled(Applies(SharedCommand::Delete));
    shared.editProperties->setEnabled(Applies(SharedCommand::Properties));
    shared.moveToRun->setEnabled(Applies(SharedCommand::AddToRunning));
    const bool transfer = Applies(SharedCommand::CopyUrl);
    shared.editCopy->setEnabled(transfer);
    // task is non-null whenever transfer is true, because CopyUrl applies only to a selected task.
    host_.ShowStatus(transfer ? QString::fromStdString(ShownAddress(*task)) : QString());
}

int FavouritesPage::HelpContext() const {
    return help::kFavouritesPage;
}

TOptions* FavouritesPage::SelectedTask() const {
    const auto rows = list_->SelectedRows();
    return rows.empty() ? nullptr : list_->TaskAt(rows.front());
}

bool FavouritesPage::InfoShown() const {
    // The button's tick is the page's record of the panel; infoShown_ only mirrors it for the
    // settings.
    return infoButton_->isChecked();
}

void FavouritesPage::SetInfoShown(bool shown) {
    infoButton_->setChecked(shown);
    infoShown_ = shown;
    // widget(1) is the information panel, the second widget added in the constructor.
    infoSplit_->widget(1)->setVisible(shown);
    if (shown) {
        // The list and the panel split the width evenly. The max keeps the sizes positive before
        // layout: width 0 gives {1, 1}.
        const int half = std::max(infoSplit_->width() / 2, 1);
        infoSplit_->setSizes({half, half});
        ShowInfo();
    }
    host_.PanelChanged();
}

void FavouritesPage::ShowInfo() {
    // Nothing is filled while the panel is hidden; SetInfoShown calls this again when it opens.
    if (!infoButton_->isChecked())
        return;
    TOptions* task = SelectedTask();
    // task is null when no favourite is selected, and the panel gets it as it is.
    info_->ShowTask(task, -1, host_.AutoRunOn(), host_.Now());
    if (info_->ShowAlternates(task))
        info_->Alternates().CopySelectionToEdit();
}

int FavouritesPage::CurrentGroup() const {
    // -1 when no group is current, because indexOfTopLevelItem gives -1 for null.
    return groups_->indexOfTopLevelItem(groups_->currentItem());
}

void FavouritesPage::SelectGroup(int group) {
    QTreeWidgetItem* item = groups_->topLevelItem(group);
    // An index out of range, such as 0 with no groups, or -1, leaves the selection as it is.
    if (!item)
        return;
    groups_->setCurrentItem(item);
    groups_->scrollToItem(item);
    // Called directly because setCurrentItem emits currentItemChanged only when the item changes.
    // Selecting the current group again after an edit still reaches GroupSelected this way.
    GroupSelected();
}

// A group newly selected (or changed since it was shown) fills the task
// list.
void FavouritesPage::GroupSelected() {
    // Selection signals that arrive while the window is being destroyed are ignored.
    if (host_.Destroying())
        return;
    const int group = CurrentGroup();
    if (group < 0) {
        list_->clear();
        shownGroup_ = -1;
        ShowInfo();
    } else if (group != shownGroup_ || changed_) {
        changed_ = false;
        ShowGroup(group, 0);
    }
    host_.EnableCommands();
}

void FavouritesPage::ShowGroup(int group, int selectRow) {
    // Rebuilds every row from the group's TaskList, so the row pointers match the records as they
    // are now.
    list_->ShowTasks(host_.Lists().Favourites()[group].tasks);
    shownGroup_ = group;
    // SelectRow ignores a row that doesn't exist, so row -1 (an empty group) selects nothing.
    list_->SelectRow(selectRow);
}

void FavouritesPage::FavouriteSelected() {
    ShowInfo();
    host_.EnableCommands();
}

// A group renamed in place keeps its new name, written at once; an empty
// one its old.
void FavouritesPage::GroupRenamed(QTreeWidgetItem* item) {
    TaskLists& lists = host_.Lists();
    const int group = groups_->indexOfTopLevelItem(item);
    const std::vector<FavouriteGroup>& groups = lists.Favourites();
    // Ignores an item that has no matching group.
    if (group < 0 || group >= static_cast<int>(groups.size()))
        return;
    const std::string name = Trimmed(item->text(0).toStdString());
    // Trimming turns "  News " into "News". An empty result, or the same name, changes and writes
    // nothing.
    if (!name.empty() && name != groups[group].name)
        lists.Change(
            [group, name](TaskLists::Edit& edit) { edit.Favourites()[group].name = name; });
    // Afterwards the row shows the stored name: the new trimmed name, or the old one when the edit
    // was rejected.
    item->setText(0, QString::fromStdString(groups[group].name));
}

void FavouritesPage::NewGroup() {
    TDlgFavNewFolder dialog(&host_.Frame());
    // Cancelling the dialog leaves everything as it is.
    if (!host_.Context().runDialog(dialog))
        return;
    const std::string name = Trimmed(dialog.Name());
    if (name.empty()) {
        host_.Prompts().Error("You should enter category name!", "Empty category name");
        return;
    }
    const std::vector<FavouriteGroup>& groups = host_.Lists().Favourites();
    // Names compare exactly, so "News" and "news" become two groups. A matching name only selects
    // the existing group.
    for (size_t group = 0; group < groups.size(); ++group) {
        if (groups[group].name == name) {
            SelectGroup(static_cast<int>(group));
            return;
        }
    }
    // The stored list and the rows each grow by one at the end, which keeps row and group indices
    // equal; the new row is then selected.
    host_.Lists().Change([name](TaskLists::Edit& edit) {
        edit.Favourites().push_back({name, {}});
    });
    AddGroupRow(*groups_, name);
    SelectGroup(groups_->topLevelItemCount() - 1);
}

void FavouritesPage::NewFavourite(bool fromToolbar) {
    // The menu or key path (fromToolbar false) with the group list focused makes a group, not a
    // favourite.
    if (!fromToolbar && host_.Frame().focusWidget() == groups_) {
        NewGroup();
        return;
    }
    TaskLists& lists = host_.Lists();
    // With no groups at all the user is told to make one first. With groups but none current, the
    // check below just returns.
    if (lists.Favourites().empty()) {
        host_.Prompts().Error("Please create new group first!", "Missing group");
        return;
    }
    const int group = CurrentGroup();
    if (group < 0)
        return;
    const TOptions& settings = host_.Settings();
    TDlgRunProperties dialog(settings, host_.Prompts(), &host_.Frame());
    host_.OfferOtherOptions(dialog);
    dialog.SetNewTask(true);
    dialog.LoadOptions(settings);
    // The clipboard text is trimmed first. The dialog is filled only when LinkForDialog finds a
    // usable link in it.
    const std::string clipboard = Trimmed(QGuiApplication::clipboard()->text().toStdString());
    if (const auto fill = LinkForDialog(clipboard, false, settings.WorkDir()))
        dialog.FillFromLink(fill->user, fill->password, fill->port, fill->webAddress,
                            fill->localFile);
    dialog.ShowAsDownload(std::string());
    // A reference into the stored group, read for the duplicate check before the Change below
    // alters it.
    const TaskList& tasks = lists.Favourites()[group].tasks;
    // The task dialog opens again only when the duplicate question is cancelled. Every other path
    // either stores the task and returns or ends with the dialog cancelled.
    while (host_.Context().runTaskDialog(dialog)) {
        // This comparison is case-sensitive, unlike the one in Add to Favorites.
        const int same = FindSameFavouriteWork(tasks, tasks.size(), dialog.OwnOptions(), false);
        // A row equal to the size means appending. With 3 tasks, row is 3, or 1 when the duplicate
        // at row 1 is replaced.
        int row = static_cast<int>(tasks.size());
        if (same >= 0) {
            TDlgDuplicateFav duplicate(&host_.Frame());
            if (!host_.Context().runDialog(duplicate))
                continue; // back to the task dialog
            // Any answer other than Replace leaves row at the end, so the duplicate is added as a
            // further favourite.
            if (duplicate.Chosen() == TDlgDuplicateFav::Choice::Replace)
                row = same;
        }
        // The dialog's options are copied before Change, so the edit callback holds its own shared
        // copy.
        auto task = std::shared_ptr<TOptions>(CopyOf(dialog.OwnOptions()));
        lists.Change([group, row, task](TaskLists::Edit& edit) {
            TaskList& groupTasks = edit.Favourites()[group].tasks;
            auto record = std::make_unique<TOptions>();
            record->CopyFrom(task.get());
            if (row == static_cast<int>(groupTasks.size())) {
                // Only an appended favourite is switched on; a replacement keeps the enabled state
                // copied from the dialog.
                record->SetEnabled(true);
                groupTasks.push_back(std::move(record));
            } else {
                groupTasks[row] = std::move(record);
            }
        });
        // changed_ makes SelectGroup rebuild the list even when this group is already current.
        // ShowGroup then moves the selection to the stored row.
        changed_ = true;
        SelectGroup(group);
        ShowGroup(group, row);
        return;
    }
}

void FavouritesPage::AddToFavourites() {
    // The current page's list is where the tasks come from; a page without a list does nothing.
    TaskListView* list = host_.CurrentPage().List();
    if (!list)
        return;
    std::vector<TaskRef> selected;
    for (int row : list->SelectedRows())
        selected.push_back(TaskRef::Of(*list->TaskAt(row)));
    if (selected.empty())
        return;
    TaskLists& lists = host_.Lists();
    std::vector<std::string> names;
    for (const FavouriteGroup& group : lists.Favourites())
        names.push_back(group.name);
    TDlgAddToFav dialog(names, host_.Prompts(), &host_.Frame());
    // The dialog's group list starts on its first group, which is found by its object name.
    if (auto* groups = dialog.findChild<QTreeWidget*>("ListGroups"); groups->topLevelItemCount())
        groups->setCurrentItem(groups->topLevelItem(0));
    // A negative choice means no group was picked, so nothing is added.
    if (!host_.Context().runDialog(dialog) || dialog.Chosen() < 0)
        return;
    // Groups made in the dialog get their rows here and their records in the edit below. Both are
    // appended in the same order, so rows and groups stay aligned.
    for (const std::string& name : dialog.AddedGroups())
        AddGroupRow(*groups_, name);
    const int target = dialog.Chosen();
    // Shared so the edit callback can report skipped duplicates after Change returns.
    auto skipped = std::make_shared<bool>(false);
    lists.Change(
        [list, selected, target, skipped, added = dialog.AddedGroups()](TaskLists::Edit& edit) {
            for (const std::string& name : added)
                edit.Favourites().push_back({name, {}});
            TaskList& tasks = edit.Favourites()[target].tasks;
            // before fixes the prefix that is compared. With 2 tasks held and two identical new
            // ones selected, the new ones are not compared with each other, so both are added
            // unless one matches the first 2.
            const size_t before = tasks.size();
            for (const TaskRef& ref : selected) {
                if (list->RowOf(ref) < 0)
                    continue; // it left the list while the dialog was open
                // Case is ignored here, so addresses that differ only in case count as the same
                // work.
                if (FindSameFavouriteWork(tasks, before, *ref.task, true) >= 0) {
                    *skipped = true;
                    continue;
                }
                tasks.push_back(CopyOf(*ref.task));
            }
        });
    const TaskList& tasks = lists.Favourites()[target].tasks;
    changed_ = true;
    // The Favourites page opens on the target group with its last row selected.
    host_.ShowPage(kFavourites);
    SelectGroup(target);
    ShowGroup(target, static_cast<int>(tasks.size()) - 1);
    list_->setFocus();
    if (*skipped)
        host_.Prompts().Message(
            {"Some identical tasks were aleady present in this group.\r\nThey were not added.",
             "Duplicate task", static_cast<uint32_t>(MsgButton::Ok), MsgButton::None,
             MsgIcon::Information});
}

// After OK the record takes the dialog's and its row is drawn again.
void FavouritesPage::EditProperties() {
    const auto rows = list_->SelectedRows();
    // shownGroup_ below 0 means the list shows no group, so there is no record to edit.
    if (rows.size() != 1 || shownGroup_ < 0)
        return;
    // A reference to the stored record itself, which the edit below changes in place.
    TOptions& task = *list_->TaskAt(rows.front());
    TDlgRunProperties dialog(host_.Settings(), host_.Prompts(), &host_.Frame());
    host_.OfferOtherOptions(dialog);
    dialog.LoadOptions(task);
    if (!host_.Context().runTaskDialog(dialog))
        return;
    // The record is changed through the captured reference inside Change, the same path every
    // other favourite edit takes.
    host_.Lists().Change([&task, edited = std::shared_ptr<TOptions>(CopyOf(dialog.OwnOptions()))](
                             TaskLists::Edit& edit) {
        edit.Favourites();
        TakeEditedTask(task, *edited);
    });
    // Only this row is redrawn, because its pointer still points at the same record.
    list_->DrawRow(rows.front());
    ShowInfo();
    host_.EnableCommands();
}

// The favourites file is written either way.
void FavouritesPage::Delete() {
    // The focused list decides what is deleted: the group list means the whole group.
    const bool wholeGroup = host_.Frame().focusWidget() == groups_;
    const int group = CurrentGroup();
    const auto rows = list_->SelectedRows();
    // Nothing to do without a current group, or when deleting favourites with none selected.
    if (group < 0 || (!wholeGroup && rows.empty()))
        return;
    TDlgDeleteTask& question = host_.DeleteDialog();
    question.StartQuestion(QString::fromLatin1(wholeGroup ? TDlgDeleteTask::kDeleteGroup
                                                          : TDlgDeleteTask::kDeleteTasks));
    if (!host_.Context().runDeleteDialog(question))
        return;
    TaskLists& lists = host_.Lists();
    const TaskList& tasks = lists.Favourites()[group].tasks;
    if (wholeGroup) {
        // The files of each task are deleted before its record is erased.
        for (const auto& task : tasks)
            host_.DeleteTaskFiles(*task);
        {
            // The row and its group go together before anything is shown.
            const QSignalBlocker quiet(groups_);
            // Signals are blocked while the item is removed, so currentItemChanged cannot reach
            // GroupSelected while the row and group counts differ.
            delete groups_->takeTopLevelItem(group);
            lists.Change([group](TaskLists::Edit& edit) {
                edit.Favourites().erase(edit.Favourites().begin() + group);
            });
        }
        list_->clear();
        // shownGroup_ -1 makes GroupSelected rebuild the list for whichever group becomes current.
        shownGroup_ = -1;
        // The next group takes the deleted one's index. Deleting index 2 of 3 leaves 2 rows and
        // selects min(2, 1) = 1; with no groups left, -1 selects nothing.
        SelectGroup(std::min(group, groups_->topLevelItemCount() - 1));
    } else {
        for (int row : rows)
            host_.DeleteTaskFiles(*tasks[row]);
        lists.Change([group, rows](TaskLists::Edit& edit) {
            TaskList& groupTasks = edit.Favourites()[group].tasks;
            // The rows are sorted ascending, so erasing from the back keeps the remaining indices
            // valid: rows {1, 3} erase 3 first, then 1.
            for (auto row = rows.rbegin(); row != rows.rend(); ++row)
                groupTasks.erase(groupTasks.begin() + *row);
        });
        // Deleting rows {1, 3} from 5 leaves 3 and selects min(1, 2) = 1. Deleting all rows gives
        // -1, which selects nothing.
        ShowGroup(group, std::min(rows.front(), static_cast<int>(tasks.size()) - 1));
    }
    host_.EnableCommands();
}

// Copies of the selected favourites that are not in Running yet join its
// end, to run from the start.
void FavouritesPage::MoveToRunning() {
    std::vector<const TOptions*> tasks;
    // Rows come in ascending order from SelectedRows, so copies join Running in list order.
    for (int row : list_->SelectedRows())
        tasks.push_back(list_->TaskAt(row));
    host_.AddCopiesToRunning(tasks);
}

void FavouritesPage::CopyUrl() {
    // With no favourite selected, nothing happens.
    if (const TOptions* task = SelectedTask())
        host_.CopyTaskUrl(*task);
}

} // namespace karvelo
