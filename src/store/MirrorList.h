#pragma once

#include "model/Options.h"

#include <filesystem>
#include <string>
#include <vector>

namespace karvelo {

// The mirror lists "StdMirr.txt" and "UsrMirr.txt" of the program folder,
// merged into one list of group headers (lines beginning with ".") and
// mirrors ("<country> <base address>"), each header followed by its mirrors.
// A program folder without its own "StdMirr.txt" reads the one shipped with
// the program.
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

    std::string StandardListPath() const;

    std::string folder_;
    std::vector<std::string> entries_;
    int insertAfter_ = -1; // index of the known header new mirrors follow; -1 appends
    std::string stdFile_;  // the standard list read last: the folder's own or the shipped one
    std::filesystem::file_time_type stdDate_{}, usrDate_{};
    bool loaded_ = false;
};

// Adds the other mirrors of a download's group to its alternates, when the
// download uses mirrors (of the chosen countries, when it keeps to some)
// and its last use of them lies at least 14 days away. The list is loaded
// (again, when its files changed) first. A group matches when the
// download's address holds its text, or a mirror's base address followed
// by "/"; each other mirror of the group, on another host, gives the
// download's address with that mirror's base in front of the rest.
void ApplyMirrors(TOptions& task, MirrorList& mirrors, TDateTime now);

} // namespace karvelo
