/*
 * Tests the helpers that convert between the record's day-count date-times and Qt date and time
 * values, and that build the date and time editors. They also check the calendar filter, which
 * overrides a date the user picks when a predicate rejects it.
 */
#include "dialogs/DateTimeFields.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <memory>

namespace karvelo {
namespace {

// The whole part of each value counts days from day zero, and the fraction is the part of the day.
// So 0.5 is noon, and -1.25 is floored to day -2 at 18:00, because its fraction is 0.75.
TEST(DateTimeFields, RecordDateTimesSplitIntoDateAndTimeAndBack) {
    const struct {
        TDateTime value;
        QDate date;
        QTime time;
    } cases[] = {
        {0.0, QDate(1899, 12, 30), QTime(0, 0)},
        {46368.5, QDate(2026, 12, 12), QTime(12, 0)},
        {46368.0 + (10 * 3600 + 15 * 60 + 42) / 86400.0, QDate(2026, 12, 12), QTime(10, 15, 42)},
        {-1.25, QDate(1899, 12, 28), QTime(18, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateOf(c.value), c.date) << c.value;
        EXPECT_EQ(TimeOf(c.value), c.time) << c.value;
        EXPECT_NEAR(DateTimeOf(c.date, c.time), c.value, 1e-9) << c.value;
    }
}

// The editors use the day.month.four-digit-year layout and show seconds, as the texts after
// setDate and setTime show. The date editor also opens a calendar popup and starts at today.
TEST(DateTimeFields, FieldsShowFourDigitYearsAndSeconds) {
    std::unique_ptr<QDateEdit> date(NewDateEdit("DateAt"));
    std::unique_ptr<QTimeEdit> time(NewTimePicker("TimeAt"));
    EXPECT_EQ(date->objectName(), "DateAt");
    EXPECT_TRUE(date->calendarPopup());
    EXPECT_EQ(date->date(), QDate::currentDate());
    date->setDate(QDate(2031, 2, 3));
    EXPECT_EQ(date->text(), "03.02.2031");
    time->setTime(QTime(10, 15, 42));
    EXPECT_EQ(time->text(), "10:15:42");
}

// A clicked day that fails the predicate is replaced by today, not kept. An activated day that
// passes the predicate stays in the editor.
TEST(DateTimeFields, RefusedCalendarPickGoesBackToTheDateShownBefore) {
    std::unique_ptr<QDateEdit> edit(NewDateEdit("DateSchStartDate"));
    const QDate today = QDate::currentDate();
    CheckCalendarDates(edit.get(), [today](const QDate& date) { return date >= today; });

    edit->setDate(today.addDays(-3));
    emit edit->calendarWidget()->clicked(today.addDays(-3));
    EXPECT_EQ(edit->date(), today);

    edit->setDate(today.addDays(5));
    emit edit->calendarWidget()->activated(today.addDays(5));
    EXPECT_EQ(edit->date(), today.addDays(5));
}

} // namespace
} // namespace karvelo
