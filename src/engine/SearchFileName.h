#pragma once

#include "model/Options.h"

#include <string>

namespace karvelo {

// The name of the file in which a task's search saves its result page:
// "search-download-<file>", "search-file-<searched name>" or
// "search-MP3-<author>-<song>-<album>", made safe as a file name.
std::string SearchFileName(const TOptions& task);
// Where that file lies: beside a download's file, else in the working folder.
std::string SearchFilePath(const TOptions& task);

} // namespace karvelo
