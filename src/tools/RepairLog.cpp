/*
 * Keeps the text log of one repair through C stdio: Open writes a header, each Report counts and
 * writes a line, Aborted and Failed flush after their line, and Close writes the totals and
 * closes. With no open file, Line writes nothing while the counts still grow. The destructor
 * closes without totals.
 */
#include "tools/RepairLog.h"

#include "shared/UniqueFileName.h"

#include <filesystem>

namespace karvelo {

std::string ReportLine(const std::string& fileName, bool ok) {
    return (fileName.empty() ? std::string("??") : fileName) +
           (ok ? "\t seems to be OK" : "\t is corrupted");
}

TRepairLog::~TRepairLog() {
    if (file_)
        std::fclose(file_);
}

std::string TRepairLog::PathFor(const std::string& destination) {
    namespace fs = std::filesystem;
    const fs::path log = fs::path(destination).replace_extension(".txt");
    // A destination named "x.txt" would be truncated by the repair right
    // after the log was created in its place: the log takes the next name.
    std::error_code ec;
    if (fs::weakly_canonical(log, ec) == fs::weakly_canonical(destination, ec))
        return UniqueFileName(SuggestFreeName(log.string()));
    return UniqueFileName(log.string());
}

// The counts reset before the file opens, so they start at 0 even when logging is off.
bool TRepairLog::Open(const std::string& path, const std::string& source) {
    total_ = errors_ = 0;
    file_ = std::fopen(path.c_str(), "w");
    Line("************ REPAIRING " + source);
    Line("");
    return IsOpen();
}

std::string TRepairLog::Report(const std::string& fileName, bool ok) {
    ++total_;
    if (!ok)
        ++errors_;
    std::string line = ReportLine(fileName, ok);
    Line(line);
    return line;
}

void TRepairLog::Aborted() {
    Line("Aborted");
    Flush();
}

void TRepairLog::Failed(const std::string& message) {
    Line(message);
    Flush();
}

void TRepairLog::Flush() {
    if (file_)
        std::fflush(file_);
}

// Totals are written only to an open log; clearing file_ keeps the destructor from closing it
// again.
void TRepairLog::Close() {
    if (!file_)
        return;
    Line("");
    Line(std::string(36, '*'));
    Line("Total files: " + std::to_string(total_));
    Line("Errors: " + std::to_string(errors_));
    std::fclose(file_);
    file_ = nullptr;
}

void TRepairLog::Line(const std::string& text) {
    if (!file_)
        return;
    // Write results are not checked, matching the rule that the log never stops the repair.
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
}

} // namespace karvelo
