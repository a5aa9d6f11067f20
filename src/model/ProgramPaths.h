#pragma once

#include <string>

namespace karvelo {

// The program folder (ending with '/') against which the record keeps paths
// in their short form. Set once at start-up, before records are used.
void SetProgramFolder(const std::string& folder);
const std::string& ProgramFolder();

// A path inside the program folder is kept as a backslash followed by the
// part below the folder ("\Sounds/done.wav"), so it follows the folder when
// the program moves; other paths are kept as they are.
std::string RelativePath(const std::string& value);
// The full path of a kept path; backslashes read from files are taken as '/'.
std::string AbsolutePath(const std::string& kept);

} // namespace karvelo
