/*
 * Builds chat rows and reads their metadata. The named constructors set the fields all kinds share
 * through base() and then fill in those of their own kind, while withMetadata() returns a changed
 * copy and leaves the row as it was.
 */
#include "shared/widgets/chat/chat_row.h"

namespace shared {

// The part before the first colon: "m7:2" gives "m7", and an id without a colon is returned whole.
QString messageIdOfRow(const QString& rowId) {
    const qsizetype colon = rowId.indexOf(u':');
    return colon < 0 ? rowId : rowId.left(colon);
}

QString ChatRow::messageId() const { return messageIdOfRow(id); }

// A row without metadata and a missing key both give an invalid QVariant, so callers can compare
// without checking first.
QVariant ChatRow::meta(const QString& key) const { return metadata ? metadata->value(key) : QVariant(); }

ChatRow ChatRow::withMetadata(const ChatRowMetadata& added) const {
    ChatRow copy = *this;
    ChatRowMetadata merged = metadata.value_or(ChatRowMetadata());
    // An added value replaces one with the same key; other keys stay. The copy has metadata even
    // when both sides are empty.
    for (auto it = added.cbegin(); it != added.cend(); ++it) merged.insert(it.key(), it.value());
    copy.metadata = std::move(merged);
    return copy;
}

namespace {
ChatRow base(ChatRowKind kind, QString id, QString authorId, common::DateTime createdAt) {
    ChatRow row;
    row.kind = kind;
    row.id = std::move(id);
    row.authorId = std::move(authorId);
    row.createdAt = createdAt;
    return row;
}
}  // namespace

ChatRow ChatRow::textRow(QString id, QString authorId, common::DateTime createdAt, QString text) {
    ChatRow row = base(ChatRowKind::text, std::move(id), std::move(authorId), createdAt);
    row.text = std::move(text);
    return row;
}

ChatRow ChatRow::systemRow(QString id, QString authorId, common::DateTime createdAt, QString text) {
    ChatRow row = base(ChatRowKind::system, std::move(id), std::move(authorId), createdAt);
    row.text = std::move(text);
    return row;
}

ChatRow ChatRow::imageRow(QString id, QString authorId, common::DateTime createdAt, QString source,
                          std::optional<QString> caption) {
    ChatRow row = base(ChatRowKind::image, std::move(id), std::move(authorId), createdAt);
    row.source = std::move(source);
    // Without a caption the text stays unset, not empty.
    row.text = std::move(caption);
    return row;
}

ChatRow ChatRow::fileRow(QString id, QString authorId, common::DateTime createdAt, QString source, QString name,
                         qint64 size, QString mimeType) {
    ChatRow row = base(ChatRowKind::file, std::move(id), std::move(authorId), createdAt);
    row.source = std::move(source);
    row.name = std::move(name);
    row.size = size;
    row.mimeType = std::move(mimeType);
    return row;
}

ChatRow ChatRow::customRow(QString id, QString authorId, common::DateTime createdAt, ChatRowMetadata metadata) {
    ChatRow row = base(ChatRowKind::custom, std::move(id), std::move(authorId), createdAt);
    row.metadata = std::move(metadata);
    return row;
}

}  // namespace shared
