/*
 * Turns the start's command-line parameters into a LaunchParameters record, and carries that
 * record between starts as a text message of lines. ParseLaunchParameters sorts each parameter
 * into addresses, a task file, the tray flag or the unknown list. LaunchMessage writes the task
 * file and the addresses as prefixed lines after a "launch" header, and ReadLaunchMessage reads
 * them back by the same prefixes.
 */
#include "core/LaunchParameters.h"

#include "engine/UrlHelpers.h"
#include "model/Text.h"

#include <filesystem>
#include <sstream>

namespace karvelo {
namespace {

// The writer and the reader of the message share these prefixes, so changing one changes both
// sides.
constexpr const char* kTaskLine = "task ";
constexpr const char* kAddressLine = "address ";

std::string WithoutLeading(std::string text, char c) {
    // When every character is c, find_first_not_of gives npos and erase clears the whole string.
    text.erase(0, text.find_first_not_of(c));
    return text;
}

bool IsTaskFile(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path path(name);
    // The error_code overload keeps a path that can't be checked from throwing; such a path counts
    // as no task file.
    return LowerCase(path.extension().string()) == ".kvt" &&
           std::filesystem::is_regular_file(path, ec);
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // On failure the path comes back as given; otherwise it is made absolute and normalised, so
    // "a/../t.kvt" becomes "<current dir>/t.kvt".
    return ec ? path : absolute.lexically_normal().string();
}

// Only an address that names its scheme: a bare word is no host.
bool IsDownloadAddress(const std::string& text) {
    const size_t end = text.find("://");
    const std::string scheme = end == std::string::npos ? "" : LowerCase(text.substr(0, end));
    return (scheme == "http" || scheme == "https" || scheme == "ftp") && !UrlHost(text).empty() &&
           text.find_first_of("\r\n") == std::string::npos;
}

} // namespace

LaunchParameters ParseLaunchParameters(const std::vector<std::string>& parameters) {
    LaunchParameters result;
    for (const std::string& parameter : parameters) {
        if (parameter == "--version") {
            result.showVersion = true;
            continue;
        }
        if (parameter == "--help" || parameter == "-h") {
            result.showHelp = true;
            continue;
        }
        if (IsDownloadAddress(parameter)) {
            result.addresses.push_back(parameter);
            continue;
        }
        // Example: "--/x.kvt" has no leading "/", loses both "-" and is left as "/x.kvt"; "/-a"
        // becomes "a".
        const std::string bare =
            WithoutLeading(WithoutLeading(WithoutLeading(parameter, '/'), '-'), '\\');
        const std::string local =
            LowerCase(parameter).starts_with("file://") ? UrlDecode(parameter.substr(7)) : "";
        // An absolute path begins with "/": it is tried as given first.
        const std::string taskFile = IsTaskFile(parameter) ? parameter
                                     : IsTaskFile(local)   ? local
                                     : IsTaskFile(bare)    ? bare
                                                           : "";
        if (!taskFile.empty()) {
            result.pendingTaskFile = Absolute(taskFile);
            // Once a task file is found, the parameters after it are not read.
            break;
        }
        if (LowerCase(bare) == "a")
            result.trayStart = true;
        else
            result.unknown.push_back(parameter);
    }
    return result;
}

std::string LaunchMessage(const LaunchParameters& launch) {
    if (launch.pendingTaskFile.empty() && launch.addresses.empty())
        return "show";
    std::string message = "launch";
    if (!launch.pendingTaskFile.empty())
        message += "\n" + std::string(kTaskLine) + launch.pendingTaskFile;
    for (const std::string& address : launch.addresses)
        message += "\n" + std::string(kAddressLine) + address;
    return message;
}

LaunchParameters ReadLaunchMessage(const std::string& message) {
    LaunchParameters launch;
    std::istringstream lines(message);
    std::string line;
    // A message whose first line is not "launch", such as "show", yields an empty record.
    if (!std::getline(lines, line) || line != "launch")
        return launch;
    while (std::getline(lines, line)) {
        // Lines with neither prefix are skipped, and a second task line replaces the first.
        if (line.starts_with(kTaskLine))
            launch.pendingTaskFile = line.substr(std::string(kTaskLine).size());
        else if (line.starts_with(kAddressLine))
            launch.addresses.push_back(line.substr(std::string(kAddressLine).size()));
    }
    return launch;
}

} // namespace karvelo
