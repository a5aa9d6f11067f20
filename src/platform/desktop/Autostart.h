#pragma once

#include <string>

namespace karvelo {

// The desktop's autostart entry "karvelo.desktop" (in
// $XDG_CONFIG_HOME/autostart/), which starts the program with "-a" at log-on.
// Writes it when on, removes it when off; false when that failed.
bool SetAutostart(bool on, const std::string& executable);

} // namespace karvelo
