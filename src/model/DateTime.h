#pragma once

#include "model/Types.h"

#include <ctime>

namespace karvelo {

// Days between 1899-12-30 and 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;

// The current local time as a TDateTime.
TDateTime Now();
// Conversions between local TDateTime values and time_t.
TDateTime FromTimeT(std::time_t t);
std::time_t ToTimeT(TDateTime d);

} // namespace karvelo
