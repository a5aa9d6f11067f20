/*
 * Turns a task's record into the text of the information panel and of the Running panel's progress
 * part. TaskInfoOf builds the state, date, next-start and size, resuming or required-results
 * lines, along with flags for the icons beside them. ProgressOf builds the speed, the bar's
 * percent and the time left. InfoDateText and ElapsedText format every date and duration, so the
 * panel and the rows share one format.
 */
#include "mainwindow/TaskInfoText.h"

#include "mainwindow/TaskRow.h"
#include "model/DateTime.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace karvelo {
namespace {

// Whether the panel shows the task's next start time.
bool ShowsStartTime(const TOptions& task, int stateImage, TDateTime now) {
    // The next start shows for a task scheduled later, or for a running or waiting one set to
    // start at a time still in the future.
    return stateImage == kStateScheduledLater ||
           ((stateImage == kStateRunning || stateImage == kStateWaiting) &&
            task.Start() == TStart::startAt && task.StartTime() > now);
}

std::string TimeLeft(long long seconds) {
    return "Time left: " + ElapsedText(seconds);
}

} // namespace

std::string InfoDateText(TDateTime when) {
    // Zero means the time was never set.
    if (when == 0)
        return "never";
    // The date follows the locale's short format, but the time is always 24-hour hh:mm:ss.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(ToTimeT(when));
    const QLocale locale;
    return (locale.toString(at.date(), QLocale::ShortFormat) + ' ' + at.toString("hh:mm:ss"))
        .toStdString();
}

std::string ElapsedText(long long seconds) {
    // Hours do not wrap at a day: 90061 seconds gives "25:01:01".
    return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60)
        .toStdString();
}

TaskInfoLines TaskInfoOf(const TOptions& task, int stateImage, bool running, bool autoRun,
                         TDateTime now) {
    TaskInfoLines lines;
    lines.state = "  " + task.Status();
    lines.firstStart = "First start: " + InfoDateText(task.FirstStart());
    lines.lastStart = "Last start: " + InfoDateText(task.LastStart());
    lines.lastFinish = "Last finish: " + InfoDateText(task.LastFinish());
    if (running) {
        // Both the icon and the date need the task enabled, so a disabled task shows "disabled"
        // even when a start time is set.
        lines.scheduledIcon = task.Enabled() && ShowsStartTime(task, stateImage, now);
        lines.nextStart = !task.Enabled()       ? "Next start: disabled"
                          : lines.scheduledIcon ? "Next start: " + InfoDateText(task.StartTime())
                                                : "Next start: not scheduled";
        lines.nextRunNote = stateImage == kStateRunsAtStart && autoRun;
    }
    lines.disabledIcon = !task.Enabled();
    if (task.IsTransfer()) {
        // A negative size means unknown; the resuming line then also shows "?" and resumes stays
        // false.
        const bool known = task.Size() >= 0;
        lines.size = known ? "Size: " + std::to_string(task.Size()) + " bytes" : "Size: ?";
        lines.resuming = !known            ? "Resuming: ?"
                         : task.Resuming() ? "Resuming: YES"
                                           : "Resuming: NO";
        lines.resumes = known && task.Resuming();
    } else if (task.IsSearch()) {
        lines.requiredResults = "Required results: " + std::to_string(task.MaxHits());
    }
    return lines;
}

ProgressLines ProgressOf(const TOptions& task, int stateImage, int percent, TDateTime now) {
    ProgressLines lines;
    const bool transfer = task.IsTransfer();
    const bool running = task.State() == TStanURL::stRunning;
    lines.speed =
        transfer && stateImage == kStateRunning
            ? "Speed: " + QString::number(task.Speed() / 1024.0, 'f', 2).toStdString() + " kBps"
            : "Speed:";
    // Only -1 asks TaskProgress; any other value is taken as given.
    if (percent == -1)
        percent = TaskProgress(task);
    // The bar is capped at 100, but the uncapped percent still drives the search estimate below.
    lines.percent = std::min(percent, 100);
    lines.timeLeft = "Time left:";
    // A search's time left scales its elapsed time by the work still to do.
    if (task.IsSearch() || task.OnlySearch()) {
        lines.speed = "Speed";
        if (running) {
            // Zero is treated as 1 to avoid dividing by zero; above 100 the estimate is a fixed 10
            // seconds.
            const int p = percent == 0 ? 1 : percent;
            // The difference of two TDateTime values is multiplied by 86400 to get seconds; e.g.
            // 300 s elapsed at 25% gives 300*75/25 = 900, shown as "0:15:00".
            const double elapsed = (now - task.LastStart()) * 86400.0;
            lines.timeLeft = TimeLeft(p > 100 ? 10 : std::llround(elapsed * (100 - p) / p));
        }
    } else if (transfer && running) {
        // Remaining bytes over speed: with 1048576 total, 524288 counted and 2048 per second, 256
        // s gives "0:04:16"; an unknown total or zero speed gives "?".
        const double total = TransferTotal(task);
        lines.timeLeft =
            task.Speed() > 0 && total > 0
                ? TimeLeft(std::llround((total - static_cast<double>(CountedBytes(task))) /
                                        static_cast<double>(task.Speed())))
                : "Time left: ?";
    }
    return lines;
}

} // namespace karvelo
