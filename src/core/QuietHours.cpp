#include "core/QuietHours.h"

#include <cmath>

namespace karvelo {
namespace {

// The time of day in whole milliseconds, so that a bound and a clock time
// written the same way compare equal whatever their day.
long long TimeOfDayMs(TDateTime t) {
    return std::llround((t - std::floor(t)) * 86400000.0) % 86400000;
}

bool Quiet(const TOptions& record, long long f) {
    if (!record.UseNotBetween())
        return false;
    const long long from = TimeOfDayMs(record.Not1Between());
    const long long to = TimeOfDayMs(record.NotBetween2());
    if (from >= to)
        return f <= to || f >= from;
    return from < f && f < to;
}

} // namespace

bool InQuietHours(const TOptions& settings, const TOptions& task, TDateTime t) {
    const long long f = TimeOfDayMs(t);
    return Quiet(settings, f) || Quiet(task, f);
}

} // namespace karvelo
