#pragma once

#include "model/Options.h"
#include "platform/Prompter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace karvelo {

class StoreFileWriter;
using TaskList = std::vector<std::unique_ptr<TOptions>>;

struct FavouriteGroup {
    std::string name;
    TaskList tasks;
};

// The four bytes before the settings record: the window state (0 normal,
// 1 minimised, 2 maximised) and whether each page's information panel was
// open.
struct SettingsHeader {
    uint8_t windowState = 0;
    bool runningInfo = false;
    bool finishedInfo = false;
    bool favouritesInfo = false;
};

// Reads an enciphered settings file given by name into settings; throws
// StreamError when it cannot be parsed, returns false when it cannot be read.
bool ReadSettingsFile(const std::string& path, TOptions& settings, SettingsHeader& header);

// A task file: the list file layout holding the given tasks. Reading
// throws StreamError when the file cannot be parsed.
//
// A task file gives at most kMostFileTasks tasks (each takes some 2 KB in
// memory, the smallest record 8 bytes in a file); the number of those
// beyond, left unread, goes to skipped.
constexpr int64_t kMostFileTasks = 10000;
TaskList ReadTaskFile(const std::string& path, int64_t* skipped = nullptr);
// The first task of a task file alone, null when it holds none.
std::unique_ptr<TOptions> ReadFirstTask(const std::string& path);
bool WriteTaskFile(const std::string& path, const std::vector<TOptions*>& tasks);

// The file side of the main window: the enciphered settings file and the
// list files of the program folder, each with its one-generation backup.
// Store files are readable by their owner only (they hold passwords). A
// file that cannot be parsed is set aside as "<name>.damaged", its backup
// is read instead, and the user is told once.
class TaskStore {
public:
    static constexpr const char* kSettings = "karvelo";
    static constexpr const char* kRunning = "running";
    static constexpr const char* kFinished = "finished";
    static constexpr const char* kFavourites = "Favorites";

    TaskStore(std::string programFolder, Prompter& prompter);

    // Program folder + base + "." + extension.
    std::string FileName(const std::string& base, const std::string& extension) const;

    // Reads the settings into settings (which keeps its values when no
    // file is found or both are damaged). Returns true when a file was read.
    // A settings file that neither it nor its backup opens with the pass
    // phrase in use was written with another phrase: the user is told, both
    // files are left as they are, and SaveSettings writes nothing (returns
    // false) for the rest of the run.
    bool LoadSettings(TOptions& settings, SettingsHeader& header);
    bool SaveSettings(const TOptions& settings, const SettingsHeader& header);

    // The Running or Finished list, in row order.
    TaskList LoadTaskList(const std::string& base);
    // Writes a list in row order. With storeAsReady, running and waiting
    // tasks are written as ready; the records keep their states.
    bool SaveTaskList(const std::string& base, const std::vector<TOptions*>& tasks,
                      bool storeAsReady);

    std::vector<FavouriteGroup> LoadFavourites();
    bool SaveFavourites(const std::vector<const FavouriteGroup*>& groups);

private:
    template <class Result, class Parse>
    Result LoadWithFallback(const std::string& base, Result empty, Parse parse);
    bool Save(const std::string& base, const std::function<void(StoreFileWriter&)>& fill);

    std::string folder_;
    Prompter& prompter_;
    bool anotherPhrase_ = false; // the settings file was written with another phrase
};

} // namespace karvelo
