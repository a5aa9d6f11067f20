/*
 * Builds the installation folder the header describes. The constructor makes a fresh temporary
 * root with mkdtemp, creates its program and Downloads folders, and points XDG_CONFIG_HOME and
 * XDG_CACHE_HOME inside it. It then writes three things through one TaskStore, in this order: the
 * settings (with the work folder set to Downloads), the Running list and the Finished list. Every
 * task field is derived from its number n, except for the times taken from Now() and the port. The
 * destructor deletes the whole root.
 */
#include "ProgramFolder.h"

#include "model/DateTime.h"
#include "store/FirstRunSettings.h"
#include "store/TaskStore.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace karvelo::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kAlternates = 5;

constexpr std::array<const char*, 10> kStems = {"ubuntu-24.04-desktop-amd64",
                                                "linux-6.9",
                                                "holiday photos",
                                                "podcast-episode",
                                                "annual_report",
                                                "firmware-update",
                                                "game-patch",
                                                "dataset",
                                                "lecture-recording",
                                                "user manual"};
constexpr std::array<const char*, 8> kExtensions = {".iso", ".zip", ".tar.xz", ".mp3",
                                                    ".pdf", ".exe", ".mkv",    ".7z"};
constexpr std::array<const char*, 4> kFolders = {"/pub/releases/", "/downloads/", "/files/2024/",
                                                 "/mirror/stable/"};

// Derived from n alone. For n = 12 the stem is index 2, "holiday photos", the number is 12 * 7919
// % 100000 = 95028, and the extension is index 12 / 10 % 8 = 1, ".zip", giving "holiday
// photos-95028.zip".
std::string FileName(int n) {
    return std::string(kStems[n % kStems.size()]) + "-" + std::to_string(n * 7919 % 100000) +
           kExtensions[n / kStems.size() % kExtensions.size()];
}

std::string UrlOf(const std::string& scheme, const std::string& host, int port, int n) {
    return scheme + "://" + host + ":" + std::to_string(port) + kFolders[n % kFolders.size()] +
           FileName(n);
}

// Download n of the Running list. Every tenth has a partial file present;
// the others have none yet. States and start modes are mixed as a user
// leaves them: mostly ready, some failed, some disabled, some scheduled
// for later, some running at start.
std::unique_ptr<TOptions> RunningTask(int n, const SilentHosts& hosts, const fs::path& downloads,
                                      TDateTime now) {
    auto task = std::make_unique<TOptions>();
    ApplyFirstRunSettings(*task);
    task->SetTaskType(TTaskType::tskDownload);
    task->SetWebAddress(UrlOf("http", hosts.Host(n % hosts.Count()), hosts.Port(), n));
    const fs::path file = downloads / FileName(n);
    task->SetSaveToFile(file.string());
    // Every seventh task has size -1. The others range from 1 << 16 to 1 << 31; for example, n =
    // 12 gives 1 << 28.
    task->SetSize(n % 7 == 0 ? -1 : int64_t{1} << (16 + n % 16));
    // Tasks 1, 21, 41, ... are disabled, which is 500 of 10,000.
    task->SetEnabled(n % 20 != 1);
    task->SetPriority(static_cast<TThreadPriority>(1 + n % 5));
    task->SetStatus("Ready");
    // The alternates use 127.2.a.(n % 250 + 1) with the listeners' port, and odd a uses ftp. These
    // addresses are outside the 127.1.0.x range the listeners hold.
    for (int a = 0; a < kAlternates; ++a)
        task->AltAdresses().Add().SetServer(UrlOf(
            a % 2 ? "ftp" : "http",
            "127.2." + std::to_string(a) + "." + std::to_string(n % 250 + 1), hosts.Port(), n));
    // The partial file holds 512 to 4,607 bytes; for example, n = 4100 gives 516. The current size
    // and the resuming flag are set to match it.
    if (n % 10 == 0) {
        const int64_t bytes = 512 + n % 4096;
        std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
        task->SetCurrentSize(bytes);
        task->SetResuming(true);
    }
    // n % 50 == 4 never coincides with n % 10 == 0 or n % 20 == 1, so failed tasks have no partial
    // file and stay enabled.
    if (n % 50 == 4) {
        task->SetState(TStanURL::stError);
        task->SetError(true);
        task->SetStatus("Connection refused");
        task->SetComment("Server said:\r\nnot available");
    }
    // Scheduled tasks start 1 to 6 TDateTime units after now, chosen by n % 6.
    if (n % 25 == 2) {
        task->SetStart(TStart::startAt);
        task->SetStartTime(now + 1 + n % 6);
    } else if (n % 25 == 3) {
        task->SetStart(TStart::startNowAll);
    }
    return task;
}

std::unique_ptr<TOptions> FinishedTask(int n, const SilentHosts& hosts, const fs::path& downloads,
                                       TDateTime now) {
    auto task = std::make_unique<TOptions>();
    ApplyFirstRunSettings(*task);
    task->SetTaskType(TTaskType::tskDownload);
    task->SetWebAddress(UrlOf("http", hosts.Host(n % hosts.Count()), hosts.Port(), 50000 + n));
    task->SetSaveToFile((downloads / ("done-" + FileName(n))).string());
    // Sizes run from 1 << 12 to 1 << 31, and the current size equals the size, so each task is
    // complete. LastFinish steps back 0.01 per n, starting one unit before now.
    task->SetSize(int64_t{1} << (12 + n % 20));
    task->SetCurrentSize(task->Size());
    task->SetEnabled(true);
    task->SetStatus("Done");
    task->SetLastFinish(now - 1 - n * 0.01);
    return task;
}

// The pointers are borrowed and the list keeps ownership. A failed save throws std::runtime_error
// out of the constructor.
void SaveList(TaskStore& store, const std::string& base, const TaskList& tasks) {
    std::vector<TOptions*> rows;
    for (const auto& task : tasks)
        rows.push_back(task.get());
    if (!store.SaveTaskList(base, rows, true))
        throw std::runtime_error("cannot write " + base);
}

} // namespace

ProgramFolder::ProgramFolder(const SilentHosts& hosts, int running, int finished) {
    // mkdtemp replaces the six X in place and creates the folder, so pattern becomes the unique
    // root.
    std::string pattern = (fs::temp_directory_path() / "karvelo-window-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    const fs::path downloads = root_ / "Downloads";
    fs::create_directories(root_ / "program");
    fs::create_directories(downloads);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);

    TaskStore store(Path(), prompter_);
    TOptions settings;
    ApplyFirstRunSettings(settings);
    settings.SetWorkDir(downloads.string());
    store.SaveSettings(settings, {});

    const TDateTime now = karvelo::Now();
    TaskList tasks;
    for (int n = 0; n < running; ++n)
        tasks.push_back(RunningTask(n, hosts, downloads, now));
    SaveList(store, TaskStore::kRunning, tasks);
    // The Running tasks are freed once saved, before the Finished ones are built.
    tasks.clear();
    for (int n = 0; n < finished; ++n)
        tasks.push_back(FinishedTask(n, hosts, downloads, now));
    SaveList(store, TaskStore::kFinished, tasks);
}

ProgramFolder::~ProgramFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ec);
}

} // namespace karvelo::bench
