/*
 * Converts chat messages, message pages and threads between the service's JSON, domain entities
 * and JSON text. Pages hold MessageApiDto records, which nest the sender, attachments, quote,
 * forward source, reactions, meeting and thread summary; the summary can hold messages again, so
 * work on a message recurses. fromJson leads in, toEntity leads to the domain, with the
 * conversation id supplied by the caller for messages, and jsonText leads out through writeTo
 * without building a tree. Copies of a record share the documents of its AsIsJson fields, which
 * never change.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "conversation_data/models/as_is_json.h"
#include "conversation_data/models/attachment_api_dto.h"
#include "conversation_data/models/chat_mapping.h"
#include "conversation_data/models/json_writer.h"
#include "conversation_data/models/meeting_api_dto.h"
#include "conversation_domain/entities/indirect.h"
#include "conversation_domain/entities/message_entity.h"

namespace conversation_data {

// A thread summary lists messages and a message holds a thread summary, so one of them has to be
// declared ahead. QList can be a member while its element type is incomplete, but work on its
// elements needs the full definition below.
struct MessageApiDto;

// The summary of the thread that a message opens.
struct MessageThreadApiDto {
    std::optional<qint64> replyCount;
    std::optional<qint64> lastReplySeq;
    std::optional<QList<MessageApiDto>> latestReplies;

    static MessageThreadApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    // Not defaulted like the others: comparing latestReplies compares messages, and MessageApiDto
    // is not complete at this point. A new field therefore has to be added to the definition by
    // hand.
    bool operator==(const MessageThreadApiDto& other) const;
    QString toString() const;
};

size_t qHash(const MessageThreadApiDto& record, size_t seed = 0);

// The quoted message inside a reply.
struct MessageReplyToApiDto {
    std::optional<QString> id;
    std::optional<qint64> seq;
    std::optional<MessageSenderApiDto> sender;
    std::optional<QString> kind;
    std::optional<QString> body;
    std::optional<QList<AttachmentApiDto>> attachments;
    std::optional<QString> attachmentKind;
    std::optional<QString> deletedAt;
    std::optional<SendersById> mentionedUsers;

    static MessageReplyToApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    // A reduced message of the quoting message's conversation, without `sentAt`.
    conversation_domain::MessageEntity toEntity(const QString& conversationId) const;
    bool operator==(const MessageReplyToApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MessageReplyToApiDto& record, size_t seed = 0);

// The source of a forwarded message.
struct MessageForwardedApiDto {
    std::optional<QString> messageId;
    std::optional<QString> conversationId;
    std::optional<QString> conversationName;
    std::optional<QString> conversationKind;
    std::optional<MessageSenderApiDto> sender;
    std::optional<QString> createdAt;
    std::optional<QString> body;
    // KeyedRecords::fromJson catches nothing, so used alone it would let one unreadable user fail
    // the whole map and, with it, the message.
    std::optional<SendersById> mentionedUsers;  // read leniently: never fails the record

    static MessageForwardedApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    // Takes no conversation id, unlike the quote's mapping: the record has a field for its source
    // conversation, which may be absent.
    conversation_domain::ForwardedMessageEntity toEntity() const;
    bool operator==(const MessageForwardedApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MessageForwardedApiDto& record, size_t seed = 0);

// One emoji's reactions.
struct MessageReactionApiDto {
    std::optional<QString> emoji;
    // Separate from the length of `users`: nothing in the type makes the two agree, so do not
    // derive one from the other.
    std::optional<qint64> count;
    std::optional<bool> me;
    std::optional<QList<MessageSenderApiDto>> users;

    static MessageReactionApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    bool operator==(const MessageReactionApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MessageReactionApiDto& record, size_t seed = 0);

// One message as the chat service sends it, and as the chat cache keeps it.
struct MessageApiDto {
    // Has no absent state, so a record that lacks an id cannot be told from one with an empty id.
    QString id;
    std::optional<QString> conversationId;
    std::optional<qint64> seq;
    std::optional<MessageSenderApiDto> sender;
    std::optional<QString> kind;
    std::optional<QString> body;
    std::optional<QString> subject;
    // JsonTextWriter writes such a value as the dump of the whole stored document, so members that
    // this code does not know survive the cache.
    std::optional<AsIsJson> systemEvent;
    std::optional<QList<AttachmentApiDto>> attachments;
    std::optional<QString> clientMsgId;
    std::optional<QString> createdAt;
    std::optional<QString> deletedAt;
    std::optional<QString> editedAt;
    std::optional<SendersById> mentionedUsers;
    std::optional<bool> mentionsAll;
    std::optional<qint64> threadSeq;
    // Tested and read like an optional; JsonTextWriter writes null when it is empty.
    conversation_domain::Indirect<MessageThreadApiDto> thread;
    std::optional<MessageReplyToApiDto> replyTo;
    std::optional<QList<MessageReactionApiDto>> reactions;
    std::optional<AsIsJson> payload;
    std::optional<MessageForwardedApiDto> forwarded;
    std::optional<AsIsJson> meetingNotes;
    std::optional<MeetingApiDto> meeting;
    // Left undecoded because its JSON type varies. Check that it is set, then give its value() to
    // pinFrom.
    std::optional<AsIsJson> pinned;  // any value: a boolean, an object, ...
    std::optional<AsIsJson> poll;

    static MessageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    // `conversationId` stands in when the message names none.
    conversation_domain::MessageEntity toEntity(const QString& conversationId) const;
    // Compares in declaration order and stops at the first difference, so different ids settle it
    // at once. The key order in mentionedUsers and in the AsIsJson fields is ignored, yet the
    // writer keeps the order of the entries, so equal messages can have different texts.
    bool operator==(const MessageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MessageApiDto& record, size_t seed = 0);

struct MessagesPageApiDto {
    // Absent and empty are different values, so check that the list is set before going through
    // it.
    std::optional<QList<MessageApiDto>> results;
    std::optional<bool> hasMore;
    std::optional<qint64> conversationLastSeq;

    static MessagesPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    // The page does not name its conversation, so the caller passes the id for the messages.
    conversation_domain::MessagesPageEntity toEntity(const QString& conversationId) const;
    bool operator==(const MessagesPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MessagesPageApiDto& record, size_t seed = 0);

struct ThreadPageApiDto {
    // The message that opens the thread. Unlike `results` it is not optional, so the type cannot
    // say that it is missing.
    MessageApiDto post;
    std::optional<QList<MessageApiDto>> results;
    std::optional<bool> hasMore;

    static ThreadPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    // The replies come out ascending by seq.
    conversation_domain::ThreadPageEntity toEntity(const QString& conversationId) const;
    bool operator==(const ThreadPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const ThreadPageApiDto& record, size_t seed = 0);

// The pin of a message from its "pinned" value: false or absent is no pin,
// any other non-object a pin without time or name. Never fails.
std::optional<conversation_domain::MessagePinEntity> pinFrom(const common::Json& value);

}  // namespace conversation_data
