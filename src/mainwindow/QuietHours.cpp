/*
 * Tells whether a moment's time of day lies inside the not-between window of the settings or of
 * the task, comparing only fractions of a day.
 */
#include "mainwindow/QuietHours.h"

#include <cmath>

namespace karvelo {
namespace {

bool Quiet(const TOptions& record, double f) {
    if (!record.UseNotBetween())
        return false;
    const double from = record.Not1Between() - std::floor(record.Not1Between());
    const double to = record.NotBetween2() - std::floor(record.NotBetween2());
    // A window that crosses midnight, such as 0.9 to 0.1, holds both 0.95 and 0.05.
    if (from >= to)
        return f <= to || f >= from;
    return from < f && f < to;
}

} // namespace

bool InQuietHours(const TOptions& settings, const TOptions& task, TDateTime t) {
    const double f = t - std::floor(t);
    return Quiet(settings, f) || Quiet(task, f);
}

} // namespace karvelo
