#pragma once

#include <string>

namespace karvelo {

// Running-key scrambling of password-like texts held in memory. Each
// direction undoes the other; the length is kept.
std::string ScrambleText(const std::string& plain);
std::string UnscrambleText(const std::string& scrambled);

} // namespace karvelo
