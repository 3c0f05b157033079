#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "common/date_time.h"

namespace shared {

enum class ChatRowKind { text, image, file, system, custom };

// The delivery mark of a row; rows of other people's messages carry none.
enum class ChatRowStatus { sending, sent, delivered, seen, error };

// Drawing hints of a row by key ("mentions", "replyTo", "reactions", ...).
// The values are the view records below, plain values, or records of the
// features (a poll, meeting notes), which the list hands back to them.
using ChatRowMetadata = QVariantMap;

// One row of the chat list. Rows are values: a change is always a new row
// with the same id. Which fields count depends on the kind: `text` for text
// and system rows (an image row's caption), `source`, `name`, `size` and
// `mimeType` for file rows (`source` also for the image row), metadata only
// for custom rows.
struct ChatRow {
    ChatRowKind kind = ChatRowKind::text;
    QString id;
    QString authorId;
    common::DateTime createdAt;
    std::optional<ChatRowStatus> status;
    std::optional<ChatRowMetadata> metadata;
    std::optional<common::DateTime> failedAt;

    std::optional<QString> text;
    QString source;
    QString name;
    qint64 size = 0;
    QString mimeType;

    // The id of the message behind the row: the id up to its first ":".
    QString messageId() const;
    // The metadata value of `key`; an invalid variant when there is none.
    QVariant meta(const QString& key) const;
    // A copy whose metadata is its own with `added` on top (the new keys win).
    ChatRow withMetadata(const ChatRowMetadata& added) const;

    static ChatRow textRow(QString id, QString authorId, common::DateTime createdAt, QString text);
    static ChatRow systemRow(QString id, QString authorId, common::DateTime createdAt, QString text);
    static ChatRow imageRow(QString id, QString authorId, common::DateTime createdAt, QString source,
                            std::optional<QString> caption);
    static ChatRow fileRow(QString id, QString authorId, common::DateTime createdAt, QString source, QString name,
                           qint64 size, QString mimeType);
    static ChatRow customRow(QString id, QString authorId, common::DateTime createdAt, ChatRowMetadata metadata);

    bool operator==(const ChatRow&) const = default;
};

// The part of a row id before its first ":".
QString messageIdOfRow(const QString& rowId);

}  // namespace shared

Q_DECLARE_METATYPE(shared::ChatRow)
