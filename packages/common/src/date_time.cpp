#include "common/date_time.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QTimeZone>

namespace common {

namespace {

qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// The offset of the local zone from UTC, in seconds, when it is the same
// for a day on either side of `localSeconds` (a local time counted as if it
// were UTC); none near a change. Working it out through QDateTime costs
// microseconds, so each thread keeps the stretch between two changes it
// last saw, for the zone it saw it in.
std::optional<qint64> steadyLocalOffset(qint64 localSeconds) {
    struct Stretch {
        QByteArray zone;
        qint64 from = 0;  // UTC seconds: the offset holds from here...
        qint64 to = -1;   // ...to here
        qint64 offset = 0;
    };
    thread_local Stretch known;
    constexpr qint64 kDay = 86'400;
    const QByteArray zone = qgetenv("TZ");
    const auto covers = [&](const Stretch& s) {
        return s.zone == zone && localSeconds - s.offset - kDay >= s.from && localSeconds - s.offset + kDay < s.to;
    };
    if (covers(known)) return known.offset;
    const QTimeZone system = QTimeZone::systemTimeZone();
    if (!system.isValid()) return std::nullopt;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(localSeconds, Qt::UTC);
    Stretch found;
    found.zone = zone;
    found.offset = system.offsetFromUtc(at);
    const QDateTime near = at.addSecs(-found.offset);
    const auto previous = system.previousTransition(near.addSecs(1));
    const auto next = system.nextTransition(near);
    found.from = previous.atUtc.isValid() ? previous.atUtc.toSecsSinceEpoch() : std::numeric_limits<qint64>::min() / 2;
    found.to = next.atUtc.isValid() ? next.atUtc.toSecsSinceEpoch() : std::numeric_limits<qint64>::max() / 2;
    if (previous.atUtc.isValid() && previous.offsetFromUtc != found.offset) return std::nullopt;
    known = found;
    if (covers(known)) return known.offset;
    return std::nullopt;
}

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
    if (year >= 1 && year <= 9999) {
        // The fields read as UTC, in days of the proleptic Gregorian
        // calendar as QDate counts them from year 1 on.
        const qint64 y = month <= 2 ? year - 1 : year;
        const qint64 era = floorDiv(y, 400);
        const qint64 yearOfEra = y - era * 400;
        const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
        const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        const qint64 epochDays = era * 146097 + dayOfEra - 719468 + day - 1 + extraDays;
        const qint64 asUtc = epochDays * kMicrosPerDay + dayMicros;
        if (utc) return {asUtc, true};
        // A local time far from any change of the zone's offset is that far
        // from UTC; one near a change goes through QDateTime, which knows
        // the gaps and overlaps.
        if (const auto offset = steadyLocalOffset(floorDiv(asUtc, kMicrosPerSecond)))
            return {asUtc - *offset * kMicrosPerSecond, false};
    }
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

namespace {

// Reads the ISO-8601 forms of tryParse by hand: a regular expression was
// the most of the cost of reading a date, and dates are read by the
// thousand in every list answer.
class IsoReader {
public:
    explicit IsoReader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_at == m_text.size(); }
    bool take(char16_t c) {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool peekDigit(qsizetype ahead = 0) const {
        const qsizetype i = m_at + ahead;
        return i < m_text.size() && m_text[i] >= u'0' && m_text[i] <= u'9';
    }
    // Exactly `count` digits, or nothing taken.
    std::optional<qint64> digits(int count) {
        for (int i = 0; i < count; ++i)
            if (!peekDigit(i)) return std::nullopt;
        qint64 value = 0;
        for (int i = 0; i < count; ++i) value = value * 10 + (m_text[m_at++].unicode() - u'0');
        return value;
    }
    // Two digits, after an optional colon; nothing taken when they are not there.
    std::optional<qint64> field() {
        const qsizetype start = m_at;
        take(u':');
        if (auto value = digits(2)) return value;
        m_at = start;
        return std::nullopt;
    }
    qsizetype position() const { return m_at; }
    void reset(qsizetype at) { m_at = at; }
    QStringView rest() const { return m_text.mid(m_at); }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

struct IsoFields {
    qint64 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0, micros = 0;
    bool zone = false;
    qint64 offsetMinutes = 0;
};

// The time, its fraction and its zone after the date; false when the rest
// is not of that form.
bool readTime(IsoReader& in, IsoFields& f) {
    if (in.atEnd()) return true;
    if (!in.take(u'T') && !in.take(u' ')) return false;
    const auto hour = in.digits(2);
    if (!hour) return false;
    f.hour = *hour;
    if (const auto minute = in.field()) {
        f.minute = *minute;
        if (const auto second = in.field()) {
            f.second = *second;
            const qsizetype start = in.position();
            if ((in.take(u'.') || in.take(u',')) && in.peekDigit()) {
                // Six digits at most carry meaning: milliseconds, then microseconds.
                qint64 fraction = 0;
                int count = 0;
                while (in.peekDigit()) {
                    const qint64 digit = *in.digits(1);
                    if (count < 6) fraction = fraction * 10 + digit;
                    ++count;
                }
                for (; count < 6; ++count) fraction *= 10;
                f.millis = fraction / 1000;
                f.micros = fraction % 1000;
            } else {
                in.reset(start);
            }
        }
    }
    if (in.atEnd()) return true;
    in.take(u' ');
    if (in.take(u'Z') || in.take(u'z')) {
        f.zone = true;
        return in.atEnd();
    }
    const bool plus = in.take(u'+');
    if (!plus && !in.take(u'-')) return false;
    const auto hours = in.digits(2);
    if (!hours) return false;
    const qint64 minutes = in.field().value_or(0);
    f.zone = true;
    f.offsetMinutes = (plus ? 1 : -1) * (*hours * 60 + minutes);
    return in.atEnd();
}

std::optional<IsoFields> readIso(QStringView text) {
    IsoReader in(text);
    const bool negative = in.take(u'-');
    if (!negative) in.take(u'+');
    const qsizetype yearStart = in.position();
    int run = 0;
    while (run < 7 && in.peekDigit(run)) ++run;
    // The year takes as many digits as the rest allows, six at most.
    for (int yearDigits = std::min(run, 6); yearDigits >= 4; --yearDigits) {
        in.reset(yearStart);
        IsoFields f;
        f.year = *in.digits(yearDigits);
        if (negative) f.year = -f.year;
        in.take(u'-');
        const auto month = in.digits(2);
        if (!month) continue;
        in.take(u'-');
        const auto day = in.digits(2);
        if (!day) continue;
        f.month = *month;
        f.day = *day;
        if (readTime(in, f)) return f;
    }
    return std::nullopt;
}

}  // namespace

std::optional<DateTime> DateTime::tryParse(QStringView text) {
    const auto f = readIso(text);
    // A year beyond about 270,000 years either side of 1970 is more than the
    // microseconds of a DateTime can count.
    constexpr qint64 kMinYear = -271'821;  // 100,000,000 days either side of 1970
    constexpr qint64 kMaxYear = 275'760;
    if (!f || f->year < kMinYear || f->year > kMaxYear) return std::nullopt;
    return fromFields(f->zone, f->year, f->month, f->day, f->hour, f->minute - f->offsetMinutes, f->second, f->millis,
                      f->micros);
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
