#include "engine/RemoveFile.h"

#include "engine/ProcessWide.h"
#include "platform/desktop/Trash.h"

#include <atomic>
#include <filesystem>

namespace karvelo {
namespace fs = std::filesystem;

namespace {

std::atomic<TrashMover> trashMover{nullptr};

bool Gone(const std::string& path) {
    std::error_code ec;
    return !fs::exists(fs::symlink_status(path, ec));
}
} // namespace

void SetTrashMover(TrashMover mover) {
    trashMover = mover;
}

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
    const TrashMover mover = trashMover;
    if (Globals().RecycledDel && mover && mover(path))
        return true;
    return RemoveFileForGood(path);
}

} // namespace karvelo
