/*
 * Shows one favourites group as a flat task list whose rows each keep a raw pointer to the group's
 * record in their item data. ShowTasks rebuilds every row, TaskAt reads the pointer back, and
 * DrawRow fills the columns and icon from that record. The pointers are good only while the
 * group's TaskList holds those records, so the list is shown again after the group changes.
 * NewGroupList builds the one-column group list that sits beside it.
 */
#include "mainwindow/FavouriteListView.h"

#include "icons/IconSet.h"
#include "mainwindow/RowList.h"
#include "mainwindow/TaskRow.h"

#include <QHeaderView>
#include <algorithm>

namespace karvelo {
namespace {

// The role under which each row stores its record's pointer; TaskAt reads back the same role.
constexpr int kTaskRole = Qt::UserRole;

} // namespace

FavouriteListView::FavouriteListView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("ListFavourites");
    SetUpTaskColumns(*this);
}

void FavouriteListView::ShowTasks(const TaskList& tasks) {
    clear();
    for (const auto& task : tasks) {
        auto* item = new QTreeWidgetItem;
        // Only a pointer is stored: the record stays owned by the group's task list.
        item->setData(0, kTaskRole, QVariant::fromValue(static_cast<void*>(task.get())));
        addTopLevelItem(item);
        // The item is added first because DrawRow finds its row by index.
        DrawRow(topLevelItemCount() - 1);
    }
}

TOptions* FavouriteListView::TaskAt(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    // A row past the end gives null instead of reading a missing item.
    return item ? static_cast<TOptions*>(item->data(0, kTaskRole).value<void*>()) : nullptr;
}

std::vector<int> FavouriteListView::SelectedRows() const {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : selectedItems())
        rows.push_back(indexOfTopLevelItem(item));
    // selectedItems comes in the order of selection. Sorting ascending lets callers take front()
    // as the lowest row and erase rows from the back.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FavouriteListView::SelectRow(int row) {
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item);
        scrollToItem(item);
    }
}

void FavouriteListView::DrawRow(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    const TOptions& task = *TaskAt(row);
    const TaskColumnTexts texts = TaskColumnsOf(task);
    for (int column = 0; column < kTaskColumns; ++column)
        item->setText(column, QString::fromStdString(texts[column]));
    item->setIcon(0, icons::RowImage(RowImageOf(task)));
}

QTreeWidget* NewGroupList() {
    auto* list = new QTreeWidget;
    list->setObjectName("TreeFavourites");
    list->setHeaderLabels({QObject::tr("Group")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    return list;
}

} // namespace karvelo
