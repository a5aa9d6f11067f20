#pragma once

#include "model/Options.h"

namespace karvelo {

// The next start of a repeating search after it finished at now: the first
// time after now on the grid of its interval (hours from its first start;
// days and weeks at its time of day). Other units keep StartTime.
TDateTime NextRepeatTime(const TOptions& task, TDateTime now);

// Whether a finished task stays in the Running list to repeat: a repeating
// search, unless it retries only until it finds something and it did.
bool RepeatsAfterFinish(const TOptions& task);

} // namespace karvelo
