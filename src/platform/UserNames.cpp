/*
 * Builds names for per-user objects by appending the effective user id, and finds a folder private
 * to that user. The folder is tried at three places in order. A place is accepted only when lstat
 * shows a real directory owned by the user with no group or other permission bits.
 */
#include "platform/UserNames.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace karvelo {
namespace {

std::string Uid() {
    return std::to_string(::geteuid());
}

// A real folder (no link to one) that is the user's own and closed to the
// others; made with mode 0700 when it is missing and create is set.
bool PrivateFolder(const std::string& folder, bool create) {
    if (folder.empty())
        return false;
    // An existing entry passes mkdir's EEXIST and is then judged by lstat like any other.
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    // lstat does not follow links, so a link to a directory fails S_ISDIR.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && OwnedPrivately(info) &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string UserBlockName(const std::string& block) {
    return block + ".uid" + Uid();
}

bool OwnedPrivately(const struct stat& info) {
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string UserRuntimeFolder() {
    // The runtime folder is never created, only checked.
    if (const std::string runtime = Environment("XDG_RUNTIME_DIR"); PrivateFolder(runtime, false))
        return runtime;
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (!ec)
        if (const std::string folder = (temp / ("karvelo-" + Uid())).string();
            PrivateFolder(folder, true))
            return folder;
    std::string cache = Environment("XDG_CACHE_HOME");
    if (cache.empty() && !Environment("HOME").empty())
        cache = Environment("HOME") + "/.cache";
    if (cache.empty())
        return {};
    // A failure here is left to the PrivateFolder check on the subfolder.
    std::filesystem::create_directories(cache, ec);
    const std::string folder = cache + "/karvelo";
    return PrivateFolder(folder, true) ? folder : std::string();
}

std::string InstanceSocketPath(const std::string& program) {
    const std::string folder = UserRuntimeFolder();
    // For program "app" and user 1000 this is "<folder>/app-1000".
    return folder.empty() ? std::string() : folder + "/" + program + "-" + Uid();
}

} // namespace karvelo
