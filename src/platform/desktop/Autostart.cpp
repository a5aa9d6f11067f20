/*
 * Writes or removes the user's autostart desktop entry. The entry holds the quoted executable
 * followed by "-a".
 */
#include "platform/desktop/Autostart.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace karvelo {
namespace fs = std::filesystem;

namespace {

fs::path EntryPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base =
        config && *config ? fs::path(config) : fs::path(home ? home : "/tmp") / ".config";
    return base / "autostart" / "karvelo.desktop";
}

// A program path as one quoted argument of a desktop entry's Exec key.
std::string Quoted(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        // Each of these gets a backslash: a path holding a double quote, such as a"b, becomes
        // "a\"b".
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

bool SetAutostart(bool on, const std::string& executable) {
    const fs::path entry = EntryPath();
    std::error_code ec;
    if (!on) {
        fs::remove(entry, ec);
        // True also when the entry never existed.
        return !fs::exists(entry, ec);
    }
    fs::create_directories(entry.parent_path(), ec);
    std::ofstream out(entry, std::ios::trunc);
    out << "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Karvelo\n"
           "Exec="
        << Quoted(executable)
        << " -a\n"
           "X-GNOME-Autostart-enabled=true\n";
    // A failure to create the folder or open the file shows up here as a failed stream.
    return static_cast<bool>(out.flush());
}

} // namespace karvelo
