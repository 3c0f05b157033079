#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "conversation_domain/entities/message_entity.h"
#include "conversation_screens/widgets/meeting_cards.h"
#include "shared/widgets/chat/chat_widget.h"

class QTimer;

namespace conversation {

// The per-row state of the chat's cards while a conversation is shown:
// meeting invitation cards, the links of announced meetings, which meeting
// notes and agent reasonings are expanded, and the options picked on agent
// questions. `redraw` (row id, size changed) asks the list
// to paint the row again; the page points it at ChatWidget::relayoutRow.
class ChatCardStates {
public:
    ChatCardStates(MeetingCardServices services, std::function<void(const QString& rowId)> redraw);

    std::shared_ptr<MeetingInvitationCardWidget> invitationCard(const QString& rowId,
                                                                const conversation_domain::MeetingEntity& meeting,
                                                                const MeetingChanged& meetingChanged);
    std::shared_ptr<MeetingScheduledView> scheduledView(const QString& rowId, const QString& meetingId);
    bool notesExpanded(const QString& rowId) const { return m_expandedNotes.contains(rowId); }
    void toggleNotes(const QString& rowId);
    void redraw(const QString& rowId) const;

    bool reasoningExpanded(const QString& rowId) const { return m_expandedReasoning.contains(rowId); }
    // How open the reasoning is, 0 to 1, moving for `AgentReasoningBubbleWidget::resizeMs` after a toggle.
    qreal reasoningOpenness(const QString& rowId) const;
    void toggleReasoning(const QString& rowId);
    // A value of a card that moves to each new `target` over `durationMs`
    // (keyed by the row and what it is); the first target stands at once.
    // While it moves, the row is painted again on every frame.
    qreal animated(const QString& rowId, const QString& key, qreal target, int durationMs);
    // Where a value stands now; none before it was first asked for.
    std::optional<qreal> animatedValue(const QString& rowId, const QString& key) const;

    // The photo at `url` once it has come through the image loader; a null
    // image until then and when it cannot be had. Its arrival paints `rowId` again.
    QImage photo(const QString& url, const QString& rowId);
    QList<QString> agentSelection(const QString& rowId) const { return m_agentSelections.value(rowId); }
    void setAgentSelection(const QString& rowId, const QList<QString>& selection);

private:
    MeetingCardServices m_services;
    std::function<void(const QString&)> m_redraw;
    QHash<QString, std::shared_ptr<MeetingInvitationCardWidget>> m_invitations;
    QHash<QString, std::shared_ptr<MeetingScheduledView>> m_scheduled;
    QSet<QString> m_expandedNotes;
    QSet<QString> m_expandedReasoning;
    QHash<QString, qint64> m_reasoningToggledMs;
    QHash<QString, QList<QString>> m_agentSelections;
    std::shared_ptr<QTimer> m_frames;
    struct Motion {
        qreal from = 0;
        qreal to = 0;
        qint64 startMs = 0;
        int durationMs = 0;
        qreal at(qint64 nowMs) const;
    };
    QHash<QString, QHash<QString, Motion>> m_motions;  // by row, then by key
    void startFrames();
    // Photos by address: loaded (null when it failed), and the rows waiting for each one still loading.
    QHash<QString, QImage> m_photos;
    QHash<QString, QSet<QString>> m_photoWaiters;
    std::shared_ptr<QObject> m_photoContext = std::make_shared<QObject>();
};

// The view of a loaded system message, chosen by its event's type: plain
// centred text, a call's text with its time, a meeting invitation card or
// the announcement with its link. The words are the message's display text.
class SystemEventWidget {
public:
    enum class View { text, memberJoined, memberLeft, memberAdded, memberRemoved, call, invitation, scheduled };

    static View viewOf(const conversation_domain::MessageEntity& message);

    // The row of `message` at most `width` wide. The row id is the message id.
    static shared::ChatElement element(const conversation_domain::MessageEntity& message,
                                       const MeetingChanged& meetingChanged, ChatCardStates& states, qreal width);
    static cards::PaintedCard card(const conversation_domain::MessageEntity& message,
                                   const MeetingChanged& meetingChanged, ChatCardStates& states, qreal width);
};

}  // namespace conversation
