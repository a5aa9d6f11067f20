/*
 * Works out when a repeating search starts next, and whether a finished task stays in the Running
 * list to repeat.
 */
#include "core/RepeatTime.h"

#include <cmath>

namespace karvelo {

TDateTime NextRepeatTime(const TOptions& task, TDateTime now) {
    double unitDays = 0;
    switch (task.RepeatEveryUnit()) {
    case TTimeUnit::tmHour:
        unitDays = 1.0 / 24;
        break;
    case TTimeUnit::tmDay:
        unitDays = 1;
        break;
    case TTimeUnit::tmWeek:
        unitDays = 7;
        break;
    default:
        return task.StartTime();
    }
    const double period = task.RepeatEvery() * unitDays;
    if (period <= 0)
        return task.StartTime();
    // Hours count from the first start itself. Days and weeks start from the first start's day
    // plus the fractional part of RepeatEveryAt, used as the time of day.
    double base = task.RepeatEveryUnit() == TTimeUnit::tmHour
                      ? task.FirstStart() + period
                      : std::floor(task.FirstStart()) + period +
                            (task.RepeatEveryAt() - std::floor(task.RepeatEveryAt()));
    if (base <= now)
        base += period * (std::floor((now - base) / period) + 1);
    return base;
}

bool RepeatsAfterFinish(const TOptions& task) {
    return task.UseRepeatEvery() && task.IsSearch() &&
           !(task.RetryNotFoundSearch() && task.AltAdresses().Count() > 0);
}

} // namespace karvelo
