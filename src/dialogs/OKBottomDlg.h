#pragma once

#include <QDialog>

class QDialogButtonBox;
class QPushButton;
class QVBoxLayout;

namespace karvelo {

class Prompter;

// The base of the program's OK/Cancel dialogs: the dialog's own controls
// above the OK/Cancel row, a "&Help" button beside them when the dialog has
// a help context, and a close query that can keep the dialog open.
class TOKBottomDlg : public QDialog {
    Q_OBJECT
public:
    // A help context of 0 shows no "&Help" button.
    explicit TOKBottomDlg(int helpContext = 0, QWidget* parent = nullptr);

    int HelpContext() const { return helpContext_; }
    // Every close (OK, Cancel, Escape, the window's close button) asks
    // CloseQuery first.
    void done(int result) override;

protected:
    // Where the dialog puts its own controls.
    QVBoxLayout* Body() const { return body_; }
    QDialogButtonBox* Buttons() const { return buttons_; }
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;
    // Asked before the dialog closes with `result` (Accepted or Rejected):
    // false keeps it open. Checks report their first problem and say false.
    virtual bool CloseQuery(int result);
    // Wide enough for the whole title beside the window manager's buttons.
    void showEvent(QShowEvent* event) override;

private:
    int helpContext_;
    QVBoxLayout* body_;
    QDialogButtonBox* buttons_;
};

} // namespace karvelo
