// Writing and reading back a list of 10,000 download records with five
// alternates each, and copying one record into another.
#include "model/ComponentStream.h"
#include "model/Options.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace karvelo;

namespace {

constexpr int kRecords = 10000;

// Every field comes from n. URLs spread over 50 hosts, and each record carries five enabled ftp
// alternates whose size matches the main one.
std::unique_ptr<TOptions> MakeDownload(int n) {
    auto task = std::make_unique<TOptions>();
    task->SetTaskType(TTaskType::tskDownload);
    task->SetWebAddress("http://files" + std::to_string(n % 50) + ".example/pub/file" +
                        std::to_string(n) + ".zip");
    task->SetSaveToFile("/home/user/Downloads/file" + std::to_string(n) + ".zip");
    task->SetSize(10'000'000 + n);
    task->SetCurrentSize(n * 100);
    task->SetStatus("Receiving data");
    task->SetIdentify("Karvelo/0.1");
    task->SetLastStart(46000.5);
    task->TextFiles() = {"Y*.txt", "Y*.htm", "Nreadme*"};
    for (int a = 0; a < 5; ++a) {
        TServerItem& alt = task->AltAdresses().Add();
        alt.SetServer("ftp://mirror" + std::to_string(a) + ".example/pub/file" + std::to_string(n) +
                      ".zip");
        alt.SetEnabled(true);
        alt.SetSize(10'000'000 + n);
        alt.SetPingTime(static_cast<Word>(20 + a));
    }
    return task;
}

const std::vector<std::unique_ptr<TOptions>>& Records() {
    // Built once, on the first call, and kept for the whole process. Each benchmark reaches it
    // before its loop, which keeps the build out of the timing.
    static const auto records = [] {
        std::vector<std::unique_ptr<TOptions>> list;
        for (int n = 0; n < kRecords; ++n)
            list.push_back(MakeDownload(n));
        return list;
    }();
    return records;
}

// Serializes all 10,000 records into one buffer, which becomes the input BM_Read10000 parses.
std::string WriteAll() {
    std::string bytes;
    for (const auto& r : Records())
        WriteRecord(bytes, *r);
    return bytes;
}

void BM_Write10000(benchmark::State& state) {
    Records();
    std::string bytes;
    for (auto _ : state) {
        // The buffer is reused across iterations. Its size after the loop is one full pass, and
        // that size is used for the throughput.
        bytes.clear();
        for (const auto& r : Records())
            WriteRecord(bytes, *r);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Write10000)->Unit(benchmark::kMillisecond);

void BM_Read10000(benchmark::State& state) {
    const std::string bytes = WriteAll();
    for (auto _ : state) {
        std::vector<std::unique_ptr<TOptions>> list;
        list.reserve(kRecords);
        StreamReader reader(bytes);
        // The buffer carries no record count. The loop relies on each ReadRecord moving the reader
        // past exactly one record until AtEnd holds.
        while (!reader.AtEnd()) {
            list.push_back(std::make_unique<TOptions>());
            ReadRecord(reader, *list.back());
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Read10000)->Unit(benchmark::kMillisecond);

void BM_CopyFrom(benchmark::State& state) {
    // Record 42 is copied into the same target on every iteration, so every copy after the first
    // lands on an already filled record.
    const auto& source = *Records()[42];
    TOptions target;
    for (auto _ : state)
        target.CopyFrom(&source);
}
BENCHMARK(BM_CopyFrom)->Unit(benchmark::kMicrosecond);

} // namespace
