/*
 * Sets up the window's record lists: whole rows are selected, several at once, nothing is edited
 * in place and no tree lines are drawn. The task lists get their seven captions and column widths,
 * with Status moved beside Progress on screen but hidden.
 */
#include "mainwindow/RowList.h"

#include "mainwindow/TaskRow.h"

#include <QHeaderView>
#include <QObject>
#include <QTreeWidget>

namespace karvelo {

void SetUpRowView(QTreeView& list) {
    list.setRootIsDecorated(false);
    list.setUniformRowHeights(true);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void SetUpRowList(QTreeWidget& list, const QStringList& captions) {
    list.setColumnCount(static_cast<int>(captions.size()));
    list.setHeaderLabels(captions);
    SetUpRowView(list);
}

QStringList TaskColumnCaptions() {
    // The captions below are in column order, so the count must be seven and Status must be the
    // last index.
    static_assert(kTaskColumns == 7 && kStatusColumn == 6);
    return {QObject::tr("Name"),         QObject::tr("Progress"),         QObject::tr("Size"),
            QObject::tr("Web location"), QObject::tr("Location on disk"), QObject::tr("Comment"),
            QObject::tr("Status")};
}

void SetUpTaskColumns(QTreeView& list) {
    SetUpRowView(list);
    const int widths[] = {240, 70, 100, 260, 220};
    for (int column = 0; column < 5; ++column)
        list.header()->resizeSection(column, widths[column]);
    // The status goes beside the progress, hidden until a list shows it;
    // its index stays the last, so stored sort columns keep their meaning.
    list.header()->resizeSection(kStatusColumn, 320);
    // moveSection changes only the visual order: Status keeps logical index 6 but shows third,
    // after Name and Progress.
    list.header()->moveSection(kStatusColumn, 2);
    list.setColumnHidden(kStatusColumn, true);
}

void SetUpTaskColumns(QTreeWidget& list) {
    SetUpRowList(list, TaskColumnCaptions());
    // The cast selects the QTreeView overload; without it this call would resolve to this same
    // function again.
    SetUpTaskColumns(static_cast<QTreeView&>(list));
}

} // namespace karvelo
