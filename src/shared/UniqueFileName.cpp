#include "shared/UniqueFileName.h"

#include <filesystem>
#include <system_error>

namespace karvelo {

std::string UniqueFileName(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return path;
    // The dot must belong to the file name, not to a folder of the path.
    const auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    const std::string stem = path.substr(0, dot);
    const std::string ext = path.substr(dot);
    for (int n = 2;; ++n) {
        std::string candidate = stem + " (" + std::to_string(n) + ")" + ext;
        if (!std::filesystem::exists(candidate, ec))
            return candidate;
    }
}

} // namespace karvelo
