// The ZIP repair on archives of 1 GiB with 2,000 members, made (and cached
// in the page cache) by bench/zip_repair_bench.sh in $KARVELO_BENCH_DIR:
//   sound.zip     the members as the zip tool wrote them; the scan skips
//                 each member's data
//   streamed.zip  the same members written through a pipe: every member
//                 has a data descriptor, which the scan searches for through
//                 all of its data
// Each scan maps the file afresh, as a repair does: on these machines the
// first touch of a mapped page costs about as much as searching it. The
// search alone is measured on a view mapped once.
#include "platform/MappedFile.h"
#include "tools/ZipFix.h"
#include "tools/ZipScan.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace karvelo;

std::string BenchFile(const std::string& name) {
    const char* dir = std::getenv("KARVELO_BENCH_DIR");
    return std::string(dir && *dir ? dir : "/var/tmp/karvelo-bench") + "/" + name;
}

size_t ScanMembers(const MappedFile& file) {
    return ScanArchive(file.Bytes(), [](const std::string&, bool) {}).size();
}

void Scan(benchmark::State& state, const std::string& name) {
    const std::string path = BenchFile(name);
    MappedFile file;
    size_t members = 0;
    for (auto _ : state) {
        if (!file.Open(path)) {
            state.SkipWithError(file.Error().c_str());
            return;
        }
        members = ScanMembers(file);
        benchmark::DoNotOptimize(members);
    }
    state.counters["members"] = double(members);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void BM_ScanSound(benchmark::State& state) {
    Scan(state, "sound.zip");
}
void BM_ScanStreamed(benchmark::State& state) {
    Scan(state, "streamed.zip");
}

void BM_ScanStreamedViewMapped(benchmark::State& state) {
    MappedFile file;
    if (!file.Open(BenchFile("streamed.zip"))) {
        state.SkipWithError(file.Error().c_str());
        return;
    }
    ScanMembers(file); // maps every page
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanMembers(file));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

// Scan and rebuild into a new file, as karvelo-zipfix does.
void BM_Repair(benchmark::State& state) {
    const std::string source = BenchFile("sound.zip");
    const std::string destination = BenchFile("repaired.zip");
    std::error_code ec;
    const auto size = std::filesystem::file_size(source, ec);
    if (ec) {
        state.SkipWithError(ec.message().c_str());
        return;
    }
    TZipFix fixer;
    for (auto _ : state)
        fixer.RepairArchive(source, destination);
    std::filesystem::remove(destination, ec);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

BENCHMARK(BM_ScanSound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanStreamed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanStreamedViewMapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repair)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
