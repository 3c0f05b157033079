/*
 * Plain value records for conversations, their support line and agent, and a page of them with its
 * cursor. A conversation nests its last message, a preview of its members and the optional agent
 * and support parts by value, so a copy stands on its own. Equality is defaulted throughout, and
 * each record has a `qHash` that must give equal records equal hashes: a field added to a record
 * joins `==` by itself, but the hash has to stay consistent with it.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "conversation_domain/entities/conversation_kind.h"
#include "conversation_domain/entities/member_entity.h"
#include "conversation_domain/entities/message_entity.h"

namespace conversation_domain {

// The thread mode of a support line, in the order `supportThreadModeFromValue` tries them.
enum class SupportThreadMode { single, perRequest, perDeal };

QString wireValue(SupportThreadMode mode);
// "SupportThreadMode." and the value's name, such as "SupportThreadMode.perDeal".
QString toString(SupportThreadMode mode);
std::optional<SupportThreadMode> supportThreadModeFromValue(const std::optional<QString>& text);

struct ConversationSupportEntity {
    std::optional<SupportThreadMode> threadMode;
    std::optional<QString> lineId;
    QString lineName;
    QString providerName;
    std::optional<QString> providerAvatarUrl;

    bool operator==(const ConversationSupportEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationSupportEntity& record, size_t seed = 0);

struct ConversationAgentEntity {
    QString id;  // trimmed, never empty
    QString name;
    std::optional<QString> avatarUrl;  // trimmed, never empty when present

    bool operator==(const ConversationAgentEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationAgentEntity& record, size_t seed = 0);

// A conversation as the chat screens see it.
struct ConversationEntity {
    QString id;
    std::optional<ConversationKind> kind;
    QString title;
    std::optional<QString> topic;
    bool isPrivate = false;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> archivedAt;
    std::optional<common::DateTime> lastMessageAt;
    qint64 lastSeq = 0;
    std::optional<MessageEntity> lastMessage;
    qint64 unreadCount = 0;
    qint64 unreadMentions = 0;
    qint64 myLastReadSeq = 0;
    std::optional<QString> myRole;
    // Nothing here recomputes it: once `mutedUntil` passes, a record kept in memory still says
    // muted until it is mapped again or updated.
    bool isMuted = false;  // at the moment of mapping
    std::optional<common::DateTime> mutedUntil;
    QList<ConversationMemberEntity> membersPreview;
    qint64 memberCount = 0;
    // Three states: none is not the same as false. `if (isOnline)` only tests that a value is
    // present, so it also passes for a held false; compare with true instead. The same goes for
    // `isInCall`.
    std::optional<bool> isOnline;
    std::optional<PresenceLevel> presenceLevel;
    std::optional<qint64> presenceVersion;
    std::optional<common::DateTime> lastSeenAt;
    std::optional<bool> isInCall;
    bool isMeeting = false;
    std::optional<QString> photoUrl;
    std::optional<QString> photoLargeUrl;
    std::optional<QString> agentId;
    std::optional<ConversationAgentEntity> agent;
    std::optional<ConversationSupportEntity> support;

    // Calls are offered except in external, support and archived conversations.
    bool canCall() const {
        // An absent `kind` compares unequal to `external`, so a conversation of unknown kind, with
        // no support part and no archive time, can be called.
        return kind != ConversationKind::external && !support.has_value() && !archivedAt.has_value();
    }

    // Compares the whole state, counters and last message included: two snapshots with the same
    // `id` but `unreadCount` 2 and 3 are unequal. Match on `id` to find the same conversation.
    bool operator==(const ConversationEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationEntity& record, size_t seed = 0);

struct ConversationsPageEntity {
    QList<ConversationEntity> conversations;
    std::optional<QString> nextCursor;

    bool operator==(const ConversationsPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationsPageEntity& record, size_t seed = 0);

}  // namespace conversation_domain
