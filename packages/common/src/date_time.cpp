#include "common/date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace common {

namespace {

qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

}  // namespace

DateTime DateTime::fromMicrosecondsSinceEpoch(qint64 micros, bool isUtc) { return {micros, isUtc}; }

DateTime DateTime::fromMillisecondsSinceEpoch(qint64 millis, bool isUtc) { return {millis * 1000, isUtc}; }

DateTime DateTime::now() { return {QDateTime::currentMSecsSinceEpoch() * 1000, false}; }

DateTime DateTime::fromQDateTime(const QDateTime& value) {
    return {value.toMSecsSinceEpoch() * 1000, value.timeSpec() == Qt::UTC};
}

qint64 DateTime::millisecondsSinceEpoch() const { return floorDiv(m_micros, 1000); }

int DateTime::microsecond() const { return int(floorMod(m_micros, 1000)); }

DateTime::Fields DateTime::fields() const {
    const QDateTime dt = toQDateTime();
    return {dt.date(), dt.time()};
}

QDateTime DateTime::toQDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(), m_utc ? Qt::UTC : Qt::LocalTime);
}

DateTime DateTime::fromFields(bool utc, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                              qint64 second, qint64 millisecond, qint64 microsecond) {
    // Months overflow into years, days into months, the time of day into days.
    const qint64 monthIndex = month - 1;
    year += floorDiv(monthIndex, 12);
    month = floorMod(monthIndex, 12) + 1;
    const qint64 timeMicros =
        ((hour * 60 + minute) * 60 + second) * kMicrosPerSecond + millisecond * 1000 + microsecond;
    const qint64 extraDays = floorDiv(timeMicros, kMicrosPerDay);
    const qint64 dayMicros = floorMod(timeMicros, kMicrosPerDay);
    const QDate date = QDate(int(year), int(month), 1).addDays(day - 1 + extraDays);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(dayMicros / 1000));
    const QDateTime dt(date, time, utc ? Qt::UTC : Qt::LocalTime);
    return {dt.toMSecsSinceEpoch() * 1000 + dayMicros % 1000, utc};
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         int microsecond) {
    return fromFields(false, year, month, day, hour, minute, second, millisecond, microsecond);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       int microsecond) {
    return fromFields(true, year, month, day, hour, minute, second, millisecond, microsecond);
}

std::optional<DateTime> DateTime::tryParse(QStringView text) {
    static const QRegularExpression re(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const auto m = re.match(text.toString());
    if (!m.hasMatch()) return std::nullopt;
    const auto number = [&](int group) -> qint64 {
        const auto captured = m.capturedView(group);
        return captured.isEmpty() ? 0 : captured.toLongLong();
    };
    qint64 millis = 0;
    qint64 micros = 0;
    if (const auto fraction = m.capturedView(7); !fraction.isEmpty()) {
        // Six digits at most carry meaning: milliseconds, then microseconds.
        QString digits = fraction.left(6).toString();
        digits = digits.leftJustified(6, u'0');
        millis = digits.left(3).toLongLong();
        micros = digits.mid(3).toLongLong();
    }
    const bool hasZone = !m.capturedView(8).isEmpty();
    qint64 minute = number(5);
    qint64 hour = number(4);
    if (hasZone && !m.capturedView(9).isEmpty()) {
        const qint64 sign = m.capturedView(9) == u"-" ? -1 : 1;
        hour -= sign * number(10);
        minute -= sign * number(11);
    }
    return fromFields(hasZone, number(1), number(2), number(3), hour, minute, number(6), millis, micros);
}

QString DateTime::toIso8601String() const {
    const Fields f = fields();
    const int y = f.date.year();
    const QString yearText = (y >= 0 && y <= 9999) ? QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'))
                                                   : (y < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                                                         QStringLiteral("%1").arg(std::abs(y), 6, 10, QLatin1Char('0'));
    QString text = yearText + QStringLiteral("-%1-%2T%3:%4:%5.%6")
                                  .arg(f.date.month(), 2, 10, QLatin1Char('0'))
                                  .arg(f.date.day(), 2, 10, QLatin1Char('0'))
                                  .arg(f.time.hour(), 2, 10, QLatin1Char('0'))
                                  .arg(f.time.minute(), 2, 10, QLatin1Char('0'))
                                  .arg(f.time.second(), 2, 10, QLatin1Char('0'))
                                  .arg(f.time.msec(), 3, 10, QLatin1Char('0'));
    if (const int us = microsecond(); us != 0) text += QStringLiteral("%1").arg(us, 3, 10, QLatin1Char('0'));
    if (m_utc) text += u'Z';
    return text;
}

}  // namespace common
