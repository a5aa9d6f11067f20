// The finish actions and dial-up handling of the real window, with the
// machine's facilities faked and a set clock.
#include "dialogs/DlgDial.h"
#include "dialogs/DlgShutdown.h"
#include "engine/ProcessWide.h"
#include "mainwindow/WindowFixture.h"
#include "model/DateTime.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QTimer>
#include <cmath>

namespace karvelo::test {
namespace {

// Before each test the fixture opens the window. After each test it puts back the process-wide
// online flag and dial-round count. The helpers below set the fixture's clock and runDialog hooks,
// which the window calls instead of the real clock and real dialogs.
class FinishActions : public WindowFixture {
protected:
    // The whole part of a TDateTime counts days, so flooring Now gives midnight of the current
    // day. Tests add fractions of a day to it: today + 0.5 is noon.
    const TDateTime today = std::floor(karvelo::Now());

    void SetUp() override { Open(); }
    // The online state and the dial rounds are process-wide: the next test
    // starts online with no rounds counted.
    void TearDown() override {
        Globals().Online = true;
        Globals().DialRounds = 0;
    }

    // Both helpers dereference findChild without a check, so the object name must exist in the
    // window.
    QAction& Action(const char* name) const { return *window->findChild<QAction*>(name); }
    QLabel& Indicator(const char* name) const { return *window->findChild<QLabel*>(name); }
    void At(TDateTime now) {
        // The lambda captures now by value, so each call to At replaces the clock rather than
        // moving a shared time.
        clock = [now] { return now; };
    }
    // Answers the next small dialog: runs fill on it, then presses OK.
    void AnswerDialog(std::function<void(QDialog&)> fill) {
        // Returning true stands for pressing OK. The handler stays assigned until the next
        // AnswerDialog or runDialog assignment.
        runDialog = [fill](QDialog& dialog) {
            fill(dialog);
            return true;
        };
    }
};

// Choosing only the exit action checks it and shows the exit indicator. The end of work then
// closes the window once without any message.
TEST_F(FinishActions, ExitOnlyClosesWithoutQuestions) {
    Action("exitprogram1").trigger();
    EXPECT_TRUE(Action("exitprogram1").isChecked());
    EXPECT_FALSE(Indicator("ImageExit").isHidden());
    QSignalSpy closed(window.get(), &TLogoAppForm::closed);
    window->OnFinishExecute();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(FinishActions, CancelledCountDownNeitherHangsUpNorExits) {
    std::string status;
    // Dialling first gives the finish a connection to hang up. Switching off the closing question
    // leaves the shutdown warning as the only message this test expects.
    dialUp->StartDial("Modem", status);
    window->GlobalSettings().SetAskClosing(false);
    AnswerDialog([](QDialog& dialog) {
        // "RadioOnFinish" makes the turn-off wait for the end of work instead of a set time.
        dialog.findChild<QRadioButton*>("RadioOnFinish")->setChecked(true);
    });
    Action("TurnOffPC1").trigger();
    Action("CloseConnection1").trigger();
    Action("exitprogram1").trigger();
    EXPECT_TRUE(window->Finish().turnOffPC);
    EXPECT_FALSE(Indicator("AnimTurnOffPC").isHidden());

    // Cancel on the warning must undo everything armed above: no power-off, no hang-up, no close,
    // and the turn-off action and its animation reset.
    prompter.answers = {MsgButton::Cancel};
    QSignalSpy closed(window.get(), &TLogoAppForm::closed);
    window->OnFinishExecute();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "System will be shut down soon! Press Cancel to abort.");
    EXPECT_EQ(prompter.messages[0].defaultButton, MsgButton::Cancel);
    EXPECT_EQ(powerOff->turnedOff, 0);
    EXPECT_TRUE(dialUp->hungUp.empty());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(Action("TurnOffPC1").isChecked());
    EXPECT_TRUE(Indicator("AnimTurnOffPC").isHidden());

    // Cancelled for good: the next end of work does not count down again.
    EXPECT_FALSE(window->Finish().turnOffPC);
    // The message count stays at 1, so this second end of work shows no new warning.
    window->OnFinishExecute();
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(powerOff->turnedOff, 0);
}

// The warning counts the minute down in front of the user and answers OK
// by itself when nobody is there.
TEST_F(FinishActions, TheWarningCountsDownAMinuteThenTurnsTheComputerOff) {
    // The scripted prompter records the countdown length and the time-up answer and returns OK at
    // once, so the test does not wait the 60 seconds.
    prompter.answers = {MsgButton::Ok};
    EXPECT_TRUE(window->BeginShutdown());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].countdownSeconds, 60);
    EXPECT_EQ(prompter.messages[0].timeUpAnswer, MsgButton::Ok);
    EXPECT_EQ(powerOff->turnedOff, 1);
}

// A turn-off at a chosen moment is given up with the wish to turn off:
// switching off "Close Modem Connection" takes the turn-off with it.
TEST_F(FinishActions, GivingUpTheTurnOffDisarmsTheAlarm) {
    // At noon, with tomorrow's date and "RadioAt" chosen, triggering TurnOffPC1 arms the RxClock
    // timer.
    At(today + 0.5);
    AnswerDialog([&](QDialog& dialog) {
        dialog.findChild<QDateEdit*>()->setDate(QDate::currentDate().addDays(1));
        dialog.findChild<QRadioButton*>("RadioAt")->setChecked(true);
    });
    Action("TurnOffPC1").trigger();
    QTimer& alarm = *window->findChild<QTimer*>("RxClock");
    ASSERT_TRUE(alarm.isActive());
    // Connection closing starts unchecked here. The first trigger switches it on and keeps the
    // alarm; the second switches it off and must disarm the turn-off as well.
    Action("CloseConnection1").trigger();
    EXPECT_TRUE(alarm.isActive()) << "switched on: the turn-off stays";
    Action("CloseConnection1").trigger();
    EXPECT_FALSE(window->Finish().turnOffPC);
    EXPECT_FALSE(alarm.isActive());
}

TEST_F(FinishActions, NoActiveConnectionMeansNoQuestionAndTheExitFollows) {
    Action("CloseConnection1").trigger();
    Action("exitprogram1").trigger();
    QSignalSpy closed(window.get(), &TLogoAppForm::closed);
    window->OnFinishExecute();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(soundPlayer->started.empty());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(FinishActions, TurnOffAtElevenTomorrowWaitsForTomorrow) {
    // 23/24 of a day is 23:00.
    const TDateTime elevenPm = 23.0 / 24;
    At(today + 0.5);
    AnswerDialog([&](QDialog& dialog) {
        dialog.findChild<QDateEdit*>()->setDate(QDate::currentDate().addDays(1));
        dialog.findChild<QTimeEdit*>()->setTime(QTime(23, 0));
        dialog.findChild<QRadioButton*>("RadioAt")->setChecked(true);
    });
    Action("TurnOffPC1").trigger();
    QTimer& alarm = *window->findChild<QTimer*>("RxClock");
    ASSERT_TRUE(alarm.isActive());
    // From noon the timer is expected to run about 11 hours, to the next 23:00, with 5 seconds'
    // slack. It is not set for the 35 hours to tomorrow's 23:00.
    EXPECT_NEAR(alarm.remainingTime(), 11 * 3600 * 1000, 5000);

    // At 23:00 today the alarm fires before the chosen date: no warning, and the timer stays
    // armed.
    At(today + elevenPm);
    window->RxClockAlarm();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(alarm.isActive());

    prompter.answers = {MsgButton::Ok};
    // At 23:00 on the chosen day the warning shows, OK powers off once, and the alarm stops.
    At(today + 1 + elevenPm);
    window->RxClockAlarm();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(powerOff->turnedOff, 1);
    EXPECT_FALSE(alarm.isActive());
}

// This fixture has two stored connections, "NFirst" and "YSecond", with three dialing rounds and
// dialing on. The fake dial-up knows the entries as "First" and "Second". DialRounds is cleared
// again after the window opens.
class DialUpWindow : public FinishActions {
protected:
    void SetUp() override {
        FinishActions::SetUp();
        Globals().DialRounds = 0;
        TOptions& settings = window->GlobalSettings();
        settings.Connections() = {"NFirst", "YSecond"};
        settings.SetRepeatDialing(3);
        settings.SetUseConnection(true);
        dialUp->entries = {"First", "Second"};
    }
};

TEST_F(DialUpWindow, AFirstDisabledEntryIsSkipped) {
    // Only "Second" is dialled, yet DialRounds reaches 2.
    window->IntDialExecute();
    EXPECT_EQ(dialUp->dialled, std::vector<std::string>{"Second"});
    EXPECT_EQ(Globals().DialRounds, 2);
    EXPECT_EQ(window->DialStatus(), "  Connected to Second");

    // Rounds used up: no further dial.
    window->GlobalSettings().SetRepeatDialing(2);
    // With the limit lowered to 2 and DialRounds already 2, the next dial pass after the line
    // drops dials nothing; the dialled list keeps its single entry.
    dialUp->DropLine();
    window->IntDialExecute();
    EXPECT_EQ(dialUp->dialled.size(), 1u);
}

TEST_F(DialUpWindow, ALineDropRedialsAtOnce) {
    window->IntDialExecute();
    dialUp->DropLine();
    // Emitting the watch timer's timeout by hand stands in for its tick. QTimer::timeout takes a
    // private-signal argument, supplied here as {}.
    emit window->findChild<QTimer*>("IPWatch")->timeout({});
    EXPECT_EQ(dialUp->dialled, (std::vector<std::string>{"Second", "Second"}));
    EXPECT_EQ(window->DialStatus(), "  Connected to Second");
}

TEST_F(DialUpWindow, CloseAllAnsweredNoChangesNothing) {
    window->IntDialExecute();
    // Answering No leaves the line up and DialRounds at 2. Answering Yes hangs up "Second" and
    // raises DialRounds from 2 to 4.
    prompter.answers = {MsgButton::No};
    window->CloseinternetconnectionNOW1Click();
    EXPECT_EQ(prompter.messages.back().text, "Do you wish to close all modem connections?");
    EXPECT_TRUE(dialUp->hungUp.empty());
    EXPECT_EQ(Globals().DialRounds, 2);

    prompter.answers = {MsgButton::Yes};
    window->CloseinternetconnectionNOW1Click();
    EXPECT_EQ(dialUp->hungUp, std::vector<std::string>{"Second"});
    EXPECT_EQ(Globals().DialRounds, 4);
}

TEST_F(DialUpWindow, OfflineWithoutDialingTheTasksWait) {
    // With dialing off and the watch reporting the line down, a started task stays queued: no
    // thread, one queued task, no dial timer. Switching dialing on lets the next thread check
    // start the dial timer.
    window->GlobalSettings().SetUseConnection(false);
    auto task = Download("wait.bin");
    TOptions* record = task.get();
    AddRunning(std::move(task));
    window->IPWatchStatusChanged(false);
    EXPECT_EQ(window->DialStatus(), "  Disconnected");
    window->Dispatcher().StartTask(*record);
    window->ChkThreadsExecute();
    EXPECT_EQ(window->ThreadCount(), 0);
    EXPECT_EQ(window->QueueCount(), 1);
    EXPECT_FALSE(window->DialTimer().isActive());
    EXPECT_TRUE(dialUp->dialled.empty());

    window->GlobalSettings().SetUseConnection(true);
    window->ChkThreadsExecute();
    EXPECT_TRUE(window->DialTimer().isActive());
}

TEST_F(DialUpWindow, DialOnRequestDialsTheChosenEntry) {
    // The check inside the handler confirms that Dialto1Click shows TDlgDial. The dial itself
    // completes later, so the test waits for it. It dials "First", the entry that automatic
    // dialing skipped above, and counts one round.
    AnswerDialog([](QDialog& dialog) { EXPECT_NE(qobject_cast<TDlgDial*>(&dialog), nullptr); });
    window->Dialto1Click();
    ASSERT_TRUE(WaitFor([&] { return !dialUp->dialled.empty(); }));
    EXPECT_EQ(dialUp->dialled, std::vector<std::string>{"First"});
    EXPECT_EQ(Globals().DialRounds, 1);
}

} // namespace
} // namespace karvelo::test
