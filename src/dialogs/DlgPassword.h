#pragma once

#include "dialogs/HelpContexts.h"
#include "dialogs/OKBottomDlg.h"

#include <string>

class QLabel;
class QLineEdit;

namespace karvelo {

// Asks for the program password that guards the display of the stored
// passwords.
class TDlgPassword : public TOKBottomDlg {
    Q_OBJECT
public:
    static constexpr int kHelpContext = help::kPassword;

    explicit TDlgPassword(QWidget* parent = nullptr);

    // The note that an empty password turns the protection off; hidden when
    // the password is only checked.
    void SetNoteVisible(bool visible);
    // The caption and the label above the edit, for setting or confirming
    // a new password.
    void SetPrompt(const QString& caption, const QString& label);
    // The password as typed, read after OK.
    std::string Password() const;

private:
    QLabel* label_;
    QLabel* note_;
    QLineEdit* password_;
};

} // namespace karvelo
