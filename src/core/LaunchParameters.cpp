#include "core/LaunchParameters.h"

#include "model/Text.h"
#include "model/Url.h"

#include <filesystem>

namespace karvelo {
namespace {

std::string WithoutLeading(std::string text, char c) {
    text.erase(0, text.find_first_not_of(c));
    return text;
}

bool IsTaskFile(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path path(name);
    return LowerCase(path.extension().string()) == ".kvt" &&
           std::filesystem::is_regular_file(path, ec);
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
        const std::string bare =
            WithoutLeading(WithoutLeading(WithoutLeading(parameter, '/'), '-'), '\\');
        // An absolute path begins with "/": it is tried as given first.
        if (IsTaskFile(parameter) || IsTaskFile(bare)) {
            result.pendingTaskFile = IsTaskFile(parameter) ? parameter : bare;
            break;
        }
        if (LowerCase(bare) == "a")
            result.trayStart = true;
    }
    return result;
}

} // namespace karvelo
