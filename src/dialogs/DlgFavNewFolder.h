#pragma once

#include "dialogs/OKBottomDlg.h"

#include <string>

class QLineEdit;

namespace karvelo {

// Asks for the name of a new favourites group.
class TDlgFavNewFolder : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TDlgFavNewFolder(QWidget* parent = nullptr);

    // The name as typed, read after OK.
    std::string Name() const;

protected:
    // The name's edit takes the focus whenever the dialog is activated.
    void changeEvent(QEvent* event) override;

private:
    QLineEdit* editName_;
};

} // namespace karvelo
