#pragma once

namespace karvelo {

// This program's version as the update check numbers versions: major.minor.
inline constexpr double kProgramVersion = KARVELO_VERSION_NUMBER;
// The whole version as people read it (major.minor.patch), as --version
// prints it and the package carries it.
inline constexpr const char* kProgramVersionText = KARVELO_VERSION;
// Where a newer version is offered for download.
inline constexpr const char* kHomePage = "https://karvelo.example/";

} // namespace karvelo
