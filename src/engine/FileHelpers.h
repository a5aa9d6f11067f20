#pragma once

#include <cstdint>
#include <string>

namespace karvelo {

// Size of a file in bytes, -1 when it is absent or a folder.
int64_t FileSizeOf(const std::string& path);
// Free bytes of the file system holding path (its nearest existing
// folder), -1 when it cannot be read.
int64_t FreeSpaceOf(const std::string& path);
// A path a task can use as a local name: absolute, and none of ? * | < >
// and the double quote.
bool IsValidLocalPath(const std::string& path);
// Name of a new empty file in the system's temporary folder, or empty.
std::string MakeTempFile();

} // namespace karvelo
