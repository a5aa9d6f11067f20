/*
 * Lets the user choose when the selected tasks start: at program startup, when Run is pushed, or
 * at a chosen date and time. The injected clock is read each time it is needed, for the default
 * date, for Preset and for the check on OK. Preset fills the fields before the dialog is shown,
 * and Start and StartTime are read after OK. CloseQuery drops the seconds and then rejects a
 * chosen moment that is not later than the clock.
 */
#include "dialogs/DlgScheduleAll.h"

#include "dialogs/ControlMakers.h"
#include "dialogs/DateTimeFields.h"
#include "model/DateTime.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace karvelo {

TDlgScheduleAll::TDlgScheduleAll(Prompter& prompter, Clock clock, QWidget* parent)
    : TOKBottomDlg(kHelpContext, parent), prompter_(prompter), clock_(std::move(clock)) {
    setObjectName("DlgScheduleAll");
    setWindowTitle(QStringLiteral("Schedule selected tasks"));
    radioNowNew_ =
        controls::Radio("RadioSchStartNowNew", QStringLiteral("&immediately at program startup"));
    radioPlay_ = controls::Radio("RadioSchStartPlay", QStringLiteral("when &Run buton is pushed"));
    // Starting on Run stays the choice unless the user or Preset picks another.
    radioPlay_->setChecked(true);
    at_ = NewMomentFields("RadioSchStartAt", "DateSchStartDate", "DateSchStartTime");
    // The date field shows today from the clock even when Preset is never called.
    at_.date->setDate(DateOf(clock_()));
    WatchMomentFields(this, at_, prompter_, [this] { return DateOf(clock_()); });

    auto* group = new QGroupBox(QStringLiteral("Start selected tasks"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* note = new QLabel(
        QStringLiteral("You should also set in main menu: Options - Automatically Run Tasks"));
    note->setWordWrap(true);
    groupLayout->addWidget(note);
    groupLayout->addWidget(radioNowNew_);
    groupLayout->addWidget(radioPlay_);
    groupLayout->addLayout(at_.row);
    Body()->addWidget(group);
    Body()->addWidget(new QLabel(QStringLiteral("Running tasks will not be stopped.")));
}

void TDlgScheduleAll::Preset(TStart start, TDateTime startTime) {
    const TDateTime now = clock_();
    // A start time in the past is not shown: with now at 10:30 and startTime at 09:00 today, the
    // fields show 10:30.
    const TDateTime shown = startTime > now ? startTime : now;
    at_.date->setDate(DateOf(shown));
    at_.time->setTime(TimeOf(shown));
    // Only startAt changes the radio buttons; any other start leaves whichever one is already
    // checked.
    if (start == TStart::startAt)
        at_.radio->setChecked(true);
}

TStart TDlgScheduleAll::Start() const {
    if (radioNowNew_->isChecked())
        return TStart::startNowAll;
    if (at_.radio->isChecked())
        return TStart::startAt;
    return TStart::startPlay;
}

TDateTime TDlgScheduleAll::StartTime() const {
    return DateTimeOf(at_.date->date(), at_.time->time());
}

bool TDlgScheduleAll::CloseQuery(int result) {
    if (result != Accepted)
        return true;
    {
        // Dropping the seconds is no change of the user's: it checks nothing.
        const QTime time = at_.time->time();
        // The blocker stops the edit's signals from reaching connected handlers while the time is
        // rewritten.
        const QSignalBlocker quiet(at_.time);
        at_.time->setTime(QTime(time.hour(), time.minute()));
    }
    // The seconds are dropped before this test, so StartTime has whole minutes whichever option is
    // chosen.
    if (!at_.radio->isChecked())
        return true;
    const TDateTime now = clock_();
    // The date is checked first: a past date is set back to today and the dialog stays open.
    if (at_.date->date() < DateOf(now)) {
        InvalidDateBox(prompter_);
        at_.date->setDate(DateOf(now));
        at_.date->setFocus();
        return false;
    }
    // With now at 14:30:20 and 14:30 today entered, the start is 14:30:00, which is not later than
    // now, so it is rejected.
    if (StartTime() <= now) {
        TooOldBox(prompter_);
        at_.time->setFocus();
        return false;
    }
    return true;
}

} // namespace karvelo
