// Dial-up connections of the main window: whether the machine is online,
// automatic dialing while work waits offline, dialing on request, redialing
// a dropped line, and hanging up.
#include "dialogs/DlgDial.h"
#include "engine/ProcessWide.h"
#include "icons/IconSet.h"
#include "mainwindow/GuiWait.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "model/Text.h"
#include "platform/DialUp.h"
#include "platform/OnlineState.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace karvelo {
namespace {

// Three timers drive the dial-up handling. DialTimerTimer either runs the task checks when online
// or starts an automatic dial, DialTimer2Timer dials the entry picked in the dialog, and the watch
// checks every second whether the machine is online and whether the program's own line has
// dropped. Every dial goes through DialEntry, which records in lineUp_ whether the line came up.
// dialAborted_ marks a hang-up by the user, so the watch does not redial. Dial rounds live in
// Globals().DialRounds between calls and are passed to NextDialEntry along with dialCounters_.
constexpr int kDialInterval = 1000;
// The entry picked in the dialog is dialled from a single-shot use of this timer, 200 ms after the
// click handler returns, not inside it.
constexpr int kDialRequestDelay = 200;
constexpr int kOnlineWatchInterval = 1000;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

void TLogoAppForm::BuildDialUp(QMenu* menu) {
    QAction* dial = menu->addAction(icons::Named("online"), tr("Dial by Mod&em..."));
    dial->setObjectName("Dialto1");
    connect(dial, &QAction::triggered, this, &TLogoAppForm::Dialto1Click);
    QAction* closeAll =
        menu->addAction(icons::Named("offline"), tr("Close All Modem Connections &Now..."));
    closeAll->setObjectName("CloseinternetconnectionNOW1");
    connect(closeAll, &QAction::triggered, this, &TLogoAppForm::CloseinternetconnectionNOW1Click);

    dialTimer_ = new QTimer(this);
    dialTimer_->setObjectName("DialTimer");
    dialTimer_->setInterval(kDialInterval);
    connect(dialTimer_, &QTimer::timeout, this, &TLogoAppForm::DialTimerTimer);
    dialTimer2_ = new QTimer(this);
    dialTimer2_->setObjectName("DialTimer2");
    dialTimer2_->setInterval(kDialRequestDelay);
    connect(dialTimer2_, &QTimer::timeout, this, &TLogoAppForm::DialTimer2Timer);
    ipWatch_ = new QTimer(this);
    ipWatch_->setObjectName("IPWatch");
    ipWatch_->setInterval(kOnlineWatchInterval);
    // Only a change in online state is reported, while the own-line check runs on every tick.
    connect(ipWatch_, &QTimer::timeout, this, [this] {
        if (const bool online = MachineOnline(); online != Globals().Online)
            IPWatchStatusChanged(online);
        WatchOwnLine();
    });
}

QString TLogoAppForm::DialStatus() const {
    return runInfo_->DialStatus();
}

void TLogoAppForm::IPWatchStatusChanged(bool online) {
    Globals().Online = online;
    if (!online)
        runInfo_->SetDialStatus(QStringLiteral("  Disconnected"));
}

void TLogoAppForm::DialTimerTimer() {
    // The timer stops first because DialEntry serves events while it waits, and a timer still
    // running could fire again in the middle of a dial.
    dialTimer_->stop();
    if (Globals().Online)
        ChkThreadsExecute();
    else
        IntDialExecute();
}

void TLogoAppForm::IntDialExecute() {
    // A connection the program already holds means there is nothing to dial.
    if (context_.dialUp->HoldsConnection())
        return;
    // Rounds start again from 0 when work is started anew, and so does the list.
    dialCounters_.rounds = Globals().DialRounds;
    if (dialCounters_.rounds == 0)
        dialCounters_.index = 0;
    // NextDialEntry advances the counters. Its rounds are copied back to the globals so the next
    // call carries on from there; an empty result dials nothing.
    const std::optional<std::string> entry =
        NextDialEntry(settings_->Connections(), DialRoundsWanted(*settings_), dialCounters_);
    Globals().DialRounds = dialCounters_.rounds;
    if (entry)
        DialEntry(*entry);
}

// Dials one entry and waits, serving events, until the attempt ends.
void TLogoAppForm::DialEntry(const std::string& name) {
    DialUp& dialUp = *context_.dialUp;
    dialEntry_ = name;
    dialAborted_ = false;
    runInfo_->SetDialStatus(
        Text("  " + std::to_string(Globals().DialRounds) + " Connecting to " + name));
    std::string status;
    if (!dialUp.StartDial(name, status)) {
        runInfo_->SetDialStatus(Text("Error connecting to " + name + " - " + status));
        return;
    }
    DialState state = dialUp.State(status);
    // The wait ends once the state leaves Dialing, or once a hang-up handled during the served
    // events sets dialAborted_.
    WaitProcessingEvents([&] {
        state = dialUp.State(status);
        return state != DialState::Dialing || dialAborted_;
    });
    // Any outcome other than a completed connection hangs up the half-made attempt, and the status
    // tells a user hang-up apart from an error.
    if (state != DialState::Connected || dialAborted_) {
        dialUp.HangUpOwn();
        lineUp_ = false;
        runInfo_->SetDialStatus(dialAborted_ ? Text("  Disconnected from " + name)
                                             : Text(" Error connecting to " + name + " " + status));
        return;
    }
    lineUp_ = true;
    runInfo_->SetDialStatus(Text("  Connected to " + name));
}

// A line this program dialled that is gone redials at once, unless the
// user hung up.
void TLogoAppForm::WatchOwnLine() {
    // This acts only when a line marked as up is no longer held.
    if (!lineUp_ || context_.dialUp->HoldsConnection())
        return;
    lineUp_ = false;
    if (!dialAborted_)
        IntDialExecute();
    // If the redial brought the line back, the status it set stays; otherwise the old entry is
    // shown as disconnected.
    if (!context_.dialUp->HoldsConnection())
        runInfo_->SetDialStatus(Text("  Disconnected from " + dialEntry_));
}

void TLogoAppForm::Dialto1Click() {
    DialUp& dialUp = *context_.dialUp;
    // A second dial is refused while an active connection is already held.
    if (dialUp.HoldsConnection() && !dialUp.ActiveConnections().empty())
        return;
    TDlgDial dialog(
        dialUp.Entries(), [&dialUp](const std::string& e) { dialUp.EditEntry(e); }, prompter_,
        this);
    if (!context_.runDialog(dialog))
        return;
    requestedEntry_ = Trimmed(dialog.Entry());
    if (!requestedEntry_.empty())
        dialTimer2_->start();
}

void TLogoAppForm::DialTimer2Timer() {
    dialTimer2_->stop();
    if (context_.dialUp->HoldsConnection())
        return;
    // A dial asked for by the user counts as the first round.
    Globals().DialRounds = 1;
    DialEntry(requestedEntry_);
}

void TLogoAppForm::CloseinternetconnectionNOW1Click() {
    if (prompter_.Message({"Do you wish to close all modem connections?", "Warning",
                           MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Cancel,
                           MsgIcon::Question}) != MsgButton::Yes)
        return;
    // Rounds go one past the wanted count, and dialAborted_ with lineUp_ cleared keeps
    // WatchOwnLine from redialing after this hang-up.
    Globals().DialRounds = DialRoundsWanted(*settings_) + 1;
    dialAborted_ = true;
    dispatcher_->SetUserStopped(true);
    lineUp_ = false;
    HangUpAll(*context_.dialUp);
}

bool TLogoAppForm::AskCloseDialUp() {
    DialUp& dialUp = *context_.dialUp;
    // With no own connection active there is nothing to ask, and closing may go on.
    if (!dialUp.HoldsConnection() || dialUp.ActiveConnections().empty())
        return true;
    const MsgButton answer = prompter_.Message({"Close dial-up connection?", "Warning",
                                                MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                                MsgButton::Cancel, MsgIcon::Warning});
    if (answer == MsgButton::Yes) {
        lineUp_ = false;
        dialAborted_ = true;
        dialUp.HangUpOwn();
    }
    // Yes and No both let the caller go on, with No leaving the line up; Cancel and any other
    // answer return false.
    return answer == MsgButton::Yes || answer == MsgButton::No;
}

} // namespace karvelo
