/*
 * Builds a one-edit dialog from a NameQuestion and returns the typed text unchanged. The focus
 * goes back to the edit whenever the dialog becomes active.
 */
#include "dialogs/DlgAskName.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace karvelo {

// The help context is 0, unlike the other dialogs, which pass a help constant.
TDlgAskName::TDlgAskName(const NameQuestion& question, QWidget* parent) : TOKBottomDlg(0, parent) {
    setObjectName(question.dialogName);
    setWindowTitle(question.title);
    edit_ = new QLineEdit;
    edit_->setObjectName(question.editName);
    auto* label = new QLabel(question.caption);
    label->setBuddy(edit_);
    Body()->addWidget(label);
    Body()->addWidget(edit_);
    edit_->setFocus();
}

std::string TDlgAskName::Name() const {
    return edit_->text().toStdString();
}

void TDlgAskName::changeEvent(QEvent* event) {
    TOKBottomDlg::changeEvent(event);
    // Renewing the focus on each activation sends typing straight to the edit, even after another
    // window was active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        edit_->setFocus();
}

} // namespace karvelo
