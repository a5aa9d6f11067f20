#pragma once

#include "dialogs/DlgOptions.h"
#include "dialogs/DlgRunProperties.h"

namespace karvelo {

// The options editor of the task properties dialog: the options dialog on
// the task's record, opened at the page the request names, with the
// request's boxes unchecked and its list focused. On OK the controls are
// stored into the record.
TDlgRunProperties::OptionsEditor TaskOptionsEditor(TOptions& settings, Prompter& prompter,
                                                   OptionsServices services, QWidget* parent);

} // namespace karvelo
