/*
 * Turns a tree widget into a flat list whose rows can be reordered. The Up and Down buttons and
 * internal drags each turn the selection flags into a new row order, and Reorder rebuilds the
 * top-level rows from it. The view's own drop handling is bypassed: a drop only names the target
 * row, and DropOn does the move. A timer lives from the start to the end of a drag and scrolls the
 * view when the pointer nears an edge.
 */
#include "dialogs/OrderedList.h"

#include "dialogs/ControlMakers.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace karvelo {

TOrderedList::TOrderedList(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(true);
    // The drag timer scrolls instead of the view's own scrolling.
    setAutoScroll(false);
}

std::vector<bool> TOrderedList::SelectedRows() const {
    // Holds one flag per top-level row, in row order; child items are not looked at.
    std::vector<bool> selected(static_cast<size_t>(topLevelItemCount()));
    for (int i = 0; i < topLevelItemCount(); ++i)
        selected[static_cast<size_t>(i)] = topLevelItem(i)->isSelected();
    return selected;
}

void TOrderedList::Reorder(const RowOrder& order) {
    // Items are picked by their old index before any is taken out, because taking items out shifts
    // the indexes. Every index in order must name an existing row.
    std::vector<QTreeWidgetItem*> rows;
    for (int index : order)
        rows.push_back(topLevelItem(index));
    QTreeWidgetItem* current = currentItem();
    const std::vector<bool> selected = SelectedRows();
    std::vector<bool> keep;
    for (int index : order)
        keep.push_back(selected[static_cast<size_t>(index)]);
    // takeTopLevelItem detaches a row without deleting it, so the same items are added back in the
    // new order.
    while (topLevelItemCount() > 0)
        takeTopLevelItem(0);
    for (QTreeWidgetItem* row : rows)
        addTopLevelItem(row);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setSelected(keep[i]);
    // NoUpdate restores the current row without disturbing the selection that was just rebuilt.
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

void TOrderedList::MoveUp() {
    if (const auto order = MoveBlockUp(SelectedRows()))
        Reorder(*order);
}

void TOrderedList::MoveDown() {
    if (const auto order = MoveBlockDown(SelectedRows()))
        Reorder(*order);
}

void TOrderedList::startDrag(Qt::DropActions actions) {
    dragTimer_ = new QTimer(this);
    dragTimer_->setInterval(150);
    connect(dragTimer_, &QTimer::timeout, this, &TOrderedList::ScrollNearEdge);
    dragTimer_->start();
    // The base startDrag returns only when the drag has ended, so EndDrag removes the timer once
    // the drop or the cancel is over.
    QTreeWidget::startDrag(actions);
    EndDrag();
}

void TOrderedList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TOrderedList::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // A drop is allowed only from this list, and only onto a row that is not part of the moved
    // block.
    if (event->source() == this && target && !target->isSelected())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TOrderedList::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // IgnoreAction stops the view from removing the dragged rows as it would after a move; DropOn
    // reorders them instead.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (event->source() == this && target)
        DropOn(target);
}

void TOrderedList::DropOn(QTreeWidgetItem* target) {
    if (const auto order = MoveBlockTo(SelectedRows(), indexOfTopLevelItem(target)))
        Reorder(*order);
}

void TOrderedList::ScrollNearEdge() {
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    // For example, with 20-pixel rows the top 10 pixels scroll up one step on each 150 ms tick. An
    // empty list assumes 16-pixel rows.
    const int rowHeight = topLevelItemCount() > 0 ? visualItemRect(topLevelItem(0)).height() : 16;
    QScrollBar* bar = verticalScrollBar();
    if (pointer.y() >= 0 && pointer.y() < rowHeight / 2)
        bar->setValue(bar->value() - 1);
    else if (pointer.y() <= viewport()->height() &&
             pointer.y() > viewport()->height() - rowHeight / 2)
        bar->setValue(bar->value() + 1);
}

void TOrderedList::EndDrag() {
    delete dragTimer_;
    dragTimer_ = nullptr;
}

QWidget* MoveButtons(TOrderedList* list, const char* prefix) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton* up = controls::Button((std::string(prefix) + "Up").c_str(), QStringLiteral("Up"));
    QPushButton* down =
        controls::Button((std::string(prefix) + "Down").c_str(), QStringLiteral("Down"));
    up->setIcon(list->style()->standardIcon(QStyle::SP_ArrowUp));
    down->setIcon(list->style()->standardIcon(QStyle::SP_ArrowDown));
    QObject::connect(up, &QPushButton::clicked, list, &TOrderedList::MoveUp);
    QObject::connect(down, &QPushButton::clicked, list, &TOrderedList::MoveDown);
    layout->addWidget(up);
    layout->addWidget(down);
    // The stretch keeps both buttons at the top of the column.
    layout->addStretch(1);
    return box;
}

} // namespace karvelo
