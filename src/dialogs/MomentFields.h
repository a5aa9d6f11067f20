#pragma once

#include <QDate>
#include <functional>

class QDateEdit;
class QDialog;
class QHBoxLayout;
class QRadioButton;
class QTimeEdit;

namespace karvelo {

class Prompter;

// The "&on " choice of the dialogs that ask for a moment: the radio, the
// date edit and, after "&at", the time picker, on one row.
struct MomentFields {
    QRadioButton* radio;
    QDateEdit* date;
    QTimeEdit* time;
    QHBoxLayout* row;
};

MomentFields NewMomentFields(const char* radioName, const char* dateName, const char* timeName);

// While `dialog` is shown, changing the time or picking a date from today on
// in the calendar checks the radio. A calendar date before today is refused
// with the error box "Please choose correct date!".
void WatchMomentFields(QDialog* dialog, const MomentFields& fields, Prompter& prompter,
                       std::function<QDate()> today);

// The error box of a date before today.
void InvalidDateBox(Prompter& prompter);
// The error box of a moment that is not in the future.
void TooOldBox(Prompter& prompter);

} // namespace karvelo
