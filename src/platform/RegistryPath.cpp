/*
 * Turns key paths into name lists and folds names for comparison without regard to case.
 * `SplitRegistryPath` refuses paths holding control bytes or naming an unknown root, and gives the
 * root its canonical spelling.
 */
#include "platform/RegistryPath.h"

#include <algorithm>

namespace karvelo {

std::string FoldName(const std::string& name) {
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::optional<std::vector<std::string>> SplitRegistryPath(const std::string& path) {
    const bool control = std::any_of(path.begin(), path.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (control)
        return std::nullopt;
    std::vector<std::string> names;
    size_t start = 0;
    // Using `<=` lets the part after the last backslash be read. For example, "hkey_users\\\\S\\"
    // yields {"HKEY_USERS", "S"}, because empty parts are skipped.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (names.empty())
        return std::nullopt;
    const std::string root = FoldName(names.front());
    const auto known = std::find_if(kRegistryRoots.begin(), kRegistryRoots.end(),
                                    [&](const char* name) { return FoldName(name) == root; });
    if (known == kRegistryRoots.end())
        return std::nullopt;
    // The canonical spelling is used so that a root matches the keys created by the `RegistryKeys`
    // constructor.
    names.front() = *known;
    return names;
}

} // namespace karvelo
