#include "mainwindow/TaskListView.h"

#include "icons/IconSet.h"
#include "mainwindow/RowList.h"
#include "mainwindow/TaskRow.h"

#include <QCollator>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

namespace karvelo {
namespace {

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

// Paints a cell as usual, then, while the list shows grid lines, a line
// along its right and bottom edges.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(const bool& shown, QObject* parent) : QStyledItemDelegate(parent), shown_(shown) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!shown_)
            return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    const bool& shown_;
};

} // namespace

// A row of a task list: it owns the task record, keeps the list's index of
// tasks up to date, orders rows by the list's sort column and remembers the
// row it was last found at. Its texts are made from the task when they are
// first wanted after a change (to paint, sort or read the row), so a row
// that is redrawn while out of sight costs nothing more.
class TaskListView::Item : public QTreeWidgetItem {
public:
    Item(std::unique_ptr<TOptions> task, QHash<const TOptions*, Item*>& items)
        : task_(std::move(task)), items_(items) {
        items_.insert(task_.get(), this);
    }
    ~Item() override {
        if (task_)
            items_.remove(task_.get());
    }
    TOptions* Task() const { return task_.get(); }
    std::unique_ptr<TOptions> Release() {
        items_.remove(task_.get());
        return std::move(task_);
    }
    void TextsChanged() { textsWanted_ = true; }
    // False when the row already shows these images.
    bool SetImages(int rowImage, int stateImage) {
        if (rowImage == rowImage_ && stateImage == stateImage_)
            return false;
        rowImage_ = rowImage;
        stateImage_ = stateImage;
        return true;
    }
    int StateImage() const { return stateImage_; }

    QVariant data(int column, int role) const override {
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || column < 0 ||
            column >= kTaskColumns)
            return QTreeWidgetItem::data(column, role);
        if (textsWanted_ && task_) {
            const TaskColumnTexts texts = TaskColumnsOf(*task_);
            for (int c = 0; c < kTaskColumns; ++c)
                texts_[c] = QString::fromStdString(texts[c]);
            textsWanted_ = false;
        }
        return texts_[column];
    }

    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget()->sortColumn();
        const auto& that = static_cast<const Item&>(other);
        switch (column) {
        case 1:
            return ProgressValue(text(1)) < ProgressValue(other.text(1));
        case 2:
            return task_->Size() < that.task_->Size();
        default:
            return CompareTexts(text(column), other.text(column)) < 0;
        }
    }

    // The row at the last numbering; valid only while the list holds this
    // item there.
    int row = -1;

private:
    std::unique_ptr<TOptions> task_;
    QHash<const TOptions*, Item*>& items_;
    mutable std::array<QString, kTaskColumns> texts_;
    mutable bool textsWanted_ = true;
    int rowImage_ = -1; // no images yet
    int stateImage_ = kStateNone;
};

TaskListView::TaskListView(const QString& objectName, QWidget* parent) : QTreeWidget(parent) {
    setObjectName(objectName);
    SetUpTaskColumns(*this);
    setIconSize(QSize(2 * kImageSize, kImageSize));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &TaskListView::HeaderClicked);
    setItemDelegate(new GridDelegate(showGrid_, this));
}

// The items go while the index they update is still there, and without
// selection signals: whoever listens may be half destroyed by now.
TaskListView::~TaskListView() {
    const QSignalBlocker quiet(this);
    clear();
}

TaskListView::Item* TaskListView::ItemAt(int row) const {
    return static_cast<Item*>(topLevelItem(row));
}

int TaskListView::RowOfItem(const Item& item) const {
    if (ItemAt(item.row) != &item) {
        // Rows have moved (a sort, a removal): every row is numbered again,
        // once for all the look-ups that follow.
        for (int row = 0; row < topLevelItemCount(); ++row)
            ItemAt(row)->row = row;
    }
    return ItemAt(item.row) == &item ? item.row : -1;
}

int TaskListView::AddTask(std::unique_ptr<TOptions> task) {
    auto* item = new Item(std::move(task), items_);
    addTopLevelItem(item);
    item->row = topLevelItemCount() - 1;
    return item->row;
}

std::unique_ptr<TOptions> TaskListView::TakeTask(int row) {
    std::unique_ptr<Item> item(static_cast<Item*>(takeTopLevelItem(row)));
    return item ? item->Release() : nullptr;
}

TOptions* TaskListView::TaskAt(int row) const {
    const Item* item = ItemAt(row);
    return item ? item->Task() : nullptr;
}

int TaskListView::RowOf(const TaskRef& ref) const {
    const int row = RowOf(ref.task);
    return row >= 0 && ref.task->Id() == ref.id ? row : -1;
}

int TaskListView::RowOf(const TOptions* task) const {
    const auto found = items_.constFind(task);
    return found == items_.constEnd() ? -1 : RowOfItem(**found);
}

std::vector<TOptions*> TaskListView::Tasks() const {
    std::vector<TOptions*> tasks;
    tasks.reserve(topLevelItemCount());
    for (int row = 0; row < topLevelItemCount(); ++row)
        tasks.push_back(TaskAt(row));
    return tasks;
}

// Read from the selection's ranges: a list with every row selected holds
// one range, not an index per cell.
std::vector<int> TaskListView::SelectedRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TaskListView::SelectRow(int row) {
    clearSelection();
    if (topLevelItemCount() == 0)
        return;
    if (QTreeWidgetItem* item = topLevelItem(std::clamp(row, 0, topLevelItemCount() - 1))) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}

void TaskListView::DrawRow(int row, TDateTime now) {
    Item* item = ItemAt(row);
    item->TextsChanged();
    // The rows on screen are painted again at the next turn of the event
    // loop, however many rows changed meanwhile; rows out of sight make
    // their texts only when they come into view.
    viewport()->update();
    SetImages(*item, RowImageOf(*item->Task()), StateImageOf(*item->Task(), now));
}

void TaskListView::SetRowImages(int row, int rowImage, int stateImage) {
    SetImages(*ItemAt(row), rowImage, stateImage);
}

void TaskListView::SetImages(Item& item, int rowImage, int stateImage) {
    if (item.SetImages(rowImage, stateImage))
        item.setIcon(0, RowIcon(rowImage, stateImage));
}

int TaskListView::StateImageAt(int row) const {
    const Item* item = ItemAt(row);
    return item ? item->StateImage() : kStateNone;
}

void TaskListView::SetShowGrid(bool shown) {
    showGrid_ = shown;
    viewport()->update();
}

void TaskListView::SortBy(int column, bool ascending) {
    sortTag_ = column | (ascending ? kAscending : 0);
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    ClearHeaderImages();
    headerItem()->setIcon(column, icons::RowImage(ascending ? kArrowAscending : kArrowDescending));
    arrowShown_ = true;
    sortItems(column, order);
}

void TaskListView::SortAgain() {
    if (arrowShown_)
        SortBy(sortTag_ & ~kAscending, sortTag_ & kAscending);
}

void TaskListView::SortByFinishTime() {
    std::vector<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items.push_back(takeTopLevelItem(0));
    auto finishOf = [](QTreeWidgetItem* item) {
        return static_cast<Item*>(item)->Task()->LastFinish();
    };
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return finishOf(a) < finishOf(b);
    });
    for (QTreeWidgetItem* item : items)
        addTopLevelItem(item);
    ClearHeaderImages();
    arrowShown_ = false;
}

void TaskListView::ClearHeaderImages() {
    for (int column = 0; column < columnCount(); ++column)
        headerItem()->setIcon(column, QIcon());
}

void TaskListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_A &&
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
            Qt::ControlModifier) {
        if (static_cast<int>(SelectedRows().size()) == topLevelItemCount())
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
