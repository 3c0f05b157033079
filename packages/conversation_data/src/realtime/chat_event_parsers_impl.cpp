/*
 * Turns the JSON frames of the realtime connection into typed chat events. Apart from the two
 * message parsers, which look for the message in several places, a parser matches the frame's
 * event name, takes its "data" object and checks any fields it cannot do without before it builds
 * the event. A frame of another kind, or one that lacks such a field, gives none without a log
 * line, so the same frame can be offered to one parser after another. Reads that may throw run
 * inside readLogged or readOrDrop, which log the error and give none. The parsers keep nothing
 * between frames.
 */
#include "conversation_data/realtime/chat_event_parsers_impl.h"

#include <initializer_list>
#include <string_view>

#include "common/logger.h"
#include "common/repository_guard.h"
#include "conversation_data/models/attachment_api_dto.h"
#include "conversation_data/models/conversation_api_dto.h"
#include "conversation_data/models/member_api_dto.h"
#include "conversation_data/models/message_api_dto.h"
#include "conversation_data/models/structured_content.h"
#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
using namespace conversation_domain;

namespace {

// The value under `key`; null when absent or when `value` is no object.
const Json& fieldOf(const Json& value, const char* key) {
    // Static because a reference to it is returned; a plain local would be gone by the time the
    // caller reads it. Lookups can also be chained, as a field of null is null again.
    static const Json null;
    return value.is_object() ? common::json::at(value, key) : null;
}

// The frame's event name; empty when it has none or it is not a text.
std::string_view eventOf(const Json& frame) {
    const Json& event = fieldOf(frame, "event");
    // The view points into the frame's own string, so it holds only while the frame lives
    // unchanged.
    return event.is_string() ? std::string_view(event.get_ref<const std::string&>()) : std::string_view();
}

// The payload of a frame of one of `events`, when it is an object.
const Json* payloadOf(const Json& frame, std::initializer_list<std::string_view> events) {
    const std::string_view event = eventOf(frame);
    if (event.empty()) return nullptr;
    bool known = false;
    for (std::string_view name : events) known = known || name == event;
    if (!known) return nullptr;
    const Json& data = fieldOf(frame, "data");
    // Null stands both for another event and for a payload that is missing or no object, so
    // callers need a single check. The pointer leads into `frame` and must not outlive it.
    return data.is_object() ? &data : nullptr;
}

// Whatever stands under the key in its text form (42 reads as "42"); none
// when absent or null.
std::optional<QString> identifier(const Json& payload, const char* key) {
    return wire::textForm(fieldOf(payload, key));
}

// An empty text counts as absent here. Parsers that call plain identifier instead let "" through
// as a value.
std::optional<QString> nonEmptyIdentifier(const Json& payload, const char* key) {
    std::optional<QString> id = identifier(payload, key);
    if (id && id->isEmpty()) return std::nullopt;
    return id;
}

// A JSON number without its fraction; none for any other value.
std::optional<qint64> number(const Json& payload, const char* key) {
    // Text is refused even when it holds digits: "42" gives none here, while identifier accepts
    // both 42 and "42".
    const Json& value = fieldOf(payload, key);
    if (!value.is_number()) return std::nullopt;
    return wire::integerPart(value);
}

// Only a JSON true or false counts. 0, 1 and "true" give none, and a parser that requires the flag
// then drops the frame.
std::optional<bool> flag(const Json& payload, const char* key) {
    const Json& value = fieldOf(payload, key);
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

// To be called from within a catch block: std::current_exception() is null when no exception is
// being handled.
void logDropped(const QString& what) { common::consoleLog(what + common::exceptionText(std::current_exception())); }

// Runs a reader that may throw; what it throws is logged after `prefix`
// and the frame gives nothing.
template <class Read>
auto readLogged(const QString& prefix, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (...) {
        logDropped(prefix);
        // The reader has to return an optional for this to compile, which is why the lambdas
        // passed in spell out their return type.
        return std::nullopt;
    }
}

// The same for the readers whose record readers used to reach the event loop:
// the line names the event, never the payload.
template <class Read>
auto readOrDrop(const Json& frame, Read&& read) -> decltype(read()) {
    return readLogged(
        QStringLiteral("realtime ") + QString::fromUtf8(eventOf(frame)) + QStringLiteral(" frame dropped: "),
        std::forward<Read>(read));
}

// A message object: a non-null "id" and "conversation_id" and a "seq" key.
bool isMessageObject(const Json& value) {
    // "seq" only has to be present, while the ids must also have a value: {"id": 5,
    // "conversation_id": 9, "seq": null} passes, and the same object without the "seq" key does
    // not.
    return value.is_object() && !fieldOf(value, "id").is_null() && !fieldOf(value, "conversation_id").is_null() &&
           value.contains("seq");
}

// The frame itself when it is the message, else the first of its "message",
// "data" and "payload" objects that is one.
const Json* messageObjectOf(const Json& frame) {
    if (isMessageObject(frame)) return &frame;
    // A wrapper like {"event": "message.new", "data": {...}} has no ids of its own and fails the
    // test above, so the search goes one level down, and no deeper. When several keys hold a
    // message, the order here decides.
    for (const char* key : {"message", "data", "payload"}) {
        const Json& candidate = fieldOf(frame, key);
        if (isMessageObject(candidate)) return &candidate;
    }
    return nullptr;
}

// Shared by new and edited messages. A frame without a message object gives none silently; one
// whose message is found but cannot be read is logged.
std::optional<MessageEntity> readMessage(const Json& frame) {
    const Json* object = messageObjectOf(frame);
    if (!object) return std::nullopt;
    return readLogged(QStringLiteral("realtime message parse failed: "), [object]() -> std::optional<MessageEntity> {
        const MessageApiDto message = MessageApiDto::fromJson(*object);
        // No request names the conversation here, so the message's own conversation id is handed
        // on to its entity, or an empty one when it has none.
        return message.toEntity(message.conversationId.value_or(QString()));
    });
}

// The first value whose trimmed text is not empty, trimmed.
QString firstNonBlank(std::initializer_list<std::optional<QString>> values) {
    for (const std::optional<QString>& value : values) {
        if (!value) continue;
        // For example none, "  " and " Ann " give "Ann". When nothing is left after trimming, the
        // result is an empty string and not none.
        const QString trimmed = value->trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return {};
}

// A level that is recognised wins over the flag: "idle" with `online` false is still idle. An
// absent, unknown or non-text level equals none of the three names, so the flag decides: true
// gives active, false gives offline.
PresenceLevel levelOf(const Json& level, bool online) {
    if (level == "active") return PresenceLevel::active;
    if (level == "idle") return PresenceLevel::idle;
    if (level == "offline") return PresenceLevel::offline;
    return online ? PresenceLevel::active : PresenceLevel::offline;
}

}  // namespace

std::optional<MessageEntity> ChatEventParsersImpl::parseRealtimeMessage(const Json& frame) const {
    if (!frame.is_object()) return std::nullopt;
    const Json& event = fieldOf(frame, "event");
    // An absent or null event is accepted, since the frame may be the bare message. Any other
    // value, a number included, differs from the name and is refused.
    if (!event.is_null() && event != "message.new") return std::nullopt;
    return readMessage(frame);
}

std::optional<MessageEntity> ChatEventParsersImpl::parseEditedMessage(const Json& frame) const {
    // The name is required here, so a bare message without an event is taken by
    // parseRealtimeMessage alone and never counts as an edit.
    if (eventOf(frame) != "message.edited") return std::nullopt;
    return readMessage(frame);
}

std::optional<DeletedMessageEvent> ChatEventParsersImpl::parseDeletedMessage(const Json& frame) const {
    const Json* data = payloadOf(frame, {"message.deleted"});
    if (!data) return std::nullopt;
    const auto id = nonEmptyIdentifier(*data, "id");
    if (!id) return std::nullopt;
    // The message id is enough to report a deletion; a missing conversation id becomes an empty
    // string, which the receiver has to expect.
    return DeletedMessageEvent{identifier(*data, "conversation_id").value_or(QString()), *id};
}

std::optional<MessagePinnedEvent> ChatEventParsersImpl::parseMessagePinned(const Json& frame) const {
    const Json* data = payloadOf(frame, {"message.pinned", "message.unpinned"});
    if (!data) return std::nullopt;
    const auto conversationId = nonEmptyIdentifier(*data, "conversation_id");
    const auto messageId = nonEmptyIdentifier(*data, "message_id");
    if (!conversationId || !messageId) return std::nullopt;
    return readOrDrop(frame, [&]() -> std::optional<MessagePinnedEvent> {
        // Stays none for "message.unpinned"; that is how the receiver tells the two events apart.
        std::optional<MessagePinEntity> pin;
        if (eventOf(frame) == "message.pinned") {
            const Json& pinned = fieldOf(*data, "pinned");
            // An absent or null "pinned" is passed on as true, so a pin event without details
            // still goes through pinFrom.
            pin = pinFrom(pinned.is_null() ? Json(true) : pinned);
        }
        return MessagePinnedEvent{*conversationId, *messageId, pin, number(*data, "seq")};
    });
}

std::optional<PollChangedEvent> ChatEventParsersImpl::parsePollChanged(const Json& frame) const {
    const Json* data = payloadOf(frame, {"message.poll"});
    if (!data) return std::nullopt;
    const auto conversationId = identifier(*data, "conversation_id");
    const auto messageId = identifier(*data, "message_id");
    const Json& poll = fieldOf(*data, "poll");
    // The ids only have to be present here; an empty text is let through.
    if (!conversationId || !messageId || !poll.is_object()) return std::nullopt;
    return readOrDrop(frame, [&]() -> std::optional<PollChangedEvent> {
        const std::optional<PollEntity> entity = pollFrom(poll);
        if (!entity) return std::nullopt;
        // The second field records whether the "my_votes" key came at all, even as null, so that a
        // poll sent without the user's votes can be told from one that carries them.
        return PollChangedEvent{*conversationId, poll.contains("my_votes"), *messageId, *entity};
    });
}

std::optional<ReactionChangedEvent> ChatEventParsersImpl::parseReactionChanged(const Json& frame) const {
    const Json* data = payloadOf(frame, {"reaction.changed"});
    if (!data) return std::nullopt;
    const auto conversationId = identifier(*data, "conversation_id");
    const auto messageId = identifier(*data, "message_id");
    const auto emoji = nonEmptyIdentifier(*data, "emoji");
    const auto count = number(*data, "count");
    const auto added = flag(*data, "added");
    const Json& user = fieldOf(*data, "user");
    // Checked before anything is dereferenced below. The tests ask whether a value exists, not
    // what it is, so a count of 0 and an `added` of false both pass.
    if (!conversationId || !messageId || !emoji || !count || !added || !user.is_object()) return std::nullopt;
    const auto text = [&](const char* key) { return wire::textForm(fieldOf(user, key)); };
    // The display name comes before the first name here; parseTypingEvent has it the other way
    // round. A user without an "sso_id" gives an empty id, and the event is still delivered.
    return ReactionChangedEvent{*added,
                                *conversationId,
                                *count,
                                *emoji,
                                *messageId,
                                identifier(user, "sso_id").value_or(QString()),
                                firstNonBlank({text("display_name"), text("first_name"), text("email")})};
}

std::optional<AttachmentUpdatedEvent> ChatEventParsersImpl::parseUpdatedAttachment(const Json& frame) const {
    const Json* data = payloadOf(frame, {"attachment.updated"});
    if (!data) return std::nullopt;
    const auto messageId = nonEmptyIdentifier(*data, "message_id");
    const auto attachmentId = nonEmptyIdentifier(*data, "attachment_id");
    if (!messageId || !attachmentId) return std::nullopt;
    return readLogged(QStringLiteral("realtime attachment parse failed: "),
                      [&]() -> std::optional<AttachmentUpdatedEvent> {
                          // The payload is const and names the attachment under "attachment_id",
                          // while the DTO is given it under "id". So a copy is changed, and an
                          // "id" already in the payload is overwritten.
                          Json attachment = *data;
                          attachment["id"] = attachmentId->toStdString();
                          return AttachmentUpdatedEvent{AttachmentApiDto::fromJson(attachment).toEntity(), *messageId};
                      });
}

std::optional<TypingEventEntity> ChatEventParsersImpl::parseTypingEvent(const Json& frame) const {
    const Json* data = payloadOf(frame, {"typing.started", "typing.stopped"});
    if (!data) return std::nullopt;
    return readLogged(QStringLiteral("realtime typing parse failed: "), [&]() -> std::optional<TypingEventEntity> {
        const Json& userJson = fieldOf(*data, "user");
        // A missing user does not drop the event: the empty DTO leads to an empty id and, with no
        // name to choose, an empty name.
        const ConversationMemberUserApiDto user =
            userJson.is_object() ? ConversationMemberUserApiDto::fromJson(userJson) : ConversationMemberUserApiDto{};
        return TypingEventEntity{
            identifier(*data, "conversation_id").value_or(QString()), user.ssoId.value_or(QString()),
            firstNonBlank({user.firstName, user.displayName, user.email}), eventOf(frame) == "typing.started"};
    });
}

std::optional<MemberReadEvent> ChatEventParsersImpl::parseMemberRead(const Json& frame) const {
    const Json* data = payloadOf(frame, {"member.read"});
    if (!data) return std::nullopt;
    const auto conversationId = identifier(*data, "conversation_id");
    const auto ssoId = identifier(*data, "sso_id");
    const auto lastReadSeq = number(*data, "last_read_seq");
    // A marker needs all three values. A "last_read_seq" of 0 is a value and passes.
    if (!conversationId || !ssoId || !lastReadSeq) return std::nullopt;
    return MemberReadEvent{*conversationId, *lastReadSeq, *ssoId};
}

std::optional<AgentDeltaEntity> ChatEventParsersImpl::parseAgentDelta(const Json& frame) const {
    const Json* data = payloadOf(frame, {"agent.delta"});
    if (!data) return std::nullopt;
    const auto runId = nonEmptyIdentifier(*data, "run_id");
    if (!runId) return std::nullopt;
    return readOrDrop(frame, [&]() -> std::optional<AgentDeltaEntity> {
        AgentDeltaEntity delta{identifier(*data, "conversation_id").value_or(QString()),
                               *runId,
                               wire::looseInt(fieldOf(*data, "seq")),
                               {}};
        const Json& events = fieldOf(*data, "events");
        // No events is a valid delta: it keeps its run id and seq, with an empty list.
        if (events.is_null()) return delta;
        // Thrown to reach the catch in readOrDrop, which logs the line and drops the frame.
        // Elements of a proper list that are no objects are skipped instead, and the rest are kept
        // in order.
        if (!events.is_array()) throw common::TypeError("type error: \"events\" should be a list");
        for (const Json& event : events)
            if (event.is_object()) delta.events.append(event);
        return delta;
    });
}

std::optional<UserStatusEvent> ChatEventParsersImpl::parseUserStatus(const Json& frame) const {
    const Json* data = payloadOf(frame, {"user.status"});
    if (!data) return std::nullopt;
    const auto ssoId = nonEmptyIdentifier(*data, "sso_id");
    if (!ssoId) return std::nullopt;
    return readOrDrop(frame, [&]() -> std::optional<UserStatusEvent> {
        const Json& status = fieldOf(*data, "status");
        // A missing, null or non-object status still gives an event, with none as the status; only
        // a missing user id drops the frame.
        if (!status.is_object()) return UserStatusEvent{*ssoId, std::nullopt};
        return UserStatusEvent{*ssoId, MemberStatusApiDto::fromJson(status).toEntity()};
    });
}

std::optional<PresenceChangedEvent> ChatEventParsersImpl::parsePresenceChanged(const Json& frame) const {
    const Json* data = payloadOf(frame, {"presence.changed"});
    if (!data) return std::nullopt;
    const auto ssoId = nonEmptyIdentifier(*data, "sso_id");
    const auto online = flag(*data, "online");
    const auto version = number(*data, "version");
    if (!ssoId || !online || !version) return std::nullopt;
    const Json& lastSeen = fieldOf(*data, "last_seen_at");
    // The first field tells an absent "last_seen_at" from one that is null or no text. In both
    // cases the time itself is none, but only in the second is the key reported as present.
    return PresenceChangedEvent{data->contains("last_seen_at"),
                                flag(*data, "in_call"),
                                lastSeen.is_string()
                                    ? parseLocalDateTime(common::toQString(lastSeen.get_ref<const std::string&>()))
                                    : std::nullopt,
                                levelOf(fieldOf(*data, "level"), *online),
                                *online,
                                *ssoId,
                                *version};
}

std::optional<PresenceInCallEvent> ChatEventParsersImpl::parsePresenceInCall(const Json& frame) const {
    const Json* data = payloadOf(frame, {"presence.in_call"});
    if (!data) return std::nullopt;
    // "user_id" is read only when "sso_id" is absent or null. An empty "sso_id" does not fall back
    // on it, and the frame is dropped.
    const auto ssoId = nonEmptyIdentifier(*data, fieldOf(*data, "sso_id").is_null() ? "user_id" : "sso_id");
    const auto inCall = flag(*data, "in_call");
    if (!ssoId || !inCall) return std::nullopt;
    // The version is optional here, whereas parsePresenceChanged drops a frame without one.
    return PresenceInCallEvent{*inCall, *ssoId, number(*data, "version")};
}

std::optional<QList<ReadMarker>> ChatEventParsersImpl::parseReadAll(const Json& frame) const {
    const Json* data = payloadOf(frame, {"read.all"});
    if (!data) return std::nullopt;
    const Json& conversations = fieldOf(*data, "conversations");
    if (!conversations.is_array()) return std::nullopt;
    QList<ReadMarker> markers;
    for (const Json& item : conversations) {
        const auto conversationId = identifier(item, "conversation_id");
        const auto lastReadSeq = number(item, "last_read_seq");
        // An incomplete item, or one that is no object, is skipped without losing the others. An
        // empty list therefore gives an empty list of markers, which is not the same as none.
        if (conversationId && lastReadSeq) markers.append({*conversationId, *lastReadSeq});
    }
    return markers;
}

std::optional<QString> ChatEventParsersImpl::parseUnreadChanged(const Json& frame) const {
    // Two events lead to the same result, the id of the conversation concerned. An
    // "unread.changed" frame that also has a "message_seq" is accepted by parseIncomingMessage
    // too, so one frame can yield both results.
    const Json* data = payloadOf(frame, {"unread.changed", "read.moved"});
    if (!data) return std::nullopt;
    return nonEmptyIdentifier(*data, "conversation_id");
}

std::optional<IncomingMessageEvent> ChatEventParsersImpl::parseIncomingMessage(const Json& frame) const {
    const Json* data = payloadOf(frame, {"unread.changed"});
    if (!data) return std::nullopt;
    const auto conversationId = nonEmptyIdentifier(*data, "conversation_id");
    const auto messageSeq = number(*data, "message_seq");
    // An "unread.changed" without a "message_seq" names no message, so it gives none here while
    // parseUnreadChanged still reports it.
    if (!conversationId || !messageSeq) return std::nullopt;
    return IncomingMessageEvent{*conversationId, *messageSeq};
}

std::optional<ConversationEntity> ChatEventParsersImpl::parseAddedConversation(const Json& frame) const {
    const Json* data = payloadOf(frame, {"conversation.added"});
    if (!data) return std::nullopt;
    // The whole payload is the conversation, so there are no fields to check first; whatever the
    // DTO cannot read ends up in the log.
    return readLogged(
        QStringLiteral("realtime conversation parse failed: "),
        [data]() -> std::optional<ConversationEntity> { return ConversationApiDto::fromJson(*data).toEntity(); });
}

}  // namespace conversation_data
