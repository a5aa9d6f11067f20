// The scheduler of the main window: the one-minute tick that starts tasks
// when they are due, the end of the start-up delay, the work-time counter
// and the maximum work time.
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/TaskRow.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <cmath>
#include <limits>

namespace karvelo {

namespace {

constexpr TDateTime kThirtySeconds = 1.0 / 2880;

// Milliseconds of a time value; -1 when it is negative, no number, or
// does not fit 32 bits of milliseconds.
long long MillisecondsOf(TDateTime t) {
    if (!(t >= 0 && t < 49.71026961805))
        return -1;
    return std::llround(t * 86400000.0);
}

// A timer's interval for a time value: its milliseconds, or the largest
// interval a timer takes (about 24.8 days) when it has none or more.
int TimerInterval(TDateTime t) {
    constexpr long long kLargest = std::numeric_limits<int>::max();
    const long long ms = MillisecondsOf(t);
    return static_cast<int>(ms < 0 || ms > kLargest ? kLargest : ms);
}

// "H:MM" of a time of day (hours beyond a day counted on).
std::string HoursAndMinutes(TDateTime t) {
    const auto minutes = static_cast<long long>(std::floor(t * 1440 + 1e-7));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes / 60, minutes % 60);
    return text;
}

} // namespace

void TLogoAppForm::BuildTimers() {
    timerOneMin_ = new QTimer(this);
    timerOneMin_->setObjectName("TimerOneMin");
    timerOneMin_->setInterval(60000);
    connect(timerOneMin_, &QTimer::timeout, this, &TLogoAppForm::TimerOneMinTimer);

    timer30s_ = new QTimer(this);
    timer30s_->setObjectName("Timer30s");
    timer30s_->setInterval(30000);
    connect(timer30s_, &QTimer::timeout, this, &TLogoAppForm::Timer30sTimer);

    workTimeTimer_ = new QTimer(this);
    workTimeTimer_->setObjectName("WorkTimeTimer");
    connect(workTimeTimer_, &QTimer::timeout, this, &TLogoAppForm::WorkTimeTimerTimer);

    autostartDelayTimer_ = new QTimer(this);
    autostartDelayTimer_->setObjectName("AutostartDelayTimer");
    autostartDelayTimer_->setInterval(5000);
    connect(autostartDelayTimer_, &QTimer::timeout, this, &TLogoAppForm::AutostartDelayTimerTimer);

    workTimeLabel_ = new QLabel;
    workTimeLabel_->setObjectName("WorkTimeLabel");
    statusBar()->addPermanentWidget(workTimeLabel_);
}

std::string TLogoAppForm::MaxWorkTimePart() const {
    return settings_->UseMaxWorkTime() ? HoursAndMinutes(settings_->MaxWorkTime()) : "--:--";
}

QString TLogoAppForm::WorkTimeText() const {
    return workTimeLabel_->text();
}

// Before any work: the maximum beside an empty counter, and the timer set
// to it.
void TLogoAppForm::ShowMaxWorkTime() {
    if (!settings_->UseMaxWorkTime())
        return;
    workTimeLabel_->setText(QString::fromStdString("--:-- / " + MaxWorkTimePart()));
    workTimeTimer_->setInterval(TimerInterval(settings_->MaxWorkTime()));
}

// Tasks started while starting up wait this long; a delay under 2 s is
// 5 s.
void TLogoAppForm::ArmStartupDelay() {
    const int delay = settings_->UseAutoStartDelay() && settings_->AutostartDelay() > 0
                          ? TimerInterval(settings_->AutostartDelay())
                          : 5000;
    autostartDelayTimer_->setInterval(delay < 2000 ? 5000 : delay);
    autostartDelayTimer_->start();
}

void TLogoAppForm::TimerOneMinTimer() {
    timerThreads_->stop();
    dispatcher_->TimerOneMinTimer();
    ChkThreadsExecute();
}

bool TLogoAppForm::AskStartOverdue() {
    return prompter_.Message({"You have sheduled some tasks, but they wasn't started.\r\nDo you "
                              "wish to start them now?",
                              "Scheduled tasks", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                              MsgButton::Cancel, MsgIcon::Question}) == MsgButton::Yes;
}

void TLogoAppForm::AutostartDelayTimerTimer() {
    autostartDelayTimer_->stop();
    dispatcher_->EndStartupDelay();
    ChkThreadsExecute();
}

// Called when work begins while the work-time counter is off.
void TLogoAppForm::StartWorkTime() {
    workTime_ = 0;
    workTimeLabel_->setText(QString::fromStdString("0:00 / " + MaxWorkTimePart()));
    timer30s_->start();
    if (settings_->UseMaxWorkTime()) {
        workTimeTimer_->setInterval(TimerInterval(settings_->MaxWorkTime()));
        workTimeTimer_->start();
    }
}

void TLogoAppForm::Timer30sTimer() {
    if (TasksActive()) {
        workTime_ += kThirtySeconds;
        workTimeLabel_->setText(
            QString::fromStdString(HoursAndMinutes(workTime_) + " / " + MaxWorkTimePart()));
    } else {
        timer30s_->stop();
    }
    if (settings_->UseMaxWorkTime() && workTime_ > settings_->MaxWorkTime())
        StopEveryTask();
}

void TLogoAppForm::WorkTimeTimerTimer() {
    workTimeTimer_->stop();
    StopEveryTask();
    workTimeLabel_->setText(QString::fromStdString(HoursAndMinutes(settings_->MaxWorkTime()) +
                                                   " / " + MaxWorkTimePart()));
}

void TLogoAppForm::StopEveryTask() {
    dispatcher_->StopEveryTask();
}

} // namespace karvelo
