#pragma once

#include "model/DateTime.h"

namespace karvelo {

// A timer's interval for a time value: its milliseconds, or the largest
// interval a timer takes (about 24.8 days) when it has none or more.
int TimerInterval(TDateTime t);

} // namespace karvelo
