/*
 * Builds a password prompt: a label, an optional note and a masked line edit stacked in the dialog
 * body, and reads the typed text back as a std::string.
 */
#include "dialogs/DlgPassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvelo {

TDlgPassword::TDlgPassword(QWidget* parent) : TOKBottomDlg(kHelpContext, parent) {
    setObjectName("DlgPassword");
    setWindowTitle(QStringLiteral("Password"));
    // A title bar without the close, minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CancelButton()->setText(QStringLiteral("&Cancel"));
    password_ = new QLineEdit;
    password_->setObjectName("Password");
    password_->setEchoMode(QLineEdit::Password);
    password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    label_ = new QLabel(QStringLiteral("Enter your &password to see passwords to servers etc:"));
    label_->setObjectName("LabelPassword");
    // Makes the label's &p mnemonic move focus to the password field.
    label_->setBuddy(password_);
    // Shown until SetNoteVisible(false) hides it.
    note_ = new QLabel(QStringLiteral("(nothing to disable protection)"));
    note_->setObjectName("LabelNote");
    Body()->addWidget(label_);
    Body()->addWidget(note_);
    Body()->addWidget(password_);
    password_->setFocus();
}

void TDlgPassword::SetNoteVisible(bool visible) {
    note_->setVisible(visible);
}

// The buddy link stays, so a new label with an & mnemonic still focuses the field.
void TDlgPassword::SetPrompt(const QString& caption, const QString& label) {
    setWindowTitle(caption);
    label_->setText(label);
}

// Converts to UTF-8; an empty field gives an empty string.
std::string TDlgPassword::Password() const {
    return password_->text().toStdString();
}

} // namespace karvelo
