#include "mainwindow/TaskListView.h"

#include "icons/IconSet.h"

#include <QCollator>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace karvelo {
namespace {

constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kRowImageRole = Qt::UserRole + 2;
constexpr int kImageSize = 16;
// Header images of the sort column.
constexpr int kArrowAscending = 15;
constexpr int kArrowDescending = 16;

// The state image and the row image side by side, at normal and double
// pixel density; made once per pair.
QIcon RowIcon(int rowImage, int stateImage) {
    static QHash<int, QIcon> made;
    const int key = rowImage * 64 + stateImage + 1;
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QIcon icon;
    for (int scale : {1, 2}) {
        const int side = kImageSize * scale;
        QPixmap picture(2 * side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        if (stateImage >= 0)
            painter.drawPixmap(0, 0, icons::StateImage(stateImage).pixmap(QSize(side, side), 1.0));
        painter.drawPixmap(side, 0, icons::RowImage(rowImage).pixmap(QSize(side, side), 1.0));
        painter.end();
        picture.setDevicePixelRatio(scale);
        icon.addPixmap(picture);
    }
    return made.insert(key, icon).value();
}

// Text comparison in the user's locale; one collator serves every sort.
int CompareTexts(const QString& a, const QString& b) {
    static const QCollator collator;
    return collator.compare(a, b);
}

// The integer before the last "%" of a progress text; -1 when it is none.
int ProgressValue(const QString& text) {
    bool ok = false;
    const int value = text.left(text.lastIndexOf('%')).toInt(&ok);
    return ok ? value : -1;
}

// A row of a task list; it owns the task record and orders rows by the
// list's sort column.
class TaskItem : public QTreeWidgetItem {
public:
    explicit TaskItem(std::unique_ptr<TOptions> task) : task_(std::move(task)) {}
    TOptions* Task() const { return task_.get(); }
    std::unique_ptr<TOptions> Release() { return std::move(task_); }

    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget()->sortColumn();
        const auto& that = static_cast<const TaskItem&>(other);
        switch (column) {
        case 1:
            return ProgressValue(text(1)) < ProgressValue(other.text(1));
        case 2:
            return task_->Size() < that.task_->Size();
        default:
            return CompareTexts(text(column), other.text(column)) < 0;
        }
    }

private:
    std::unique_ptr<TOptions> task_;
};

TaskItem* ItemOf(QTreeWidgetItem* item) {
    return static_cast<TaskItem*>(item);
}

} // namespace

TaskListView::TaskListView(const QString& objectName, QWidget* parent) : QTreeWidget(parent) {
    setObjectName(objectName);
    setColumnCount(6);
    setHeaderLabels({tr("Name"), tr("Progress"), tr("Size"), tr("Web location"),
                     tr("Location on disk"), tr("Comment")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(2 * kImageSize, kImageSize));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &TaskListView::HeaderClicked);
}

int TaskListView::AddTask(std::unique_ptr<TOptions> task) {
    addTopLevelItem(new TaskItem(std::move(task)));
    return topLevelItemCount() - 1;
}

std::unique_ptr<TOptions> TaskListView::TakeTask(int row) {
    std::unique_ptr<QTreeWidgetItem> item(takeTopLevelItem(row));
    return item ? ItemOf(item.get())->Release() : nullptr;
}

TOptions* TaskListView::TaskAt(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? ItemOf(item)->Task() : nullptr;
}

int TaskListView::RowOf(const TOptions* task) const {
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (ItemOf(topLevelItem(row))->Task() == task)
            return row;
    return -1;
}

std::vector<TOptions*> TaskListView::Tasks() const {
    std::vector<TOptions*> tasks;
    tasks.reserve(topLevelItemCount());
    for (int row = 0; row < topLevelItemCount(); ++row)
        tasks.push_back(TaskAt(row));
    return tasks;
}

std::vector<int> TaskListView::SelectedRows() const {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : selectedItems())
        rows.push_back(indexOfTopLevelItem(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TaskListView::SelectRow(int row) {
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(std::clamp(row, 0, topLevelItemCount() - 1))) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}

void TaskListView::SetRowTexts(int row, const std::array<std::string, 6>& texts) {
    QTreeWidgetItem* item = topLevelItem(row);
    for (int column = 0; column < 6; ++column)
        item->setText(column, QString::fromStdString(texts[column]));
}

void TaskListView::SetRowImages(int row, int rowImage, int stateImage) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (item->data(0, kRowImageRole) == rowImage && item->data(0, kStateRole) == stateImage)
        return;
    item->setData(0, kRowImageRole, rowImage);
    item->setData(0, kStateRole, stateImage);
    item->setIcon(0, RowIcon(rowImage, stateImage));
}

int TaskListView::StateImageAt(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->data(0, kStateRole).isValid() ? item->data(0, kStateRole).toInt() : -1;
}

void TaskListView::SortBy(int column, bool ascending) {
    sortTag_ = column | (ascending ? kAscending : 0);
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    ClearHeaderImages();
    headerItem()->setIcon(column, icons::RowImage(ascending ? kArrowAscending : kArrowDescending));
    sortItems(column, order);
}

void TaskListView::SortByFinishTime() {
    std::vector<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items.push_back(takeTopLevelItem(0));
    auto finishOf = [](QTreeWidgetItem* item) { return ItemOf(item)->Task()->LastFinish(); };
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return finishOf(a) < finishOf(b);
    });
    for (QTreeWidgetItem* item : items)
        addTopLevelItem(item);
    ClearHeaderImages();
}

void TaskListView::ClearHeaderImages() {
    for (int column = 0; column < columnCount(); ++column)
        headerItem()->setIcon(column, QIcon());
}

void TaskListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_A &&
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
            Qt::ControlModifier) {
        if (static_cast<int>(selectedItems().size()) == topLevelItemCount())
            clearSelection();
        else
            selectAll();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TaskListView::HeaderClicked(int column) {
    const bool same = (sortTag_ & ~kAscending) == column;
    SortBy(column, !(same && (sortTag_ & kAscending)));
}

} // namespace karvelo
