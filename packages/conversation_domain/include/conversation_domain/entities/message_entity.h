#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "conversation_domain/entities/attachment_entity.h"
#include "conversation_domain/entities/conversation_kind.h"
#include "conversation_domain/entities/indirect.h"
#include "conversation_domain/entities/json_object.h"
#include "conversation_domain/entities/meeting_entity.h"
#include "conversation_domain/entities/meeting_notes_entity.h"
#include "conversation_domain/entities/poll_entity.h"
#include "conversation_domain/entities/system_event_entity.h"
#include "conversation_domain/entities/text_map.h"

namespace conversation_domain {

// What a message is, in the order `messageKindFromValue` tries them.
enum class MessageKind { text, file, system, agent, approval, notes, poll };

QString wireValue(MessageKind kind);
// "MessageKind." and the value's name.
QString toString(MessageKind kind);
// The kind whose wire text equals `text` exactly (no trimming); none otherwise.
std::optional<MessageKind> messageKindFromValue(const std::optional<QString>& text);

// One emoji's reactions on a message.
struct MessageReactionEntity {
    QString emoji;  // never empty
    qint64 count = 0;
    bool me = false;
    TextMap users;  // SSO id to the name to show, in the order listed

    bool operator==(const MessageReactionEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MessageReactionEntity& record, size_t seed = 0);

// Marks a pinned message; both fields absent still means pinned.
struct MessagePinEntity {
    std::optional<common::DateTime> pinnedAt;
    std::optional<QString> pinnedByName;  // never empty when present

    bool operator==(const MessagePinEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MessagePinEntity& record, size_t seed = 0);

// Where a forwarded message came from.
struct ForwardedMessageEntity {
    QString messageId;
    QString conversationId;
    QString conversationName;
    std::optional<ConversationKind> conversationKind;
    QString senderId;
    QString senderName;
    std::optional<common::DateTime> sentAt;
    QString text;
    TextMap mentionedUsers;

    bool operator==(const ForwardedMessageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ForwardedMessageEntity& record, size_t seed = 0);

// A chat message. A quoted message (`replyTo`) is a reduced message without
// `sentAt`; `latestReply` is a full one.
struct MessageEntity {
    QString id;
    QString conversationId;
    QString senderId;  // empty when the service named no author
    QString text;
    std::optional<common::DateTime> sentAt;
    std::optional<QString> subject;
    std::optional<qint64> seq;
    std::optional<MessageKind> kind;
    std::optional<QString> senderName;
    std::optional<QString> senderPhotoUrl;
    std::optional<common::DateTime> deletedAt;  // set exactly when the message was removed
    std::optional<common::DateTime> editedAt;
    std::optional<SystemEventEntity> systemEvent;
    QList<AttachmentEntity> attachments;
    std::optional<QString> attachmentKind;
    std::optional<QString> clientMsgId;
    TextMap mentionedUsers;
    bool mentionsAll = false;
    std::optional<qint64> threadSeq;
    qint64 replyCount = 0;
    std::optional<qint64> lastReplySeq;
    Indirect<MessageEntity> latestReply;
    Indirect<MessageEntity> replyTo;
    // The parts few messages have are held behind a pointer: a message
    // without them stays small in every list and cache that holds it.
    Indirect<ForwardedMessageEntity> forwarded;
    QList<MessageReactionEntity> reactions;
    std::optional<JsonObject> payload;
    Indirect<MeetingNotesEntity> meetingNotes;
    Indirect<MeetingEntity> meeting;
    std::optional<MessagePinEntity> pin;
    Indirect<PollEntity> poll;

    bool isDeleted() const { return deletedAt.has_value(); }
    // The AI-agent run behind the message: payload "run_id" and "status" in text form.
    std::optional<QString> runId() const;
    std::optional<QString> runStatus() const;

    bool operator==(const MessageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MessageEntity& record, size_t seed = 0);

struct MessagesPageEntity {
    QList<MessageEntity> messages;
    bool hasMore = false;
    qint64 conversationLastSeq = 0;

    bool operator==(const MessagesPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MessagesPageEntity& record, size_t seed = 0);

struct ThreadPageEntity {
    MessageEntity post;
    QList<MessageEntity> replies;  // ascending by seq
    bool hasMore = false;

    bool operator==(const ThreadPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ThreadPageEntity& record, size_t seed = 0);

}  // namespace conversation_domain
