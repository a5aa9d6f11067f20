/*
 * Tests the schedule-all and shutdown dialogs, where the user picks a start or shutdown moment
 * with radio buttons and date and time edits. Each dialog receives a ScriptedPrompter, whose
 * messages list collects the message requests the dialog makes, and FixedClock as its notion of
 * now. Boxes turns those requests into text/title pairs and checks that each one was an error box
 * with only OK. Child looks widgets up by object name. A typical test presets the dialog, shows
 * it, then edits widgets or clicks buttons. It then checks visibility, result, focus, the chosen
 * start or plan, and the recorded boxes.
 */
#include "dialogs/DateTimeFields.h"
#include "dialogs/DlgScheduleAll.h"
#include "dialogs/DlgShutdown.h"
#include "support/ScriptedPrompter.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

using test::ScriptedPrompter;

// The dialogs' clock: a Saturday morning, 20 seconds into the minute.
const QDate kToday(2030, 6, 15);
// The 20 seconds matter. Cases use 10:29:20 and 10:31:20 as one minute either side of now, and
// 10:30:50 as the same minute with later seconds.
const QTime kNowTime(10, 30, 20);

// Every dialog here gets this function as its clock, so now is always the fixed day at kNowTime.
TDateTime FixedClock() {
    return DateTimeOf(kToday, kNowTime);
}

struct Box {
    std::string text;
    std::string title;
};

// The EXPECTs inside the loop do not stop collection, so a wrong icon or button set is reported
// and the box is still compared. The cast is needed because buttons is stored as an unsigned
// integer.
std::vector<Box> Boxes(const ScriptedPrompter& prompter) {
    std::vector<Box> boxes;
    for (const MessageRequest& m : prompter.messages) {
        EXPECT_EQ(m.icon, MsgIcon::Error) << m.text;
        EXPECT_EQ(m.buttons, static_cast<uint32_t>(MsgButton::Ok)) << m.text;
        boxes.push_back({m.text, m.title});
    }
    return boxes;
}

// Together with PrintTo, this lets EXPECT_EQ compare vectors of Box and print failures as "text" /
// "title". gtest finds PrintTo through argument-dependent lookup in this namespace.
bool operator==(const Box& a, const Box& b) {
    return a.text == b.text && a.title == b.title;
}

void PrintTo(const Box& box, std::ostream* os) {
    *os << '"' << box.text << "\" / \"" << box.title << '"';
}

// kInvalidDate is the refusal for a date before today. kTooOld is the refusal for a moment that is
// not after now.
const Box kInvalidDate{"Please choose correct date!", "Invalid date"};
const Box kTooOld{"Please choose correct date and time!", "Date and time too old"};

// A missing widget is reported with its name, and the null pointer is still returned to the
// caller.
template <typename T> T* Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Picks a date in a date edit's calendar: the edit takes it, then the
// calendar reports the pick.
void PickInCalendar(QDateEdit* edit, const QDate& date) {
    // The edit takes the date first, then clicked is emitted by hand as if the calendar popup
    // reported the pick. The tests check how the dialog reacts to that signal.
    edit->setDate(date);
    emit edit->calendarWidget()->clicked(date);
}

TEST(DlgScheduleAll, ShowsTheChoicesWithRunButtonCheckedAndTodayInTheDateEdit) {
    ScriptedPrompter prompter;
    TDlgScheduleAll dialog(prompter, FixedClock);

    EXPECT_EQ(dialog.windowTitle(), "Schedule selected tasks");
    // Without a name, findChild returns the first group box it finds.
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), "Start selected tasks");
    const struct {
        const char* name;
        const char* caption;
    } radios[] = {
        {"RadioSchStartNowNew", "&immediately at program startup"},
        {"RadioSchStartPlay", "when &Run buton is pushed"},
        {"RadioSchStartAt", "&on "},
    };
    for (const auto& r : radios)
        EXPECT_EQ(Child<QRadioButton>(dialog, r.name)->text(), r.caption);
    // Play is the radio checked by default.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "RadioSchStartPlay")->isChecked());
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(
        labels.contains("You should also set in main menu: Options - Automatically Run Tasks"));
    EXPECT_TRUE(labels.contains("&at"));
    EXPECT_TRUE(labels.contains("Running tasks will not be stopped."));
    EXPECT_EQ(Child<QDateEdit>(dialog, "DateSchStartDate")->date(), kToday);
    EXPECT_NE(dialog.findChild<QTimeEdit*>("DateSchStartTime"), nullptr);
    EXPECT_EQ(Child<QPushButton>(dialog, "HelpBtn")->text(), "&Help");
    EXPECT_EQ(dialog.HelpContext(), 200);
}

// A startAt preset with a future moment shows that moment. One an hour in the past falls back to
// today at kNowTime. startPlay with a future time still shows that time but checks Play.
// startNowAll with 0 shows now and also checks Play, not the "immediately" radio.
TEST(DlgScheduleAll, PresetShowsAFutureStartTimeElseNowAndChecksOnForStartAt) {
    const TDateTime tomorrowAtNine = DateTimeOf(kToday.addDays(1), QTime(9, 0));
    // TDateTime counts in days, so 1.0/24 is one hour.
    const TDateTime anHourAgo = FixedClock() - 1.0 / 24;
    const struct {
        TStart start;
        TDateTime startTime;
        QDate date;
        QTime time;
        const char* checked;
    } cases[] = {
        {TStart::startAt, tomorrowAtNine, kToday.addDays(1), QTime(9, 0), "RadioSchStartAt"},
        {TStart::startAt, anHourAgo, kToday, kNowTime, "RadioSchStartAt"},
        {TStart::startPlay, tomorrowAtNine, kToday.addDays(1), QTime(9, 0), "RadioSchStartPlay"},
        {TStart::startNowAll, 0, kToday, kNowTime, "RadioSchStartPlay"},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        TDlgScheduleAll dialog(prompter, FixedClock);
        dialog.Preset(c.start, c.startTime);
        EXPECT_EQ(dialog.findChild<QDateEdit*>("DateSchStartDate")->date(), c.date) << c.checked;
        EXPECT_EQ(dialog.findChild<QTimeEdit*>("DateSchStartTime")->time(), c.time) << c.checked;
        EXPECT_TRUE(Child<QRadioButton>(dialog, c.checked)->isChecked()) << c.checked;
    }
}

// The accepted start has its seconds dropped, as the EXPECT_NEAR below shows. So 10:30:50 counts
// as 10:30, which is not after now at 10:30:20, and is refused as too old. A date before today
// gives the invalid-date box instead, with focus on the date edit and the date reset to today.
// Midnight tomorrow is accepted and keeps its date.
TEST(DlgScheduleAll, OkOnADateAndTimeAcceptsOnlyTheFutureWithoutSeconds) {
    const struct {
        const char* what;
        QDate date;
        QTime time;
        bool accepted;
        std::vector<Box> boxes;
        const char* focused;
        QDate dateAfter;
    } cases[] = {
        {"today, a minute ago",
         kToday,
         QTime(10, 29, 20),
         false,
         {kTooOld},
         "DateSchStartTime",
         kToday},
        {"today, a minute ahead", kToday, QTime(10, 31, 20), true, {}, nullptr, kToday},
        {"this minute, later seconds",
         kToday,
         QTime(10, 30, 50),
         false,
         {kTooOld},
         "DateSchStartTime",
         kToday},
        {"yesterday",
         kToday.addDays(-1),
         QTime(23, 0),
         false,
         {kInvalidDate},
         "DateSchStartDate",
         kToday},
        {"tomorrow at midnight",
         kToday.addDays(1),
         QTime(0, 0),
         true,
         {},
         nullptr,
         kToday.addDays(1)},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        TDlgScheduleAll dialog(prompter, FixedClock);
        // The dialog must be visible so that isVisible can show whether OK closed it, and so that
        // focus can be checked.
        dialog.show();
        Child<QRadioButton>(dialog, "RadioSchStartAt")->setChecked(true);
        Child<QDateEdit>(dialog, "DateSchStartDate")->setDate(c.date);
        Child<QTimeEdit>(dialog, "DateSchStartTime")->setTime(c.time);
        Child<QPushButton>(dialog, "OKBtn")->click();

        // A refused OK leaves the dialog open.
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.what;
        EXPECT_EQ(Boxes(prompter), c.boxes) << c.what;
        EXPECT_EQ(dialog.findChild<QDateEdit*>("DateSchStartDate")->date(), c.dateAfter) << c.what;
        if (c.focused) {
            EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>(c.focused)) << c.what;
        }
        if (c.accepted) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
            EXPECT_EQ(dialog.Start(), TStart::startAt) << c.what;
            // A tolerance of 1e-9 days is far less than a second, so the start must match to the
            // minute.
            EXPECT_NEAR(dialog.StartTime(),
                        DateTimeOf(c.date, QTime(c.time.hour(), c.time.minute())), 1e-9)
                << c.what;
        }
    }
}

// The preset date two days back would be refused for "on", but here OK is accepted with no box
// because another radio is chosen.
TEST(DlgScheduleAll, OkGivesTheCheckedStartWithoutCheckingThePastDate) {
    const struct {
        const char* radio;
        TStart start;
    } cases[] = {
        {"RadioSchStartNowNew", TStart::startNowAll},
        {"RadioSchStartPlay", TStart::startPlay},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        TDlgScheduleAll dialog(prompter, FixedClock);
        dialog.Preset(TStart::startPlay, DateTimeOf(kToday.addDays(-2), QTime(8, 0)));
        dialog.show();
        Child<QRadioButton>(dialog, c.radio)->click();
        Child<QPushButton>(dialog, "OKBtn")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.radio;
        EXPECT_TRUE(prompter.messages.empty()) << c.radio;
        EXPECT_EQ(dialog.Start(), c.start) << c.radio;
    }
}

// Before show(), a time change does not check "on", so a caller's preset stays as it is. After
// show(), a time change does check it. Picking yesterday resets the date to today, leaves "on"
// unchecked and gives one invalid-date box. Picking today then checks "on" with no new box.
TEST(DlgScheduleAll, ChangingTheTimeOrPickingADateFromTodayOnChecksOn) {
    ScriptedPrompter prompter;
    TDlgScheduleAll dialog(prompter, FixedClock);
    auto* on = Child<QRadioButton>(dialog, "RadioSchStartAt");
    auto* date = Child<QDateEdit>(dialog, "DateSchStartDate");
    auto* time = Child<QTimeEdit>(dialog, "DateSchStartTime");

    time->setTime(QTime(15, 0)); // the caller's preset, before the dialog shows
    EXPECT_FALSE(on->isChecked());
    dialog.show();
    time->setTime(QTime(16, 0));
    EXPECT_TRUE(on->isChecked());

    // Play is clicked first so that the later state of "on" comes only from the calendar picks.
    Child<QRadioButton>(dialog, "RadioSchStartPlay")->click();
    PickInCalendar(date, kToday.addDays(-1));
    EXPECT_EQ(date->date(), kToday);
    EXPECT_FALSE(on->isChecked());
    EXPECT_EQ(Boxes(prompter), std::vector<Box>{kInvalidDate});

    PickInCalendar(date, kToday);
    EXPECT_TRUE(on->isChecked());
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// By default the dialog has Never checked, today at noon in the edits, no help button, and focus
// on OK.
TEST(DlgShutdown, ShowsNeverCheckedWithTodayAtNoonAndOkFocused) {
    ScriptedPrompter prompter;
    TDlgShutdown dialog(prompter, FixedClock);

    EXPECT_EQ(dialog.windowTitle(), "Turn off computer");
    const struct {
        const char* name;
        const char* caption;
    } radios[] = {
        {"RadioOnFinish", "on &fininsh"},
        {"RadioAt", "&on "},
        {"RadioNever", "ne&ver"},
    };
    for (const auto& r : radios)
        EXPECT_EQ(Child<QRadioButton>(dialog, r.name)->text(), r.caption);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "RadioNever")->isChecked());
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Shutdown computer:"));
    EXPECT_EQ(Child<QDateEdit>(dialog, "DateAt")->date(), kToday);
    EXPECT_EQ(Child<QTimeEdit>(dialog, "TimeAt")->time(), QTime(12, 0));
    EXPECT_EQ(dialog.findChild<QPushButton*>("HelpBtn"), nullptr);
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QPushButton*>("OKBtn"));
}

// An At preset shows its moment including the seconds. OnFinish and Never ignore the moment and
// leave today at noon.
TEST(DlgShutdown, PresetShowsThePlanAndItsMoment) {
    const TDateTime evening = DateTimeOf(kToday.addDays(2), QTime(22, 15, 30));
    const struct {
        TDlgShutdown::Plan plan;
        TDateTime moment;
        const char* checked;
        QDate date;
        QTime time;
    } cases[] = {
        {TDlgShutdown::Plan::At, evening, "RadioAt", kToday.addDays(2), QTime(22, 15, 30)},
        {TDlgShutdown::Plan::OnFinish, 0, "RadioOnFinish", kToday, QTime(12, 0)},
        {TDlgShutdown::Plan::Never, 0, "RadioNever", kToday, QTime(12, 0)},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        TDlgShutdown dialog(prompter, FixedClock);
        dialog.Preset(c.plan, c.moment);
        EXPECT_TRUE(Child<QRadioButton>(dialog, c.checked)->isChecked()) << c.checked;
        EXPECT_EQ(dialog.findChild<QDateEdit*>("DateAt")->date(), c.date) << c.checked;
        EXPECT_EQ(dialog.findChild<QTimeEdit*>("TimeAt")->time(), c.time) << c.checked;
    }
}

// For a moment that is not after now, OK, Cancel and closing the window all leave the dialog open.
// Each gives one too-old box and puts focus on DateAt. A moment exactly at now counts as past. For
// a future moment any of these closes the dialog, and Chosen and Moment keep At and the exact
// moment, even after Cancel.
TEST(DlgShutdown, OnAPastMomentNoButtonClosesTheDialog) {
    enum class Close { Ok, Cancel, Window };
    const struct {
        const char* what;
        QDate date;
        QTime time;
        Close close;
        bool closes;
    } cases[] = {
        {"a minute ago, OK", kToday, QTime(10, 29, 20), Close::Ok, false},
        {"a minute ago, Cancel", kToday, QTime(10, 29, 20), Close::Cancel, false},
        {"a minute ago, window closed", kToday, QTime(10, 29, 20), Close::Window, false},
        {"now, OK", kToday, kNowTime, Close::Ok, false},
        {"yesterday evening, Cancel", kToday.addDays(-1), QTime(23, 59), Close::Cancel, false},
        {"a minute ahead, OK", kToday, QTime(10, 31, 20), Close::Ok, true},
        {"tomorrow, Cancel", kToday.addDays(1), QTime(1, 0), Close::Cancel, true},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        TDlgShutdown dialog(prompter, FixedClock);
        dialog.Preset(TDlgShutdown::Plan::At, DateTimeOf(c.date, c.time));
        dialog.show();
        switch (c.close) {
        case Close::Ok:
            Child<QPushButton>(dialog, "OKBtn")->click();
            break;
        case Close::Cancel:
            Child<QPushButton>(dialog, "CancelBtn")->click();
            break;
        case Close::Window:
            // close() goes through the window's close path rather than through either button.
            dialog.close();
            break;
        }
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.what;
        if (c.closes) {
            EXPECT_TRUE(prompter.messages.empty()) << c.what;
            EXPECT_EQ(dialog.Chosen(), TDlgShutdown::Plan::At) << c.what;
            EXPECT_NEAR(dialog.Moment(), DateTimeOf(c.date, c.time), 1e-9) << c.what;
        } else {
            EXPECT_EQ(Boxes(prompter), std::vector<Box>{kTooOld}) << c.what;
            EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>("DateAt")) << c.what;
        }
    }
}

TEST(DlgShutdown, ThePastIsNoObstacleToTheOtherChoices) {
    const struct {
        const char* radio;
        TDlgShutdown::Plan plan;
    } cases[] = {
        {"RadioOnFinish", TDlgShutdown::Plan::OnFinish},
        {"RadioNever", TDlgShutdown::Plan::Never},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        TDlgShutdown dialog(prompter, FixedClock);
        // Subtracting 1 from a TDateTime moves it one day earlier.
        dialog.Preset(TDlgShutdown::Plan::At, FixedClock() - 1);
        dialog.show();
        Child<QRadioButton>(dialog, c.radio)->click();
        Child<QPushButton>(dialog, "OKBtn")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.radio;
        EXPECT_TRUE(prompter.messages.empty()) << c.radio;
        EXPECT_EQ(dialog.Chosen(), c.plan) << c.radio;
    }
}

// Changing the time after show() checks "on". Picking five days back resets the date to today with
// an invalid-date box. A date three days ahead is kept and checks "on".
TEST(DlgShutdown, ChangingTheTimeOrPickingADateFromTodayOnChecksOn) {
    ScriptedPrompter prompter;
    TDlgShutdown dialog(prompter, FixedClock);
    auto* on = Child<QRadioButton>(dialog, "RadioAt");
    auto* date = Child<QDateEdit>(dialog, "DateAt");
    dialog.show();

    Child<QTimeEdit>(dialog, "TimeAt")->setTime(QTime(18, 0));
    EXPECT_TRUE(on->isChecked());

    Child<QRadioButton>(dialog, "RadioNever")->click();
    PickInCalendar(date, kToday.addDays(-5));
    EXPECT_EQ(date->date(), kToday);
    EXPECT_FALSE(on->isChecked());
    EXPECT_EQ(Boxes(prompter), std::vector<Box>{kInvalidDate});

    PickInCalendar(date, kToday.addDays(3));
    EXPECT_EQ(date->date(), kToday.addDays(3));
    EXPECT_TRUE(on->isChecked());
}

} // namespace
} // namespace karvelo
