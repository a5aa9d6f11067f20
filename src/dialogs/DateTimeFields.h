#pragma once

#include "model/Types.h"

#include <QDate>
#include <QTime>
#include <functional>

class QDateEdit;
class QTimeEdit;
class QWidget;

namespace karvelo {

// A date edit with a drop-down calendar and four-digit years, showing today.
QDateEdit* NewDateEdit(const char* objectName, QWidget* parent = nullptr);
// A time picker for hours, minutes and seconds.
QTimeEdit* NewTimePicker(const char* objectName, QWidget* parent = nullptr);

// The date and the time-of-day parts of a record's date-time, and back.
QDate DateOf(TDateTime value);
QTime TimeOf(TDateTime value);
TDateTime DateTimeOf(const QDate& date, const QTime& time);

// A date picked in the calendar of `edit` is offered to `accept`; when it
// answers false the edit goes back to the date it showed before the pick.
// Dates typed into the edit are not offered.
void CheckCalendarDates(QDateEdit* edit, std::function<bool(const QDate&)> accept);

} // namespace karvelo
