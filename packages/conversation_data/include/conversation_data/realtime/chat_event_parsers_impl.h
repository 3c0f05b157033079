#pragma once

#include "conversation_domain/repositories/chat_event_parsers.h"

namespace conversation_data {

// The readers of the chat service's realtime frames. A frame that is not an
// event of the reader's kind, or whose payload lacks what the reader needs,
// gives nothing without a word. A payload that the record readers reject is
// dropped with one console line naming the event, never its content.
class ChatEventParsersImpl : public virtual conversation_domain::ChatEventParsers {
public:
    std::optional<conversation_domain::MessageEntity> parseRealtimeMessage(const common::Json& frame) const override;
    std::optional<conversation_domain::MessageEntity> parseEditedMessage(const common::Json& frame) const override;
    std::optional<conversation_domain::DeletedMessageEvent> parseDeletedMessage(
        const common::Json& frame) const override;
    std::optional<conversation_domain::MessagePinnedEvent> parseMessagePinned(const common::Json& frame) const override;
    std::optional<conversation_domain::PollChangedEvent> parsePollChanged(const common::Json& frame) const override;
    std::optional<conversation_domain::ReactionChangedEvent> parseReactionChanged(
        const common::Json& frame) const override;
    std::optional<conversation_domain::AttachmentUpdatedEvent> parseUpdatedAttachment(
        const common::Json& frame) const override;
    std::optional<conversation_domain::TypingEventEntity> parseTypingEvent(const common::Json& frame) const override;
    std::optional<conversation_domain::MemberReadEvent> parseMemberRead(const common::Json& frame) const override;
    std::optional<conversation_domain::AgentDeltaEntity> parseAgentDelta(const common::Json& frame) const override;
    std::optional<conversation_domain::UserStatusEvent> parseUserStatus(const common::Json& frame) const override;
    std::optional<conversation_domain::PresenceChangedEvent> parsePresenceChanged(
        const common::Json& frame) const override;
    std::optional<conversation_domain::PresenceInCallEvent> parsePresenceInCall(
        const common::Json& frame) const override;
    std::optional<QList<conversation_domain::ReadMarker>> parseReadAll(const common::Json& frame) const override;
    std::optional<QString> parseUnreadChanged(const common::Json& frame) const override;
    std::optional<conversation_domain::IncomingMessageEvent> parseIncomingMessage(
        const common::Json& frame) const override;
    std::optional<conversation_domain::ConversationEntity> parseAddedConversation(
        const common::Json& frame) const override;
};

}  // namespace conversation_data
