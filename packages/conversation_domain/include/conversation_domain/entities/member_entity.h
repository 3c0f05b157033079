#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"

namespace conversation_domain {

enum class PresenceLevel { active, idle, offline };

// "PresenceLevel." and the value's name.
QString toString(PresenceLevel level);

// A custom status. The mapping trims both texts and never leaves both empty.
struct MemberStatusEntity {
    QString emoji;
    QString text;
    std::optional<common::DateTime> expiresAt;  // none: does not expire

    // In force until strictly before its end.
    bool isActive(const common::DateTime& now = common::DateTime::now()) const;
    // The emoji and the text joined by one blank, leaving out an empty one.
    QString label() const;

    bool operator==(const MemberStatusEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MemberStatusEntity& record, size_t seed = 0);

struct ConversationMemberEntity {
    QString ssoId;
    QString email;
    QString firstName;
    QString lastName;
    QString displayName;
    bool isActive = false;
    std::optional<bool> isOnline;
    std::optional<common::DateTime> lastSeenAt;
    std::optional<QString> photoUrl;
    std::optional<QString> role;
    std::optional<common::DateTime> joinedAt;
    qint64 lastReadSeq = 0;
    std::optional<common::DateTime> mutedAt;
    std::optional<MemberStatusEntity> status;

    // The status while it is in force, so an expired one stops showing
    // without any update of the record.
    std::optional<MemberStatusEntity> activeStatus(const common::DateTime& now = common::DateTime::now()) const;

    bool operator==(const ConversationMemberEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationMemberEntity& record, size_t seed = 0);

}  // namespace conversation_domain
