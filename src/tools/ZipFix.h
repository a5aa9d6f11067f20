#pragma once

#include "tools/ZipFixError.h"
#include "tools/ZipFormat.h"
#include "tools/ZipSink.h"

#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace karvelo {

// Salvages the sound members of a damaged ZIP archive (or of an executable
// with an archive inside) into a new archive: scans the whole file for local
// file headers, never trusting its central directory, copies every member
// that passes the plausibility rules and writes a fresh central directory
// and end record for them.
class TZipFix {
public:
    using TOnFileFoundEvent =
        std::function<void(TZipFix& sender, const std::string& fileName, bool fileInfoIsOK)>;

    static constexpr const char* kNoStreams = "No input or no output stream has been defined";

    // Called once per candidate member, in file order, on the thread that
    // runs the repair; the name is empty when it was unusable.
    TOnFileFoundEvent OnFileFound;

    // Cleared when a repair starts; once set, writing stops before its next
    // copy: the new file keeps the members copied so far and gets no central
    // directory.
    bool Abort() const { return abort_; }
    void SetAbort(bool abort) { abort_ = abort; }

    // Repairs `source` into `destination` (created or truncated). The source
    // is mapped read-only and never changed. Throws ZipFixError when either
    // file cannot be used, or when writing fails, and ZipReadError when the
    // source cannot be read to its end (it shrank during the repair).
    void RepairArchive(const std::string& source, const std::string& destination);

    // The same repair of bytes already in memory.
    void Repair(std::span<const uint8_t> source, ZipSink& destination);

private:
    // Copies the members and writes the central directory and end record,
    // unless Abort stops it first.
    void WriteArchive(std::span<const uint8_t> source, std::vector<TFileInfo>& entries,
                      ZipSink& destination) const;

    std::atomic<bool> abort_{false};
};

} // namespace karvelo
