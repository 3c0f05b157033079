#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QString>

#include "conversation/meetings/meeting_notes_row.h"
#include "conversation_domain/entities/meeting_notes_entity.h"
#include "shared/widgets/chat/chat_widget.h"

namespace conversation {

namespace cards {
class PaintedCard;
}

// The AI notes of a call in the chat: title, length and people, the
// overview and, expanded, the decisions, action items, open questions and
// topics. Whether it is expanded is kept by the holder of the card's states
// (keyed by the row id); a tap on the toggle calls `onToggle`.
class MeetingNotesCardWidget {
public:
    static constexpr qreal maxWidth = 560;
    static constexpr int overviewLimit = 160;

    // m:ss below an hour, h:mm:ss from one hour on.
    static QString clock(std::chrono::milliseconds duration);
    // Details, or an overview longer than the collapsed limit.
    static bool expandable(const conversation_domain::MeetingNotesEntity& notes);

    MeetingNotesCardWidget(conversation_domain::MeetingNotesEntity notes, bool expanded, std::function<void()> onToggle)
        : m_notes(std::move(notes)), m_expanded(expanded), m_onToggle(std::move(onToggle)) {}

    cards::PaintedCard card(qreal width) const;
    shared::ChatElement element(qreal width) const;

private:
    conversation_domain::MeetingNotesEntity m_notes;
    bool m_expanded = false;
    std::function<void()> m_onToggle;
};

}  // namespace conversation
