#pragma once

#include <string>

namespace karvelo {

// While a file of the name exists, inserts " (N)" before the last dot of
// the file name (at its end when it has none), N counting from 2, each time
// starting again from the plain name.
std::string UniqueFileName(const std::string& path);

} // namespace karvelo
