/*
 * Decides, without the window, whether a command on the alternate page may run. Each check returns
 * the message box's text and title, or nothing when the command may go on. The tests run in a
 * fixed order, so the first failing one is the message shown. Ping and Check share the entry-count
 * test and the busy refusal. The other helpers answer small questions for the same page: recent
 * search, saved result page, run road and size question.
 */
#include "core/AlternateCommandRules.h"

#include "engine/SearchFileName.h"
#include "engine/UrlHelpers.h"

#include <cstdio>

namespace karvelo {
namespace {

// The one refusal shown for a busy task, whether it is running or queued; Ping and Check both
// return it.
const AltRefusal kTaskRunning{"Please first stop this task!", "This task is running"};

// Fewer alternates than a transfer (minimum) or a search (one) needs.
bool TooFewEntries(const TOptions& task, int transferMinimum) {
    const int count = task.AltAdresses().Count();
    // A search needs any entry; a transfer needs at least transferMinimum. For example, a transfer
    // with one entry and a minimum of 2 is refused.
    return task.IsSearch() ? count == 0 : count < transferMinimum;
}

} // namespace

std::optional<AltRefusal> PingRefusal(const TOptions& task, bool icmpAvailable, bool busy) {
    // The entry count is tested before ICMP and before busy, so an empty list reports the missing
    // addresses even while the task runs.
    if (TooFewEntries(task, 2))
        return AltRefusal{"There are no addresses to ping. Please search for some URLs.", "Error"};
    if (!icmpAvailable)
        return AltRefusal{"I can't find required DLL file: icmp.dll\r\nIt's usually located in "
                          "Windows/System directory",
                          "Ping function disabled"};
    if (busy)
        return kTaskRunning;
    return std::nullopt;
}

std::optional<AltRefusal> CheckRefusal(const TOptions& task, bool busy) {
    // A transfer that has never started (LastStart 0) passes with a single entry; once it has
    // started, it needs two.
    if (TooFewEntries(task, task.LastStart() != 0 ? 2 : 1))
        return AltRefusal{"There are no addresses to check. Please search for some URLs.", "Error"};
    if (busy)
        return kTaskRunning;
    return std::nullopt;
}

std::optional<AltRefusal> SearchMoreRefusal(const TOptions& task) {
    // Refused only when all three search kinds are off.
    if (!task.UseFtpSearch() && !task.UseHttpSearch() && !task.UseMp3Search())
        return AltRefusal{
            "Please specify search servers choosing Running - Properties - Other options",
            "File search"};
    // The limit is reached at equality. With MaxHits 20, twenty entries are refused, and the text
    // reads "bigger than 20".
    if (task.AltAdresses().Count() >= task.MaxHits())
        return AltRefusal{"Number of alternate URLs is bigger than " +
                              std::to_string(task.MaxHits()) +
                              ". Increase required results choosing Running - Properties - "
                              "Other options - Searching.",
                          "Error"};
    return std::nullopt;
}

bool SearchedRecently(const TOptions& task, TDateTime now) {
    const TDateTime since = now - task.LastSearchTime();
    // TDateTime counts in days here. A difference of 0.5 is recent; a negative one (a search time
    // ahead of now) is not.
    return since >= 0 && since < 1;
}

std::optional<std::string> SearchPagePath(const TOptions& task, const TServerItem& entry) {
    if (entry.SearchEngine().empty() || task.TaskType() == TTaskType::tskUpload)
        return std::nullopt;
    // Sixteen bytes hold any int printed with %d. SENo 7 gives "007", while 1234 stays "1234".
    char level[16];
    std::snprintf(level, sizeof level, "%03d", entry.SENo());
    // SafeFileName turns the engine's host into one folder name.
    return SearchFilePath(task) + "/" + SafeFileName(UrlHost(entry.SearchEngine())) + "/" + level +
           ".htm";
}

AltRunRoad RunRoadOf(bool runningPage, const TOptions& task, size_t selectedRows) {
    // All three conditions are needed. With two rows selected, or on a task that is not a
    // download, a new task is made.
    return runningPage && task.TaskType() == TTaskType::tskDownload && selectedRows <= 1
               ? AltRunRoad::SameTask
               : AltRunRoad::NewTask;
}

AltSizeQuestion SizeQuestionOf(int64_t entrySize, int64_t taskSize) {
    // Zero is tested first. A negative entry size (unknown) gives None, and so does a negative
    // task size. An entry of 500 against a task of 400 gives OtherSize.
    if (entrySize == 0)
        return AltSizeQuestion::Empty;
    if (entrySize > 0 && taskSize >= 0 && entrySize != taskSize)
        return AltSizeQuestion::OtherSize;
    return AltSizeQuestion::None;
}

} // namespace karvelo
