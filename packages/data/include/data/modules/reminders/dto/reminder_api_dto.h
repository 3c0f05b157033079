#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "domain/modules/reminders/entities/reminder_entity.h"

// The service's reminder records. Numbers are read as their integer part; a
// missing or null key is absent unless required; a value of another type
// fails the read.
namespace data {

// The repeating rule, with the names of an iCalendar RRULE; "UNTIL" is
// written in UTC as extended ISO-8601.
struct RepetitionRuleApiDto {
    std::optional<QString> frequency;       // "FREQ"
    std::optional<QString> untilDate;       // "UNTIL"
    std::optional<qint64> interval;         // "INTERVAL"
    std::optional<QList<QString>> keyDays;  // "BYDAY"

    static RepetitionRuleApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const RepetitionRuleApiDto&) const = default;
    QString toString() const;
};

struct ReminderApiDto {
    std::optional<qint64> id;
    std::optional<QString> dateTimeStart;
    std::optional<RepetitionRuleApiDto> repetitionRule;
    std::optional<QString> name;
    std::optional<QString> message;
    std::optional<QString> status;
    qint64 contact = 0;  // required
    std::optional<qint64> parentReminder;

    static ReminderApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ReminderApiDto&) const = default;
    QString toString() const;
};

// One page of reminders; "next" and "previous" are page numbers.
struct ResponseReminderApiDto {
    std::optional<qint64> id;
    std::optional<qint64> count;
    std::optional<qint64> next;
    std::optional<qint64> previous;
    std::optional<QList<ReminderApiDto>> results;

    static ResponseReminderApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ResponseReminderApiDto&) const = default;
    QString toString() const;
};

namespace ApiReminderExtension {
// The start read leniently (ISO-8601, else a date, else now), as local
// time; no status reads "completed"; no rule gives no frequency and no
// days. "UNTIL" is not kept.
domain::ReminderEntity apiToEntity(const ReminderApiDto& dto);
// A reminder read inside a contact: the contact's CRM id comes with it.
domain::ReminderEntity apiToEntity(const ReminderApiDto& dto, std::optional<qint64> contactCrmId);
}  // namespace ApiReminderExtension

namespace ReminderEntityExtension {
// The rule a reminder sends: its frequency, "UNTIL" six calendar years
// after the start (in the start's own time zone; 29 February becomes
// 1 March) in UTC, the interval (1 when none) and the days; none for a
// reminder without a frequency.
std::optional<RepetitionRuleApiDto> repetitionRuleOf(const domain::ReminderEntity& reminder);
// The record of a re-planned rule: no id and no status, the start in UTC.
ReminderApiDto entityToApi(const domain::ReminderEntity& reminder);
}  // namespace ReminderEntityExtension

}  // namespace data
