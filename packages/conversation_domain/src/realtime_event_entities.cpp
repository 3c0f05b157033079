/*
 * Builds the text and the hash of a typing event from one field list, which record_form finds
 * through the record's namespace.
 */
#include "conversation_domain/entities/realtime_event_entities.h"

#include "record_form.h"

namespace conversation_domain {

// A forwarding reference, because recordText() and recordHash() pass a temporary lambda.
template <class V>
void fieldsOf(const TypingEventEntity& r, V&& v) {
    v("conversationId", r.conversationId);
    v("userId", r.userId);
    v("name", r.name);
    v("isTyping", r.isTyping);
}

QString TypingEventEntity::toString() const { return record_form::recordText("TypingEventEntity", *this); }

size_t qHash(const TypingEventEntity& record, size_t seed) { return record_form::recordHash(record, seed); }

}  // namespace conversation_domain
