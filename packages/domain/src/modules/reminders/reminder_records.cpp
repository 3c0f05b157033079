/*
 * Lists a reminder's fields by name for its text and hash.
 */
#include "common/record_form.h"
#include "domain/modules/reminders/entities/reminder_entity.h"

namespace domain {

template <class Out>
void fieldsOf(const ReminderEntity& r, Out& out) {
    // The output receives the fields in this order, one call each, so moving a line changes the
    // sequence it sees, and a field without a line never reaches it.
    out.field("id", r.id);
    out.field("contactCrmId", r.contactCrmId);
    out.field("dateStart", r.dateStart);
    out.field("repetitionFreq", r.repetitionFreq);
    out.field("repetitionInterval", r.repetitionInterval);
    out.field("specificDays", r.specificDays);
    out.field("message", r.message);
    out.field("contact", r.contact);
    out.field("parentReminder", r.parentReminder);
    out.field("statusType", r.statusType);
    out.field("name", r.name);
}

RECORD_TEXT_AND_HASH(ReminderEntity)

}  // namespace domain
