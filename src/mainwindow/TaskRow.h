#pragma once

#include "core/TaskRules.h"
#include "model/Options.h"

#include <array>
#include <string>

namespace karvelo {

// The columns of a task row: Name, Progress, Size, Web location, Location
// on disk, Comment, and the task's last status line (Status), which is
// shown after Progress where a list shows it.
constexpr int kTaskColumns = 7;
constexpr int kStatusColumn = 6;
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

TaskColumnTexts TaskColumnsOf(const TOptions& task);
// The row image: by task type, with or without the error mark.
int RowImageOf(const TOptions& task);
// The state image of a mark, and of the task's mark now.
int StateImageOf(TTaskMark mark);
TTaskMark MarkOfStateImage(int image);
int StateImageOf(const TOptions& task, TDateTime now);

} // namespace karvelo
