/*
 * Wraps the read operations of ChatEventParsers in small callable objects, one type for each
 * operation. The template takes the result type and a pointer to the member function, and the
 * aliases below fix both. A caller builds one with a shared repository and passes a JSON frame to
 * call(), which runs the chosen operation on it. No state is kept between calls.
 */
#pragma once

#include <memory>
#include <optional>

#include "common/json.h"
#include "conversation_domain/repositories/chat_event_parsers.h"

namespace conversation_domain {

// One use case per realtime event reader: `call(frame)` hands the frame to
// its operation of the repository and its answer back unchanged. Plain
// classes: they answer at once and never fail.
template <class Value, std::optional<Value> (ChatEventParsers::*Operation)(const common::Json&) const>
class ParseRealtimeEventUseCase {
public:
    // The repository must not be null, since call() dereferences it without a test. Ownership is
    // shared, so the parsers live at least as long as this object.
    explicit ParseRealtimeEventUseCase(std::shared_ptr<const ChatEventParsers> repository)
        : m_repository(std::move(repository)) {}

    // The operation is part of the type, so aliases with the same result stay distinct:
    // ParseRealtimeMessageUseCase and ParseEditedMessageUseCase both give a MessageEntity, yet a
    // registry keyed by type can hold both. An empty optional from the parser reaches the caller
    // as it is.
    std::optional<Value> call(const common::Json& frame) const { return ((*m_repository).*Operation)(frame); }

private:
    // Points to a const object, which is why Operation has to be a const member function.
    std::shared_ptr<const ChatEventParsers> m_repository;
};

using ParseRealtimeMessageUseCase = ParseRealtimeEventUseCase<MessageEntity, &ChatEventParsers::parseRealtimeMessage>;
using ParseEditedMessageUseCase = ParseRealtimeEventUseCase<MessageEntity, &ChatEventParsers::parseEditedMessage>;
using ParseDeletedMessageUseCase =
    ParseRealtimeEventUseCase<DeletedMessageEvent, &ChatEventParsers::parseDeletedMessage>;
using ParseMessagePinnedUseCase = ParseRealtimeEventUseCase<MessagePinnedEvent, &ChatEventParsers::parseMessagePinned>;
using ParsePollChangedUseCase = ParseRealtimeEventUseCase<PollChangedEvent, &ChatEventParsers::parsePollChanged>;
using ParseReactionChangedUseCase =
    ParseRealtimeEventUseCase<ReactionChangedEvent, &ChatEventParsers::parseReactionChanged>;
using ParseUpdatedAttachmentUseCase =
    ParseRealtimeEventUseCase<AttachmentUpdatedEvent, &ChatEventParsers::parseUpdatedAttachment>;
using ParseTypingEventUseCase = ParseRealtimeEventUseCase<TypingEventEntity, &ChatEventParsers::parseTypingEvent>;
using ParseMemberReadUseCase = ParseRealtimeEventUseCase<MemberReadEvent, &ChatEventParsers::parseMemberRead>;
using ParseAgentDeltaUseCase = ParseRealtimeEventUseCase<AgentDeltaEntity, &ChatEventParsers::parseAgentDelta>;
using ParseUserStatusUseCase = ParseRealtimeEventUseCase<UserStatusEvent, &ChatEventParsers::parseUserStatus>;
using ParsePresenceChangedUseCase =
    ParseRealtimeEventUseCase<PresenceChangedEvent, &ChatEventParsers::parsePresenceChanged>;
using ParsePresenceInCallUseCase =
    ParseRealtimeEventUseCase<PresenceInCallEvent, &ChatEventParsers::parsePresenceInCall>;
using ParseReadAllUseCase = ParseRealtimeEventUseCase<QList<ReadMarker>, &ChatEventParsers::parseReadAll>;
using ParseUnreadChangedUseCase = ParseRealtimeEventUseCase<QString, &ChatEventParsers::parseUnreadChanged>;
using ParseIncomingMessageUseCase =
    ParseRealtimeEventUseCase<IncomingMessageEvent, &ChatEventParsers::parseIncomingMessage>;
using ParseAddedConversationUseCase =
    ParseRealtimeEventUseCase<ConversationEntity, &ChatEventParsers::parseAddedConversation>;

}  // namespace conversation_domain
