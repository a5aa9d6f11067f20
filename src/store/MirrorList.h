#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace karvelo {

// The mirror lists "StdMirr.txt" and "UsrMirr.txt" of the program folder,
// merged into one list of group headers (lines beginning with ".") and
// mirrors ("<country> <base address>"), each header followed by its mirrors.
class MirrorList {
public:
    explicit MirrorList(std::string programFolder);

    // Rebuilds the list from both files when either file's date changed
    // since the last load. Returns true when it rebuilt the list.
    bool Load();
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    void AddFile(const std::string& path);
    void AddLine(std::string line);

    std::string folder_;
    std::vector<std::string> entries_;
    int insertAfter_ = -1; // index of the known header new mirrors follow; -1 appends
    std::filesystem::file_time_type stdDate_{}, usrDate_{};
    bool loaded_ = false;
};

} // namespace karvelo
