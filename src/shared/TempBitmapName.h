#pragma once

#include <string>

namespace karvelo {

// A new, empty bitmap file in the system's temporary folder, created at once
// under a fresh name ending in ".bmp" (readable and writable by this user
// only); the caller fills it and removes it. Empty when none could be made.
std::string TempBitmapName();

} // namespace karvelo
