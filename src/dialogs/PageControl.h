#pragma once

#include <QTabWidget>

namespace karvelo {

// A tab widget whose Ctrl+Tab and Ctrl+Shift+Tab go to the next and the
// previous page the user can see, stepping over hidden and disabled ones.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace karvelo
