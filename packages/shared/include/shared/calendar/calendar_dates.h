#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace shared::calendar {

// Calendar arithmetic on local dates. Every date is built from year, month
// and day fields, so a step of one day is one calendar day whatever the
// clocks do that night. Weeks start on Monday.

inline constexpr int kWindowDays = 42;

// The date of (year, month, day) with overflow carried: day 0 is the last day
// of the previous month, day 32 of a 31-day month the 1st of the next, month
// 13 January of the next year, month 0 December of the previous.
QDate dateFromFields(int year, int month, int day);

bool sameDay(const QDate& a, const QDate& b);
bool sameDay(const QDateTime& a, const QDate& b);

QDate firstOfMonth(const QDate& date);
// The Monday on or before `date`.
QDate mondayOf(const QDate& date);
// The number of days of the date's month.
int daysInMonth(int year, int month);

// The first day of the six-week window of `cursor`: the Monday on or before
// the first of its month.
QDate rangeStart(const QDate& cursor);
// The 42 days from rangeStart(cursor).
QList<QDate> monthGrid(const QDate& cursor);
// 6 when the 36th day of the grid still lies in the cursor's month, else 5.
int monthGridRows(const QDate& cursor);

// The date in the month of `month` that keeps the day of `cursor`, clamped to
// that month's length (31 January into February gives the 28th or 29th).
QDate moveIntoMonth(const QDate& cursor, const QDate& month);

// A day part and the time "HH:mm", joined by ", ": "today" or "yesterday"
// (translated, lower case) for those days, else "d MMM" in the current year
// and "d MMM y" in others.
QString formatDayAndTime(const QDateTime& t, const QDate& today);

// The length of an event: "2 h" for whole hours, "90 min" otherwise.
QString durationText(int minutes);

}  // namespace shared::calendar
