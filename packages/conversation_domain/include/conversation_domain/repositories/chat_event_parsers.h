#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_domain/entities/message_entity.h"
#include "conversation_domain/entities/realtime_event_entities.h"

namespace conversation_domain {

// The chat repository's readers of realtime frames ({"event": name, "data":
// payload}): each looks at one frame and gives its value when the frame is an
// event of its kind with a usable payload, and nothing otherwise. They keep no
// state, so callers may offer one frame to several of them in turn.
class ChatEventParsers {
public:
    virtual ~ChatEventParsers() = default;

    // "message.new", or a frame without an event name.
    virtual std::optional<MessageEntity> parseRealtimeMessage(const common::Json& frame) const = 0;
    // "message.edited".
    virtual std::optional<MessageEntity> parseEditedMessage(const common::Json& frame) const = 0;
    // "message.deleted".
    virtual std::optional<DeletedMessageEvent> parseDeletedMessage(const common::Json& frame) const = 0;
    // "message.pinned", "message.unpinned".
    virtual std::optional<MessagePinnedEvent> parseMessagePinned(const common::Json& frame) const = 0;
    // "message.poll".
    virtual std::optional<PollChangedEvent> parsePollChanged(const common::Json& frame) const = 0;
    // "reaction.changed".
    virtual std::optional<ReactionChangedEvent> parseReactionChanged(const common::Json& frame) const = 0;
    // "attachment.updated".
    virtual std::optional<AttachmentUpdatedEvent> parseUpdatedAttachment(const common::Json& frame) const = 0;
    // "typing.started", "typing.stopped".
    virtual std::optional<TypingEventEntity> parseTypingEvent(const common::Json& frame) const = 0;
    // "member.read".
    virtual std::optional<MemberReadEvent> parseMemberRead(const common::Json& frame) const = 0;
    // "agent.delta".
    virtual std::optional<AgentDeltaEntity> parseAgentDelta(const common::Json& frame) const = 0;
    // "user.status".
    virtual std::optional<UserStatusEvent> parseUserStatus(const common::Json& frame) const = 0;
    // "presence.changed".
    virtual std::optional<PresenceChangedEvent> parsePresenceChanged(const common::Json& frame) const = 0;
    // "presence.in_call".
    virtual std::optional<PresenceInCallEvent> parsePresenceInCall(const common::Json& frame) const = 0;
    // "read.all": every usable marker, possibly none.
    virtual std::optional<QList<ReadMarker>> parseReadAll(const common::Json& frame) const = 0;
    // "unread.changed", "read.moved": the conversation's id.
    virtual std::optional<QString> parseUnreadChanged(const common::Json& frame) const = 0;
    // "unread.changed" that carries the new message's seq.
    virtual std::optional<IncomingMessageEvent> parseIncomingMessage(const common::Json& frame) const = 0;
    // "conversation.added".
    virtual std::optional<ConversationEntity> parseAddedConversation(const common::Json& frame) const = 0;
};

}  // namespace conversation_domain
