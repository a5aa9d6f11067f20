/*
 * Derives the name and folder of the file holding a task's search results from the task type.
 * Downloads take both from their save path, other tasks use the working folder.
 */
#include "engine/SearchFileName.h"

#include "engine/UrlHelpers.h"

#include <filesystem>

namespace karvelo {

std::string SearchFileName(const TOptions& task) {
    switch (task.TaskType()) {
    case TTaskType::tskDownload:
        return "search-download-" + std::filesystem::path(task.SaveToFile()).filename().string();
    case TTaskType::tskSearch:
        return "search-file-" + SafeFileName(UrlDecode(task.WebAddress()));
    case TTaskType::tskMP3Search: {
        std::string name =
            "search-MP3-" + SafeFileName(task.Author() + "-" + task.Song() + "-" + task.Album());
        // Strips every '-' at the end of the name.
        while (name.ends_with("-"))
            name.pop_back();
        return name;
    }
    default:
        // Other task types get the bare prefix.
        return "search-";
    }
}

std::string SearchFilePath(const TOptions& task) {
    const std::filesystem::path folder =
        task.TaskType() == TTaskType::tskDownload
            ? std::filesystem::path(task.SaveToFile()).parent_path()
            : std::filesystem::path(task.WorkDir());
    return (folder / SearchFileName(task)).string();
}

} // namespace karvelo
