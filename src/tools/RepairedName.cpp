/*
 * Proposes the repaired copy's name beside the source.
 */
#include "tools/RepairedName.h"

#include "shared/UniqueFileName.h"

#include <filesystem>

namespace karvelo {

std::string ProposedRepairedName(const std::string& source) {
    const std::filesystem::path path(source);
    std::filesystem::path proposed = path;
    // "a.tar.gz" gives "a.tar REPAIRED.gz"; "a" gives "a REPAIRED".
    proposed.replace_filename(path.stem().string() + " REPAIRED" + path.extension().string());
    return UniqueFileName(proposed.string());
}

} // namespace karvelo
