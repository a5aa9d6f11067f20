#include "dialogs/DateTimeFields.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTimeEdit>
#include <algorithm>
#include <cmath>
#include <memory>

namespace karvelo {
namespace {

// Day 0 of a record's date-time (a function, so that values computed while
// the program starts can use it).
QDate DayZero() {
    return QDate(1899, 12, 30);
}
constexpr double kMsecsPerDay = 86400000.0;

} // namespace

QDateEdit* NewDateEdit(const char* objectName, QWidget* parent) {
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(objectName);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return edit;
}

QTimeEdit* NewTimePicker(const char* objectName, QWidget* parent) {
    auto* edit = new QTimeEdit(QTime(0, 0), parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

QDate DateOf(TDateTime value) {
    return DayZero().addDays(static_cast<qint64>(std::floor(value)));
}

QTime TimeOf(TDateTime value) {
    const double fraction = value - std::floor(value);
    const int msecs = static_cast<int>(std::llround(fraction * kMsecsPerDay));
    return QTime(0, 0).addMSecs(std::min(msecs, static_cast<int>(kMsecsPerDay) - 1));
}

TDateTime DateTimeOf(const QDate& date, const QTime& time) {
    return static_cast<double>(DayZero().daysTo(date)) + time.msecsSinceStartOfDay() / kMsecsPerDay;
}

void CheckCalendarDates(QDateEdit* edit, std::function<bool(const QDate&)> accept) {
    // The edit takes a picked date before the calendar reports the pick, so
    // the date to go back to is the one the edit showed before its last change.
    struct Shown {
        QDate previous;
        QDate current;
    };
    auto shown = std::make_shared<Shown>(Shown{QDate(), edit->date()});
    QObject::connect(edit, &QDateEdit::dateChanged, edit, [shown](const QDate& date) {
        shown->previous = shown->current;
        shown->current = date;
    });
    auto picked = [edit, shown, accept = std::move(accept)](const QDate& date) {
        if (!accept(date) && edit->date() == date && shown->previous.isValid())
            edit->setDate(shown->previous);
    };
    QCalendarWidget* calendar = edit->calendarWidget();
    QObject::connect(calendar, &QCalendarWidget::clicked, edit, picked);
    QObject::connect(calendar, &QCalendarWidget::activated, edit, picked);
}

} // namespace karvelo
