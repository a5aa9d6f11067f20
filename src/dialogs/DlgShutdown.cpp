/*
 * Lets the user choose when the computer is turned off: when the work is finished, at a date and
 * time, or never. The constructor calls Preset with Never and no moment, so the fields are filled
 * before a caller presets them. Chosen and Moment are read after OK. CloseQuery keeps the dialog
 * open while the dated option holds a moment that is not later than the injected clock.
 */
#include "dialogs/DlgShutdown.h"

#include "dialogs/ControlMakers.h"
#include "dialogs/DateTimeFields.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace karvelo {

TDlgShutdown::TDlgShutdown(Prompter& prompter, Clock clock, QWidget* parent)
    : TOKBottomDlg(0, parent), prompter_(prompter), clock_(std::move(clock)) {
    setObjectName("DlgShutdown");
    setWindowTitle(QStringLiteral("Turn off computer"));
    radioOnFinish_ = controls::Radio("RadioOnFinish", QStringLiteral("on &fininsh"));
    at_ = NewMomentFields("RadioAt", "DateAt", "TimeAt");
    radioNever_ = controls::Radio("RadioNever", QStringLiteral("ne&ver"));
    radioNever_->setChecked(true);
    WatchMomentFields(this, at_, prompter_, [this] { return DateOf(clock_()); });
    Preset(Plan::Never, 0);

    Body()->addWidget(new QLabel(QStringLiteral("Shutdown computer:")));
    Body()->addWidget(radioOnFinish_);
    Body()->addLayout(at_.row);
    Body()->addWidget(radioNever_);
    OKButton()->setFocus();
}

void TDlgShutdown::Preset(Plan plan, TDateTime moment) {
    // A moment of 0 becomes today at 12:00, with today taken from the injected clock.
    if (moment == 0)
        moment = DateTimeOf(DateOf(clock_()), QTime(12, 0));
    at_.date->setDate(DateOf(moment));
    at_.time->setTime(TimeOf(moment));
    switch (plan) {
    case Plan::OnFinish:
        radioOnFinish_->setChecked(true);
        break;
    case Plan::At:
        at_.radio->setChecked(true);
        break;
    case Plan::Never:
        radioNever_->setChecked(true);
        break;
    }
}

TDlgShutdown::Plan TDlgShutdown::Chosen() const {
    if (radioOnFinish_->isChecked())
        return Plan::OnFinish;
    if (at_.radio->isChecked())
        return Plan::At;
    return Plan::Never;
}

TDateTime TDlgShutdown::Moment() const {
    return DateTimeOf(at_.date->date(), at_.time->time());
}

bool TDlgShutdown::CloseQuery(int) {
    // The moment must be strictly later than the clock, so a moment equal to now is rejected as
    // well.
    if (!at_.radio->isChecked() || Moment() > clock_())
        return true;
    TooOldBox(prompter_);
    at_.date->setFocus();
    return false;
}

} // namespace karvelo
