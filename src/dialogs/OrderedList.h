#pragma once

#include "dialogs/OptionsRules.h"

#include <QTreeWidget>

class QTimer;

namespace karvelo {

// A list of the options dialog whose rows the user reorders: Up and Down
// move the selected rows as one block, and so does dragging them onto
// another row of the same list. While a drag lasts, a timer scrolls the
// list when the pointer is near its top or bottom edge.
class TOrderedList : public QTreeWidget {
    Q_OBJECT
public:
    explicit TOrderedList(QWidget* parent = nullptr);

    void MoveUp();
    void MoveDown();
    // The selected rows dropped on target: upwards when it lies above the
    // first of them, else downwards.
    void DropOn(QTreeWidgetItem* target);
    // Puts the rows in a new order (old row indexes), keeping the selection.
    void Reorder(const RowOrder& order);
    std::vector<bool> SelectedRows() const;
    // The drag timer; it exists only while rows are dragged.
    QTimer* DragTimer() const { return dragTimer_; }

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ScrollNearEdge();
    void EndDrag();

    QTimer* dragTimer_ = nullptr;
};

// The Up and Down buttons of list, named prefix + "Up" and prefix + "Down".
QWidget* MoveButtons(TOrderedList* list, const char* prefix);

} // namespace karvelo
