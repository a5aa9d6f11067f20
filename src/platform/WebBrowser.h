#pragma once

#include <string>

namespace karvelo {

// Opens an address in the desktop's web browser (xdg-open), without
// waiting for it; false when the opener could not be started.
bool OpenInWebBrowser(const std::string& url);

} // namespace karvelo
