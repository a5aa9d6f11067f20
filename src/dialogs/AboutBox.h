#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace karvelo {

// The borderless window about the program: its picture, its version, and a
// panel of text that scrolls while the window is shown. "OK", Escape or a
// click anywhere but the button closes it.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ScrollStep();

    QWidget* panel_;
    QLabel* text_;
    QTimer* scrollTimer_;
};

} // namespace karvelo
