#pragma once

#include "platform/Prompter.h"
#include "platform/RegistryKeys.h"

#include <string>

namespace karvelo {

// The registry the connection optimizer's pages and the promotional window
// read: keys with typed values, kept in the program folder as
// "registry.ini" (the text of RegistryFile.h) with its one-generation
// backup "registry.bak". Changes stay in memory until Save, which writes
// them all at once, crash-safely: an interrupted save leaves the old or the
// new file. A damaged file is set aside and its backup read instead.
class RegistryStore : public RegistryKeys {
public:
    static constexpr const char* kBase = "registry";

    RegistryStore(std::string programFolder, Prompter& prompter);

    // Reads the file (or its backup) in place of what is in memory. False,
    // with no keys but the roots, when there is neither or both are damaged.
    bool Load();
    // False, after telling the user, when the file cannot be written.
    bool Save();

    std::string FileName(const std::string& extension) const;

private:
    std::string folder_;
    Prompter& prompter_;
};

} // namespace karvelo
