// The finish actions: turning the computer off (now, on finish, or at a
// chosen moment), closing the dial-up connections and exiting once all work
// has ended by itself, and the program's sounds.
#include "mainwindow/FinishActions.h"

#include "dialogs/DlgShutdown.h"
#include "icons/IconSet.h"
#include "platform/DialUp.h"
#include "platform/PowerOff.h"

#include <QAction>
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

FinishActions::FinishActions(ServiceFrame frame, std::function<void()> endProgram, QMenu& menu,
                             QStatusBar& statusBar, QObject* parent)
    : QObject(parent), frame_(std::move(frame)), endProgram_(std::move(endProgram)) {
    const auto toggle = [&](const char* name, const QString& caption, const char* icon) {
        QAction* action = menu.addAction(icons::Named(icon), caption);
        action->setObjectName(name);
        action->setCheckable(true);
        return action;
    };
    turnOffPC_ = toggle("TurnOffPC1", tr("Shu&tdown Computer..."), "power-off");
    connect(turnOffPC_, &QAction::triggered, this, &FinishActions::DownloadTurnOffPCExecute);
    closeConnection_ =
        toggle("CloseConnection1", tr("Close &Modem Connection on Finish"), "hang-up");
    connect(closeConnection_, &QAction::triggered, this, &FinishActions::CloseConnection1Click);
    exitProgram_ = toggle("exitprogram1", tr("E&xit Program on Finish"), "exit");
    connect(exitProgram_, &QAction::triggered, this, &FinishActions::exitprogram1Click);

    animTurnOffPC_ = Indicator("AnimTurnOffPC", "power-off", tr("Computer will be turned off"));
    imageDisconnect_ =
        Indicator("ImageDisconnect", "hang-up", tr("Modem connections will be closed on finish"));
    imageExit_ = Indicator("ImageExit", "exit", tr("Karvelo will exit on finish"));
    for (QLabel* indicator : {animTurnOffPC_, imageDisconnect_, imageExit_})
        statusBar.addPermanentWidget(indicator);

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
    connect(clockAlarm_, &QTimer::timeout, this, &FinishActions::RxClockAlarm);
}

void FinishActions::Use(PowerOff& powerOff, DialUp& dialUp, SoundPlayer& soundPlayer) {
    powerOff_ = &powerOff;
    dialUp_ = &dialUp;
    sounds_ = std::make_unique<SoundQueue>(soundPlayer);
}

void FinishActions::ToSettings(TOptions& settings) const {
    settings.SetTurnOffPC(flags_.turnOffPC);
    settings.SetExitProgram(flags_.exitProgram);
    settings.SetCloseConnection(flags_.closeConnection);
}

void FinishActions::FromSettings(const TOptions& settings) {
    flags_ = {settings.TurnOffPC(), settings.CloseConnection(), settings.ExitProgram()};
    ShowFlags();
}

// The menu ticks and status indicators follow the finish flags; an alarm
// set for a turn-off that is no longer wanted is disarmed.
void FinishActions::ShowFlags() {
    if (!flags_.turnOffPC)
        clockAlarm_->stop();
    turnOffPC_->setChecked(flags_.turnOffPC);
    closeConnection_->setChecked(flags_.closeConnection);
    exitProgram_->setChecked(flags_.exitProgram);
    SetTurnOffAnimation(flags_.turnOffPC);
    imageDisconnect_->setVisible(flags_.closeConnection);
    imageExit_->setVisible(flags_.exitProgram);
}

void FinishActions::SetTurnOffAnimation(bool running) {
    animTurnOffPC_->setVisible(running);
    if (running)
        turnOffAnimation_->start();
    else
        turnOffAnimation_->stop();
}

void FinishActions::DownloadTurnOffPCExecute() {
    TDlgShutdown dialog(*frame_.prompter, frame_.now, frame_.frame);
    TDlgShutdown::Plan plan = TDlgShutdown::Plan::Never;
    TDateTime moment = std::floor(frame_.now()) + 0.5;
    if (flags_.turnOffPC) {
        plan = clockAlarm_->isActive() ? TDlgShutdown::Plan::At : TDlgShutdown::Plan::OnFinish;
        const double date = std::floor(shutdownTime_);
        const double time = shutdownTime_ - date;
        moment = (date != 0 ? date : std::floor(moment)) + (time != 0 ? time : 0.5);
    }
    dialog.Preset(plan, moment);
    if (frame_.runDialog(dialog)) {
        const TDlgShutdown::Plan chosen = dialog.Chosen();
        shutdownTime_ = dialog.Moment();
        flags_.turnOffPC = chosen != TDlgShutdown::Plan::Never;
        clockAlarm_->stop();
        if (chosen == TDlgShutdown::Plan::At)
            clockAlarm_->start(MsUntilTimeOfDay(shutdownTime_, frame_.now()));
    }
    ShowFlags();
}

void FinishActions::CloseConnection1Click() {
    flags_.closeConnection = !flags_.closeConnection;
    // Without closing the connection the computer is not turned off either.
    if (!flags_.closeConnection)
        flags_.turnOffPC = false;
    ShowFlags();
}

void FinishActions::exitprogram1Click() {
    flags_.exitProgram = !flags_.exitProgram;
    ShowFlags();
}

// The alarm fires at its time of day; it turns the computer off only on
// the chosen date, and comes again the next day otherwise.
void FinishActions::RxClockAlarm() {
    if (!ShutdownDayReached(shutdownTime_, frame_.now())) {
        clockAlarm_->start(MsUntilTimeOfDay(shutdownTime_, frame_.now()));
        return;
    }
    clockAlarm_->stop();
    BeginShutdown();
}

bool FinishActions::BeginShutdown() {
    flags_.turnOffPC = true;
    const TOptions& settings = frame_.settings();
    if (settings.UseSndTurnOffPC())
        PlaySound(settings.SndTurnOffPC());
    // The warning counts the seconds down and answers OK when nobody
    // answers within the minute.
    const MsgButton answer =
        frame_.prompter->Message({"System will be shut down soon! Press Cancel to abort.",
                                  "Warning", MsgButton::Ok | MsgButton::Cancel, MsgButton::Cancel,
                                  MsgIcon::Warning, kCountdownSeconds, MsgButton::Ok});
    if (answer != MsgButton::Ok) {
        // Cancelled for good: the next end of work does not ask again.
        flags_.turnOffPC = false;
        ShowFlags();
        return false;
    }
    powerOff_->TurnOff();
    return true;
}

// Runs once for each period of work (the finish check sees to that), so
// work that the scheduler starts later ends with its own finish actions.
void FinishActions::OnFinishExecute() {
    SetTurnOffAnimation(false);
    RunFinishSequence(flags_, frame_.settings(), *dialUp_, *frame_.prompter, *sounds_,
                      {[this] { return BeginShutdown(); }, endProgram_});
}

void FinishActions::PlaySound(const std::string& file) {
    sounds_->PlaySound(file);
}

void FinishActions::Stop() {
    clockAlarm_->stop();
    turnOffAnimation_->stop();
}

} // namespace karvelo
