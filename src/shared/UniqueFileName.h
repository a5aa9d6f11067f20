#pragma once

#include <string>

namespace karvelo {

// The first of path with " (2)", " (3)", ... inserted before the last dot of
// the file name (at its end when it has none) that names no existing file.
// The numbered name is given even when no file has path itself.
std::string SuggestFreeName(const std::string& path);

// path when no file has it, else SuggestFreeName(path).
std::string UniqueFileName(const std::string& path);

} // namespace karvelo
