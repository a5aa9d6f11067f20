#pragma once

#include <string>

namespace karvelo {

// The pass phrase of the settings file: the text of the environment
// variable KARVELO_SETTINGS_KEY when it is set, else the program's own
// 23-byte phrase.
std::string BuildPassPhrase();

} // namespace karvelo
