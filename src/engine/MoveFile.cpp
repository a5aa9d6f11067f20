/*
 * Refuses an existing target and creates the target's folder, then renames. It falls back to copy
 * and delete only when rename reports a cross-device link.
 */
#include "engine/MoveFile.h"

#include <filesystem>

namespace karvelo {
namespace fs = std::filesystem;

std::error_code MoveFileTo(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (fs::exists(to, ec) || ec)
        return ec ? ec : std::make_error_code(std::errc::file_exists);
    const fs::path folder = fs::path(to).parent_path();
    if (!folder.empty())
        fs::create_directories(folder, ec);
    if (ec)
        return ec;
    fs::rename(from, to, ec);
    // Success, or any other rename error, is returned as it stands.
    if (ec != std::errc::cross_device_link)
        return ec;
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::none, ec);
    if (ec) {
        std::error_code ignored;
        // A failed copy's partial target is removed, leaving only the source.
        fs::remove(to, ignored);
        return ec;
    }
    fs::remove(from, ec);
    return ec;
}

} // namespace karvelo
