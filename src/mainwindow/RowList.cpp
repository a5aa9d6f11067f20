#include "mainwindow/RowList.h"

#include "mainwindow/TaskRow.h"

#include <QHeaderView>
#include <QObject>
#include <QTreeWidget>

namespace karvelo {

void SetUpRowList(QTreeWidget& list, const QStringList& captions) {
    list.setColumnCount(static_cast<int>(captions.size()));
    list.setHeaderLabels(captions);
    list.setRootIsDecorated(false);
    list.setUniformRowHeights(true);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void SetUpTaskColumns(QTreeWidget& list) {
    SetUpRowList(list, {QObject::tr("Name"), QObject::tr("Progress"), QObject::tr("Size"),
                        QObject::tr("Web location"), QObject::tr("Location on disk"),
                        QObject::tr("Comment")});
    static_assert(kTaskColumns == 6);
    const int widths[] = {240, 70, 100, 260, 220};
    for (int column = 0; column < kTaskColumns - 1; ++column)
        list.header()->resizeSection(column, widths[column]);
}

} // namespace karvelo
