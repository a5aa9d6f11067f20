#pragma once

#include <string>
#include <vector>

namespace karvelo {

// What the command line asks of a start: a task file to import, or a start
// in the tray ("-a", as the autostart entry passes it); or no start at all,
// only the version or the usage text.
struct LaunchParameters {
    bool trayStart = false;
    std::string pendingTaskFile;
    bool showVersion = false;
    bool showHelp = false;
};

// Each parameter loses its leading "/", then "-", then backslashes. An
// existing file with the extension ".kvt" (any case), named by the
// parameter as given or by what remains of it, becomes the task file and
// ends the scan; "a" (any case) asks for the tray start. "--version", and
// "--help" or "-h", given exactly so, ask for the version and the usage.
LaunchParameters ParseLaunchParameters(const std::vector<std::string>& parameters);

} // namespace karvelo
