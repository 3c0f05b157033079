/*
 * Reads conversation members and unread counters from JSON and maps them to the domain.
 * ConversationMemberApiDto nests the user and the status, and UnreadSummaryApiDto nests counters
 * by kind and for meetings; the toEntity of the outer record is the way to the domain for the
 * whole. These records have no writeTo, so they become JSON through toJson, and JsonTextWriter
 * does not take them.
 */
#pragma once

#include <optional>

#include <QString>

#include "common/json.h"
#include "conversation_data/models/keyed_records.h"
#include "conversation_domain/entities/member_entity.h"
#include "conversation_domain/entities/unread_entity.h"

namespace conversation_data {

struct MemberStatusApiDto {
    std::optional<QString> text;
    std::optional<QString> emoji;
    std::optional<QString> expiresAt;

    static MemberStatusApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    // None when emoji and text are both blank, whatever the expiry says.
    std::optional<conversation_domain::MemberStatusEntity> toEntity() const;
    bool operator==(const MemberStatusApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MemberStatusApiDto& record, size_t seed = 0);

// Adds isOnline and lastSeenAt to what MessageSenderApiDto knows of a person. The two types are
// unrelated, so personName and mentionNames do not take this one.
struct ConversationMemberUserApiDto {
    std::optional<QString> ssoId;
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> displayName;
    std::optional<bool> isActive;
    std::optional<QString> photoUrl;
    std::optional<bool> isOnline;
    std::optional<QString> lastSeenAt;

    static ConversationMemberUserApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ConversationMemberUserApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationMemberUserApiDto& record, size_t seed = 0);

struct ConversationMemberApiDto {
    // A member can be without a user, so check this before reading a name or the SSO id.
    std::optional<ConversationMemberUserApiDto> user;
    std::optional<QString> role;
    std::optional<QString> joinedAt;
    std::optional<qint64> lastReadSeq;
    std::optional<QString> mutedAt;
    std::optional<MemberStatusApiDto> status;

    static ConversationMemberApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    conversation_domain::ConversationMemberEntity toEntity() const;
    bool operator==(const ConversationMemberApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationMemberApiDto& record, size_t seed = 0);

struct UnreadCountsApiDto {
    // Absent and 0 are unequal: a record without the counter differs from one that reports zero.
    std::optional<qint64> unreadConversations;
    std::optional<qint64> totalUnread;
    std::optional<qint64> totalUnreadMentions;

    static UnreadCountsApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    conversation_domain::UnreadCountsEntity toEntity() const;
    bool operator==(const UnreadCountsApiDto&) const = default;
    QString toString() const;
};

// The hash of KeyedRecords calls this for each entry with seed 0 and adds up the results, so
// byKind cannot be hashed without it.
size_t qHash(const UnreadCountsApiDto& record, size_t seed = 0);

struct UnreadSummaryApiDto {
    std::optional<qint64> unreadConversations;
    std::optional<qint64> totalUnread;
    std::optional<qint64> totalUnreadMentions;
    // Keys are unique and keep the place of their first insert: inserting a=1, b=2, a=3 leaves a=3
    // followed by b=2.
    std::optional<KeyedRecords<UnreadCountsApiDto>> byKind;
    // The totals above are kept as they were sent, so they can differ from those of the entity
    // when this is not zero.
    std::optional<UnreadCountsApiDto> meetings;

    static UnreadSummaryApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    // Takes the meeting counters out of the total and of the group counters.
    conversation_domain::UnreadSummaryEntity toEntity() const;
    bool operator==(const UnreadSummaryApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const UnreadSummaryApiDto& record, size_t seed = 0);

}  // namespace conversation_data
