#pragma once

#include <filesystem>

namespace karvelo {

// The folder that holds the store files: $KARVELO_HOME if set; else the
// executable's folder when it holds karvelo.ini or a file "portable"; else
// $XDG_DATA_HOME/karvelo/ (created on first use). The result ends with '/'.
std::filesystem::path LocateProgramFolder();

// Folder for staging files: $XDG_CACHE_HOME/karvelo/ on disk (created).
std::filesystem::path StagingFolder();

} // namespace karvelo
