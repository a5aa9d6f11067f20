#pragma once

#include "model/Options.h"

#include <cstdint>
#include <string>

namespace karvelo {

// The bytes a transfer moves: the truncation limit, else the size of the
// download or of the local file of an upload.
double TransferTotal(const TOptions& task);
// The bytes done that count: none for a download whose local file has gone.
int64_t CountedBytes(const TOptions& task);

// Percent done: bytes of the file for transfers, results of the wanted
// number for searches.
int TaskProgress(const TOptions& task);

// Whether the task may start.
bool TaskIsRunnable(const TOptions& task);

// The record changes that go with drawing a row and starting a task, made
// only there so that what is saved never depends on what was painted. A
// download whose local file has gone starts at 0 again (ResetMissingDownload);
// a download's address becomes its full address with user, password and
// port, doubled slashes after the scheme's removed (StoreFullAddress).
void ResetMissingDownload(TOptions& task);
void StoreFullAddress(TOptions& task);

// A transfer's address as the user typed it, as it is shown and copied:
// with its port when that is not the scheme's default, without the login.
std::string ShownAddress(const TOptions& task);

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
TTaskMark TaskMarkOf(const TOptions& task, TDateTime now);

} // namespace karvelo
