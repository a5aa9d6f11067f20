/*
 * Two tests share one table of web page extensions. IsWebPageName checks the text after a name's
 * last dot against it. IsDynamicLink looks for query and fragment marks, and uses the table to
 * tell a fragment that follows a page name.
 */
#include "links/WebPageNames.h"

#include "model/Text.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace karvelo {

namespace {

constexpr std::string_view kWebPageExtensions[] = {"htm",   "html", "shtm", "shtml", "phtm",
                                                   "phtml", "asp",  "pl",   "php3",  "php",
                                                   "cfm",   "xml",  "xsl",  "sgml"};

} // namespace

bool IsWebPageName(const std::string& name) {
    // Only the part after the last dot counts: "a.tar.html" is a web page name, "page" and "page."
    // are not.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string ext = LowerCase(name.substr(dot + 1));
    return std::find(std::begin(kWebPageExtensions), std::end(kWebPageExtensions), ext) !=
           std::end(kWebPageExtensions);
}

bool IsDynamicLink(const std::string& link) {
    if (link.find('?') != std::string::npos)
        return true;
    if (link.find('#') == std::string::npos)
        return false;
    // After this a "#" that is not first only counts when it follows a page extension; "file#x" is
    // not dynamic.
    if (link.starts_with('#'))
        return true;
    const std::string lower = LowerCase(link);
    return std::any_of(std::begin(kWebPageExtensions), std::end(kWebPageExtensions),
                       [&](std::string_view ext) {
                           // "Index.HTML#top" is lowered and contains ".html#", so it is dynamic;
                           // ".htm#" and ".html#" are separate table entries.
                           return lower.find("." + std::string(ext) + "#") != std::string::npos;
                       });
}

} // namespace karvelo
