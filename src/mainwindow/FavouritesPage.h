#pragma once

#include "mainwindow/Page.h"

#include <QObject>

class QAction;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace karvelo {

class FavouriteListView;
class PageHost;

// The Favourites page: groups of task records kept for reuse, the tasks of
// the selected group beside their information panel, the page's menu and
// toolbar, and its commands. The group list's rows stand for the favourite
// groups of the task lists in the same order. "Add to &Favorites" is the
// page's too, though it acts on the Running or Finished selection: the
// frame puts it on their toolbars.
class FavouritesPage : public QObject, public Page {
    Q_OBJECT
public:
    // Makes the page's widgets; the frame puts Widget() in its tab.
    // infoShown: the settings' record of whether the panel is open.
    FavouritesPage(PageHost& host, bool& infoShown);

    QWidget& Widget() const { return *widget_; }
    // The actions, menu, toolbar and keys, once the frame's menus and
    // shared actions exist.
    void BuildCommands();
    // After start-up has read the favourites (in order of their names):
    // a row for each group, the first one selected.
    void FillGroups();

    bool Applies(SharedCommand command) const override;
    void Run(SharedCommand command) override;
    void Entered(bool entered) override;
    void EnableCommands() override;
    int InfoPanel() const override { return kFavourites; }
    int HelpContext() const override;
    TOptions* SelectedTask() const override;
    TaskInfoPanel* Panel() const override { return info_; }
    bool InfoShown() const override;
    // Down, the list takes the left half of its place and the panel the
    // rest; up, the list fills it.
    void SetInfoShown(bool shown) override;

    // "New &Group": a group of the name typed, or the existing one of that
    // name.
    void NewGroup();
    // "&New...": a new favourite in the selected group, from the task
    // dialog loaded with the settings and the link on the clipboard. From
    // the menu while the group list has the focus it makes a group instead.
    void NewFavourite(bool fromToolbar = false);
    // "Add to &Favorites": copies of the selected Running or Finished tasks
    // join the group chosen in the dialog, except those that do the same
    // work as a task the group held before.
    void AddToFavourites();

    QTreeWidget& GroupList() const { return *groups_; }
    FavouriteListView& FavouriteList() const { return *list_; }
    QAction& AddAction() const { return *add_; }
    QAction& InfoButton() const { return *infoButton_; }
    // The panel filled for the selected favourite while it is shown.
    void ShowInfo();

private:
    QAction* NewAction(const char* name, const QString& caption, const char* icon);
    void GroupSelected();
    void FavouriteSelected();
    void GroupRenamed(QTreeWidgetItem* item);
    // The group's tasks in the list, the row given selected.
    void ShowGroup(int group, int selectRow);
    void SelectGroup(int group);
    int CurrentGroup() const;
    // Delete on the page: the selected group with every task in it when
    // the group list has the focus, else the selected favourites.
    void Delete();
    // The task dialog on the one selected favourite.
    void EditProperties();
    void MoveToRunning();
    void CopyUrl();

    PageHost& host_;
    bool& infoShown_;
    QTreeWidget* groups_ = nullptr;
    FavouriteListView* list_ = nullptr;
    TaskInfoPanel* info_ = nullptr;
    QSplitter* infoSplit_ = nullptr;
    QWidget* widget_ = nullptr;
    QAction* add_ = nullptr;
    QAction* infoButton_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QMenu* menu_ = nullptr;
    // The group the list shows, and whether its tasks changed since.
    int shownGroup_ = -1;
    bool changed_ = false;
};

} // namespace karvelo
