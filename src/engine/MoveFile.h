#pragma once

#include <string>
#include <system_error>

namespace karvelo {

// Moves a file to another path, creating its folder; a file already there
// is never replaced. Across file systems the bytes are copied, then the
// original removed. The error says why the file stayed where it was.
std::error_code MoveFileTo(const std::string& from, const std::string& to);

} // namespace karvelo
