/*
 * Keeps the program folder in a function-local static and converts paths to and from a short form
 * relative to it.
 */
#include "model/ProgramPaths.h"

#include <algorithm>

namespace karvelo {

namespace {
std::string& Folder() {
    static std::string folder;
    return folder;
}
} // namespace

void SetProgramFolder(const std::string& folder) {
    Folder() = folder;
    // The trailing '/' keeps a folder "/opt/k/" from matching a sibling such as "/opt/kx/".
    if (!Folder().empty() && Folder().back() != '/')
        Folder() += '/';
}

const std::string& ProgramFolder() {
    return Folder();
}

std::string RelativePath(const std::string& value) {
    const std::string& folder = Folder();
    if (folder.empty())
        return value;
    // Only the part up to the last separator has to lie in the folder.
    const auto lastSep = value.find_last_of("/\\:");
    if (lastSep == std::string::npos)
        return value;
    const std::string folderPart = value.substr(0, lastSep + 1);
    if (!folderPart.starts_with(folder))
        return value;
    // Example: with folder "/opt/k/", the value "/opt/k/Sounds/done.wav" gives "\Sounds/done.wav".
    return "\\" + value.substr(folder.size());
}

std::string AbsolutePath(const std::string& kept) {
    if (kept.empty() || kept[0] != '\\')
        return kept;
    std::string full = Folder() + kept.substr(1);
    std::replace(full.begin(), full.end(), '\\', '/');
    return full;
}

} // namespace karvelo
