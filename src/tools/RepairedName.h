#pragma once

#include <string>

namespace karvelo {

// The name proposed for the repaired copy of an archive: in the same folder,
// " REPAIRED" inserted before the extension ("a.zip" gives "a REPAIRED.zip"),
// made unique.
std::string ProposedRepairedName(const std::string& source);

} // namespace karvelo
