/*
 * Does the calendar's date arithmetic on year, month and day fields and writes dates and durations
 * as short texts. dateFromFields accepts months and days outside their normal range and carries
 * them over; the Monday, month length and grid functions rely on that.
 */
#include "shared/calendar/calendar_dates.h"

#include <QLocale>

#include "shared/framework/translations.h"

namespace shared::calendar {

QDate dateFromFields(int year, int month, int day) {
    // Carry the month into the year first (floor division for months below 1).
    const int zeroBased = month - 1;
    // Plain division rounds towards zero, hence the second branch: month 0 gives zeroBased -1,
    // carry -1 and so December of the year before, while month 14 gives carry 1 and February.
    const int carry = zeroBased >= 0 ? zeroBased / 12 : -((-zeroBased + 11) / 12);
    const int y = year + carry;
    const int m = zeroBased - carry * 12 + 1;
    return QDate(y, m, 1).addDays(day - 1);
}

bool sameDay(const QDate& a, const QDate& b) { return a == b; }
bool sameDay(const QDateTime& a, const QDate& b) { return a.date() == b; }

QDate firstOfMonth(const QDate& date) { return QDate(date.year(), date.month(), 1); }

QDate mondayOf(const QDate& date) {
    // Sunday the 3rd gives 3 - 7 + 1 = -3, which is four days before the 1st.
    return dateFromFields(date.year(), date.month(), date.day() - date.dayOfWeek() + 1);
}

// Day 0 is the last day of the month before, so December asks for month 13.
int daysInMonth(int year, int month) { return dateFromFields(year, month + 1, 0).day(); }

QDate rangeStart(const QDate& cursor) { return mondayOf(firstOfMonth(cursor)); }

QList<QDate> monthGrid(const QDate& cursor) {
    const QDate start = rangeStart(cursor);
    QList<QDate> days;
    days.reserve(kWindowDays);
    for (int i = 0; i < kWindowDays; ++i) days.append(dateFromFields(start.year(), start.month(), start.day() + i));
    return days;
}

int monthGridRows(const QDate& cursor) {
    const QDate start = rangeStart(cursor);
    const QDate day36 = dateFromFields(start.year(), start.month(), start.day() + 35);
    // Day 36 opens the sixth row. A month of 31 days that starts on a Saturday has its 31st there
    // and needs 6 rows.
    return day36.month() == cursor.month() ? 6 : 5;
}

QDate moveIntoMonth(const QDate& cursor, const QDate& month) {
    const int y = month.year();
    const int m = month.month();
    const int last = daysInMonth(y, m);
    // The 31st moved into a month of 30 days becomes the 30th.
    return QDate(y, m, qBound(1, cursor.day(), last));
}

QString formatDayAndTime(const QDateTime& t, const QDate& today) {
    const QLocale locale;
    const QString time = locale.toString(t.time(), QStringLiteral("HH:mm"));
    const qint64 days = t.date().daysTo(today);
    QString day;
    if (days == 0) {
        day = shared::tr(QStringLiteral("today")).toLower();
    } else if (days == 1) {
        day = shared::tr(QStringLiteral("yesterday")).toLower();
    } else if (t.date().year() == today.year()) {
        day = locale.toString(t.date(), QStringLiteral("d MMM"));
    } else {
        day = locale.toString(t.date(), QStringLiteral("d MMM yyyy"));
    }
    return day + QStringLiteral(", ") + time;
}

QString durationText(int minutes) {
    if (minutes >= 60 && minutes % 60 == 0) return QString::number(minutes / 60) + QStringLiteral(" h");
    return QString::number(minutes) + QStringLiteral(" min");
}

}  // namespace shared::calendar
