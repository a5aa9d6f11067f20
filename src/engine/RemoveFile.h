#pragma once

#include <string>

namespace karvelo {

// Moves a file to the desktop's trash; true when it is there.
using TrashMover = bool (*)(const std::string& path);

// The desktop program installs its trash; without one (terminal programs)
// files are removed for good.
void SetTrashMover(TrashMover mover);

// Deletes a file: to the trash when the settings ask for it (process-wide
// RecycledDel) and a trash is installed, else for good. Returns true when
// the file no longer exists.
bool RemoveFile(const std::string& path);
// The same, always for good.
bool RemoveFileForGood(const std::string& path);

} // namespace karvelo
