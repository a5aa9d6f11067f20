#pragma once

#include "support/TempDir.h"

#include <map>
#include <string>

namespace karvelo::test {

// The environment of a started karvelo: the given program folder, the
// user's folders below the test's own, and the Qt platform to draw on.
std::map<std::string, std::string>
ProgramEnvironment(const TempDir& home, const std::string& folder, const std::string& platform);

} // namespace karvelo::test
