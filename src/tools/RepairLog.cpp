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
    return UniqueFileName(std::filesystem::path(destination).replace_extension(".txt").string());
}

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
}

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
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    // Flushed per line, so that the log tells what was found so far even
    // when the program does not get to close it.
    std::fflush(file_);
}

} // namespace karvelo
