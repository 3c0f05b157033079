#pragma once

#include <optional>

#include <QList>
#include <QMetaType>
#include <QString>

#include "common/date_time.h"
#include "shared/widgets/chat/chat_row.h"

// The records that the chat list reads from a row's metadata to draw quotes,
// forwarding labels, reactions and thread previews.
namespace shared {

// The quoted message of a reply ("replyTo").
struct ReplyQuote {
    QString authorName;
    QString previewText;
    std::optional<qint64> seq;

    bool operator==(const ReplyQuote&) const = default;
};

// Where a forwarded message came from ("forwarded").
struct ForwardedFrom {
    QString senderName;

    bool operator==(const ForwardedFrom&) const = default;
};

// One emoji's reactions ("reactions" holds a list of them).
struct MessageReaction {
    QString emoji;
    qint64 count = 0;
    bool mine = false;

    bool operator==(const MessageReaction&) const = default;
};

// A reply under a thread post ("latestReply", "replies"); the latest-reply
// preview carries no rows.
struct PostReplyPreview {
    QString authorName;
    QString previewText;
    std::optional<common::DateTime> sentAt;
    std::optional<QString> photoUrl;
    QList<ChatRow> rows;

    bool operator==(const PostReplyPreview&) const = default;
};

}  // namespace shared

Q_DECLARE_METATYPE(shared::ReplyQuote)
Q_DECLARE_METATYPE(shared::ForwardedFrom)
Q_DECLARE_METATYPE(shared::MessageReaction)
Q_DECLARE_METATYPE(shared::PostReplyPreview)
