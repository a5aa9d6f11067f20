// The scheduler of the main window: the one-minute tick that starts tasks
// when they are due, the end of the start-up delay, and the work-time clock
// beside them in the status bar.
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TimerInterval.h"
#include "mainwindow/WorkTimeClock.h"

#include <QStatusBar>
#include <QTimer>

namespace karvelo {

void TLogoAppForm::BuildTimers() {
    timerOneMin_ = new QTimer(this);
    timerOneMin_->setObjectName("TimerOneMin");
    timerOneMin_->setInterval(60000);
    connect(timerOneMin_, &QTimer::timeout, this, &TLogoAppForm::TimerOneMinTimer);

    autostartDelayTimer_ = new QTimer(this);
    autostartDelayTimer_->setObjectName("AutostartDelayTimer");
    autostartDelayTimer_->setInterval(5000);
    connect(autostartDelayTimer_, &QTimer::timeout, this, &TLogoAppForm::AutostartDelayTimerTimer);

    workTime_ = new WorkTimeClock(
        Services(), [this]() -> TaskDispatcher& { return *dispatcher_; }, *statusBar(), this);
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

} // namespace karvelo
