#pragma once

#include "core/TaskLists.h"
#include "core/TaskRef.h"
#include "model/Options.h"

#include <QTreeView>
#include <vector>

namespace karvelo {

class TaskListModel;

// A task list of the main window: a report view of one of the task lists,
// with the task columns and multiple row selection. Its rows are the
// list's records in their order; a sort reorders the list itself.
class TaskListView : public QTreeView {
    Q_OBJECT
public:
    // The sort state, as the list's tag: the column in the low bits, 0x400
    // for ascending.
    static constexpr int kAscending = 0x400;

    TaskListView(const QString& objectName, TaskLists& lists, TaskListKind kind,
                 QWidget* parent = nullptr);
    ~TaskListView() override;

    TaskListModel& Model() const { return *model_; }
    TaskListKind Kind() const { return kind_; }
    TOptions* TaskAt(int row) const;
    int RowOf(const TOptions* task) const; // -1 when the task has no row
    int RowOf(const TaskRef& ref) const;   // -1 when that task has no row any more
    int RowCount() const;
    std::vector<TOptions*> Tasks() const;
    std::vector<int> SelectedRows() const;
    void SelectRow(int row);
    // Adds the row to the selection or takes it out.
    void SetRowSelected(int row, bool selected);
    // The text a cell shows.
    QString Text(int row, int column) const;

    // Draws the row from its task: the images at once (the state as of
    // now), the texts when the row is next painted, sorted or read.
    void DrawRow(int row, TDateTime now);
    void SetRowImages(int row, int rowImage, int stateImage);
    int StateImageAt(int row) const;

    // Grid lines between the cells.
    void SetShowGrid(bool shown);
    bool ShowsGrid() const { return showGrid_; }

    int SortTag() const { return sortTag_; }
    // Sorts by the column (ascending or not) and remembers it.
    void SortBy(int column, bool ascending);
    // Sorts again as the header's arrow shows, so that added rows take
    // their place, and writes the list in its new order; nothing after a
    // sort by finish time, which shows none.
    void SortAgain();
    // Sorts once by finish time, earliest first, without an arrow on the
    // header; the remembered column stays.
    void SortByFinishTime();

protected:
    // Ctrl+A selects every row, or none when every row is selected.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void HeaderClicked(int column);
    void Sort(int column, bool ascending, bool write);
    std::vector<int> SortedRows(int column, bool ascending) const;
    // A row that leaves while it is the only one selected hands the
    // selection to the row that takes its place.
    void RowLeaving(int row);

    TaskLists& lists_;
    TaskListKind kind_;
    TaskListModel* model_;
    int sortTag_ = kAscending;
    bool arrowShown_ = true;
    bool showGrid_ = false;
    int reselect_ = -1;
};

} // namespace karvelo
