/*
 * Decides where the program keeps its files, in this order: the `KARVELO_HOME` variable, then a
 * portable folder next to the executable, then the XDG data and cache folders below the home
 * folder. Every folder returned ends with a slash. Creation errors are swallowed through
 * `std::error_code`, so a path comes back even when its folder could not be made.
 * `ShippedDataFile` repeats the program-folder lookup on each call.
 */
#include "platform/ProgramFolder.h"

#include <cstdlib>
#include <system_error>

namespace karvelo {
namespace fs = std::filesystem;

namespace {

// Appends at most one slash, so callers can join names by plain concatenation; for example
// "/opt/k" becomes "/opt/k/" and "/opt/k/" stays as it is.
fs::path WithTrailingSlash(fs::path p) {
    std::string s = p.string();
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

fs::path ExecutableFolder() {
    std::error_code ec;
    // On Linux this link names the running executable; when it cannot be read, the empty path
    // tells the caller to skip the portable check.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path XdgFolder(const char* variable, const char* fallbackBelowHome) {
    // A variable that is set but empty counts as unset. With `XDG_DATA_HOME` unset and `HOME` set
    // to /home/u, the result is /home/u/.local/share; without `HOME`, the base is /tmp.
    if (const char* v = std::getenv(variable); v && *v)
        return v;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/tmp") / fallbackBelowHome;
}

} // namespace

fs::path LocateProgramFolder() {
    if (const char* home = std::getenv("KARVELO_HOME"); home && *home) {
        std::error_code ec;
        // The folder is returned even when creating it fails.
        fs::create_directories(home, ec);
        return WithTrailingSlash(home);
    }
    fs::path exeDir = ExecutableFolder();
    std::error_code ec;
    if (!exeDir.empty() &&
        (fs::exists(exeDir / "karvelo.ini", ec) || fs::exists(exeDir / "portable", ec)))
        return WithTrailingSlash(exeDir);
    fs::path data = XdgFolder("XDG_DATA_HOME", ".local/share") / "karvelo";
    fs::create_directories(data, ec);
    return WithTrailingSlash(data);
}

fs::path StagingFolder() {
    fs::path cache = XdgFolder("XDG_CACHE_HOME", ".cache") / "karvelo";
    std::error_code ec;
    fs::create_directories(cache, ec);
    return WithTrailingSlash(cache);
}

fs::path ShippedDataFile(const fs::path& relative) {
    std::error_code ec;
    if (fs::path own = LocateProgramFolder() / relative; fs::exists(own, ec))
        return own;
    // Falls back to the compile-time data folder without checking that the file exists there.
    return fs::path(KARVELO_DATA_DIR) / relative;
}

} // namespace karvelo
