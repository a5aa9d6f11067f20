#pragma once

#include "dialogs/OKBottomDlg.h"

#include <string>

class QLineEdit;

namespace karvelo {

// What a name-asking dialog shows: its own objectName, its title, the
// caption of its edit (with the edit's mnemonic) and the edit's objectName.
struct NameQuestion {
    const char* dialogName;
    QString title;
    QString caption;
    const char* editName;
};

// Asks for one name; the caller checks what it gets after OK.
class TDlgAskName : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TDlgAskName(const NameQuestion& question, QWidget* parent = nullptr);

    // The name as typed, read after OK.
    std::string Name() const;

protected:
    // The edit takes the focus whenever the dialog is activated.
    void changeEvent(QEvent* event) override;

private:
    QLineEdit* edit_;
};

} // namespace karvelo
