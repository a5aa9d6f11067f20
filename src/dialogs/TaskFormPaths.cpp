/*
 * Applies string rules to local file names in the task dialog. It splits a path at its last "/",
 * checks a typed name, and proposes either a download's local file or an upload's address from the
 * file name on the other side.
 */
#include "dialogs/TaskFormPaths.h"

#include "engine/UrlHelpers.h"

namespace karvelo {

namespace {

constexpr const char* kBadCharacters = "?*|<>\"";

bool EndsWithSeparator(const std::string& text) {
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

} // namespace

std::string FileNamePart(const std::string& path) {
    const size_t slash = path.rfind('/');
    // For example, "dl/a.zip" gives "a.zip", "dl/" gives "", and a name without "/" comes back
    // whole.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name == "." || name == ".." ? std::string() : name;
}

std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

FileNameProblem CheckFileNameText(const std::string& name) {
    if (name.find_first_of(kBadCharacters) != std::string::npos)
        return FileNameProblem::BadCharacters;
    // For example, "dl/" or "dl/.." is refused because it has no file name.
    if (!name.empty() && FileNamePart(name).empty())
        return FileNameProblem::NoFileName;
    return FileNameProblem::None;
}

std::optional<std::string> LocalFileForAddress(const std::string& address,
                                               const std::string& localFile) {
    const std::string path = SplitUrl(address).path;
    if (path.empty() || EndsWithSeparator(path) || !FileNamePart(localFile).empty())
        return std::nullopt;
    // Decoded before it is made safe, so that an escaped "/" or ".." cannot
    // lead the file out of the chosen folder.
    const std::string name = SafeFileName(UrlDecode(UrlFileName(address)));
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    // For example, a local name "dl/" and an address file name "a.zip" give "dl/a.zip".
    return FolderPart(localFile) + name;
}

std::string UploadAddressFor(const std::string& address, const std::string& localFile) {
    if (address.empty() || !UrlFileName(address).empty() || FileNamePart(localFile).empty())
        return address;
    // A separator is added only when the address lacks one. An address ending in "up/" with the
    // local file "c/f.txt" gets "f.txt" appended.
    return address + (EndsWithSeparator(address) ? "" : "/") + FileNamePart(localFile);
}

} // namespace karvelo
