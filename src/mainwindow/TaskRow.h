#pragma once

#include "model/Options.h"

#include <array>
#include <string>

namespace karvelo {

// The six columns of a task row: Name, Progress, Size, Web location,
// Location on disk, Comment.
constexpr int kTaskColumns = 6;
using TaskColumnTexts = std::array<std::string, kTaskColumns>;

// The state images of a row.
enum StateImage {
    kStateNone = -1,
    kStateDisabled = 0,
    kStateRunning = 1,
    kStateScheduledDue = 2,
    kStateWaiting = 3,
    kStateInvalid = 4,
    kStateScheduledLater = 5,
    kStateRunsAtStart = 6,
};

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

TaskColumnTexts TaskColumnsOf(TOptions& task);
// The row image: by task type, with or without the error mark.
int RowImageOf(const TOptions& task);
// The state image, the first rule that applies.
int StateImageOf(TOptions& task, TDateTime now);

} // namespace karvelo
