// The memory of a repair in the progress window on a file that is nothing
// but local header signatures (64 MiB by default: 16 million candidates, one
// report each). Prints the peak resident size above what it was before the
// repair, less the mapped file (whose pages count as resident once read),
// and the time the repair took.
//   bench_repair_memory [MiB]          (runs offscreen)
#include "tools/DlgAbort.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

long PeakResidentKiB() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long mib = argc > 1 ? std::atol(argv[1]) : 64;
    std::string folder = (std::filesystem::temp_directory_path() / "karvelo-memXXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return 1;
    const std::filesystem::path dir = folder;
    const auto source = dir / "signatures.zip";
    {
        const std::string block(1 << 20, '\0');
        std::string signatures;
        for (size_t i = 0; i < block.size(); i += 4)
            signatures.append("PK\3\4", 4);
        std::ofstream out(source, std::ios::binary);
        for (long i = 0; i < mib; ++i)
            out << signatures;
    }
    const long before = PeakResidentKiB();
    QElapsedTimer clock;
    clock.start();
    {
        karvelo::TDlgAbort dialog(source.string(), (dir / "out.zip").string(), nullptr,
                                  [](const std::string&) {});
        dialog.exec();
    }
    const long above = PeakResidentKiB() - before - mib * 1024;
    std::printf("file: %ld MiB of signatures (%ld candidates)\n", mib, mib * (1 << 18));
    std::printf("repair: %.1f s\n", double(clock.elapsed()) / 1000);
    std::printf("peak resident above the mapping: %.1f MB\n", double(above) * 1024 / 1e6);
    std::filesystem::remove_all(dir);
    return 0;
}
