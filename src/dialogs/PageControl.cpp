/*
 * Replaces the tab widget's key handling so that Ctrl+Tab and Ctrl+Shift+Tab cycle only through
 * visible, enabled pages. Other keys, and lists with fewer than two pages, go to the base class.
 */
#include "dialogs/PageControl.h"

#include <QKeyEvent>

namespace karvelo {

void TPageControl::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab || !(event->modifiers() & Qt::ControlModifier) || count() < 2) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    // Adding count()-1 modulo count steps back by one: with four pages, going back from page 0
    // gives page 3. If no other page qualifies, the current page stays.
    const int step = back ? count() - 1 : 1;
    for (int page = (currentIndex() + step) % count(); page != currentIndex();
         page = (page + step) % count()) {
        if (isTabVisible(page) && isTabEnabled(page)) {
            setCurrentIndex(page);
            break;
        }
    }
    event->accept();
}

} // namespace karvelo
