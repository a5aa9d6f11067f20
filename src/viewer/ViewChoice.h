#pragma once

#include <string>

namespace karvelo {

// The four views of the viewer.
enum class TViewKind { Text, WebPage, Image, Binary };

// htm, html, shtm, shtml, phtm, phtml, asp, pl, php3, php, cfm, xml, xsl,
// sgml (lower case, without the dot).
bool IsWebPageExtension(const std::string& extension);

// A web page file, a file with a text extension, or a file without
// extension whose name begins with "readme" (in any case).
bool IsTextFileName(const std::string& path);

// The view a newly opened file gets: web page, else text, else binary for a
// file that is no picture type, else image.
TViewKind ViewForFile(const std::string& path);

} // namespace karvelo
