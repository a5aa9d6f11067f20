/*
 * Configures TDlgAskName with the object name, title, prompt and edit name for a new favourites
 * group.
 */
#include "dialogs/DlgFavNewFolder.h"

namespace karvelo {

TDlgFavNewFolder::TDlgFavNewFolder(QWidget* parent)
    : TDlgAskName({"DlgFavNewFolder", QStringLiteral("New favorites group"),
                   QStringLiteral("Enter the name for new &group:"), "EditNewFavFolder"},
                  parent) {}

} // namespace karvelo
