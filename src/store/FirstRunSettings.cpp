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
    // A task made with New starts at once instead of waiting for Run.
    s.SetStartNowNew(true);
    // Links to archives, disk images, packages, audio and video are taken
    // when the clipboard or the browser is watched.
    s.MonitoredFiles() = {"Y*.zip",     "Y*.7z",  "Y*.rar", "Y*.tar",  "Y*.gz",   "Y*.tgz",
                          "Y*.bz2",     "Y*.xz",  "Y*.zst", "Y*.iso",  "Y*.img",  "Y*.dmg",
                          "Y*.deb",     "Y*.rpm", "Y*.apk", "Y*.msi",  "Y*.exe",  "Y*.appimage",
                          "Y*.flatpak", "Y*.mp3", "Y*.ogg", "Y*.flac", "Y*.wav",  "Y*.m4a",
                          "Y*.opus",    "Y*.mp4", "Y*.mkv", "Y*.avi",  "Y*.webm", "Y*.mov"};
    s.SetFontSize(10);
    // The progress bar runs from a deep to a light blue (red in the low byte).
    s.SetProgresStartColor(0xB76F2F);
    s.SetProgresEndColor(0xE6AA78);
}

} // namespace karvelo
