// The scheduler's decisions: when a task is due, the one-minute tick, the
// end of the start-up delay and the maximum work time.
#include "core/QuietHours.h"
#include "core/TaskDispatcher.h"
#include "model/DateTime.h"

#include <cmath>

namespace karvelo {
namespace {

constexpr double kMinuteSeconds = 60;

// Seconds from the tick (now, at the moment nowAt) to a due time; a task
// due now is due at this tick. The zone's rules move a time by hours at
// most, so a due time days away needs only the wall clock.
double SecondsUntil(TDateTime due, TDateTime now, double nowAt) {
    if (due == now)
        return 0;
    if (std::abs(due - now) > 2)
        return (due - now) * 86400;
    return InstantOf(due) - nowAt;
}

} // namespace

TDateTime TaskDispatcher::NextStartOf(TOptions& task, TDateTime now) {
    if (!task.Enabled())
        return kNotDue;
    const bool quiet = InQuietHours(settings_, task, now);
    const bool waiting = task.State() == TStanURL::stWaiting;
    // Held back by the quiet hours: due again when they end.
    auto holdBack = [&] {
        if (task.State() == TStanURL::stRunning || FindTaskThread(task))
            StopTask(task);
        task.SetState(TStanURL::stWaiting);
        if (!waiting)
            Changed(task);
        return std::floor(now) + task.NotBetween2();
    };
    switch (task.Start()) {
    case TStart::startNowAll:
        if (startingUp_ && settings_.Start() != TStart::startPlay)
            return now;
        if (quiet && task.State() != TStanURL::stReady)
            return holdBack();
        return !waiting || quiet ? kNotDue : now;
    case TStart::startAt:
        if (quiet && task.State() != TStanURL::stReady)
            return holdBack();
        return !waiting || quiet ? task.StartTime() : now;
    case TStart::startPlay:
        if (quiet && task.State() == TStanURL::stRunning)
            return holdBack();
        return !quiet && waiting ? now : kNotDue;
    }
    return kNotDue;
}

// Due times are compared with now as moments, by the time zone's rules: a
// time the clocks skip is due at the first moment after the gap, and one
// they repeat is due once, at its first occurrence. The tick before tells
// which occurrence of a repeated time now is.
void TaskDispatcher::TimerOneMinTimer() {
    records_.Serial().Run([this] {
        const TDateTime now = clock_();
        const double nowAt = InstantOf(now, lastTickAt_);
        lastTickAt_ = nowAt;
        bool asked = false;
        bool startOverdue = false;
        for (TOptions* task : records_.RunningTasks()) {
            // A question of an earlier task may have let the list change.
            if (!records_.HasRunningRow(task) || !task->Enabled())
                continue;
            if (InQuietHours(settings_, *task, now) && task->State() == TStanURL::stRunning) {
                StopTask(*task);
                task->SetState(TStanURL::stWaiting);
                Changed(*task);
                continue;
            }
            const TDateTime due = NextStartOf(*task, now);
            const double ahead = SecondsUntil(due, now, nowAt);
            bool start = false;
            if (ahead <= 0 && task->Start() == TStart::startAt && startingUp_) {
                // A scheduled time passed while the program was not running.
                switch (settings_.StartPrevious()) {
                case TStartPrevious::spAuto:
                    start = true;
                    break;
                case TStartPrevious::spDontRun:
                    break;
                case TStartPrevious::spAsk:
                    if (!asked) {
                        asked = true;
                        startOverdue = view_.AskStartOverdue();
                    }
                    start = startOverdue;
                    break;
                }
            } else {
                start = (0 <= ahead && ahead <= kMinuteSeconds) ||
                        (-kMinuteSeconds <= ahead && ahead < 0 &&
                         records_.ShownMark(*task) == TTaskMark::ScheduledLater);
            }
            if (start && records_.HasRunningRow(task)) {
                task->SetStartAddress("");
                task->SetOnlySearch(false);
                StartTask(*task);
            }
        }
        startingUp_ = false;
    });
}

void TaskDispatcher::EndStartupDelay() {
    startingUp_ = false;
    records_.Serial().Run([this] {
        for (TOptions* task : records_.RunningTasks()) {
            if (!task->Enabled() || !task->AutostartDelayed())
                continue;
            task->SetAutostartDelayed(false);
            task->SetStartAddress("");
            task->SetOnlySearch(false);
            StartTask(*task);
        }
    });
}

// The tasks are taken before the first is stopped, so that a task that
// completes meanwhile cannot make another one be skipped.
void TaskDispatcher::StopEveryTask() {
    records_.Serial().Run([this] {
        for (TOptions* task : records_.RunningTasks())
            if (records_.HasRunningRow(task))
                StopTask(*task);
    });
}

} // namespace karvelo
