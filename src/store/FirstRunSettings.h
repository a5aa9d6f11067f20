#pragma once

#include "model/Options.h"

namespace karvelo {

// The settings a new installation starts with, within the ranges of the
// options dialog, so that a first download works.
void ApplyFirstRunSettings(TOptions& settings);

} // namespace karvelo
