#pragma once

#include "dialogs/DlgAskName.h"

namespace karvelo {

// Asks for the name of a new favourites group.
class TDlgFavNewFolder : public TDlgAskName {
    Q_OBJECT
public:
    explicit TDlgFavNewFolder(QWidget* parent = nullptr);
};

} // namespace karvelo
