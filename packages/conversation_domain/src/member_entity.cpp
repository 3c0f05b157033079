/*
 * Decides whether a member's status still applies and builds its display text.
 */
#include "conversation_domain/entities/member_entity.h"

namespace conversation_domain {

// A status without an expiry stays active whatever the time.
bool MemberStatusEntity::isActive(const common::DateTime& now) const { return !expiresAt || expiresAt->isAfter(now); }

QString MemberStatusEntity::label() const {
    // The space appears just when both parts exist; with both empty the label is empty.
    if (emoji.isEmpty()) return text;
    if (text.isEmpty()) return emoji;
    return emoji + QLatin1Char(' ') + text;
}

std::optional<MemberStatusEntity> ConversationMemberEntity::activeStatus(const common::DateTime& now) const {
    if (status && status->isActive(now)) return status;
    return std::nullopt;
}

}  // namespace conversation_domain
