#include "data/modules/reminders/dto/reminder_api_dto.h"

#include "common/parser.h"
#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"

namespace data {

using common::DateTime;
using common::Json;
using domain::ReminderEntity;
namespace json = common::json;

RepetitionRuleApiDto RepetitionRuleApiDto::fromJson(const Json& j) {
    json::expectObject(j, "repetition_rule");
    return {json::optString(j, "FREQ"), json::optString(j, "UNTIL"), json::optInt(j, "INTERVAL"),
            json::optStringList(j, "BYDAY")};
}

ReminderApiDto ReminderApiDto::fromJson(const Json& j) {
    json::expectObject(j, "reminder");
    ReminderApiDto dto;
    dto.id = json::optInt(j, "id");
    dto.dateTimeStart = json::optString(j, "datetime_start");
    dto.repetitionRule = json::optRecord<RepetitionRuleApiDto>(j, "repetition_rule");
    dto.name = json::optString(j, "name");
    dto.message = json::optString(j, "message");
    dto.status = json::optString(j, "status");
    dto.contact = json::requireInt(j, "contact");
    dto.parentReminder = json::optInt(j, "parent_reminder");
    return dto;
}

ResponseReminderApiDto ResponseReminderApiDto::fromJson(const Json& j) {
    json::expectObject(j, "reminders page");
    return {json::optInt(j, "id"), json::optInt(j, "count"), json::optInt(j, "next"), json::optInt(j, "previous"),
            json::optRecordList<ReminderApiDto>(j, "results")};
}

template <class Out>
void fieldsOf(const RepetitionRuleApiDto& r, Out& out) {
    out.field("frequency", "FREQ", r.frequency);
    out.field("untilDate", "UNTIL", r.untilDate);
    out.field("interval", "INTERVAL", r.interval);
    out.field("keyDays", "BYDAY", r.keyDays);
}

template <class Out>
void fieldsOf(const ReminderApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("dateTimeStart", "datetime_start", r.dateTimeStart);
    out.field("repetitionRule", "repetition_rule", r.repetitionRule);
    out.field("name", "name", r.name);
    out.field("message", "message", r.message);
    out.field("status", "status", r.status);
    out.field("contact", "contact", r.contact);
    out.field("parentReminder", "parent_reminder", r.parentReminder);
}

template <class Out>
void fieldsOf(const ResponseReminderApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("previous", "previous", r.previous);
    out.field("results", "results", r.results);
}

RECORD_JSON_AND_TEXT(RepetitionRuleApiDto)
RECORD_JSON_AND_TEXT(ReminderApiDto)
RECORD_JSON_AND_TEXT(ResponseReminderApiDto)

namespace ApiReminderExtension {

ReminderEntity apiToEntity(const ReminderApiDto& dto) {
    ReminderEntity entity;
    entity.id = dto.id;
    entity.dateStart = common::DateTimeExtension::toDateTime(dto.dateTimeStart).value_or(DateTime::now()).toLocal();
    if (dto.repetitionRule) {
        entity.repetitionFreq = dto.repetitionRule->frequency;
        entity.repetitionInterval = dto.repetitionRule->interval;
    }
    entity.specificDays =
        dto.repetitionRule ? dto.repetitionRule->keyDays.value_or(QList<QString>()) : QList<QString>();
    entity.message = dto.message;
    entity.contact = dto.contact;
    entity.parentReminder = dto.parentReminder;
    entity.statusType = dto.status.value_or(QStringLiteral("completed"));
    entity.name = dto.name;
    return entity;
}

ReminderEntity apiToEntity(const ReminderApiDto& dto, std::optional<qint64> contactCrmId) {
    ReminderEntity entity = apiToEntity(dto);
    entity.contactCrmId = contactCrmId;
    return entity;
}

}  // namespace ApiReminderExtension

namespace ReminderEntityExtension {

namespace {

// The same wall-clock moment six calendar years later, in the moment's own
// time zone; the field constructors turn 29 February into 1 March.
DateTime sixYearsOn(const DateTime& start) {
    const auto make = start.isUtc() ? &DateTime::utc : &DateTime::local;
    return make(start.year() + 6, start.month(), start.day(), start.hour(), start.minute(), start.second(),
                start.millisecond(), start.microsecond());
}

}  // namespace

std::optional<RepetitionRuleApiDto> repetitionRuleOf(const ReminderEntity& reminder) {
    if (!reminder.repetitionFreq) return std::nullopt;
    return RepetitionRuleApiDto{reminder.repetitionFreq,
                                common::FormatDateTimeExtension::formatToUtcIso(sixYearsOn(reminder.dateStart)),
                                reminder.repetitionInterval.value_or(1), reminder.specificDays};
}

ReminderApiDto entityToApi(const ReminderEntity& reminder) {
    ReminderApiDto dto;
    dto.dateTimeStart = common::FormatDateTimeExtension::formatToUtcIso(reminder.dateStart);
    dto.repetitionRule = repetitionRuleOf(reminder);
    dto.name = reminder.name;
    dto.message = reminder.message;
    dto.contact = reminder.contact;
    dto.parentReminder = reminder.parentReminder;
    return dto;
}

}  // namespace ReminderEntityExtension

}  // namespace data
