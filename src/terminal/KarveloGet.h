#pragma once

#include <string>
#include <vector>

namespace karvelo {

// Runs karvelo-get with its arguments (without the program name); returns
// the exit status: 0 exactly when the download finished.
int RunKarveloGet(const std::vector<std::string>& args);

} // namespace karvelo
