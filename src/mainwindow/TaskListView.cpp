/*
 * Shows one kind of task list through a TaskListModel that the view owns. A sort reorders the
 * shared TaskLists itself inside lists_.Change, so row numbers are always positions in that list.
 * The sort state lives in sortTag_ and arrowShown_: Sort and HeaderClicked set it, and SortAgain
 * replays it. DrawRow marks a row's texts stale and sets its images through the model. The
 * rowLeaving and rowsRemoved signals together hand a lone selection on to the row that takes its
 * place.
 */
#include "mainwindow/TaskListView.h"

#include "mainwindow/RowList.h"
#include "mainwindow/TaskListModel.h"
#include "mainwindow/TaskRow.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>

namespace karvelo {
namespace {

constexpr int kImageSize = 16;

// The integer before the last "%" of a progress text; -1 when it is none.
int ProgressValue(const QString& text) {
    bool ok = false;
    // lastIndexOf gives -1 when there is no "%", and left(-1) keeps the whole text. For example
    // "75%" gives "75" and so 75, while "?", "" and "12.5%" fail toInt and give -1.
    const int value = text.left(text.lastIndexOf('%')).toInt(&ok);
    return ok ? value : -1;
}

// Paints a cell as usual, then, while the list shows grid lines, a line
// along its right and bottom edges.
class GridDelegate : public QStyledItemDelegate {
public:
    // The delegate holds a reference to the view's showGrid_, so SetShowGrid takes effect at the
    // next paint without telling the delegate. The view is its parent, so the delegate never
    // outlives that flag.
    GridDelegate(const bool& shown, QObject* parent) : QStyledItemDelegate(parent), shown_(shown) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!shown_)
            return;
        // save and restore keep the grid pen from reaching the painting of later cells.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        // Each cell draws only its bottom and right edges; the neighbouring cells' lines close the
        // grid on the other two sides.
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    const bool& shown_;
};

} // namespace

TaskListView::TaskListView(const QString& objectName, TaskLists& lists, TaskListKind kind,
                           QWidget* parent)
    : QTreeView(parent), lists_(lists), kind_(kind), model_(new TaskListModel(lists, kind, this)) {
    setObjectName(objectName);
    setModel(model_);
    SetUpTaskColumns(*this);
    // Two image widths by one: 32 by 16 pixels.
    setIconSize(QSize(2 * kImageSize, kImageSize));
    header()->setSectionsClickable(true);
    // The header's own indicator stays off; Sort shows the arrow through the model's SetArrow
    // instead.
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &TaskListView::HeaderClicked);
    setItemDelegate(new GridDelegate(showGrid_, this));
    // RowLeaving runs before the removal and notes whether the leaving row was the only one
    // selected.
    connect(model_, &TaskListModel::rowLeaving, this, &TaskListView::RowLeaving);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] {
        // Example: the only selected row 4 of 5 leaves, 4 rows remain, and min(4, 3) selects row
        // 3. reselect_ is reset in every case, so a later removal never reuses an old row.
        if (reselect_ >= 0 && RowCount() > 0)
            SelectRow(std::min(reselect_, RowCount() - 1));
        reselect_ = -1;
    });
}

// The model goes first, without telling a selection whose listeners may
// be half destroyed by now.
TaskListView::~TaskListView() {
    const QSignalBlocker quiet(this);
    setModel(nullptr);
    // Deleted here, before QObject's child cleanup would reach it, while the blocker above still
    // holds.
    delete model_;
}

TOptions* TaskListView::TaskAt(int row) const {
    return model_->TaskAt(row);
}

int TaskListView::RowOf(const TOptions* task) const {
    return model_->RowOf(task);
}

int TaskListView::RowOf(const TaskRef& ref) const {
    // Asks the lists rather than the model, so the answer follows the record through any reorder.
    return lists_.RowOf(kind_, ref);
}

int TaskListView::RowCount() const {
    return lists_.Count(kind_);
}

std::vector<TOptions*> TaskListView::Tasks() const {
    return lists_.Tasks(kind_);
}

QString TaskListView::Text(int row, int column) const {
    return model_->Text(row, column);
}

// Read from the selection's ranges: a list with every row selected holds
// one range, not an index per cell.
std::vector<int> TaskListView::SelectedRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    // Ranges may overlap (for example 0-2 and 2-3), so the rows are sorted and made unique: 0, 1,
    // 2, 3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TaskListView::SelectRow(int row) {
    clearSelection();
    if (RowCount() == 0)
        return;
    // Out-of-range rows are clamped: with 4 rows, row 10 selects row 3 and row -1 selects row 0.
    const QModelIndex index = model_->index(std::clamp(row, 0, RowCount() - 1), 0);
    // setCurrentIndex also moves the current row, so the keyboard continues from it.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

void TaskListView::SetRowSelected(int row, bool selected) {
    selectionModel()->select(model_->index(row, 0), (selected ? QItemSelectionModel::Select
                                                              : QItemSelectionModel::Deselect) |
                                                        QItemSelectionModel::Rows);
}

void TaskListView::RowLeaving(int row) {
    const std::vector<int> selected = SelectedRows();
    // Only a lone selection is handed on; with several rows selected, the removal leaves the rest
    // as they are.
    if (selected.size() == 1 && selected.front() == row)
        reselect_ = row;
}

void TaskListView::DrawRow(int row, TDateTime now) {
    const TOptions* task = TaskAt(row);
    if (!task)
        return;
    // Only marks the texts as stale; TaskColumnsOf runs when a view or sort next reads them.
    model_->TextsChanged(task);
    // The rows on screen are painted again at the next turn of the event
    // loop, however many rows changed meanwhile; rows out of sight make
    // their texts only when they come into view.
    viewport()->update();
    model_->SetImages(row, RowImageOf(*task), StateImageOf(*task, now));
}

// Sets the given images directly, without reading them from the task.
void TaskListView::SetRowImages(int row, int rowImage, int stateImage) {
    model_->SetImages(row, rowImage, stateImage);
}

int TaskListView::StateImageAt(int row) const {
    return model_->StateImageAt(row);
}

void TaskListView::SetShowGrid(bool shown) {
    showGrid_ = shown;
    viewport()->update();
}

void TaskListView::SortBy(int column, bool ascending) {
    Sort(column, ascending, false);
}

void TaskListView::Sort(int column, bool ascending, bool write) {
    // For example, column 3 ascending gives 0x403, and column 3 descending gives 3.
    sortTag_ = column | (ascending ? kAscending : 0);
    model_->SetArrow(column, ascending);
    arrowShown_ = true;
    lists_.Change([this, column, ascending, write](TaskLists::Edit& edit) {
        edit.Reorder(kind_, SortedRows(column, ascending));
        // Only SortAgain writes the list; a header click reorders it without writing.
        if (write)
            edit.Write(kind_);
    });
}

// Each row's key is made once: a number for Progress and Size, the text's
// collation key for the others.
std::vector<int> TaskListView::SortedRows(int column, bool ascending) const {
    const int count = RowCount();
    std::vector<int64_t> numbers;
    std::vector<QCollatorSortKey> texts;
    // Text comparison in the user's locale; one collator serves every sort.
    static const QCollator collator;
    for (int row = 0; row < count; ++row) {
        // Progress sorts by its text's number, so rows whose progress does not parse (-1) come
        // first when ascending.
        if (column == 1)
            numbers.push_back(ProgressValue(model_->Text(row, 1)));
        else if (column == 2)
            numbers.push_back(TaskAt(row)->Size());
        else
            texts.push_back(collator.sortKey(model_->Text(row, column)));
    }
    const auto before = [&](int a, int b) {
        // Only one of the two key vectors is filled, so the empty one tells which kind of key to
        // compare.
        return numbers.empty() ? texts[a].compare(texts[b]) < 0 : numbers[a] < numbers[b];
    };
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Descending swaps the arguments instead of negating the result, so ties keep their current
    // order in both directions.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ascending ? before(a, b) : before(b, a); });
    return order;
}

void TaskListView::SortAgain() {
    if (arrowShown_)
        Sort(sortTag_ & ~kAscending, sortTag_ & kAscending, true);
}

void TaskListView::SortByFinishTime() {
    // sortTag_ is left alone, so SortAgain and header clicks go on from the remembered column. The
    // new order is not written.
    lists_.Change([this](TaskLists::Edit& edit) {
        edit.Reorder(kind_, [](const TOptions& a, const TOptions& b) {
            return a.LastFinish() < b.LastFinish();
        });
    });
    model_->SetArrow(-1, true);
    arrowShown_ = false;
}

void TaskListView::keyPressEvent(QKeyEvent* event) {
    // Shift and Alt must be up together with Ctrl; other modifiers are not checked.
    if (event->key() == Qt::Key_A &&
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
            Qt::ControlModifier) {
        // With an empty list, 0 equals 0, so the key only clears the selection.
        if (static_cast<int>(SelectedRows().size()) == RowCount())
            clearSelection();
        else
            selectAll();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TaskListView::HeaderClicked(int column) {
    const bool same = (sortTag_ & ~kAscending) == column;
    // A click on the column sorted ascending sorts it descending; any other click sorts ascending.
    // For example, with tag 0x402 a click on column 2 gives descending.
    SortBy(column, !(same && (sortTag_ & kAscending)));
}

} // namespace karvelo
