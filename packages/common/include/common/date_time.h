#pragma once

#include <compare>
#include <optional>

#include <QDateTime>
#include <QString>

namespace common {

// A moment in microseconds since the epoch, read either in UTC or in the local
// time zone. Field constructors normalise overflowing fields (month 13 is
// January of the next year, day 0 the last day of the month before).
class DateTime {
public:
    static constexpr qint64 kMicrosPerSecond = 1'000'000;
    static constexpr qint64 kMicrosPerDay = 86'400 * kMicrosPerSecond;

    DateTime() = default;  // the epoch, UTC

    static DateTime fromMicrosecondsSinceEpoch(qint64 micros, bool isUtc = false);
    static DateTime fromMillisecondsSinceEpoch(qint64 millis, bool isUtc = false);
    static DateTime local(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0,
                          int millisecond = 0, int microsecond = 0);
    static DateTime utc(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0, int microsecond = 0);
    static DateTime now();
    static DateTime fromQDateTime(const QDateTime& value);

    // ISO-8601: a date alone or with a time, an optional fraction and an
    // optional "Z" or offset. Without a zone the moment is local.
    static std::optional<DateTime> tryParse(QStringView text);

    qint64 microsecondsSinceEpoch() const { return m_micros; }
    qint64 millisecondsSinceEpoch() const;
    bool isUtc() const { return m_utc; }

    DateTime toUtc() const { return {m_micros, true}; }
    DateTime toLocal() const { return {m_micros, false}; }

    int year() const { return fields().date.year(); }
    int month() const { return fields().date.month(); }
    int day() const { return fields().date.day(); }
    int hour() const { return fields().time.hour(); }
    int minute() const { return fields().time.minute(); }
    int second() const { return fields().time.second(); }
    int millisecond() const { return fields().time.msec(); }
    int microsecond() const;
    int weekday() const { return fields().date.dayOfWeek(); }  // 1 = Monday … 7 = Sunday
    QDate date() const { return fields().date; }

    DateTime addMicroseconds(qint64 micros) const { return {m_micros + micros, m_utc}; }
    DateTime addSeconds(qint64 seconds) const { return addMicroseconds(seconds * kMicrosPerSecond); }
    qint64 differenceInMicroseconds(const DateTime& other) const { return m_micros - other.m_micros; }

    bool isBefore(const DateTime& other) const { return m_micros < other.m_micros; }
    bool isAfter(const DateTime& other) const { return m_micros > other.m_micros; }
    bool isAtSameMomentAs(const DateTime& other) const { return m_micros == other.m_micros; }

    // "2024-03-05T10:00:00.000Z" in UTC, without the "Z" when local; three more
    // digits when the microseconds are not zero.
    QString toIso8601String() const;
    QDateTime toQDateTime() const;

    // Equal when the moment and the time zone kind are the same.
    bool operator==(const DateTime&) const = default;

private:
    DateTime(qint64 micros, bool utc) : m_micros(micros), m_utc(utc) {}
    struct Fields {
        QDate date;
        QTime time;
    };
    Fields fields() const;
    static DateTime fromFields(bool utc, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                               qint64 second, qint64 millisecond, qint64 microsecond);

    qint64 m_micros = 0;
    bool m_utc = true;
};

}  // namespace common
