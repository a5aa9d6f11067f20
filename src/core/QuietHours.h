#pragma once

#include "model/Options.h"

namespace karvelo {

// Whether the time of day of t falls in the quiet hours of the settings or
// of the task. Bounds with the first later than the second span midnight;
// equal bounds make the whole day quiet.
bool InQuietHours(const TOptions& settings, const TOptions& task, TDateTime t);

} // namespace karvelo
