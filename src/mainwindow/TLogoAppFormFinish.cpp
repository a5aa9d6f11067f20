// The finish actions of the main window: turning the computer off (now,
// on finish, or at a chosen moment), closing the dial-up connections and
// exiting once all work has ended by itself, and the program's sounds.
#include "dialogs/DlgShutdown.h"
#include "icons/IconSet.h"
#include "mainwindow/TLogoAppForm.h"
#include "model/DateTime.h"
#include "platform/DialUp.h"
#include "platform/PowerOff.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <cmath>

namespace karvelo {
namespace {

constexpr int kCountdownSeconds = 60;
constexpr int kAnimationMs = 500;
constexpr int kIconSize = 16;

QLabel* Indicator(const char* name, const char* icon, const QString& tip) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setPixmap(icons::Named(icon).pixmap(kIconSize, kIconSize));
    label->setToolTip(tip);
    label->hide();
    return label;
}

// Milliseconds from now until the next time the clock shows the time of
// day of moment.
int MsUntilTimeOfDay(TDateTime moment, TDateTime now) {
    const double timeOfDay = moment - std::floor(moment);
    double wait = std::floor(now) + timeOfDay - now;
    if (wait <= 0)
        wait += 1;
    return static_cast<int>(std::llround(wait * 86400000.0));
}

} // namespace

void TLogoAppForm::BuildFinishActions(QMenu* menu) {
    const auto toggle = [&](const char* name, const QString& caption, const char* icon) {
        QAction* action = menu->addAction(icons::Named(icon), caption);
        action->setObjectName(name);
        action->setCheckable(true);
        return action;
    };
    turnOffPC_ = toggle("TurnOffPC1", tr("Shu&tdown Computer..."), "power-off");
    connect(turnOffPC_, &QAction::triggered, this, &TLogoAppForm::DownloadTurnOffPCExecute);
    closeConnection_ =
        toggle("CloseConnection1", tr("Close &Modem Connection on Finish"), "hang-up");
    connect(closeConnection_, &QAction::triggered, this, &TLogoAppForm::CloseConnection1Click);
    exitProgram_ = toggle("exitprogram1", tr("E&xit Program on Finish"), "exit");
    connect(exitProgram_, &QAction::triggered, this, &TLogoAppForm::exitprogram1Click);

    animTurnOffPC_ = Indicator("AnimTurnOffPC", "power-off", tr("Computer will be turned off"));
    imageDisconnect_ =
        Indicator("ImageDisconnect", "hang-up", tr("Modem connections will be closed on finish"));
    imageExit_ = Indicator("ImageExit", "exit", tr("Karvelo will exit on finish"));
    for (QLabel* indicator : {animTurnOffPC_, imageDisconnect_, imageExit_})
        statusBar()->addPermanentWidget(indicator);

    turnOffAnimation_ = new QTimer(this);
    turnOffAnimation_->setObjectName("TurnOffAnimation");
    turnOffAnimation_->setInterval(kAnimationMs);
    connect(turnOffAnimation_, &QTimer::timeout, this, [this, lit = false]() mutable {
        lit = !lit;
        animTurnOffPC_->setPixmap(
            icons::Named(lit ? "power-on" : "power-off").pixmap(kIconSize, kIconSize));
    });
    clockAlarm_ = new QTimer(this);
    clockAlarm_->setObjectName("RxClock");
    clockAlarm_->setSingleShot(true);
    connect(clockAlarm_, &QTimer::timeout, this, &TLogoAppForm::RxClockAlarm);
}

// The menu ticks and status indicators follow the finish flags; an alarm
// set for a turn-off that is no longer wanted is disarmed.
void TLogoAppForm::ShowFinishFlags() {
    if (!finish_.turnOffPC)
        clockAlarm_->stop();
    turnOffPC_->setChecked(finish_.turnOffPC);
    closeConnection_->setChecked(finish_.closeConnection);
    exitProgram_->setChecked(finish_.exitProgram);
    SetTurnOffAnimation(finish_.turnOffPC);
    imageDisconnect_->setVisible(finish_.closeConnection);
    imageExit_->setVisible(finish_.exitProgram);
}

void TLogoAppForm::SetTurnOffAnimation(bool running) {
    animTurnOffPC_->setVisible(running);
    if (running)
        turnOffAnimation_->start();
    else
        turnOffAnimation_->stop();
}

void TLogoAppForm::DownloadTurnOffPCExecute() {
    TDlgShutdown dialog(prompter_, context_.clock, this);
    TDlgShutdown::Plan plan = TDlgShutdown::Plan::Never;
    TDateTime moment = std::floor(Now()) + 0.5;
    if (finish_.turnOffPC) {
        plan = clockAlarm_->isActive() ? TDlgShutdown::Plan::At : TDlgShutdown::Plan::OnFinish;
        const double date = std::floor(shutdownTime_);
        const double time = shutdownTime_ - date;
        moment = (date != 0 ? date : std::floor(moment)) + (time != 0 ? time : 0.5);
    }
    dialog.Preset(plan, moment);
    if (context_.runDialog(dialog)) {
        const TDlgShutdown::Plan chosen = dialog.Chosen();
        shutdownTime_ = dialog.Moment();
        finish_.turnOffPC = chosen != TDlgShutdown::Plan::Never;
        clockAlarm_->stop();
        if (chosen == TDlgShutdown::Plan::At)
            clockAlarm_->start(MsUntilTimeOfDay(shutdownTime_, Now()));
    }
    ShowFinishFlags();
}

void TLogoAppForm::CloseConnection1Click() {
    finish_.closeConnection = !finish_.closeConnection;
    // Without closing the connection the computer is not turned off either.
    if (!finish_.closeConnection)
        finish_.turnOffPC = false;
    ShowFinishFlags();
}

void TLogoAppForm::exitprogram1Click() {
    finish_.exitProgram = !finish_.exitProgram;
    ShowFinishFlags();
}

// The alarm fires at its time of day; it turns the computer off only on
// the chosen date, and comes again the next day otherwise.
void TLogoAppForm::RxClockAlarm() {
    if (!ShutdownDayReached(shutdownTime_, Now())) {
        clockAlarm_->start(MsUntilTimeOfDay(shutdownTime_, Now()));
        return;
    }
    clockAlarm_->stop();
    BeginShutdown();
}

bool TLogoAppForm::BeginShutdown() {
    finish_.turnOffPC = true;
    if (settings_->UseSndTurnOffPC())
        PlaySound(settings_->SndTurnOffPC());
    // The warning counts the seconds down and answers OK when nobody
    // answers within the minute.
    const MsgButton answer =
        prompter_.Message({"System will be shut down soon! Press Cancel to abort.", "Warning",
                           MsgButton::Ok | MsgButton::Cancel, MsgButton::Cancel, MsgIcon::Warning,
                           kCountdownSeconds, MsgButton::Ok});
    if (answer != MsgButton::Ok) {
        // Cancelled for good: the next end of work does not ask again.
        finish_.turnOffPC = false;
        ShowFinishFlags();
        return false;
    }
    context_.powerOff->TurnOff();
    return true;
}

// Runs once for each period of work (the finish check sees to that), so
// work that the scheduler starts later ends with its own finish actions.
void TLogoAppForm::OnFinishExecute() {
    SetTurnOffAnimation(false);
    RunFinishSequence(finish_, *settings_, *context_.dialUp, prompter_, *sounds_,
                      {[this] { return BeginShutdown(); },
                       [this] {
                           forceClose_ = true;
                           close();
                       }});
}

void TLogoAppForm::PlaySound(const std::string& file) {
    sounds_->PlaySound(file);
}

} // namespace karvelo
