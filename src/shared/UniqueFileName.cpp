#include "shared/UniqueFileName.h"

#include <filesystem>
#include <system_error>

namespace karvelo {

std::string SuggestFreeName(const std::string& path) {
    // The dot must belong to the file name, not to a folder of the path.
    const auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    std::error_code ec;
    for (int n = 2;; ++n) {
        std::string candidate =
            path.substr(0, dot) + " (" + std::to_string(n) + ")" + path.substr(dot);
        if (!std::filesystem::exists(candidate, ec))
            return candidate;
    }
}

std::string UniqueFileName(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? SuggestFreeName(path) : path;
}

} // namespace karvelo
