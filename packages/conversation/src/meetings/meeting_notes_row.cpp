/*
 * Packs meeting notes into a custom chat row and reads them back; both directions must use the
 * same metadata key and the same type.
 */
#include "conversation/meetings/meeting_notes_row.h"

namespace conversation {

using shared::ChatRow;

ChatRow MeetingNotesRow::row(const QString& rowId, const conversation_domain::MeetingNotesEntity& notes,
                             const common::DateTime& time) {
    return ChatRow::customRow(
        rowId, QStringLiteral("meeting_notes"), time,
        {{QStringLiteral("meeting_notes"), QVariant::fromValue(notes)}, {QStringLiteral("centered_row"), true}});
}

// Gives nullopt for rows of another kind and for custom rows whose value under this key cannot be
// read as notes, so it can be asked of any row.
std::optional<conversation_domain::MeetingNotesEntity> MeetingNotesRow::notesOf(const ChatRow& row) {
    if (row.kind != shared::ChatRowKind::custom) return std::nullopt;
    const QVariant value = row.meta(QStringLiteral("meeting_notes"));
    if (!value.canConvert<conversation_domain::MeetingNotesEntity>()) return std::nullopt;
    return value.value<conversation_domain::MeetingNotesEntity>();
}

}  // namespace conversation
