#pragma once

#include "model/Options.h"

#include <string>
#include <vector>

namespace karvelo {

// The detailed report of tasks (".rep"): for each task a line of stars, what
// it does, its comment and its alternate URLs or results, and an empty line.
// Lines end with CR LF.
std::string TaskReport(const std::vector<TOptions*>& tasks);
// The short list of tasks (".lst"): one line each.
std::string TaskShortList(const std::vector<TOptions*>& tasks);

// The formats tasks are exported in, in the order of the save dialog's filters.
enum class ExportFormat { TaskFile = 1, Report = 2, ShortList = 3 };
// The file name with the format's extension appended when it lacks it.
std::string ExportFileName(const std::string& chosen, ExportFormat format);
// Writes the tasks in the format (a task file replaces the file of that
// name and holds running and waiting tasks as ready); false when the file
// could not be written in full (what was written stays).
bool ExportTasks(const std::string& path, ExportFormat format, const std::vector<TOptions*>& tasks);

} // namespace karvelo
