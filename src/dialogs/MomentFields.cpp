/*
 * Builds the "on <date> at <time>" row that dialogs use to pick a moment, and wires it so that
 * editing the row selects its radio. NewMomentFields creates the widgets and a row layout without
 * a parent, for the caller to place. WatchMomentFields then connects the time picker and, through
 * CheckCalendarDates, a check of each calendar date. The check refuses a date before today() with
 * InvalidDateBox.
 */
#include "dialogs/MomentFields.h"

#include "dialogs/ControlMakers.h"
#include "dialogs/DateTimeFields.h"
#include "dialogs/OKBottomDlg.h"
#include "platform/Prompter.h"

#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>

namespace karvelo {

MomentFields NewMomentFields(const char* radioName, const char* dateName, const char* timeName) {
    MomentFields fields;
    fields.radio = controls::Radio(radioName, QStringLiteral("&on "));
    fields.date = NewDateEdit(dateName);
    fields.time = NewTimePicker(timeName);
    auto* at = new QLabel(QStringLiteral("&at"));
    // The buddy makes the "&at" mnemonic move the focus to the time picker.
    at->setBuddy(fields.time);
    fields.row = new QHBoxLayout;
    fields.row->addWidget(fields.radio);
    fields.row->addWidget(fields.date);
    fields.row->addWidget(at);
    fields.row->addWidget(fields.time);
    fields.row->addStretch();
    return fields;
}

void WatchMomentFields(QDialog* dialog, const MomentFields& fields, Prompter& prompter,
                       std::function<QDate()> today) {
    QRadioButton* radio = fields.radio;
    QObject::connect(fields.time, &QTimeEdit::timeChanged, dialog, [dialog, radio] {
        // Only while the dialog is shown, so filling the fields before showing it leaves the radio
        // as it was set.
        if (dialog->isVisible())
            radio->setChecked(true);
    });
    CheckCalendarDates(fields.date,
                       [dialog, radio, &prompter, today = std::move(today)](const QDate& date) {
                           // A date equal to today passes; only earlier dates are refused.
                           if (date < today()) {
                               InvalidDateBox(prompter);
                               return false;
                           }
                           if (dialog->isVisible())
                               radio->setChecked(true);
                           // True accepts the picked date; the false above refuses it.
                           return true;
                       });
}

void InvalidDateBox(Prompter& prompter) {
    prompter.Error("Please choose correct date!", "Invalid date");
}

void TooOldBox(Prompter& prompter) {
    prompter.Error("Please choose correct date and time!", "Date and time too old");
}

} // namespace karvelo
