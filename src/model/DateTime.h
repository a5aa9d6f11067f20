#pragma once

#include "model/Types.h"

#include <ctime>
#include <limits>

namespace karvelo {

// Days between 1899-12-30 and 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;
// The dates a record can hold: 0001-01-01 up to the end of 9999-12-31.
constexpr TDateTime kFirstDate = -693593.0;
constexpr TDateTime kEndOfDates = 2958466.0;

// The current local time as a TDateTime.
TDateTime Now();
// Conversions between local TDateTime values and time_t, by the rules of
// the local time zone (see InstantOf).
TDateTime FromTimeT(std::time_t t);
std::time_t ToTimeT(TDateTime d);

// The moment of a local date and time in seconds since 1970-01-01 UTC. A
// time that the clocks skip when they go forward is the first moment after
// the gap. A time that comes twice when they go back is its first
// occurrence, or its second when the moment `earlier` (a reading of the
// clock taken before this one) lies between the two.
double InstantOf(TDateTime local, double earlier = std::numeric_limits<double>::quiet_NaN());

// Whether a date read from a file can be used: a number within the dates a
// record can hold (NaN, infinities and huge values cannot).
bool IsUsableDate(TDateTime d);

} // namespace karvelo
