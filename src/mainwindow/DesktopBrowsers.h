#pragma once

#include "core/BrowserCheck.h"

namespace karvelo {

// The browsers of this desktop: the Chromium and Firefox programs on the
// search path, each asked for its version ("--version").
class DesktopBrowsers : public BrowserFinder {
public:
    std::vector<InstalledBrowser> Installed() const override;
};

} // namespace karvelo
