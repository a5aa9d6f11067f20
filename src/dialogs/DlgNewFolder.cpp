/*
 * Configures TDlgAskName with the object name, title, prompt and edit name for a new local folder.
 */
#include "dialogs/DlgNewFolder.h"

namespace karvelo {

TDlgNewFolder::TDlgNewFolder(QWidget* parent)
    : TDlgAskName({"DlgNewFolder", QStringLiteral("Create new folder"),
                   QStringLiteral("Enter the name for new &folder:"), "Edit1"},
                  parent) {}

} // namespace karvelo
