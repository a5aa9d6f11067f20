/*
 * Loads a store file, falling back to its backup, and saves one through StoreFileWriter. A damaged
 * main file is renamed aside before the backup is tried, and a single warning describes what
 * happened. A missing main file with a good backup gives no message. Neither file existing returns
 * false, also without a message.
 */
#include "platform/StoreFileBackup.h"

#include "platform/MappedFile.h"
#include "platform/StoreFile.h"

#include <cstdio>
#include <filesystem>

namespace karvelo {

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// "<file>.damaged", or "<file> (2).damaged", ... when that is taken.
std::string DamagedName(const std::string& file) {
    std::string name = file + ".damaged";
    // Counting starts at 2: with "a.ini.damaged" taken, the next try is "a.ini (2).damaged", then
    // "a.ini (3).damaged".
    for (int n = 2; Exists(name); ++n)
        name = file + " (" + std::to_string(n) + ").damaged";
    return name;
}

bool ParseFile(const std::string& path, const StoreFileParse& parse, std::string& error) {
    MappedFile mapped;
    if (!mapped.Open(path)) {
        error = mapped.Error();
        return false;
    }
    return parse(std::string_view(mapped.data(), mapped.size()), error);
}

} // namespace

bool ReadStoreFileOrBackup(const std::string& file, const std::string& backup,
                           const StoreFileParse& parse, Prompter& prompter) {
    std::string error;
    std::string report;
    bool read = false;
    if (Exists(file)) {
        // A good main file ends the read here; the backup is not looked at.
        if (ParseFile(file, parse, error))
            return true;
        const std::string aside = DamagedName(file);
        // When the rename fails the report still calls the file damaged but leaves out where it
        // was kept.
        const bool keptAside = std::rename(file.c_str(), aside.c_str()) == 0;
        report = "The file " + file + " is damaged (" + error + ")" +
                 (keptAside ? " and was kept as " + aside : "") + ".";
    }
    if (Exists(backup)) {
        // The backup's parse error overwrites the main file's, which is already in report.
        read = ParseFile(backup, parse, error);
        if (read && !report.empty())
            report += "\r\nIts backup " + backup + " was read instead.";
        else if (!read)
            report += report.empty() ? "The backup " + backup + " is damaged (" + error + ")."
                                     : "\r\nIts backup " + backup + " is damaged too.";
    } else if (!report.empty()) {
        report += "\r\nThere is no backup " + backup + ".";
    }
    if (!report.empty()) {
        if (!read)
            report += "\r\nNothing was read from them.";
        prompter.Message({report, "Damaged file", static_cast<uint32_t>(MsgButton::Ok),
                          MsgButton::Ok, MsgIcon::Warning});
    }
    return read;
}

bool SaveStoreFile(const std::string& file, const std::string& backup, std::string bytes,
                   Prompter& prompter) {
    StoreFileWriter writer(file);
    // The whole content goes in at once, so Commit writes it in a single Flush and no FlushIfFull
    // call is needed.
    writer.Buffer() = std::move(bytes);
    if (writer.Commit(backup))
        return true;
    prompter.Message({"I can't write to file " + file, "Error",
                      static_cast<uint32_t>(MsgButton::Ok), MsgButton::Ok, MsgIcon::Error});
    return false;
}

} // namespace karvelo
