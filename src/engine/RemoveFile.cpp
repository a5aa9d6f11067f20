#include "engine/RemoveFile.h"

#include "engine/ProcessWide.h"
#include "platform/Trash.h"

#include <filesystem>

namespace karvelo {
namespace fs = std::filesystem;

namespace {
bool Gone(const std::string& path) {
    std::error_code ec;
    return !fs::exists(fs::symlink_status(path, ec));
}
} // namespace

bool RemoveFileForGood(const std::string& path) {
    std::error_code ec;
    // A file without write permission is still removed, as a read-only
    // attribute would not stop the removal either.
    fs::remove(path, ec);
    return Gone(path);
}

bool RemoveFile(const std::string& path) {
    if (Gone(path))
        return true;
    if (Globals().RecycledDel && MoveToTrash(path))
        return true;
    return RemoveFileForGood(path);
}

} // namespace karvelo
