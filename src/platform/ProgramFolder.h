#pragma once

#include <filesystem>

namespace karvelo {

// The folder that holds the store files: $KARVELO_HOME if set; else the
// executable's folder when it holds karvelo.ini or a file "portable"; else
// $XDG_DATA_HOME/karvelo/ (created on first use). The result ends with '/'.
std::filesystem::path LocateProgramFolder();

// Data shipped with the program (mirror lists, search catalogues, help
// pages, sounds) by its path below the data folder: the copy in the program
// folder when there is one, else the installed one. The path is returned
// even when neither exists.
std::filesystem::path ShippedDataFile(const std::filesystem::path& relative);

// Folder for staging files: $XDG_CACHE_HOME/karvelo/ on disk (created).
std::filesystem::path StagingFolder();

} // namespace karvelo
