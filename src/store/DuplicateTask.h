#pragma once

#include "model/Options.h"
#include "platform/Prompter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace karvelo {

// The user's answer to a download whose local file is already on the disk.
enum class ExistingFileChoice { Cancel, Another, Resume, Delete };

// Asks what to do with an existing local file of the given size (the "File
// already exists" dialog).
using AskExistingFile = std::function<ExistingFileChoice(const std::string& path, int64_t size)>;

// True when task must not be added to list: another download writes to the
// same local file, or another task does the same work (unless the user goes
// on), or, when asking, the user keeps the download from its existing local
// file. localFileBox is the local file box of the task dialog (nullptr when
// there is no dialog); it receives a free name where one is suggested. With
// ask false nothing is shown.
bool IsDuplicateTask(const TOptions& task, const std::vector<TOptions*>& list,
                     std::string* localFileBox, bool ask, Prompter& prompter,
                     const AskExistingFile& askExisting);

} // namespace karvelo
