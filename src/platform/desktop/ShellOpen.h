#pragma once

#include <string>

namespace karvelo {

// Opens a file or URL with the desktop's default program (xdg-open).
// Returns false when the opener could not be started.
bool ShellOpen(const std::string& fileOrUrl);

} // namespace karvelo
