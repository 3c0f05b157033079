/*
 * Lists an interaction's fields for its text and hash, and writes a moment as UTC text.
 */
#include "common/record_form.h"
#include "domain/modules/interactions/entities/interaction_entity.h"

namespace domain {

template <class Out>
void fieldsOf(const InteractionEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("contactId", r.contactId);
    out.field("interactionType", r.interactionType);
    out.field("interactionTypeDisplay", r.interactionTypeDisplay);
    out.field("datetime", r.datetime);
    out.field("message", r.message);
    out.field("dateOption", r.dateOption);
}

RECORD_TEXT_AND_HASH(InteractionEntity)

QString interactionDateText(const common::DateTime& moment) {
    // The ISO-8601 text of the moment in UTC, its "T" a blank.
    QString text = moment.toUtc().toIso8601String();
    // Only the first T is replaced, in place; without one indexOf gives -1 and the text stays
    // unchanged. A moment of 09:30 at UTC+2 reads 07:30.
    const qsizetype t = text.indexOf(u'T');
    if (t >= 0) text[t] = u' ';
    return text;
}

}  // namespace domain
