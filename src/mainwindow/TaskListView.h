#pragma once

#include "model/Options.h"

#include <QHash>
#include <QTreeWidget>
#include <memory>
#include <vector>

namespace karvelo {

// A task as a command holds it across dialogs and waits: its record and the
// record's identity, so that a record freed meanwhile is never mistaken for
// a new one made at the same place.
struct TaskRef {
    TOptions* task;
    TaskId id;

    static TaskRef Of(TOptions& task) { return {&task, task.Id()}; }
};

// A task list of the main window: a report view with the six task columns
// and multiple row selection, each row owning its task record. A task's row
// is found without walking the list, so code that visits every queued task
// stays linear in the length of the list.
class TaskListView : public QTreeWidget {
    Q_OBJECT
public:
    // The sort state, as the list's tag: the column in the low bits, 0x400
    // for ascending.
    static constexpr int kAscending = 0x400;

    TaskListView(const QString& objectName, QWidget* parent = nullptr);
    ~TaskListView() override;

    // Appends a row for the task and returns its index.
    int AddTask(std::unique_ptr<TOptions> task);
    // Removes a row and hands back its record.
    std::unique_ptr<TOptions> TakeTask(int row);
    TOptions* TaskAt(int row) const;
    int RowOf(const TOptions* task) const; // -1 when the task has no row
    int RowOf(const TaskRef& ref) const;   // -1 when that task has no row any more
    int RowCount() const { return topLevelItemCount(); }
    std::vector<TOptions*> Tasks() const;
    std::vector<int> SelectedRows() const;
    void SelectRow(int row);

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
    // their place; nothing after a sort by finish time, which shows none.
    void SortAgain();
    // Sorts once by finish time, earliest first, without an arrow on the
    // header; the remembered column stays.
    void SortByFinishTime();

protected:
    // Ctrl+A selects every row, or none when every row is selected.
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Item;

    Item* ItemAt(int row) const;
    void SetImages(Item& item, int rowImage, int stateImage);
    // The item's row, or -1 when it is not in the list.
    int RowOfItem(const Item& item) const;
    void HeaderClicked(int column);
    void ClearHeaderImages();

    int sortTag_ = kAscending;
    bool arrowShown_ = true;
    bool showGrid_ = false;
    // The item of each task; items remove themselves when deleted.
    QHash<const TOptions*, Item*> items_;
};

} // namespace karvelo
