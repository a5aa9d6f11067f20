// karvelo-zipfix DAMAGED [REPAIRED]: salvages the sound members of a damaged
// ZIP archive from a terminal, with the same repair and log as the GUI.
#include "tools/RepairLog.h"
#include "tools/RepairedName.h"
#include "tools/ZipFix.h"

#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage =
    "Usage: karvelo-zipfix DAMAGED [REPAIRED]\n"
    "Salvages the sound members of the damaged ZIP archive DAMAGED into REPAIRED\n"
    "(default: \"NAME REPAIRED.ext\" beside it) and logs each member found in a\n"
    "text file beside REPAIRED.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 when the repair ran, 1 when it could not, 2 on bad usage.\n";

} // namespace

int main(int argc, char** argv) {
    using namespace karvelo;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "karvelo-zipfix (Karvelo) " KARVELO_VERSION "\n";
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    if (argc < 2 || argc > 3) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string source = argv[1];
    const std::string destination = argc == 3 ? argv[2] : ProposedRepairedName(source);

    TRepairLog log;
    const std::string logPath = TRepairLog::PathFor(destination);
    if (!log.Open(logPath, source))
        std::cerr << "karvelo-zipfix: cannot create the log \"" << logPath << "\"\n";

    TZipFix fixer;
    fixer.OnFileFound = [&log](TZipFix&, const std::string& name, bool ok) {
        std::cout << log.Report(name, ok) << '\n';
    };
    int status = 0;
    try {
        fixer.RepairArchive(source, destination);
    } catch (const ZipFixError& e) {
        // A damaged file that shrank under the repair is worth a line in the
        // log too: the members logged so far are not all it held.
        if (dynamic_cast<const ZipReadError*>(&e))
            log.Failed(e.what());
        std::cerr << "karvelo-zipfix: " << e.what();
        if (!e.Reason().empty())
            std::cerr << " (" << e.Reason() << ")";
        std::cerr << '\n';
        status = 1;
    }
    const bool logged = log.IsOpen();
    log.Close();
    std::cout << "Total files: " << log.Total() << "\nErrors: " << log.Errors() << '\n';
    if (status == 0)
        std::cout << "Repaired archive: " << destination << '\n';
    if (logged)
        std::cout << "Log: " << logPath << '\n';
    return status;
}
