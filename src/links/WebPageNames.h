#pragma once

#include <string>

namespace karvelo {

// Whether a file name ends in one of the extensions of web pages (htm,
// html, shtm, shtml, phtm, phtml, asp, pl, php3, php, cfm, xml, xsl, sgml),
// compared without case.
bool IsWebPageName(const std::string& name);

// Whether a link points into a page or to an answer made for a query: it
// begins with "#", holds "?", or holds a web page extension followed by "#"
// (".htm#"). Such a link names no file of its own beyond its cut.
bool IsDynamicLink(const std::string& link);

} // namespace karvelo
