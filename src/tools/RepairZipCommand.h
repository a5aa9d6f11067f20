#pragma once

#include "platform/Prompter.h"

#include <optional>
#include <string>

class QWidget;

namespace karvelo {

struct RepairPaths {
    std::string source;
    std::string destination;
};

// Asks for the damaged archive and for the file to write the repaired copy
// to (proposing "NAME REPAIRED.ext" beside the source). Empty when the user
// cancels either dialog.
std::optional<RepairPaths> AskRepairPaths(Prompter& prompter);

// The "&Repair ZIP..." command: asks for both files, then runs the repair
// in its modal progress window.
void RepairZipCommand(Prompter& prompter, QWidget* parent);

} // namespace karvelo
