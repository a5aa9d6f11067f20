#pragma once

#include "model/Options.h"

#include <string>

namespace karvelo {

// The rules that follow the task dialog's OK, for a new task and for an
// edited one.

// A task scheduled to start at a time less than two seconds ahead (or
// past) starts two seconds from now instead.
void KeepStartTimeAhead(TOptions& task, TDateTime now);

// The new task made from the dialog's record: enabled, never run, and with a start
// time still ahead. Its referer is the dialog's, where a captured referer
// was put for the user to see and change.
void PrepareNewTask(TOptions& task, TDateTime now);

// Whether a new task starts at once: it is to run immediately and the
// settings start new tasks so.
bool StartsAtOnce(const TOptions& task, const TOptions& settings);

// The row's record takes everything the dialog made of it (fields the user
// set back to their default included); only its run-time fields stay:
// AutostartDelayed, LastStart, State and Speed.
void TakeEditedTask(TOptions& row, const TOptions& edited);

// After the task dialog's OK the next run checks the task's own address
// again, with the login and port as they are now: the check date is
// cleared, and the entry of the own address among the alternates (which
// the alternate page does not list, so the user cannot mend it there)
// takes that login and port and is enabled again.
void RecheckOwnAddress(TOptions& task);

// Whether an edited download's new location leaves the bytes already
// fetched behind: its local file was previousFile, which holds some, and
// is now another.
bool LeavesPartialFile(const TOptions& edited, const std::string& previousFile);

// What an edited task that was neither running nor queued needs next.
enum class TEditFollowUp { None, MakeReady, StopAndWait };
// quiet: whether now falls in the task's or the settings' quiet hours.
TEditFollowUp AfterTaskEdited(const TOptions& task, bool quiet);

} // namespace karvelo
