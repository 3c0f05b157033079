/*
 * Reads conversations, their last message, presence, agent and support data from JSON, writes them
 * back, and maps them to domain entities. Data passes through two stages: fromJson checks types
 * and keeps missing values as empty optionals, then toEntity fills defaults, parses dates and
 * settles which of several sources wins. Page, conversation and message nest, and their toEntity
 * calls pass down what the inner record lacks, namely the current time and the conversation id.
 * The fieldsOf lists must name the same JSON keys as fromJson, because written records are meant
 * to be read again.
 */
#include "conversation_data/models/conversation_api_dto.h"

#include "conversation_data/models/structured_content.h"
#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
namespace json = common::json;
using namespace conversation_domain;

namespace {

// "photo_large_url", or only when that is absent the "large_url" of a
// "photo" object; a value that is not a non-empty text gives none.
std::optional<QString> readLargePhotoUrl(const Json& conversation) {
    // A pointer rather than a reference, because it may be moved to the value inside "photo"
    // below.
    const Json* taken = &json::at(conversation, "photo_large_url");
    // A "photo_large_url" of the wrong type is not null, so it blocks the fallback and ends as
    // none.
    if (taken->is_null()) {
        const Json& photo = json::at(conversation, "photo");
        if (!photo.is_object()) return std::nullopt;
        taken = &json::at(photo, "large_url");
    }
    if (!taken->is_string()) return std::nullopt;
    QString url = common::toQString(taken->get_ref<const std::string&>());
    return url.isEmpty() ? std::nullopt : std::optional(url);
}

// A line object, or a bare text that is the line's id; anything else is none.
std::optional<SupportLineRefApiDto> supportLineFromJson(const Json& value) {
    if (value.is_object()) return SupportLineRefApiDto::fromJson(value);
    // The bare text "7" becomes a line with id 7 and neither key nor name.
    if (value.is_string()) return SupportLineRefApiDto{common::toQString(value.get<std::string>()), {}, {}};
    return std::nullopt;
}

// A known level decides by itself, even against the online flag. An unknown or missing level falls
// back to the flag: level "away" with online true gives active. With neither, the presence level
// is unknown and stays empty.
std::optional<PresenceLevel> presenceLevelOf(const ConversationPresenceApiDto& presence) {
    if (presence.level == QLatin1String("active")) return PresenceLevel::active;
    if (presence.level == QLatin1String("idle")) return PresenceLevel::idle;
    if (presence.level == QLatin1String("offline")) return PresenceLevel::offline;
    if (!presence.online) return std::nullopt;
    return *presence.online ? PresenceLevel::active : PresenceLevel::offline;
}

// Makes blank text count as missing, so "  " gives none and " a " gives "a".
std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

}  // namespace

// All five values may be missing, but a value of a wrong shape for the record itself, such as a
// list, is refused.
ConversationPresenceApiDto ConversationPresenceApiDto::fromJson(const Json& j) {
    json::expectObject(j, "presence");
    return {json::optBool(j, "online"), json::optString(j, "level"), json::optBool(j, "in_call"),
            json::optInt(j, "version"), json::optString(j, "last_seen_at")};
}

// The names are given in pairs, member name first and JSON key second.
template <class Out>
void fieldsOf(const ConversationPresenceApiDto& r, Out& out) {
    out.field("online", "online", r.online);
    out.field("level", "level", r.level);
    out.field("inCall", "in_call", r.inCall);
    out.field("version", "version", r.version);
    out.field("lastSeenAt", "last_seen_at", r.lastSeenAt);
}

ConversationAgentApiDto ConversationAgentApiDto::fromJson(const Json& j) {
    json::expectObject(j, "agent");
    return {json::optString(j, "id"), json::optString(j, "name"), json::optString(j, "avatar_url")};
}

template <class Out>
void fieldsOf(const ConversationAgentApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("avatarUrl", "avatar_url", r.avatarUrl);
}

// An agent without a usable id is dropped as a whole, even when it has a name. A missing name
// becomes an empty text, while a blank avatar address becomes none.
std::optional<ConversationAgentEntity> ConversationAgentApiDto::toEntity() const {
    const QString trimmedId = id.value_or(QString()).trimmed();
    if (trimmedId.isEmpty()) return std::nullopt;
    return ConversationAgentEntity{trimmedId, name.value_or(QString()).trimmed(), trimmedOrNone(avatarUrl)};
}

// Values are matched to members by position, so the order here must follow their declaration; all
// three share a type, and a swap would go unnoticed by the compiler.
SupportProviderApiDto SupportProviderApiDto::fromJson(const Json& j) {
    json::expectObject(j, "provider");
    return {json::optString(j, "id"), json::optString(j, "display_name"), json::optString(j, "avatar_url")};
}

template <class Out>
void fieldsOf(const SupportProviderApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("displayName", "display_name", r.displayName);
    out.field("avatarUrl", "avatar_url", r.avatarUrl);
}

// Called for line objects; supportLineFromJson handles the bare text form before it gets here.
SupportLineRefApiDto SupportLineRefApiDto::fromJson(const Json& j) {
    json::expectObject(j, "line");
    return {json::optString(j, "id"), json::optString(j, "key"), json::optString(j, "name")};
}

// Writes a line as an object even if it was read from a bare text. Reading accepts both, so the id
// is kept.
template <class Out>
void fieldsOf(const SupportLineRefApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("key", "key", r.key);
    out.field("name", "name", r.name);
}

ConversationMessageApiDto ConversationMessageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "last message");
    ConversationMessageApiDto r;
    // The one required value of a message; without it the enclosing conversation cannot be read
    // either.
    r.id = json::requireString(j, "id");
    r.seq = json::optInt(j, "seq");
    r.kind = json::optString(j, "kind");
    r.body = json::optString(j, "body");
    r.senderSsoId = json::optString(j, "sender_sso_id");
    r.senderName = json::optString(j, "sender_name");
    r.createdAt = json::optString(j, "created_at");
    r.deletedAt = json::optString(j, "deleted_at");
    r.systemEvent = wire::optObject(j, "system_event");
    r.attachments = wire::optRecordList<AttachmentApiDto>(j, "attachments");
    r.attachmentKind = json::optString(j, "attachment_kind");
    const Json& mentioned = json::at(j, "mentioned_users");
    // Parsed only when present, so that a missing map stays an empty optional instead of failing
    // as a non-object.
    if (!mentioned.is_null()) r.mentionedUsers = SendersById::fromJson(mentioned, "mentioned_users");
    r.mentionsAll = json::optBool(j, "mentions_all");
    return r;
}

// Adding a value to the message takes a line here as well as in fromJson; otherwise it would be
// lost when the record is written and left out of its hash.
template <class Out>
void fieldsOf(const ConversationMessageApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("seq", "seq", r.seq);
    out.field("kind", "kind", r.kind);
    out.field("body", "body", r.body);
    out.field("senderSsoId", "sender_sso_id", r.senderSsoId);
    out.field("senderName", "sender_name", r.senderName);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("deletedAt", "deleted_at", r.deletedAt);
    out.field("systemEvent", "system_event", r.systemEvent);
    out.field("attachments", "attachments", r.attachments);
    out.field("attachmentKind", "attachment_kind", r.attachmentKind);
    out.field("mentionedUsers", "mentioned_users", r.mentionedUsers);
    out.field("mentionsAll", "mentions_all", r.mentionsAll);
}

// The conversation id is a parameter because the message record does not hold one.
MessageEntity ConversationMessageApiDto::toEntity(const QString& conversationId) const {
    MessageEntity e;
    e.id = id;
    e.conversationId = conversationId;
    // Messages may come without a sender; the entity then has an empty id, whereas the sender's
    // name stays an empty optional.
    e.senderId = senderSsoId.value_or(QString());
    e.text = body.value_or(QString());
    // A missing or unreadable date leaves sentAt empty instead of failing the message.
    e.sentAt = parseLocalDateTime(createdAt);
    e.seq = seq;
    e.kind = messageKindFromValue(kind);
    e.senderName = senderName;
    e.deletedAt = parseLocalDateTime(deletedAt);
    e.systemEvent = systemEventFrom(wire::jsonOrNull(systemEvent), body, kind);
    for (const AttachmentApiDto& attachment : attachments.value_or(QList<AttachmentApiDto>()))
        e.attachments.append(attachment.toEntity());
    e.attachmentKind = attachmentKind;
    // Only the display names go on to the entity; the rest of each sender record stays behind.
    e.mentionedUsers = mentionNames(mentionedUsers);
    e.mentionsAll = mentionsAll.value_or(false);
    return e;
}

ConversationApiDto ConversationApiDto::fromJson(const Json& j) {
    json::expectObject(j, "conversation");
    ConversationApiDto r;
    // A conversation without an id throws, and since the list is read as one, so does the page
    // that holds it.
    r.id = json::requireString(j, "id");
    r.kind = json::optString(j, "kind");
    r.name = json::optString(j, "name");
    r.topic = json::optString(j, "topic");
    r.isPrivate = json::optBool(j, "is_private");
    r.createdAt = json::optString(j, "created_at");
    r.archivedAt = json::optString(j, "archived_at");
    r.lastMessageAt = json::optString(j, "last_message_at");
    r.lastSeq = json::optInt(j, "last_seq");
    r.lastMessage = wire::optRecord<ConversationMessageApiDto>(j, "last_message");
    r.unreadCount = json::optInt(j, "unread_count");
    r.unreadMentions = json::optInt(j, "unread_mentions");
    r.myLastReadSeq = json::optInt(j, "my_last_read_seq");
    r.myRole = json::optString(j, "my_role");
    r.myMuted = json::optBool(j, "my_muted");
    r.myMutedUntil = json::optString(j, "my_muted_until");
    r.membersPreview = wire::optRecordList<ConversationMemberApiDto>(j, "members_preview");
    r.memberCount = json::optInt(j, "member_count");
    r.presence = wire::optRecord<ConversationPresenceApiDto>(j, "presence");
    r.isMeeting = json::optBool(j, "is_meeting");
    // The server's photo may be an object or a text; just the address is kept, and the large one
    // is taken separately on the next line.
    r.photoUrl = photoUrlFromJson(json::at(j, "photo"));
    r.photoLargeUrl = readLargePhotoUrl(j);
    r.agentId = json::optString(j, "agent_id");
    r.agent = wire::optRecord<ConversationAgentApiDto>(j, "agent");
    r.threadMode = json::optString(j, "thread_mode");
    // Unlike agent and provider, the line may also be a bare text, hence its own reader.
    r.line = supportLineFromJson(json::at(j, "line"));
    r.provider = wire::optRecord<SupportProviderApiDto>(j, "provider");
    return r;
}

// This list decides what a stored conversation text contains, so a key changed here but not in
// fromJson makes the value vanish on the next read.
template <class Out>
void fieldsOf(const ConversationApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("kind", "kind", r.kind);
    out.field("name", "name", r.name);
    out.field("topic", "topic", r.topic);
    out.field("isPrivate", "is_private", r.isPrivate);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("archivedAt", "archived_at", r.archivedAt);
    out.field("lastMessageAt", "last_message_at", r.lastMessageAt);
    out.field("lastSeq", "last_seq", r.lastSeq);
    out.field("lastMessage", "last_message", r.lastMessage);
    out.field("unreadCount", "unread_count", r.unreadCount);
    out.field("unreadMentions", "unread_mentions", r.unreadMentions);
    out.field("myLastReadSeq", "my_last_read_seq", r.myLastReadSeq);
    out.field("myRole", "my_role", r.myRole);
    out.field("myMuted", "my_muted", r.myMuted);
    out.field("myMutedUntil", "my_muted_until", r.myMutedUntil);
    out.field("membersPreview", "members_preview", r.membersPreview);
    out.field("memberCount", "member_count", r.memberCount);
    out.field("presence", "presence", r.presence);
    out.field("isMeeting", "is_meeting", r.isMeeting);
    // For the photo {"url": "a", "large_url": "b"} this writes "photo": "a" and the next line
    // "photo_large_url": "b". Reading them again gives the same two addresses, although the object
    // is gone.
    out.field("photoUrl", "photo", r.photoUrl);
    out.field("photoLargeUrl", "photo_large_url", r.photoLargeUrl);
    out.field("agentId", "agent_id", r.agentId);
    out.field("agent", "agent", r.agent);
    out.field("threadMode", "thread_mode", r.threadMode);
    out.field("line", "line", r.line);
    out.field("provider", "provider", r.provider);
}

// The time comes from the caller, so the result depends on nothing but the record and now. The
// mute state is fixed at that moment and does not change by itself when the mute runs out.
ConversationEntity ConversationApiDto::toEntity(const common::DateTime& now) const {
    ConversationEntity e;
    const std::optional<common::DateTime> mutedEnd = parseLocalDateTime(myMutedUntil);
    // Muted needs the flag to be present and true, and an end that is missing or still ahead. At
    // 12:00 an end of 11:00, or of exactly 12:00, means not muted; no end means muted without
    // limit. An unreadable end counts as missing.
    e.isMuted = myMuted == true && (!mutedEnd || mutedEnd->isAfter(now));
    // An end that has passed is not handed on, so mutedUntil is set only on a muted conversation.
    if (e.isMuted) e.mutedUntil = mutedEnd;
    e.id = id;
    e.kind = conversationKindFromValue(kind);
    e.title = name.value_or(QString());
    e.topic = topic;
    e.isPrivate = isPrivate.value_or(false);
    e.createdAt = parseLocalDateTime(createdAt);
    e.archivedAt = parseLocalDateTime(archivedAt);
    e.lastMessageAt = parseLocalDateTime(lastMessageAt);
    // Missing counters and sequence numbers become 0, so the entity cannot tell "not sent" from
    // zero.
    e.lastSeq = lastSeq.value_or(0);
    e.unreadCount = unreadCount.value_or(0);
    e.unreadMentions = unreadMentions.value_or(0);
    e.myLastReadSeq = myLastReadSeq.value_or(0);
    e.memberCount = memberCount.value_or(0);
    // The message gets this conversation's id, as it has none of its own.
    if (lastMessage) e.lastMessage = lastMessage->toEntity(id);
    e.myRole = myRole;
    for (const ConversationMemberApiDto& member : membersPreview.value_or(QList<ConversationMemberApiDto>()))
        e.membersPreview.append(member.toEntity());
    // Without presence data these members keep their defaults, which leaves "unknown" distinct
    // from "offline".
    if (presence) {
        e.isOnline = presence->online;
        e.isInCall = presence->inCall;
        e.presenceVersion = presence->version;
        e.lastSeenAt = parseLocalDateTime(presence->lastSeenAt);
        e.presenceLevel = presenceLevelOf(*presence);
    }
    e.isMeeting = isMeeting.value_or(false);
    e.photoUrl = photoUrl;
    // Falls back to the normal photo, so the large address is empty only if both are.
    e.photoLargeUrl = photoLargeUrl ? photoLargeUrl : photoUrl;
    // The plain agent_id wins over the id inside the agent object. It is taken as sent, whereas
    // the agent entity on the next line trims its id and may turn out empty.
    e.agentId = agentId ? agentId : agent ? agent->id : std::nullopt;
    if (agent) e.agent = agent->toEntity();
    // One of the three is enough to make support data; with none of them e.support stays unset,
    // which marks an ordinary conversation.
    if (threadMode || line || provider) {
        ConversationSupportEntity support;
        support.threadMode = supportThreadModeFromValue(threadMode);
        if (line) {
            // The id stays optional while a missing name becomes an empty text. For a line sent as
            // the bare text "7" that gives id 7 and an empty name.
            support.lineId = line->id;
            support.lineName = line->name.value_or(QString());
        }
        if (provider) {
            support.providerName = provider->displayName.value_or(QString());
            support.providerAvatarUrl = provider->avatarUrl;
        }
        e.support = support;
    }
    return e;
}

ConversationsPageApiDto ConversationsPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "conversations page");
    // A page without "results" is accepted and later gives no conversations; a page that is not an
    // object is refused.
    return {wire::optRecordList<ConversationApiDto>(j, "results"), json::optString(j, "next_cursor")};
}

// The cursor is written next to the results, so a page read back can still be continued.
template <class Out>
void fieldsOf(const ConversationsPageApiDto& r, Out& out) {
    out.field("results", "results", r.results);
    out.field("nextCursor", "next_cursor", r.nextCursor);
}

ConversationsPageEntity ConversationsPageApiDto::toEntity(const common::DateTime& now) const {
    ConversationsPageEntity page;
    // All conversations are judged against the same now, so two mutes ending at the same moment
    // cannot come out differently within a page. The list from value_or is a temporary that lives
    // until the loop ends.
    for (const ConversationApiDto& conversation : results.value_or(QList<ConversationApiDto>()))
        page.conversations.append(conversation.toEntity(now));
    // Passed on untouched; an absent cursor stays empty and is not turned into an empty text.
    page.nextCursor = nextCursor;
    return page;
}

// Writers, text forms and hashes, from the field lists above.
WIRE_RECORD(ConversationPresenceApiDto)
WIRE_RECORD(ConversationAgentApiDto)
WIRE_RECORD(SupportProviderApiDto)
WIRE_RECORD(SupportLineRefApiDto)
WIRE_RECORD(ConversationMessageApiDto)
WIRE_RECORD(ConversationApiDto)
WIRE_RECORD(ConversationsPageApiDto)

}  // namespace conversation_data
