/*
 * Finds a file name's extension, lowers it and maps it to a picture type through a fixed table.
 */
#include "shared/ImageType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace karvelo {

namespace {

// Position of the dot that starts the file name's extension, or npos.
std::string::size_type ExtensionDot(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "dir.v2/readme" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string::npos;
    return dot;
}

} // namespace

std::string LowerExtensionOf(const std::string& path) {
    const auto dot = ExtensionDot(path);
    if (dot == std::string::npos)
        return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

TMyFileType ImageTypeOf(const std::string& path) {
    static constexpr std::array<std::pair<const char*, TMyFileType>, 8> kTypes{{
        {"emf", ftEmf},
        {"wmf", ftEmf},
        {"png", ftPng},
        {"jpg", ftJpg},
        {"gif", ftGif},
        {"j2k", ftJpg2000},
        {"jp2", ftJpg2000},
        {"bmp", ftBmp},
    }};
    // Only a missing dot gives ftZip: "name." has an empty extension and falls through to ftNone.
    if (ExtensionDot(path) == std::string::npos)
        return ftZip;
    const std::string ext = LowerExtensionOf(path);
    for (const auto& [name, type] : kTypes)
        if (ext == name)
            return type;
    return ftNone;
}

} // namespace karvelo
