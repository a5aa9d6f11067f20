#pragma once

#include "model/Options.h"

namespace karvelo {

// The bytes a transfer moves: the truncation limit, else the size of the
// download or of the local file of an upload. A download whose local file
// has gone starts at 0 again (its CurrentSize is reset).
double TransferTotal(TOptions& task);

// Percent done: bytes of the file for transfers, results of the wanted
// number for searches.
int TaskProgress(TOptions& task);

// Whether the task may start. For a download the full address is rebuilt
// first (doubled slashes after the scheme's are removed) and stored back.
bool TaskIsRunnable(TOptions& task);

// The mark of a task in the Running list, the first rule that applies.
enum class TTaskMark {
    None,
    Disabled,
    Running,
    ScheduledDue,
    Waiting,
    Invalid,
    ScheduledLater,
    RunsAtStart,
};
TTaskMark TaskMarkOf(TOptions& task, TDateTime now);

} // namespace karvelo
