#include "store/FirstRunSettings.h"

#include <cstdlib>
#include <filesystem>

namespace karvelo {

namespace {
std::string DownloadsFolder() {
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = home ? home : "/tmp";
    return (base / "Downloads").string();
}
} // namespace

void ApplyFirstRunSettings(TOptions& s) {
    s.SetMaxConnections(10);
    s.SetTimeoutConnect(30);
    s.SetRetryConnect(10);
    s.SetDelayConnect(10);
    s.SetRetryDownl(10);
    s.SetDelayDownl(10);
    s.SetTimeoutResume(120);
    s.SetTimeoutNoResume(300);
    s.SetHttpMaxConnections(2);
    s.SetFtpMaxConnections(1);
    s.SetRepeatDialing(1);
    s.SetMinDiskSpace(20);
    s.SetInternetSpeed(2);
    s.SetPassive(true);
    s.SetWorkDir(DownloadsFolder());
    s.SetIdentify("Karvelo/" KARVELO_VERSION);
    s.TextFiles() = {"Y*.txt", "Y*.htm", "Y*.html", "Yreadme*", "Y*.nfo"};
    s.SetFontSize(10);
    // The progress bar runs from a deep to a light blue (red in the low byte).
    s.SetProgresStartColor(0xB76F2F);
    s.SetProgresEndColor(0xE6AA78);
}

} // namespace karvelo
