#pragma once

#include <string>

namespace karvelo {

// Moves a file to the desktop's trash (freedesktop). Returns true when the
// file is there and gone from its place.
bool MoveToTrash(const std::string& path);

} // namespace karvelo
