#pragma once

class QDialog;
class QDialogButtonBox;

namespace karvelo {

// The OK / Cancel row at the bottom of the program's dialogs: "OK" is the
// default button and accepts, "Cancel" (also Escape) rejects.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

} // namespace karvelo
