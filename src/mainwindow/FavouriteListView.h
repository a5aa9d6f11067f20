#pragma once

#include "model/Options.h"
#include "store/TaskStore.h"

#include <QTreeWidget>
#include <vector>

namespace karvelo {

// The tasks of one favourites group: the six task columns, multiple row
// selection, each row pointing at a record that the group owns.
class FavouriteListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit FavouriteListView(QWidget* parent = nullptr);

    // One row per task of the group, in the group's order.
    void ShowTasks(const TaskList& tasks);
    TOptions* TaskAt(int row) const;
    int RowCount() const { return topLevelItemCount(); }
    std::vector<int> SelectedRows() const;
    void SelectRow(int row);
    // Draws the row again from its record.
    void DrawRow(int row);
};

// The group list of the Favourites page: one column "Group"; F2 renames
// the selected group in place.
QTreeWidget* NewGroupList();

} // namespace karvelo
