// Puts arbitrary bytes in the place of a store file (the first byte picks
// which, and whether its backup is a good one or the same bytes) and loads
// it as the program starts. Whatever happens, a good backup is read when
// the file is set aside as damaged, and no backup is ever changed.
#include "FuzzFolder.h"
#include "store/TaskStore.h"

#include <cstdint>
#include <cstdlib>

using namespace karvelo;

namespace {

class SilentPrompter : public Prompter {
public:
    MsgButton Message(const MessageRequest& request) override {
        return request.defaultButton != MsgButton::None ? request.defaultButton : MsgButton::Ok;
    }
    std::optional<FileDialogResult> ChooseFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto& folder = fuzz::FreshFolder();
    SilentPrompter prompter;
    TaskStore store(folder.string(), prompter);
    const char* bases[] = {TaskStore::kRunning, TaskStore::kFavourites, TaskStore::kSettings};
    const char* base = bases[data[0] % 3];
    const bool goodBackup = data[0] & 4;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // A good backup: what a save of one task, one group or the settings writes.
    TOptions task;
    task.SetTaskType(TTaskType::tskDownload);
    task.SetWebAddress("http://backup.example/kept.zip");
    FavouriteGroup group{"kept", {}};
    group.tasks.push_back(std::make_unique<TOptions>(task));
    if (goodBackup) {
        store.SaveTaskList(TaskStore::kRunning, {&task}, true);
        store.SaveFavourites({&group});
        store.SaveSettings(TOptions(), {});
        for (const char* b : bases)
            std::filesystem::rename(store.FileName(b, "ini"), store.FileName(b, "bak"));
    } else {
        fuzz::WriteBytes(store.FileName(base, "bak"), bytes);
    }
    fuzz::WriteBytes(store.FileName(base, "ini"), bytes);
    const std::string backup = fuzz::ReadBytes(store.FileName(base, "bak"));

    bool read = false;
    if (base == bases[0]) {
        const TaskList tasks = store.LoadTaskList(base);
        read = !tasks.empty() && tasks.front()->WebAddress() == task.WebAddress();
    } else if (base == bases[1]) {
        const auto groups = store.LoadFavourites();
        read = !groups.empty() && groups.front().name == "kept";
    } else {
        TOptions settings;
        SettingsHeader header;
        read = store.LoadSettings(settings, header);
    }
    if (fuzz::ReadBytes(store.FileName(base, "bak")) != backup)
        std::abort(); // a backup is never changed by reading
    if (goodBackup && !read && !std::filesystem::exists(store.FileName(base, "ini")))
        std::abort(); // the file was set aside as damaged, yet the good backup was not read
    return 0;
}
