#pragma once

#include "core/TaskLists.h"
#include "mainwindow/TaskRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <array>

namespace karvelo {

// One list of the task lists as the rows of a view: the task columns, the
// row and state images in the first column, the sort arrow on the header.
// It owns no record. A row's texts are made from its task when they are
// first wanted after a change (to paint, sort or read the row), so a row
// drawn again while out of sight costs nothing more.
class TaskListModel : public QAbstractTableModel, private TaskListsObserver {
    Q_OBJECT
public:
    TaskListModel(TaskLists& lists, TaskListKind kind, QObject* parent = nullptr);
    ~TaskListModel() override;

    TaskLists& Lists() const { return lists_; }
    TaskListKind Kind() const { return kind_; }
    TOptions* TaskAt(int row) const { return lists_.At(kind_, row); }
    int RowOf(const TOptions* task) const { return lists_.RowOf(kind_, task); }

    // The task's texts are made again when next wanted.
    void TextsChanged(const TOptions* task);
    QString Text(int row, int column) const;
    QString TextOf(const TOptions& task, int column) const;
    // False when the row already shows these images.
    bool SetImages(int row, int rowImage, int stateImage);
    int StateImageAt(int row) const;
    // The state image the task's row shows; none for a task without a row.
    int StateImageOf(const TOptions* task) const;
    // The header's arrow: the column and direction, or none (column -1).
    void SetArrow(int column, bool ascending);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // Rows joined the end of the list, or one is about to leave it.
    void rowsJoined(int first, int last);
    void rowLeaving(int row);

private:
    struct Row {
        std::array<QString, kTaskColumns> texts;
        bool textsWanted = true;
        int rowImage = -1; // no images yet
        int stateImage = kStateNone;
    };
    Row& RowData(const TOptions* task) const;

    void RowsAdding(TaskListKind list, int first, int last) override;
    void RowsAdded(TaskListKind list) override;
    void RowRemoving(TaskListKind list, int row, TOptions& task) override;
    void RowRemoved(TaskListKind list) override;
    void Reordering(TaskListKind list) override;
    void Reordered(TaskListKind list) override;
    void RowChanged(TaskListKind list, int row) override;

    TaskLists& lists_;
    TaskListKind kind_;
    mutable QHash<const TOptions*, Row> rows_;
    // The records under the persistent indexes (the selection, the
    // current row) while the rows change their order.
    QList<QPersistentModelIndex> movingIndexes_;
    std::vector<const TOptions*> movingTasks_;
    int added_[2] = {0, -1};
    int arrowColumn_ = 0;
    bool arrowAscending_ = true;
};

} // namespace karvelo
