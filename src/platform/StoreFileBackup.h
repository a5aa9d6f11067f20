#pragma once

#include "platform/Prompter.h"

#include <functional>
#include <string>
#include <string_view>

namespace karvelo {

// Parses the bytes of a store file; false with error set when they are not
// a file of its kind.
using StoreFileParse = std::function<bool(std::string_view bytes, std::string& error)>;

// Reads a store file, else its one-generation backup. A file that cannot be
// parsed is set aside as "<file>.damaged" (so that the next save does not
// push the good backup away) and the user is told once, in the "Damaged
// file" message, what was read instead. True when either file was parsed;
// false when neither exists or both are damaged.
bool ReadStoreFileOrBackup(const std::string& file, const std::string& backup,
                           const StoreFileParse& parse, Prompter& prompter);

// Writes bytes as the store file through StoreFileWriter, the file before
// becoming the backup. When that fails nothing changes and the user is told.
bool SaveStoreFile(const std::string& file, const std::string& backup, std::string bytes,
                   Prompter& prompter);

} // namespace karvelo
