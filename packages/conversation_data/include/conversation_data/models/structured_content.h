#pragma once

#include <optional>

#include <QString>

#include "common/json.h"
#include "conversation_domain/entities/meeting_notes_entity.h"
#include "conversation_domain/entities/poll_entity.h"
#include "conversation_domain/entities/system_event_entity.h"

// Readers of the loosely shaped content of a message, given the value under
// its key (null when the key is absent). None of them fails: a value of an
// unexpected type counts as missing and takes its default.
namespace conversation_data {

// The event of a message from its "system_event" object (or none), its body
// and its kind text; the body "type|key=value|..." is read for system
// messages and for objects that do not name their type.
std::optional<conversation_domain::SystemEventEntity> systemEventFrom(const common::Json& payload,
                                                                      const std::optional<QString>& body,
                                                                      const std::optional<QString>& kind);

std::optional<conversation_domain::PollEntity> pollFrom(const common::Json& poll);

// The notes of a "meeting_notes" object; title and overview fall back to the
// body's first two paragraphs.
std::optional<conversation_domain::MeetingNotesEntity> meetingNotesFrom(const common::Json& notes,
                                                                        const std::optional<QString>& body);

}  // namespace conversation_data
