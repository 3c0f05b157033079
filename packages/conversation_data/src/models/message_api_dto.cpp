/*
 * Reads messages and their pages from JSON into records, then maps those to domain entities. A
 * message nests its sender, attachments, thread, quoted message, forwarded source, reactions and
 * meeting, and its toEntity walks through them, while loosely shaped parts such as the pin or the
 * poll stay JSON until a helper interprets them. Page mappings pass their conversation id down as
 * the fallback for messages that carry none. A thread holds replies that are messages themselves,
 * so reading and mapping recurse through latest_replies.
 */
#include "conversation_data/models/message_api_dto.h"

#include <algorithm>

#include "conversation_data/models/structured_content.h"
#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
namespace json = common::json;
using namespace conversation_domain;

namespace {

// The stricter of the two sender readers: null gives no value, and whatever else is there goes to
// SendersById::fromJson along with the key. sendersByIdFromJson below passes over entries of the
// wrong shape instead.
std::optional<SendersById> optSenders(const Json& object, const char* key) {
    const Json& value = json::at(object, key);
    if (value.is_null()) return std::nullopt;
    return SendersById::fromJson(value, key);
}

// The mentioned users of a forwarded source: entries that are not objects are
// skipped, and a value that is not an object gives none.
std::optional<SendersById> sendersByIdFromJson(const Json& value) {
    // An object with no usable entries still returns a present but empty map, unlike a value of
    // another type, which returns nothing.
    if (!value.is_object()) return std::nullopt;
    SendersById senders;
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.value().is_object())
            senders.insert(common::toQString(it.key()), MessageSenderApiDto::fromJson(it.value()));
    return senders;
}

// A missing list and an empty one both give no entities; otherwise the order of the wire is kept.
QList<AttachmentEntity> attachmentEntities(const std::optional<QList<AttachmentApiDto>>& attachments) {
    QList<AttachmentEntity> entities;
    if (!attachments) return entities;
    entities.reserve(attachments->size());
    for (const AttachmentApiDto& attachment : *attachments) entities.append(attachment.toEntity());
    return entities;
}

// The first of display name, first name and e-mail that is not blank, untrimmed.
QString reactingName(const MessageSenderApiDto& user) {
    // The loop goes over pointers to the optionals, so each candidate is tested for presence
    // before its text is read. Trimming serves the blank test alone: with a display name of two
    // spaces and a first name "Ann", the result is "Ann".
    for (const auto* candidate : {&user.displayName, &user.firstName, &user.email})
        if (*candidate && !(*candidate)->trimmed().isEmpty()) return **candidate;
    return {};
}

QList<MessageReactionEntity> reactionEntities(const std::optional<QList<MessageReactionApiDto>>& reactions) {
    QList<MessageReactionEntity> entities;
    if (!reactions) return entities;
    for (const MessageReactionApiDto& reaction : *reactions) {
        // A reaction without an emoji has nothing to show and is dropped, whatever its count says.
        if (!reaction.emoji || reaction.emoji->isEmpty()) continue;
        MessageReactionEntity entity;
        entity.emoji = *reaction.emoji;
        // A sent count wins, even 0. Without one the number of listed users is taken, so three
        // users give 3; with neither, the reaction counts as 1.
        entity.count = reaction.count ? *reaction.count : reaction.users ? reaction.users->size() : 1;
        entity.me = reaction.me.value_or(false);
        // Users without an id cannot be keyed and are left out of the map, though they still count
        // in the size used above. The map can therefore hold fewer users than the count.
        for (const MessageSenderApiDto& user : reaction.users.value_or(QList<MessageSenderApiDto>()))
            if (user.ssoId && !user.ssoId->isEmpty()) entity.users.insert(*user.ssoId, reactingName(user));
        entities.append(entity);
    }
    return entities;
}

// The reply with the highest seq; the first of equal ones.
Indirect<MessageEntity> latestReplyOf(const MessageThreadApiDto& thread, const QString& conversationId) {
    // Returning early also protects first() below, which must not be called on an empty list.
    if (!thread.latestReplies || thread.latestReplies->isEmpty()) return {};
    // Points into the thread's own list, so replies are compared without copying and just the
    // chosen one is mapped.
    const MessageApiDto* latest = &thread.latestReplies->first();
    // The strict comparison keeps the earlier of equal replies: for seqs 4, 9, 9 the second entry
    // wins. A missing seq counts as 0.
    for (const MessageApiDto& reply : *thread.latestReplies)
        if (reply.seq.value_or(0) > latest->seq.value_or(0)) latest = &reply;
    return latest->toEntity(conversationId);
}

QString textOr(const std::optional<QString>& text) { return text.value_or(QString()); }

// A value's text form; the empty text for null.
QString textOfJson(const Json& value) { return value.is_null() ? QString() : common::jsonTextForm(value); }

// Accepts a pinner given as an object or as a plain value. A display name that is present is used
// even if blank, with no fall back to the first and last name.
QString pinnerName(const Json& pinner) {
    if (!pinner.is_object()) return textOfJson(pinner);
    const Json& display = json::at(pinner, "display_name");
    if (!display.is_null()) return textOfJson(display);
    // The space is added even when a part is missing, so with neither name the result is a single
    // space. pinFrom trims it and then sees an empty name.
    return textOfJson(json::at(pinner, "first_name")) + QLatin1Char(' ') + textOfJson(json::at(pinner, "last_name"));
}

// Returns the value of the first key that is not null, in the order given. The result is a
// reference into the object, so it must not outlive it.
const Json& firstPresent(const Json& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (!json::at(object, key).is_null()) return json::at(object, key);
    // Static, so that the returned reference stays valid after the call when none of the keys has
    // a value.
    static const Json null;
    return null;
}

}  // namespace

// --- thread summary ---

MessageThreadApiDto MessageThreadApiDto::fromJson(const Json& j) {
    json::expectObject(j, "thread");
    // The replies are read as full messages, which may carry threads of their own.
    return {json::optInt(j, "reply_count"), json::optInt(j, "last_reply_seq"),
            wire::optRecordList<MessageApiDto>(j, "latest_replies")};
}

template <class Out>
void fieldsOf(const MessageThreadApiDto& r, Out& out) {
    out.field("replyCount", "reply_count", r.replyCount);
    out.field("lastReplySeq", "last_reply_seq", r.lastReplySeq);
    out.field("latestReplies", "latest_replies", r.latestReplies);
}

bool MessageThreadApiDto::operator==(const MessageThreadApiDto& other) const {
    // Comparing the lists compares the replies message by message, not just by id or number.
    return replyCount == other.replyCount && lastReplySeq == other.lastReplySeq && latestReplies == other.latestReplies;
}

// --- quoted message ---

MessageReplyToApiDto MessageReplyToApiDto::fromJson(const Json& j) {
    json::expectObject(j, "reply_to");
    // Matched by position. Unlike in a full message, the id is optional here, so a quote without
    // one can still be read.
    return {json::optString(j, "id"),
            json::optInt(j, "seq"),
            wire::optRecord<MessageSenderApiDto>(j, "sender"),
            json::optString(j, "kind"),
            json::optString(j, "body"),
            wire::optRecordList<AttachmentApiDto>(j, "attachments"),
            json::optString(j, "attachment_kind"),
            json::optString(j, "deleted_at"),
            optSenders(j, "mentioned_users")};
}

template <class Out>
void fieldsOf(const MessageReplyToApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("seq", "seq", r.seq);
    out.field("sender", "sender", r.sender);
    out.field("kind", "kind", r.kind);
    out.field("body", "body", r.body);
    out.field("attachments", "attachments", r.attachments);
    out.field("attachmentKind", "attachment_kind", r.attachmentKind);
    out.field("deletedAt", "deleted_at", r.deletedAt);
    out.field("mentionedUsers", "mentioned_users", r.mentionedUsers);
}

// The quote carries no conversation id of its own on the wire; it takes the one the caller passes,
// which is that of the quoting message.
MessageEntity MessageReplyToApiDto::toEntity(const QString& conversationId) const {
    MessageEntity e;
    e.id = textOr(id);
    e.conversationId = conversationId;
    e.senderId = sender ? textOr(sender->ssoId) : QString();
    e.text = textOr(body);
    e.seq = seq;
    e.kind = messageKindFromValue(kind);
    // Without a sender the id above is empty, while the name and photo keep the entity's defaults.
    if (sender) {
        e.senderName = sender->displayName;
        e.senderPhotoUrl = sender->photoUrl;
    }
    e.deletedAt = parseLocalDateTime(deletedAt);
    e.attachments = attachmentEntities(attachments);
    e.attachmentKind = attachmentKind;
    e.mentionedUsers = mentionNames(mentionedUsers);
    return e;
}

// --- forwarded source ---

MessageForwardedApiDto MessageForwardedApiDto::fromJson(const Json& j) {
    json::expectObject(j, "forwarded");
    // The mentioned users go through the lenient reader, so an odd entry there does not go on to
    // the sender reader.
    return {json::optString(j, "message_id"),
            json::optString(j, "conversation_id"),
            json::optString(j, "conversation_name"),
            json::optString(j, "conversation_kind"),
            wire::optRecord<MessageSenderApiDto>(j, "sender"),
            json::optString(j, "created_at"),
            json::optString(j, "body"),
            sendersByIdFromJson(json::at(j, "mentioned_users"))};
}

template <class Out>
void fieldsOf(const MessageForwardedApiDto& r, Out& out) {
    out.field("messageId", "message_id", r.messageId);
    out.field("conversationId", "conversation_id", r.conversationId);
    out.field("conversationName", "conversation_name", r.conversationName);
    out.field("conversationKind", "conversation_kind", r.conversationKind);
    out.field("sender", "sender", r.sender);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("body", "body", r.body);
    out.field("mentionedUsers", "mentioned_users", r.mentionedUsers);
}

// The conversation fields describe where the message came from, so they are taken from this record
// and no fallback from the surrounding message is applied.
ForwardedMessageEntity MessageForwardedApiDto::toEntity() const {
    ForwardedMessageEntity e;
    e.messageId = textOr(messageId);
    e.conversationId = textOr(conversationId);
    e.conversationName = textOr(conversationName);
    e.conversationKind = conversationKindFromValue(conversationKind);
    e.senderId = sender ? textOr(sender->ssoId) : QString();
    // personName picks the name here, whereas the message and the quote pass on the display name
    // as it is.
    e.senderName = sender ? personName(*sender) : QString();
    e.sentAt = parseLocalDateTime(createdAt);
    e.text = textOr(body);
    e.mentionedUsers = mentionNames(mentionedUsers);
    return e;
}

// --- reactions ---

MessageReactionApiDto MessageReactionApiDto::fromJson(const Json& j) {
    json::expectObject(j, "reaction");
    return {json::optString(j, "emoji"), json::optInt(j, "count"), json::optBool(j, "me"),
            wire::optRecordList<MessageSenderApiDto>(j, "users")};
}

template <class Out>
void fieldsOf(const MessageReactionApiDto& r, Out& out) {
    out.field("emoji", "emoji", r.emoji);
    out.field("count", "count", r.count);
    out.field("me", "me", r.me);
    out.field("users", "users", r.users);
}

// --- message ---

MessageApiDto MessageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "message");
    MessageApiDto r;
    // The id is the one field read as required; the others may be missing and get their defaults
    // or stay empty in toEntity.
    r.id = json::requireString(j, "id");
    r.conversationId = json::optString(j, "conversation_id");
    r.seq = json::optInt(j, "seq");
    r.sender = wire::optRecord<MessageSenderApiDto>(j, "sender");
    r.kind = json::optString(j, "kind");
    r.body = json::optString(j, "body");
    r.subject = json::optString(j, "subject");
    // System event, payload, meeting notes and poll are kept as JSON objects rather than typed
    // records. toEntity passes three of them to their interpreting helpers and wraps the payload.
    r.systemEvent = wire::optObject(j, "system_event");
    r.attachments = wire::optRecordList<AttachmentApiDto>(j, "attachments");
    r.clientMsgId = json::optString(j, "client_msg_id");
    r.createdAt = json::optString(j, "created_at");
    r.deletedAt = json::optString(j, "deleted_at");
    r.editedAt = json::optString(j, "edited_at");
    r.mentionedUsers = optSenders(j, "mentioned_users");
    r.mentionsAll = json::optBool(j, "mentions_all");
    r.threadSeq = json::optInt(j, "thread_seq");
    // Read into a local first and moved over only when present, so a message without a thread
    // leaves the member unset.
    if (auto thread = wire::optRecord<MessageThreadApiDto>(j, "thread")) r.thread = std::move(*thread);
    r.replyTo = wire::optRecord<MessageReplyToApiDto>(j, "reply_to");
    r.reactions = wire::optRecordList<MessageReactionApiDto>(j, "reactions");
    r.payload = wire::optObject(j, "payload");
    r.forwarded = wire::optRecord<MessageForwardedApiDto>(j, "forwarded");
    r.meetingNotes = wire::optObject(j, "meeting_notes");
    r.meeting = wire::optRecord<MeetingApiDto>(j, "meeting");
    // Read as any value rather than an object, because pinFrom also gives a meaning to values such
    // as true and false.
    r.pinned = wire::optAny(j, "pinned");
    r.poll = wire::optObject(j, "poll");
    return r;
}

template <class Out>
void fieldsOf(const MessageApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("conversationId", "conversation_id", r.conversationId);
    out.field("seq", "seq", r.seq);
    out.field("sender", "sender", r.sender);
    out.field("kind", "kind", r.kind);
    out.field("body", "body", r.body);
    out.field("subject", "subject", r.subject);
    out.field("systemEvent", "system_event", r.systemEvent);
    out.field("attachments", "attachments", r.attachments);
    out.field("clientMsgId", "client_msg_id", r.clientMsgId);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("deletedAt", "deleted_at", r.deletedAt);
    out.field("editedAt", "edited_at", r.editedAt);
    out.field("mentionedUsers", "mentioned_users", r.mentionedUsers);
    out.field("mentionsAll", "mentions_all", r.mentionsAll);
    out.field("threadSeq", "thread_seq", r.threadSeq);
    out.field("thread", "thread", r.thread);
    out.field("replyTo", "reply_to", r.replyTo);
    out.field("reactions", "reactions", r.reactions);
    out.field("payload", "payload", r.payload);
    out.field("forwarded", "forwarded", r.forwarded);
    out.field("meetingNotes", "meeting_notes", r.meetingNotes);
    out.field("meeting", "meeting", r.meeting);
    out.field("pinned", "pinned", r.pinned);
    out.field("poll", "poll", r.poll);
}

// The fallback id stands in when the message names no conversation, as may happen for messages
// within a page. Most missing fields become defaults; those whose absence matters stay optional.
MessageEntity MessageApiDto::toEntity(const QString& fallbackConversationId) const {
    MessageEntity e;
    e.id = id;
    e.conversationId = conversationId.value_or(fallbackConversationId);
    e.senderId = sender ? textOr(sender->ssoId) : QString();
    e.text = textOr(body);
    e.sentAt = parseLocalDateTime(createdAt);
    e.subject = subject;
    e.seq = seq;
    e.kind = messageKindFromValue(kind);
    if (sender) {
        e.senderName = sender->displayName;
        e.senderPhotoUrl = sender->photoUrl;
    }
    e.deletedAt = parseLocalDateTime(deletedAt);
    e.editedAt = parseLocalDateTime(editedAt);
    // The body and kind go along with the event JSON, which may be null here.
    e.systemEvent = systemEventFrom(wire::jsonOrNull(systemEvent), body, kind);
    e.attachments = attachmentEntities(attachments);
    e.clientMsgId = clientMsgId;
    e.mentionedUsers = mentionNames(mentionedUsers);
    e.mentionsAll = mentionsAll.value_or(false);
    e.threadSeq = threadSeq;
    // Without a thread the reply fields keep the entity's defaults; with one, a missing reply
    // count becomes 0 while a missing last seq stays absent.
    if (thread) {
        e.replyCount = thread->replyCount.value_or(0);
        e.lastReplySeq = thread->lastReplySeq;
        e.latestReply = latestReplyOf(*thread, fallbackConversationId);
    }
    // Uses the id settled above, own or fallback, so e.conversationId has to be set before this
    // step.
    if (replyTo) e.replyTo = replyTo->toEntity(e.conversationId);
    if (forwarded) e.forwarded = forwarded->toEntity();
    e.reactions = reactionEntities(reactions);
    if (payload) e.payload = JsonObject(payload->shared());
    e.meetingNotes = meetingNotesFrom(wire::jsonOrNull(meetingNotes), body);
    // The result can be empty even with a meeting record, since a meeting without a readable start
    // gives no entity.
    if (meeting) e.meeting = meeting->toEntity();
    e.pin = pinFrom(wire::jsonOrNull(pinned));
    e.poll = pollFrom(wire::jsonOrNull(poll));
    return e;
}

std::optional<MessagePinEntity> pinFrom(const Json& value) {
    // Null and false both mean not pinned, so they give no pin at all rather than an empty one.
    if (value.is_null() || value == false) return std::nullopt;
    // Another value that is not an object, such as true, means pinned with neither time nor name
    // known.
    if (!value.is_object()) return MessagePinEntity{};
    MessagePinEntity pin;
    // The keys are tried in this order and the first that is not null decides. If pinned_at holds
    // a number, the time stays unset and "at" is not tried.
    const Json& at = firstPresent(value, {"pinned_at", "at", "created_at"});
    if (at.is_string()) pin.pinnedAt = parseLocalDateTime(common::toQString(at.get<std::string>()));
    const Json& by = firstPresent(value, {"pinned_by", "by", "user"});
    // A missing or blank pinner leaves the name unset while the pin itself remains, so an empty
    // object still counts as pinned.
    if (!by.is_null()) {
        const QString name = pinnerName(by).trimmed();
        if (!name.isEmpty()) pin.pinnedByName = name;
    }
    return pin;
}

// --- pages ---

MessagesPageApiDto MessagesPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "messages page");
    return {wire::optRecordList<MessageApiDto>(j, "results"), json::optBool(j, "has_more"),
            json::optInt(j, "conversation_last_seq")};
}

template <class Out>
void fieldsOf(const MessagesPageApiDto& r, Out& out) {
    out.field("results", "results", r.results);
    out.field("hasMore", "has_more", r.hasMore);
    out.field("conversationLastSeq", "conversation_last_seq", r.conversationLastSeq);
}

// Messages keep the order of the wire; nothing is sorted here, unlike in the thread page below.
// The conversation id serves as the fallback for each message.
MessagesPageEntity MessagesPageApiDto::toEntity(const QString& conversationId) const {
    MessagesPageEntity page;
    if (results) {
        page.messages.reserve(results->size());
        for (const MessageApiDto& message : *results) page.messages.append(message.toEntity(conversationId));
    }
    page.hasMore = hasMore.value_or(false);
    page.conversationLastSeq = conversationLastSeq.value_or(0);
    return page;
}

ThreadPageApiDto ThreadPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "thread page");
    // The post is required and must be an object, since a thread page has no meaning without it;
    // the replies may be absent.
    return {MessageApiDto::fromJson(json::requireObject(j, "post")), wire::optRecordList<MessageApiDto>(j, "results"),
            json::optBool(j, "has_more")};
}

template <class Out>
void fieldsOf(const ThreadPageApiDto& r, Out& out) {
    out.field("post", "post", r.post);
    out.field("results", "results", r.results);
    out.field("hasMore", "has_more", r.hasMore);
}

ThreadPageEntity ThreadPageApiDto::toEntity(const QString& conversationId) const {
    ThreadPageEntity page;
    page.post = post.toEntity(conversationId);
    // Absent results become an empty list, so the page then holds the post alone.
    for (const MessageApiDto& reply : results.value_or(QList<MessageApiDto>()))
        page.replies.append(reply.toEntity(conversationId));
    // Replies are put in ascending seq, with a missing seq counting as 0: 7, none, 3 becomes none,
    // 3, 7. The stable sort keeps replies with equal or missing numbers in the order they arrived.
    std::stable_sort(page.replies.begin(), page.replies.end(), [](const MessageEntity& a, const MessageEntity& b) {
        return a.seq.value_or(0) < b.seq.value_or(0);
    });
    page.hasMore = hasMore.value_or(false);
    return page;
}

// Writers, text forms and hashes, from the field lists above.
WIRE_RECORD_WRITTEN_AS_TEXT(MessageThreadApiDto)
WIRE_RECORD_WRITTEN_AS_TEXT(MessageReplyToApiDto)
WIRE_RECORD_WRITTEN_AS_TEXT(MessageForwardedApiDto)
WIRE_RECORD_WRITTEN_AS_TEXT(MessageReactionApiDto)
WIRE_RECORD_WRITTEN_AS_TEXT(MessageApiDto)
WIRE_RECORD_WRITTEN_AS_TEXT(MessagesPageApiDto)
WIRE_RECORD_WRITTEN_AS_TEXT(ThreadPageApiDto)

}  // namespace conversation_data
