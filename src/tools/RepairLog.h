#pragma once

#include <cstdio>
#include <string>

namespace karvelo {

// The line that reports one candidate member: its name ("??" when unusable)
// followed by "\t seems to be OK" or "\t is corrupted".
std::string ReportLine(const std::string& fileName, bool ok);

// The text log of one repair, and its counts of reports and of corrupted
// ones. When the log cannot be created, logging is off and only the counts
// are kept. Failed writes never stop the repair.
class TRepairLog {
public:
    TRepairLog() = default;
    ~TRepairLog();
    TRepairLog(const TRepairLog&) = delete;
    TRepairLog& operator=(const TRepairLog&) = delete;

    // The log's path beside the repaired archive: its extension changed to
    // ".txt", the name made unique; never the archive's own path (a
    // destination "x.txt" gets the log "x (2).txt").
    static std::string PathFor(const std::string& destination);

    // Creates the log at `path` and writes the header naming the source;
    // resets the counts. False when the log cannot be created.
    bool Open(const std::string& path, const std::string& source);
    bool IsOpen() const { return file_ != nullptr; }

    // Counts one report, logs its line and returns it. Report lines are
    // buffered: the caller flushes after each batch, so that the log tells
    // what was found so far without a write per member.
    std::string Report(const std::string& fileName, bool ok);
    void Flush();
    void Aborted();
    // Logs why the repair failed (a damaged file that could not be read).
    void Failed(const std::string& message);
    // Writes the totals and closes the log.
    void Close();

    int Total() const { return total_; }
    int Errors() const { return errors_; }

private:
    void Line(const std::string& text);

    std::FILE* file_ = nullptr;
    int total_ = 0;
    int errors_ = 0;
};

} // namespace karvelo
