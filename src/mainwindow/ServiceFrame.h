#pragma once

#include "model/DateTime.h"
#include "model/Options.h"

#include <functional>

class QDialog;
class QWidget;

namespace karvelo {

class Prompter;

// What the window lends the services that are not pages (finish actions,
// dial-up, the work-time clock): the frame that parents their dialogs, the
// prompter, the clock, the runner of the small dialogs and the settings
// record, which start-up makes after the services are built.
struct ServiceFrame {
    QWidget* frame = nullptr;
    Prompter* prompter = nullptr;
    std::function<TDateTime()> now;
    std::function<bool(QDialog&)> runDialog;
    std::function<TOptions&()> settings;
};

} // namespace karvelo
