// Saving and loading a Running list of 10,000 tasks, and the settings file,
// in a folder below the system's temporary folder.
#include "store/TaskStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace karvelo;

namespace {

// Message boxes are not expected here; a save that fails stops the run.
class FailingPrompter : public Prompter {
public:
    // Throws the message text, so any prompt raised during a save or a load ends the run with that
    // text.
    MsgButton Message(const MessageRequest& request) override {
        throw std::runtime_error(request.text);
    }
    std::optional<FileDialogResult> ChooseFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
};

// Shared by all three benchmarks through Shared(): one store on a fixed folder below the temporary
// folder, plus 10,000 tasks with five alternates each.
struct Fixture {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "karvelo-store-bench";
    FailingPrompter prompter;
    // The comma expression creates the folder before TaskStore is constructed. This depends on
    // folder and prompter being declared above store.
    TaskStore store{(std::filesystem::create_directories(folder), folder.string()), prompter};
    TaskList tasks;
    std::vector<TOptions*> rows;

    Fixture() {
        for (int n = 0; n < 10000; ++n) {
            auto t = std::make_unique<TOptions>();
            t->SetTaskType(TTaskType::tskDownload);
            t->SetWebAddress("http://files.example/pub/file" + std::to_string(n) + ".zip");
            t->SetSaveToFile("/home/user/Downloads/file" + std::to_string(n) + ".zip");
            t->SetStatus("Waiting");
            // Every third task (n = 0, 3, 6, ...) is stWaiting; the rest are stReady.
            t->SetState(n % 3 ? TStanURL::stReady : TStanURL::stWaiting);
            for (int a = 0; a < 5; ++a)
                t->AltAdresses().Add().SetServer("ftp://mirror" + std::to_string(a) +
                                                 ".example/file" + std::to_string(n) + ".zip");
            // The pointer is taken before the move empties t. rows borrows these pointers while
            // tasks owns the records.
            rows.push_back(t.get());
            tasks.push_back(std::move(t));
        }
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& Shared() {
    // Static, so the tasks are built once, outside any timed loop, and the folder is removed at
    // exit.
    static Fixture fixture;
    return fixture;
}

void BM_SaveRunning10000(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state)
        f.store.SaveTaskList(TaskStore::kRunning, f.rows, true);
}
BENCHMARK(BM_SaveRunning10000)->Unit(benchmark::kMillisecond);

void BM_LoadRunning10000(benchmark::State& state) {
    Fixture& f = Shared();
    // Saves once first, so the list exists before it is loaded.
    f.store.SaveTaskList(TaskStore::kRunning, f.rows, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store.LoadTaskList(TaskStore::kRunning));
}
BENCHMARK(BM_LoadRunning10000)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadSettings(benchmark::State& state) {
    Fixture& f = Shared();
    TOptions settings;
    settings.MonitoredFiles() = {"Y*.zip", "Y*.exe", "Y*.iso"};
    for (int i = 0; i < 8; ++i)
        settings.FtpSearchServers().Add().SetServer("http://search" + std::to_string(i));
    for (auto _ : state) {
        // Each iteration writes the settings and reads them back into a fresh record, which times
        // the round trip.
        f.store.SaveSettings(settings, {});
        TOptions back;
        SettingsHeader header;
        f.store.LoadSettings(back, header);
    }
}
BENCHMARK(BM_SaveAndLoadSettings)->Unit(benchmark::kMillisecond);

} // namespace
