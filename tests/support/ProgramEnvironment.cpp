/*
 * Builds the variables for a started karvelo, with HOME and the XDG folders placed below the
 * test's TempDir.
 */
#include "support/ProgramEnvironment.h"

#include <filesystem>

namespace karvelo::test {

std::map<std::string, std::string>
ProgramEnvironment(const TempDir& home, const std::string& folder, const std::string& platform) {
    namespace fs = std::filesystem;
    fs::create_directories(home / "run");
    // The runtime folder is owner-only (0700), as the XDG base directory rules ask; cache and
    // config are not created here.
    fs::permissions(home / "run", fs::perms::owner_all);
    return {{"KARVELO_HOME", folder},
            {"HOME", home.path().string()},
            {"XDG_CACHE_HOME", (home / "cache").string()},
            {"XDG_CONFIG_HOME", (home / "config").string()},
            {"XDG_RUNTIME_DIR", (home / "run").string()},
            {"QT_QPA_PLATFORM", platform}};
}

} // namespace karvelo::test
