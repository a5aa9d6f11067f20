/*
 * Turns a list of tasks into one of three export forms: a task file written through the task
 * store, a detailed report, or a short list with one line per task. Both text forms are built
 * whole in memory with CR LF line ends and then written in one go. ExportFileName adds the chosen
 * format's extension, and ExportTasks dispatches on the format to the matching writer.
 */
#include "store/TaskListExport.h"

#include "engine/RemoveFile.h"
#include "model/Text.h"
#include "store/TaskStore.h"

#include <fstream>

namespace karvelo {
namespace {

constexpr const char* kEol = "\r\n";

void Line(std::string& out, const std::string& text) {
    out += text;
    out += kEol;
}

void AlternateLines(std::string& out, const TOptions& task) {
    for (int i = 0; i < task.AltAdresses().Count(); ++i)
        Line(out, task.AltAdresses().Items(i).ServerUrl());
}

// The name is lowered before the comparison, so "Tasks.REP" already counts as having ".rep"; the
// extension passed in must be lower case.
bool EndsWith(const std::string& name, const std::string& extension) {
    return LowerCase(name).ends_with(extension);
}

// The stream state after the flush is false when either the open or the write failed. Truncation
// makes a shorter export replace a longer old file entirely.
bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    return static_cast<bool>(file);
}

} // namespace

std::string TaskReport(const std::vector<TOptions*>& tasks) {
    std::string out;
    for (const TOptions* task : tasks) {
        // The stars open each task's block and the empty line after the switch closes it, so a
        // task of any other type still gets both.
        Line(out, std::string(51, '*'));
        switch (task->TaskType()) {
        case TTaskType::tskUpload:
            Line(out, "Upload file " + task->SaveToFile());
            Line(out, "to " + task->WebAddress());
            Line(out, "Comments: " + task->Comment());
            break;
        case TTaskType::tskDownload:
            Line(out, "Download " + task->WebAddress());
            Line(out, "to " + task->SaveToFile());
            Line(out, "Comments: " + task->Comment());
            Line(out, "Alternate URLs:");
            AlternateLines(out, *task);
            break;
        case TTaskType::tskSearch:
            Line(out, "Search for file: " + task->WebAddress());
            Line(out, "Comments: " + task->Comment());
            Line(out, "Search results:");
            AlternateLines(out, *task);
            break;
        case TTaskType::tskMP3Search:
            Line(out, "Search for MP3:");
            Line(out, "Author: " + task->Author());
            Line(out, "Song: " + task->Song());
            Line(out, "Album: " + task->Album());
            Line(out, "Comments: " + task->Comment());
            Line(out, "Search results:");
            AlternateLines(out, *task);
            break;
        default:
            break;
        }
        Line(out, "");
    }
    return out;
}

std::string TaskShortList(const std::vector<TOptions*>& tasks) {
    std::string out;
    for (const TOptions* task : tasks) {
        switch (task->TaskType()) {
        case TTaskType::tskUpload:
            Line(out, task->SaveToFile() + " -> " + task->WebAddress());
            break;
        case TTaskType::tskDownload:
            Line(out, task->WebAddress() + " -> " + task->SaveToFile());
            break;
        case TTaskType::tskSearch:
            Line(out, "? " + task->WebAddress());
            break;
        case TTaskType::tskMP3Search:
            // Only the ends are trimmed: with an empty author the result is "MP3 Song Album", but
            // an empty song leaves two spaces between author and album.
            Line(out, "MP3 " + Trimmed(task->Author() + " " + task->Song() + " " + task->Album()));
            break;
        default:
            // A task of any other type still takes a line, an empty one, so the list keeps one
            // line per task.
            Line(out, "");
            break;
        }
    }
    return out;
}

std::string ExportFileName(const std::string& chosen, ExportFormat format) {
    const char* extension = format == ExportFormat::TaskFile ? ".kvt"
                            : format == ExportFormat::Report ? ".rep"
                                                             : ".lst";
    return EndsWith(chosen, extension) ? chosen : chosen + extension;
}

bool ExportTasks(const std::string& path, ExportFormat format,
                 const std::vector<TOptions*>& tasks) {
    switch (format) {
    case ExportFormat::TaskFile:
        RemoveFile(path);
        return WriteTaskFile(path, tasks);
    case ExportFormat::Report:
        return WriteText(path, TaskReport(tasks));
    case ExportFormat::ShortList:
        return WriteText(path, TaskShortList(tasks));
    }
    // Reached only with a value outside the three enumerators; nothing is written and false is
    // returned.
    return false;
}

} // namespace karvelo
