/*
 * Presents one kind of the task lists as a Qt table model. It registers as an observer of the
 * lists when constructed and removes itself when destroyed. The lists call paired hooks around
 * each change (adding, removing, reordering), which the model turns into Qt's begin/end
 * notifications. Per-task row data (cached column texts and the two images) lives in a hash keyed
 * by the record's address; an entry is created on first lookup and dropped when the row leaves.
 * Texts are rebuilt only when marked stale and then read.
 */
#include "mainwindow/TaskListModel.h"

#include "icons/IconSet.h"
#include "mainwindow/RowList.h"

#include <QPainter>
#include <QPixmap>

namespace karvelo {
namespace {

// Each image is drawn 16 pixels square at normal density.
constexpr int kImageSize = 16;
// Header images of the sort column.
constexpr int kArrowAscending = 15;
constexpr int kArrowDescending = 16;

// The state image and the row image side by side, at normal and double
// pixel density; made once per pair.
QIcon RowIcon(int rowImage, int stateImage) {
    // The cache is static, so every model shares the composed icons.
    static QHash<int, QIcon> made;
    // The +1 gives a state image of -1 its own key; keys stay distinct while the state image lies
    // in -1..62, e.g. row image 3 with state 5 gives 198.
    const int key = rowImage * 64 + stateImage + 1;
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QIcon icon;
    // Scale 1 makes a 32x16 picture and scale 2 a 64x32 one with device pixel ratio 2, so
    // high-density screens get the sharper one.
    for (int scale : {1, 2}) {
        const int side = kImageSize * scale;
        QPixmap picture(2 * side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // A negative state image leaves the left half transparent.
        if (stateImage >= 0)
            painter.drawPixmap(0, 0, icons::StateImage(stateImage).pixmap(QSize(side, side), 1.0));
        painter.drawPixmap(side, 0, icons::RowImage(rowImage).pixmap(QSize(side, side), 1.0));
        // The painter is ended before the pixmap is given its ratio and added to the icon.
        painter.end();
        picture.setDevicePixelRatio(scale);
        icon.addPixmap(picture);
    }
    return made.insert(key, icon).value();
}

} // namespace

TaskListModel::TaskListModel(TaskLists& lists, TaskListKind kind, QObject* parent)
    : QAbstractTableModel(parent), lists_(lists), kind_(kind) {
    lists_.AddObserver(this);
}

TaskListModel::~TaskListModel() {
    lists_.RemoveObserver(this);
}

// operator[] inserts a default Row for an unseen task, which is why the hash is mutable; a new Row
// starts with its texts wanted.
TaskListModel::Row& TaskListModel::RowData(const TOptions* task) const {
    return rows_[task];
}

void TaskListModel::TextsChanged(const TOptions* task) {
    RowData(task).textsWanted = true;
}

QString TaskListModel::Text(int row, int column) const {
    const TOptions* task = TaskAt(row);
    return task ? TextOf(*task, column) : QString();
}

QString TaskListModel::TextOf(const TOptions& task, int column) const {
    // An out-of-range column returns empty without creating a Row.
    if (column < 0 || column >= kTaskColumns)
        return {};
    Row& data = RowData(&task);
    // All columns are rebuilt at once from TaskColumnsOf and then cached until TextsChanged marks
    // them stale again.
    if (data.textsWanted) {
        const TaskColumnTexts texts = TaskColumnsOf(task);
        for (int c = 0; c < kTaskColumns; ++c)
            data.texts[c] = QString::fromStdString(texts[c]);
        data.textsWanted = false;
    }
    return data.texts[column];
}

bool TaskListModel::SetImages(int row, int rowImage, int stateImage) {
    const TOptions* task = TaskAt(row);
    if (!task)
        return false;
    Row& data = RowData(task);
    // An unchanged pair sends no signal, so views are not repainted for nothing.
    if (rowImage == data.rowImage && stateImage == data.stateImage)
        return false;
    data.rowImage = rowImage;
    data.stateImage = stateImage;
    // Only the first column carries the images, so only its decoration is announced.
    emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
    return true;
}

int TaskListModel::StateImageAt(int row) const {
    const TOptions* task = TaskAt(row);
    return task ? RowData(task).stateImage : kStateNone;
}

int TaskListModel::StateImageOf(const TOptions* task) const {
    // Unlike StateImageAt, this lookup creates no entry for a task without a row.
    const auto found = rows_.constFind(task);
    return found == rows_.constEnd() ? kStateNone : found->stateImage;
}

void TaskListModel::SetArrow(int column, bool ascending) {
    arrowColumn_ = column;
    arrowAscending_ = ascending;
    // The whole header is refreshed, so the column that loses the arrow is repainted too.
    emit headerDataChanged(Qt::Horizontal, 0, kTaskColumns - 1);
}

int TaskListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : lists_.Count(kind_);
}

int TaskListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kTaskColumns;
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Text(index.row(), index.column());
    if (role == Qt::DecorationRole && index.column() == 0) {
        const TOptions* task = TaskAt(index.row());
        const Row& row = RowData(task);
        // A row image below zero means no images were set yet, so the cell has no decoration.
        return row.rowImage < 0 ? QVariant() : QVariant(RowIcon(row.rowImage, row.stateImage));
    }
    return {};
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kTaskColumns)
        return {};
    if (role == Qt::DisplayRole)
        return TaskColumnCaptions().at(section);
    // An arrow column of -1 never matches a section, so no arrow shows.
    if (role == Qt::DecorationRole && section == arrowColumn_)
        return icons::RowImage(arrowAscending_ ? kArrowAscending : kArrowDescending);
    return {};
}

void TaskListModel::RowsAdding(TaskListKind list, int first, int last) {
    // Qt is told only of insertions into this model's own kind; the range is kept so rowsJoined
    // can report it after endInsertRows.
    if (list == kind_)
        beginInsertRows({}, first, last);
    added_[0] = first;
    added_[1] = last;
}

void TaskListModel::RowsAdded(TaskListKind list) {
    if (list != kind_)
        return;
    endInsertRows();
    emit rowsJoined(added_[0], added_[1]);
}

void TaskListModel::RowRemoving(TaskListKind list, int row, TOptions& task) {
    if (list != kind_)
        return;
    // rowLeaving is sent before beginRemoveRows so listeners can still read the row and its task.
    emit rowLeaving(row);
    beginRemoveRows({}, row, row);
    rows_.remove(&task);
}

void TaskListModel::RowRemoved(TaskListKind list) {
    if (list == kind_)
        endRemoveRows();
}

void TaskListModel::Reordering(TaskListKind list) {
    if (list != kind_)
        return;
    // Each persistent index (selection, current row) is paired with the record it points at,
    // before the list changes order.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    movingIndexes_.clear();
    movingTasks_.clear();
    for (const QModelIndex& index : persistentIndexList()) {
        movingIndexes_.push_back(index);
        movingTasks_.push_back(TaskAt(index.row()));
    }
}

void TaskListModel::Reordered(TaskListKind list) {
    if (list != kind_)
        return;
    QModelIndexList from, to;
    for (size_t i = 0; i < movingTasks_.size(); ++i) {
        from.push_back(movingIndexes_[static_cast<int>(i)]);
        // Each index moves to its record's new row and keeps its column; the snapshot is then
        // cleared.
        to.push_back(index(RowOf(movingTasks_[i]), movingIndexes_[static_cast<int>(i)].column()));
    }
    changePersistentIndexList(from, to);
    movingIndexes_.clear();
    movingTasks_.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TaskListModel::RowChanged(TaskListKind list, int row) {
    if (list != kind_)
        return;
    // The texts are marked stale first, so views that repaint on the signal see fresh text.
    TextsChanged(TaskAt(row));
    emit dataChanged(index(row, 0), index(row, kTaskColumns - 1));
}

} // namespace karvelo
