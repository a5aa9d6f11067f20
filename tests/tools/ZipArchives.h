#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace karvelo::test {

struct Member {
    std::string name;
    std::string content;
};

// What the repair said about each candidate, in order.
using Reports = std::vector<std::pair<std::string, bool>>;

// Quotes text for the shell.
std::string Quoted(const std::string& text);
// Runs a shell command; returns its exit status.
int Shell(const std::string& command);
// Runs a shell command; returns what it printed.
std::string ShellOutput(const std::string& command);

// Makes an archive with the zip tool from the members, in order. Streamed,
// zip writes to a pipe and gives every member a data descriptor; `options`
// go to zip as they stand (such as "-Z deflate" or "-0").
std::filesystem::path ZipWithTool(const TempDir& dir, const std::string& archive,
                                  const std::vector<Member>& members, bool streamed = false,
                                  const std::string& options = {});
// Makes an archive with Python's zipfile: names byte for byte (escapes like
// "\\x01" allowed), members stored, or deflated even where that grows them.
std::filesystem::path ZipWithPython(const TempDir& dir, const std::string& archive,
                                    const std::vector<Member>& members, bool deflate = false);

// Whether "unzip -t" finds the archive and every member sound.
bool UnzipTestPasses(const std::filesystem::path& archive);
// The member names, in the order of the central directory.
std::vector<std::string> UnzipNames(const std::filesystem::path& archive);

} // namespace karvelo::test
