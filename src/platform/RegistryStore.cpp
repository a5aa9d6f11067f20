/*
 * Ties a `RegistryKeys` to "registry.ini" and "registry.bak" in the program folder. Loading and
 * saving go through the store-file helpers, which report problems with the prompter.
 */
#include "platform/RegistryStore.h"

#include "platform/RegistryFile.h"
#include "platform/StoreFileBackup.h"

namespace karvelo {

RegistryStore::RegistryStore(std::string programFolder, Prompter& prompter)
    : folder_(std::move(programFolder)), prompter_(prompter) {
    // `FileName` concatenates the folder with the file name, so a missing slash is added here
    // once.
    if (!folder_.empty() && folder_.back() != '/')
        folder_ += '/';
}

std::string RegistryStore::FileName(const std::string& extension) const {
    return folder_ + kBase + "." + extension;
}

bool RegistryStore::Load() {
    RegistryKeys read;
    const bool ok = ReadStoreFileOrBackup(
        FileName("ini"), FileName("bak"),
        [&](std::string_view bytes, std::string& error) {
            // Each attempt parses into a fresh object, so keys partly read from a damaged file do
            // not carry over into the backup's keys.
            RegistryKeys candidate;
            if (!ParseRegistry(bytes, candidate, error))
                return false;
            read = std::move(candidate);
            return true;
        },
        prompter_);
    // Replaces only the inherited keys. If no attempt succeeded, `read` still holds just the
    // roots.
    RegistryKeys::operator=(std::move(read));
    return ok;
}

bool RegistryStore::Save() {
    return SaveStoreFile(FileName("ini"), FileName("bak"), FormatRegistry(*this), prompter_);
}

} // namespace karvelo
