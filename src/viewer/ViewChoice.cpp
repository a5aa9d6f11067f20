/*
 * Picks one of the four views for a file from its lowercased extension. For a file that
 * ImageTypeOf reports as ftZip, it also checks whether the name starts with "readme". Web page
 * extensions win over text ones and text over image types, and ftZip and ftNone files get the
 * binary view.
 */
#include "viewer/ViewChoice.h"

#include "shared/ImageType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace karvelo {

namespace {

constexpr std::array<std::string_view, 14> kWebPageExtensions{
    "htm", "html", "shtm", "shtml", "phtm", "phtml", "asp",
    "pl",  "php3", "php",  "cfm",   "xml",  "xsl",   "sgml"};

// The old program's text kinds and today's common text files.
constexpr std::array<std::string_view, 30> kTextExtensions{
    "bas",  "pas", "dpr", "c",    "js",   "diz", "nfo", "txt",  "h",    "cpp",
    "bat",  "asm", "py",  "scp",  "css",  "log", "md",  "csv",  "json", "ini",
    "conf", "sh",  "yml", "yaml", "toml", "hpp", "cc",  "java", "rs",   "go"};

template <size_t N>
bool Contains(const std::array<std::string_view, N>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string LowerFileName(const std::string& path) {
    // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

} // namespace

bool IsWebPageExtension(const std::string& extension) {
    return Contains(kWebPageExtensions, extension);
}

bool IsTextFileName(const std::string& path) {
    const std::string ext = LowerExtensionOf(path);
    if (IsWebPageExtension(ext) || Contains(kTextExtensions, ext))
        return true;
    // The name is lowercased first, so "README" matches as well as "readme".
    return ImageTypeOf(path) == ftZip && LowerFileName(path).starts_with("readme");
}

TViewKind ViewForFile(const std::string& path) {
    if (IsWebPageExtension(LowerExtensionOf(path)))
        return TViewKind::WebPage;
    if (IsTextFileName(path))
        return TViewKind::Text;
    const TMyFileType type = ImageTypeOf(path);
    if (type == ftZip || type == ftNone)
        return TViewKind::Binary;
    return TViewKind::Image;
}

} // namespace karvelo
