#pragma once

#include <string>

namespace karvelo {

// Deletes a file: to the trash when the settings ask for it (process-wide
// RecycledDel), else for good. Returns true when the file no longer exists.
bool RemoveFile(const std::string& path);
// The same, always for good.
bool RemoveFileForGood(const std::string& path);

} // namespace karvelo
