#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "common/json.h"
#include "conversation_domain/entities/attachment_entity.h"
#include "conversation_domain/entities/member_entity.h"
#include "conversation_domain/entities/message_entity.h"
#include "conversation_domain/entities/poll_entity.h"

// What the realtime chat events say, one value per kind of event, as the
// parsers of ChatEventParsers give them.
namespace conversation_domain {

// Somebody started or stopped typing. Every text is empty when the event
// did not carry it.
struct TypingEventEntity {
    QString conversationId;
    QString userId;
    QString name;
    bool isTyping = false;

    bool operator==(const TypingEventEntity&) const = default;
    QString toString() const;
};

size_t qHash(const TypingEventEntity& record, size_t seed = 0);

// A piece of an AI agent's output. `events` are the run's output items as
// they came, each a JSON object.
struct AgentDeltaEntity {
    QString conversationId;
    QString runId;  // never empty
    qint64 seq = 0;
    QList<common::Json> events;
};

struct DeletedMessageEvent {
    QString conversationId;
    QString id;

    bool operator==(const DeletedMessageEvent&) const = default;
};

// A message was pinned (`pin` set) or unpinned (`pin` none).
struct MessagePinnedEvent {
    QString conversationId;
    QString messageId;
    std::optional<MessagePinEntity> pin;
    std::optional<qint64> seq;

    bool operator==(const MessagePinnedEvent&) const = default;
};

struct PollChangedEvent {
    QString conversationId;
    bool hasMyVotes = false;  // the poll carried the signed-in user's votes
    QString messageId;
    PollEntity poll;

    bool operator==(const PollChangedEvent&) const = default;
};

struct ReactionChangedEvent {
    bool added = false;
    QString conversationId;
    qint64 count = 0;
    QString emoji;
    QString messageId;
    QString userId;
    QString userName;

    bool operator==(const ReactionChangedEvent&) const = default;
};

struct AttachmentUpdatedEvent {
    AttachmentEntity attachment;
    QString messageId;

    bool operator==(const AttachmentUpdatedEvent&) const = default;
};

struct MemberReadEvent {
    QString conversationId;
    qint64 lastReadSeq = 0;
    QString ssoId;

    bool operator==(const MemberReadEvent&) const = default;
};

struct UserStatusEvent {
    QString ssoId;
    std::optional<MemberStatusEntity> status;  // none: the status was cleared

    bool operator==(const UserStatusEvent&) const = default;
};

struct PresenceChangedEvent {
    // Whether the event carried "last_seen_at" at all, so that a cleared
    // time (present, none) can be told from one not reported.
    bool hasLastSeen = false;
    std::optional<bool> inCall;
    std::optional<common::DateTime> lastSeenAt;
    PresenceLevel level = PresenceLevel::offline;
    bool online = false;
    QString ssoId;
    qint64 version = 0;

    bool operator==(const PresenceChangedEvent&) const = default;
};

struct PresenceInCallEvent {
    bool inCall = false;
    QString ssoId;
    std::optional<qint64> version;

    bool operator==(const PresenceInCallEvent&) const = default;
};

// How far the signed-in user has read one conversation.
struct ReadMarker {
    QString conversationId;
    qint64 lastReadSeq = 0;

    bool operator==(const ReadMarker&) const = default;
};

// A new message raised a conversation's unread count.
struct IncomingMessageEvent {
    QString conversationId;
    qint64 messageSeq = 0;

    bool operator==(const IncomingMessageEvent&) const = default;
};

}  // namespace conversation_domain
