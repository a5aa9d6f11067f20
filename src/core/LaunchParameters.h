#pragma once

#include <string>
#include <vector>

namespace karvelo {

// What the command line asks of a start: a task file to import, addresses
// to download, or a start in the tray ("-a", as the autostart entry passes
// it); or no start at all, only the version or the usage text.
struct LaunchParameters {
    bool trayStart = false;
    std::string pendingTaskFile; // absolute
    std::vector<std::string> addresses;
    // Parameters that are none of these: the start reports them.
    std::vector<std::string> unknown;
    bool showVersion = false;
    bool showHelp = false;
};

// An HTTP, HTTPS or FTP address (a link dropped on the program's launcher
// arrives so, as does one passed by a browser). A "file://" address of a
// task file is taken as that file. Other parameters lose their leading
// "/", then "-", then backslashes. An existing file with the extension
// ".kvt" (any case), named by the parameter as given or by what remains of
// it, becomes the task file and ends the scan; "a" (any case) asks for the
// tray start. "--version", and "--help" or "-h", given exactly so, ask for
// the version and the usage.
LaunchParameters ParseLaunchParameters(const std::vector<std::string>& parameters);

// The message a later start sends to the running program: "show" when it
// only brings the window forward, else the task file and the addresses.
std::string LaunchMessage(const LaunchParameters& launch);
// The task file and addresses of a message; "show" gives neither.
LaunchParameters ReadLaunchMessage(const std::string& message);

} // namespace karvelo
