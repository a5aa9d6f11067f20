/*
 * Shell helpers that the repair tests use to build archives, either with the zip tool or with a
 * Python script, and to check the results with unzip. Quoted turns any text into one single-quoted
 * shell word. Shell returns the exit status and ShellOutput returns standard output. The archive
 * builders write into the test's TempDir and return the archive's path without checking whether
 * the command succeeded.
 */
#include "tools/ZipArchives.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace karvelo::test {
namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    // Inside single quotes only a quote needs care: it closes the quote, adds an escaped quote and
    // opens a new one, so it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    // A command stopped by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ShellOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        // Reads until fread returns 0 at end of output; if popen fails the result is empty.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

fs::path ZipWithTool(const TempDir& dir, const std::string& archive,
                     const std::vector<Member>& members, bool streamed,
                     const std::string& options) {
    const fs::path input = dir / ("in-" + archive);
    std::string names;
    for (const Member& m : members) {
        // Names may contain folders, such as "dir/b.bin", which are created inside the input
        // folder first.
        fs::create_directories((input / m.name).parent_path());
        std::ofstream(input / m.name, std::ios::binary) << m.content;
        names += " " + Quoted(m.name);
    }
    const fs::path out = dir / archive;
    // zip runs from inside the input folder, so the names are stored relative to it; -X leaves out
    // extra file attributes.
    const std::string zip = "cd " + Quoted(input.string()) + " && zip -q -X " + options + " ";
    // With "-" zip writes to standard output; piping it through cat means the output cannot be
    // seeked, so zip writes data descriptors.
    Shell(streamed ? zip + "-" + names + " | cat > " + Quoted(out.string())
                   : zip + Quoted(out.string()) + names);
    return out;
}

fs::path ZipWithPython(const TempDir& dir, const std::string& archive,
                       const std::vector<Member>& members, bool deflate) {
    const fs::path out = dir / archive;
    // KARVELO_SOURCE_DIR joins the literal at compile time; each member follows as a name and a
    // content argument.
    std::string command = "/usr/bin/python3 " KARVELO_SOURCE_DIR "/tests/fixtures/zip/odd_zip.py " +
                          Quoted(out.string()) + (deflate ? " --deflate" : "");
    for (const Member& m : members)
        command += " " + Quoted(m.name) + " " + Quoted(m.content);
    Shell(command);
    return out;
}

bool UnzipTestPasses(const fs::path& archive) {
    // unzip -t tests every member; its status is 0 only when all of them are sound, and its output
    // is discarded.
    return Shell("unzip -tqq " + Quoted(archive.string()) + " >/dev/null 2>&1") == 0;
}

std::vector<std::string> UnzipNames(const fs::path& archive) {
    // -Z1 prints one name per line; with errors discarded, an unreadable archive gives an empty
    // list.
    std::istringstream lines(ShellOutput("unzip -Z1 " + Quoted(archive.string()) + " 2>/dev/null"));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);)
        names.push_back(line);
    return names;
}

} // namespace karvelo::test
