#pragma once

#include "core/TaskRef.h"
#include "mainwindow/Page.h"
#include "mainwindow/PageHost.h"

#include <QObject>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QAction;
class QSplitter;
class QToolBar;

namespace karvelo {

enum class TaskListKind;

// A page that shows one of the task lists (Running or Finished) beside its
// information panel, with its toolbar: what the shared commands do on the
// selected tasks, and the panel that shows the first of them.
class TaskListPage : public QObject, public Page {
    Q_OBJECT
public:
    // The object names of the page's widgets, as the window's tests and
    // settings know them.
    struct Names {
        const char* list;
        const char* panelPrefix;
        const char* split;
        const char* infoButton;
        const char* toolbar;
    };
    // infoShown: the settings' record of whether the panel is open.
    TaskListPage(PageHost& host, TaskListKind kind, const Names& names, PageIndex index,
                 int helpContext, bool& infoShown);

    TaskListView& View() const { return *view_; }
    // The list beside its panel, for the page's tab.
    QSplitter& Content() const { return *split_; }
    QToolBar& Toolbar() const { return *toolbar_; }
    // The page's toolbar with its buttons in order; null stands for a
    // separator.
    void BuildToolbar(std::initializer_list<QAction*> actions);

    bool Applies(SharedCommand command) const override;
    void Run(SharedCommand command) override;
    void Entered(bool entered) override;
    void EnableCommands() override;
    void ShowSelection() override { ShowTaskInfo(); }
    TaskListView* List() const override { return view_; }
    int InfoPanel() const override { return index_; }
    TaskInfoPanel* Panel() const override { return panel_; }
    TOptions* SelectedTask() const override;
    int HelpContext() const override { return helpContext_; }

    // The "Info" button: down, the list takes the left half of the page and
    // the panel the rest; up, the list fills it.
    QAction& InfoButton() const { return *infoButton_; }
    bool InfoShown() const override;
    void SetInfoShown(bool shown) override;
    // The panel shows the first selected task, when it is open.
    void ShowTaskInfo();
    // Whether the open panel shows the task.
    bool ShowsInInfo(const TOptions& task) const;

    // The selection changed or the list took the focus: the panel and the
    // commands follow while the page is shown.
    void SelectionChanged();
    // Drawing a row is where the row's rules change its record; painting it
    // later only reads the record.
    void DrawRow(int row);
    void Redraw(const TOptions* task);

    // The records of the selected rows, taken before any dialog so that a
    // command acts on the tasks chosen whatever the list does meanwhile.
    std::vector<TaskRef> SelectedTasks() const;

protected:
    // The task dialog on the one selected row. After OK the row's record
    // takes the dialog's (with its mirrors), then afterEdit runs on it with
    // its local file before the edit, in line with other changes of the
    // lists. readOnly: the dialog only shows the task.
    void ShowTaskProperties(std::function<bool(const TOptions&)> readOnly,
                            std::function<void(TOptions&, const std::string&)> afterEdit);
    // The Properties command of the page.
    virtual void EditProperties() = 0;
    // What happens to a task before it is deleted from the list.
    virtual void BeforeDelete(TOptions&) {}
    // Enables the page's own commands for the first selected task; all are
    // off while the page is not shown.
    virtual void EnableOwnCommands(bool shown, const TOptions* selected) = 0;

    PageHost& host_;

private:
    // Deletes the selected tasks after the question, with their local
    // files and search pages when asked to.
    void DeleteSelectedTasks();

    TaskListView* view_;
    TaskInfoPanel* panel_;
    QSplitter* split_;
    const char* toolbarName_;
    QToolBar* toolbar_ = nullptr;
    QAction* infoButton_;
    PageIndex index_;
    int helpContext_;
    bool& infoShown_;
};

} // namespace karvelo
