#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvelo {

// The links of an HTML page, sorted and without duplicates. With
// anchorsOnly, only the HREF of A tags; otherwise every address a tag
// names: HREF of BASE, A, LINK, AREA and IMG; SRC of INPUT, FRAME, EMBED,
// IMG, IFRAME, FIG, OVERLAY, SCRIPT and BGSOUND; LOWSRC and USEMAP of IMG;
// BACKGROUND of BODY, TABLE, TH and TD; ACTION of FORM; CODE and CODEBASE of
// APPLET. Each value is trimmed and made absolute against base
// (AbsoluteLink).
std::vector<std::string> ExtractLinks(std::string_view html, const std::string& base,
                                      bool anchorsOnly);
// The same for a page saved in a file; nothing when the file cannot be read.
std::optional<std::vector<std::string>>
ExtractLinksOfFile(const std::string& path, const std::string& base, bool anchorsOnly);

// A link value as an address: values beginning with "http://", "https://",
// "ftp://", "mailto:", "gopher:", "telnet:" or "file://" (without case) stay
// as they are; "//host/..." takes base's scheme; anything else is put
// under base ("scheme://host[/folders]"), each leading "../" taking one
// folder off base, never its host.
std::string AbsoluteLink(std::string value, const std::string& base);

} // namespace karvelo
