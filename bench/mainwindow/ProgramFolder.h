#pragma once

#include "SilentHosts.h"
#include "support/ScriptedPrompter.h"

#include <filesystem>
#include <string>

namespace karvelo::bench {

// A temporary folder holding what a long-used installation has: the
// program folder with its settings, a Running list of downloads from the
// silent hosts (mixed states and start modes, five alternates each, some
// with a partial file present in the Downloads folder beside it) and a
// Finished list. The user's configuration and cache folders point inside
// it while it exists. Removed with everything in it on destruction.
class ProgramFolder {
public:
    ProgramFolder(const SilentHosts& hosts, int running, int finished);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The program folder, with the trailing slash the window expects.
    std::string Path() const { return (root_ / "program").string() + "/"; }
    test::ScriptedPrompter& Prompter() { return prompter_; }

private:
    std::filesystem::path root_;
    test::ScriptedPrompter prompter_;
};

} // namespace karvelo::bench
