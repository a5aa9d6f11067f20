/*
 * Answers file-system questions for tasks: file size, free space, a fresh temporary file and a
 * local-path check. Each reports failure as -1 or an empty string instead of throwing.
 */
#include "engine/FileHelpers.h"

#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>

namespace karvelo {
namespace fs = std::filesystem;

int64_t FileSizeOf(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status) || fs::is_directory(status))
        return -1;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<int64_t>(size);
}

int64_t FreeSpaceOf(const std::string& path) {
    if (path.empty())
        return -1;
    std::error_code ec;
    fs::path folder = fs::absolute(path, ec);
    // Climbs to the nearest existing folder. The root is its own parent, which ends the climb.
    while (!folder.empty() && !fs::is_directory(folder, ec)) {
        if (folder == folder.parent_path())
            return -1;
        folder = folder.parent_path();
    }
    struct statvfs info {};
    if (folder.empty() || statvfs(folder.c_str(), &info) != 0)
        return -1;
    // Counts the blocks open to unprivileged users times the fragment size.
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

std::string MakeTempFile() {
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    if (ec)
        return {};
    std::string name = (folder / "kvgXXXXXX").string();
    // mkstemp rewrites XXXXXX in place and creates the file. Only the name is kept.
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return {};
    close(fd);
    return name;
}

bool IsValidLocalPath(const std::string& path) {
    return path.starts_with('/') && path.find_first_of("?*|<>\"") == std::string::npos;
}

} // namespace karvelo
