#pragma once

#include <QMap>

#include "conversation_domain/entities/conversation_kind.h"

namespace conversation_domain {

struct UnreadCountsEntity {
    qint64 unreadConversations = 0;
    qint64 totalUnread = 0;
    qint64 totalUnreadMentions = 0;

    bool operator==(const UnreadCountsEntity&) const = default;
    QString toString() const;
};

size_t qHash(const UnreadCountsEntity& record, size_t seed = 0);

// The unread counters; meeting conversations are counted under `meetings`
// only, and taken out of `total` and of the group counters.
struct UnreadSummaryEntity {
    UnreadCountsEntity total;
    // Only the kinds the server reported.
    QMap<ConversationKind, UnreadCountsEntity> byKind;
    UnreadCountsEntity meetings;

    bool operator==(const UnreadSummaryEntity&) const = default;
    QString toString() const;
};

size_t qHash(const UnreadSummaryEntity& record, size_t seed = 0);

}  // namespace conversation_domain
