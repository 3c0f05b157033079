#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

namespace domain {

// A reminder to get back in touch with one contact, once or on a repeating
// rule (the FREQ, INTERVAL and BYDAY parts of an iCalendar RRULE).
struct ReminderEntity {
    std::optional<qint64> id;  // none before it is stored
    // The CRM contact the reminder's contact came from; only on reminders
    // read as part of a contact.
    std::optional<qint64> contactCrmId;
    common::DateTime dateStart;
    std::optional<QString> repetitionFreq;  // "DAILY", "WEEKLY", "MONTHLY", "YEARLY"; none: once
    std::optional<qint64> repetitionInterval;
    std::optional<QList<QString>> specificDays;  // "MO" … "SU"
    std::optional<QString> message;
    qint64 contact = 0;
    std::optional<qint64> parentReminder;
    QString statusType;  // "active", "missed", "completed", …
    std::optional<QString> name;

    bool operator==(const ReminderEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ReminderEntity& record, size_t seed = 0);

}  // namespace domain
