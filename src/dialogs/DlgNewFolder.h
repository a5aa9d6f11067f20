#pragma once

#include "dialogs/DlgAskName.h"

namespace karvelo {

// Asks for the name of a new folder in the local files view.
class TDlgNewFolder : public TDlgAskName {
    Q_OBJECT
public:
    explicit TDlgNewFolder(QWidget* parent = nullptr);
};

} // namespace karvelo
