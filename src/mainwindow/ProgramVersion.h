#pragma once

namespace karvelo {

// This program's version as the update check numbers versions: major.minor.
inline constexpr double kProgramVersion = KARVELO_VERSION_NUMBER;
// Where a newer version is offered for download.
inline constexpr const char* kHomePage = "https://karvelo.example/";

} // namespace karvelo
