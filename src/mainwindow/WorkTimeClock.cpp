// The work-time counter of the status bar and the maximum work time.
#include "mainwindow/WorkTimeClock.h"

#include "core/TaskDispatcher.h"
#include "mainwindow/TimerInterval.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace karvelo {
namespace {

// 30 seconds as a fraction of a day: 86400 / 2880 = 30.
constexpr TDateTime kThirtySeconds = 1.0 / 2880;

// "H:MM" of a time of day (hours beyond a day counted on).
std::string HoursAndMinutes(TDateTime t) {
    // The nudge stops a sum of thirty-second ticks that lands just below a whole minute from
    // losing it. For example, t = 1.25 gives 1800 minutes, shown as "30:00".
    const auto minutes = static_cast<long long>(std::floor(t * 1440 + 1e-7));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes / 60, minutes % 60);
    return text;
}

} // namespace

WorkTimeClock::WorkTimeClock(ServiceFrame frame, std::function<TaskDispatcher&()> dispatcher,
                             QStatusBar& statusBar, QObject* parent)
    : QObject(parent), frame_(std::move(frame)), dispatcher_(std::move(dispatcher)) {
    timer30s_ = new QTimer(this);
    timer30s_->setObjectName("Timer30s");
    timer30s_->setInterval(30000);
    connect(timer30s_, &QTimer::timeout, this, &WorkTimeClock::Timer30sTimer);

    workTimeTimer_ = new QTimer(this);
    workTimeTimer_->setObjectName("WorkTimeTimer");
    connect(workTimeTimer_, &QTimer::timeout, this, &WorkTimeClock::WorkTimeTimerTimer);

    // Created without a parent; addPermanentWidget gives the label to the status bar.
    label_ = new QLabel;
    label_->setObjectName("WorkTimeLabel");
    statusBar.addPermanentWidget(label_);
}

std::string WorkTimeClock::MaxWorkTimePart() const {
    const TOptions& settings = frame_.settings();
    return settings.UseMaxWorkTime() ? HoursAndMinutes(settings.MaxWorkTime()) : "--:--";
}

QString WorkTimeClock::Text() const {
    return label_->text();
}

void WorkTimeClock::ShowMaxWorkTime() {
    const TOptions& settings = frame_.settings();
    // Without a maximum, the label and the timer stay as they are.
    if (!settings.UseMaxWorkTime())
        return;
    label_->setText(QString::fromStdString("--:-- / " + MaxWorkTimePart()));
    workTimeTimer_->setInterval(TimerInterval(settings.MaxWorkTime()));
}

void WorkTimeClock::WorkBegins() {
    // A second call while the counter is running keeps the count.
    if (!timer30s_->isActive())
        StartWorkTime();
}

void WorkTimeClock::WorkEnds() {
    timer30s_->stop();
    workTimeTimer_->stop();
}

void WorkTimeClock::StartWorkTime() {
    const TOptions& settings = frame_.settings();
    workTime_ = 0;
    label_->setText(QString::fromStdString("0:00 / " + MaxWorkTimePart()));
    timer30s_->start();
    if (settings.UseMaxWorkTime()) {
        // The whole maximum counts from now; the timer fires once at the limit and then stops
        // itself.
        workTimeTimer_->setInterval(TimerInterval(settings.MaxWorkTime()));
        workTimeTimer_->start();
    }
}

void WorkTimeClock::Timer30sTimer() {
    // Time is counted only while tasks run; the first tick with no active task stops the ticks,
    // and the label keeps the last count.
    if (dispatcher_().TasksActive()) {
        workTime_ += kThirtySeconds;
        label_->setText(
            QString::fromStdString(HoursAndMinutes(workTime_) + " / " + MaxWorkTimePart()));
    } else {
        timer30s_->stop();
    }
    const TOptions& settings = frame_.settings();
    // A check alongside workTimeTimer_; it runs even on the tick that stopped counting, and equal
    // to the maximum is not over it.
    if (settings.UseMaxWorkTime() && workTime_ > settings.MaxWorkTime())
        dispatcher_().StopEveryTask();
}

void WorkTimeClock::WorkTimeTimerTimer() {
    // The timer stops first so that it does not fire again. The label then shows the maximum as
    // the time worked, for example "2:00 / 2:00".
    workTimeTimer_->stop();
    dispatcher_().StopEveryTask();
    label_->setText(QString::fromStdString(HoursAndMinutes(frame_.settings().MaxWorkTime()) +
                                           " / " + MaxWorkTimePart()));
}

// The maximum work time may have changed: the label shows the new maximum
// beside the time worked, and the timer ends the work at the new limit.
void WorkTimeClock::SettingsChanged() {
    const TOptions& settings = frame_.settings();
    // The time worked so far stays; before any work the label is empty
    // without a maximum.
    const QString worked = label_->text().section(" / ", 0, 0);
    const auto showMaximum = [&] {
        if (worked.isEmpty() && !settings.UseMaxWorkTime())
            label_->clear();
        else
            label_->setText((worked.isEmpty() ? QStringLiteral("--:--") : worked) + " / " +
                            QString::fromStdString(MaxWorkTimePart()));
    };
    if (!settings.UseMaxWorkTime()) {
        workTimeTimer_->stop();
        showMaximum();
        return;
    }
    if (!dispatcher_().TasksActive()) {
        // The timer waits with the whole maximum for the next work.
        ShowMaxWorkTime();
        showMaximum();
        return;
    }
    showMaximum();
    // For example, work started at 10:00 with a 2-hour maximum and now is 11:30: 0.5 hours are
    // left, which is 1,800,000 ms.
    const TDateTime left = settings.LastStart() + settings.MaxWorkTime() - frame_.now();
    if (left <= 0) {
        // The new maximum has already passed, so every task stops now.
        WorkTimeTimerTimer();
        return;
    }
    const double ms = std::min(left * 86400000.0, static_cast<double>(INT_MAX));
    // Capped at INT_MAX and kept at 1 ms or more, so rounding never sets a zero interval.
    workTimeTimer_->setInterval(std::max(1, static_cast<int>(std::llround(ms))));
    workTimeTimer_->start();
}

} // namespace karvelo
