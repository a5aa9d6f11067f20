// Dial-up connections: whether the machine is online, automatic dialing
// while work waits offline, dialing on request, redialing a dropped line,
// and hanging up.
#include "mainwindow/DialUpService.h"

#include "core/FinishSequence.h"
#include "core/TaskDispatcher.h"
#include "dialogs/DlgDial.h"
#include "engine/ProcessWide.h"
#include "icons/IconSet.h"
#include "mainwindow/GuiWait.h"
#include "mainwindow/TaskInfoPanel.h"
#include "model/Text.h"
#include "platform/DialUp.h"
#include "platform/OnlineState.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace karvelo {
namespace {

// DialTimer stops itself on each firing, so this is a one-second delay before the next check.
// FollowWork starts it again.
constexpr int kDialInterval = 1000;
constexpr int kDialRequestDelay = 200;
constexpr int kOnlineWatchInterval = 1000;

} // namespace

// The two menu actions and the three timers are created here. The online watch only starts with
// Start, and each timer stops with Stop.
DialUpService::DialUpService(ServiceFrame frame, std::function<TaskDispatcher&()> dispatcher,
                             std::function<void()> dispatchPass, QMenu& menu,
                             TaskInfoPanel& statusPanel, QObject* parent)
    : QObject(parent), frame_(std::move(frame)), dispatcher_(std::move(dispatcher)),
      dispatchPass_(std::move(dispatchPass)), statusPanel_(statusPanel) {
    QAction* dial = menu.addAction(icons::Named("online"), tr("Dial by Mod&em..."));
    dial->setObjectName("Dialto1");
    connect(dial, &QAction::triggered, this, &DialUpService::Dialto1Click);
    QAction* closeAll =
        menu.addAction(icons::Named("offline"), tr("Close All Modem Connections &Now..."));
    closeAll->setObjectName("CloseinternetconnectionNOW1");
    connect(closeAll, &QAction::triggered, this, &DialUpService::CloseinternetconnectionNOW1Click);

    dialTimer_ = new QTimer(this);
    dialTimer_->setObjectName("DialTimer");
    dialTimer_->setInterval(kDialInterval);
    connect(dialTimer_, &QTimer::timeout, this, &DialUpService::DialTimerTimer);
    dialTimer2_ = new QTimer(this);
    dialTimer2_->setObjectName("DialTimer2");
    dialTimer2_->setInterval(kDialRequestDelay);
    connect(dialTimer2_, &QTimer::timeout, this, &DialUpService::DialTimer2Timer);
    ipWatch_ = new QTimer(this);
    ipWatch_->setObjectName("IPWatch");
    ipWatch_->setInterval(kOnlineWatchInterval);
    // Every second the machine's online state is compared with Globals().Online, and only a change
    // is recorded. The check on this program's own line runs on each tick.
    connect(ipWatch_, &QTimer::timeout, this, [this] {
        if (const bool online = MachineOnline(); online != Globals().Online)
            IPWatchStatusChanged(online);
        WatchOwnLine();
    });
}

void DialUpService::Use(DialUp& dialUp) {
    dialUp_ = &dialUp;
}

void DialUpService::Start() {
    ipWatch_->start();
}

void DialUpService::Stop() {
    for (QTimer* timer : {dialTimer_, dialTimer2_, ipWatch_})
        timer->stop();
}

// The timer runs only while DialingWanted says so. It is not restarted while active, because a
// restart would push the pending firing back on every call.
void DialUpService::FollowWork() {
    if (!DialingWanted(dispatcher_(), frame_.settings(), Globals().Online, Globals().DialRounds))
        dialTimer_->stop();
    else if (!dialTimer_->isActive())
        dialTimer_->start();
}

QString DialUpService::Status() const {
    return statusPanel_.DialStatus();
}

void DialUpService::ShowStatus(const std::string& text) {
    statusPanel_.SetDialStatus(QString::fromStdString(text));
}

void DialUpService::IPWatchStatusChanged(bool online) {
    Globals().Online = online;
    if (!online)
        ShowStatus("  Disconnected");
}

// Online, the firing becomes a dispatch pass. Offline, it becomes a dial attempt.
void DialUpService::DialTimerTimer() {
    dialTimer_->stop();
    if (Globals().Online)
        dispatchPass_();
    else
        IntDialExecute();
}

void DialUpService::IntDialExecute() {
    if (dialUp_->HoldsConnection())
        return;
    // Rounds start again from 0 when work is started anew, and so does the list.
    counters_.rounds = Globals().DialRounds;
    if (counters_.rounds == 0)
        counters_.index = 0;
    const TOptions& settings = frame_.settings();
    const std::optional<std::string> entry =
        NextDialEntry(settings.Connections(), DialRoundsWanted(settings), counters_);
    Globals().DialRounds = counters_.rounds;
    if (entry)
        DialEntry(*entry);
}

// Dials one entry and waits, serving events, until the attempt ends.
void DialUpService::DialEntry(const std::string& name) {
    DialUp& dialUp = *dialUp_;
    dialEntry_ = name;
    dialAborted_ = false;
    ShowStatus("  " + std::to_string(Globals().DialRounds) + " Connecting to " + name);
    std::string status;
    if (!dialUp.StartDial(name, status)) {
        ShowStatus("Error connecting to " + name + " - " + status);
        return;
    }
    DialState state = dialUp.State(status);
    // Events keep being served during the wait. A "Close All Modem Connections" click can set
    // dialAborted_ and end the wait early.
    WaitProcessingEvents([&] {
        state = dialUp.State(status);
        return state != DialState::Dialing || dialAborted_;
    });
    // Any end other than Connected, and any abort, hangs up this program's own attempt, so no
    // half-open line is left.
    if (state != DialState::Connected || dialAborted_) {
        dialUp.HangUpOwn();
        lineUp_ = false;
        ShowStatus(dialAborted_ ? "  Disconnected from " + name
                                : " Error connecting to " + name + " " + status);
        return;
    }
    lineUp_ = true;
    ShowStatus("  Connected to " + name);
}

// A line this program dialled that is gone redials at once, unless the
// user hung up.
void DialUpService::WatchOwnLine() {
    // Only a line that this program brought up and that no longer holds a connection needs
    // handling.
    if (!lineUp_ || dialUp_->HoldsConnection())
        return;
    lineUp_ = false;
    if (!dialAborted_)
        IntDialExecute();
    // The disconnect is shown only if a redial did not bring the line back.
    if (!dialUp_->HoldsConnection())
        ShowStatus("  Disconnected from " + dialEntry_);
}

void DialUpService::Dialto1Click() {
    DialUp& dialUp = *dialUp_;
    // While a connection is held and active, the menu item does nothing.
    if (dialUp.HoldsConnection() && !dialUp.ActiveConnections().empty())
        return;
    TDlgDial dialog(
        dialUp.Entries(), [&dialUp](const std::string& e) { dialUp.EditEntry(e); },
        *frame_.prompter, frame_.frame);
    if (!frame_.runDialog(dialog))
        return;
    requestedEntry_ = Trimmed(dialog.Entry());
    // An empty entry dials nothing. Otherwise the dial runs from DialTimer2 200 ms later, not
    // inside this handler.
    if (!requestedEntry_.empty())
        dialTimer2_->start();
}

void DialUpService::DialTimer2Timer() {
    dialTimer2_->stop();
    if (dialUp_->HoldsConnection())
        return;
    // A requested dial is a single attempt, counted as round 1.
    Globals().DialRounds = 1;
    DialEntry(requestedEntry_);
}

void DialUpService::CloseinternetconnectionNOW1Click() {
    if (frame_.prompter->Message({"Do you wish to close all modem connections?", "Warning",
                                  MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                  MsgButton::Cancel, MsgIcon::Question}) != MsgButton::Yes)
        return;
    // The round count goes past the wanted number and the dispatcher is marked user-stopped.
    // dialAborted_ stops WatchOwnLine from redialing and ends a wait in DialEntry.
    Globals().DialRounds = DialRoundsWanted(frame_.settings()) + 1;
    dialAborted_ = true;
    dispatcher_().SetUserStopped(true);
    lineUp_ = false;
    HangUpAll(*dialUp_);
}

// Returns true when there is nothing to close, or when the user answers Yes or No. Cancel, the
// default, gives false. Yes hangs up this program's line with the abort flags set, so it is not
// redialed.
bool DialUpService::AskCloseDialUp() {
    DialUp& dialUp = *dialUp_;
    if (!dialUp.HoldsConnection() || dialUp.ActiveConnections().empty())
        return true;
    const MsgButton answer = frame_.prompter->Message(
        {"Close dial-up connection?", "Warning", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
         MsgButton::Cancel, MsgIcon::Warning});
    if (answer == MsgButton::Yes) {
        lineUp_ = false;
        dialAborted_ = true;
        dialUp.HangUpOwn();
    }
    return answer == MsgButton::Yes || answer == MsgButton::No;
}

} // namespace karvelo
