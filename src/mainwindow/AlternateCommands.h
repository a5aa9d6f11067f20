#pragma once

#include "core/TaskLists.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace karvelo {

class PageHost;
class TaskInfoPanel;
class TOptions;

// The commands of the information panels' alternate page: the selected
// task's alternate addresses (a search's results) added, set, deleted,
// disabled and enabled, saved to and loaded from a list file, searched for,
// pinged, checked and run from. They stand in the "&Alternate" menu, shown
// while the current page's panel shows its alternate page, and on each
// panel's own toolbar; each acts on the current page's panel and selected
// task.
class AlternateCommands : public QObject {
    Q_OBJECT
public:
    // The actions and the menu join the frame; the panels join by Attach.
    explicit AlternateCommands(PageHost& host);

    // The panel's alternate page gets the commands on its toolbar, and its
    // check boxes and Delete key act on the entries.
    void Attach(TaskInfoPanel& panel);

    // Add and Set: the typed address, checked and completed for the task,
    // becomes an entry (Set: the selected row's entry takes it).
    void Add();
    void Set();
    void Delete();
    // The selected rows take the opposite of the first one's tick.
    void DisableEnable();
    void SaveList();
    void LoadList();
    // Searching, pinging and checking run a Running task for its addresses.
    void SearchForMore();
    void GoToSearchPage();
    void PingAddresses();
    void CheckAddresses();
    // "&Run from this location" on a Running download: it goes on from the
    // selected address; "Add to &running" elsewhere: a new task from it.
    void AddToRunning();

    // The shown alternate list of the current page has the focus: Delete
    // acts on its rows.
    bool ListFocused() const;
    // The menu shows while the current page shows its panel's alternate page.
    void FollowPage();
    // The commands follow the current page's task and rows.
    void EnableCommands();
    // The alternate pages show the servers' passwords only while the
    // settings show passwords.
    void ApplyPasswordsShown();
    // A worker merged what it learnt (sizes, pings, search hits) into the
    // task the panel shows: the panel shows it, keeping the selected rows.
    void TaskChanged(TaskInfoPanel& panel, const TOptions& task);

private:
    // What a command acts on: the current page's panel and selected task,
    // and the list that holds the task (none for a favourite).
    struct View {
        TaskInfoPanel* panel = nullptr;
        TOptions* task = nullptr;
        bool infoShown = false;
        std::optional<TaskListKind> list;
        bool Running() const { return list == TaskListKind::Running; }
    };
    View Current() const;
    void BuildActions();
    // The commands in their groups, as the menu and the toolbars show them.
    std::vector<QList<QAction*>> Groups() const;
    // While an address is typed, the copy and paste keys are the edit box's.
    void FocusChanged(QWidget* old, QWidget* now);
    bool IsAddressEdit(const QWidget* widget) const;
    void ShowMenu(bool shown);
    // The current page's rows again from its task's entries (select: the
    // address whose row is selected), then the commands.
    void Refresh(const std::string& select = {});
    // Runs a change of the task's entries in line with other changes of the
    // lists, and only while the task is still in its list; the change says
    // whether the list is to be written.
    void ChangeEntries(const View& view, std::function<bool(TOptions&)> change);
    std::optional<std::string> CheckedEditAddress(const View& view);
    void PutAddress(const View& view, const std::string& url, bool replaceSelected);
    void EntryChecked(const TaskInfoPanel& panel, const std::string& address, bool checked);
    // The entry of the first selected row; -1 for none.
    int SelectedEntry(const View& view) const;
    void RunFromAddress(const View& view, const std::string& address);
    void NewTaskFromAddress(const TOptions& source, const std::string& address);

    PageHost& host_;
    std::vector<TaskInfoPanel*> panels_;
    QMenu* menu_ = nullptr;
    QAction* add_ = nullptr;
    QAction* set_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* disable_ = nullptr;
    QAction* save_ = nullptr;
    QAction* load_ = nullptr;
    QAction* search_ = nullptr;
    QAction* goToPage_ = nullptr;
    QAction* ping_ = nullptr;
    QAction* check_ = nullptr;
    QAction* addToRun_ = nullptr;
    // The name last chosen for a list of addresses.
    std::string listFileName_;
    // The commands' copy and paste keys, held while an address edit box has
    // the focus.
    std::vector<std::pair<QAction*, QList<QKeySequence>>> heldClipboardKeys_;
};

} // namespace karvelo
