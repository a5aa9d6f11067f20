#pragma once

#include "dialogs/OKBottomDlg.h"

#include <string>

class QLineEdit;

namespace karvelo {

// Asks for the name of a new folder in the local files view.
class TDlgNewFolder : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TDlgNewFolder(QWidget* parent = nullptr);

    // The name as typed, read after OK.
    std::string Name() const;

private:
    QLineEdit* edit1_;
};

} // namespace karvelo
