#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "conversation_domain/entities/attachment_entity.h"

namespace conversation_domain {

// The kinds of shared item a page can be asked for.
enum class SharedItemsTab { media, files, voice, links };

QString wireValue(SharedItemsTab tab);
// "SharedItemsTab." and the value's name.
QString toString(SharedItemsTab tab);

struct SharedItemEntity {
    QString messageId;
    std::optional<qint64> seq;
    QString senderId;
    std::optional<QString> senderName;
    std::optional<common::DateTime> sentAt;
    std::optional<AttachmentEntity> attachment;
    std::optional<QString> url;

    bool operator==(const SharedItemEntity&) const = default;
    QString toString() const;
};

size_t qHash(const SharedItemEntity& record, size_t seed = 0);

struct SharedItemsPageEntity {
    QList<SharedItemEntity> items;
    std::optional<QString> nextCursor;  // none: no further page

    bool operator==(const SharedItemsPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const SharedItemsPageEntity& record, size_t seed = 0);

}  // namespace conversation_domain
