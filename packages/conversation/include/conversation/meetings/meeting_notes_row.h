#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"
#include "conversation_domain/entities/meeting_notes_entity.h"
#include "shared/widgets/chat/chat_row.h"

Q_DECLARE_METATYPE(conversation_domain::MeetingNotesEntity)

namespace conversation {

// The chat row of a call's AI notes, which the meeting notes card shows.
struct MeetingNotesRow {
    // Author "meeting_notes", metadata "meeting_notes" (the notes) and "centered_row" true.
    static shared::ChatRow row(const QString& rowId, const conversation_domain::MeetingNotesEntity& notes,
                               const common::DateTime& time);
    // The notes of such a row; none for any other row.
    static std::optional<conversation_domain::MeetingNotesEntity> notesOf(const shared::ChatRow& row);
};

}  // namespace conversation
