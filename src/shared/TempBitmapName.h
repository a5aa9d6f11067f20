#pragma once

#include <string>

namespace karvelo {

// A fresh, unused name for a bitmap file in the system's temporary folder:
// a temporary name from the system (created and removed again at once) with
// the extension ".bmp", made unique. Empty when no name could be had.
std::string TempBitmapName();

} // namespace karvelo
