#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

// The messages of one inbox conversation, newest first.
namespace crm_domain {

struct CrmMessageAttachmentEntity {
    QString title;  // trimmed; may be empty
    QString type;   // the attachment kind as the service names it
    std::optional<QString> contentType;
    std::optional<qint64> size;  // bytes
    std::optional<QString> url;  // the address to show
    std::optional<QString> thumbUrl;
    std::optional<QString> downloadUrl;
    std::optional<qint64> width;
    std::optional<qint64> height;

    // Independent of each other: a voice note sent as video is both.
    bool isAudio() const {
        return type == QLatin1String("audio") || type == QLatin1String("voice") || contentIs(QLatin1String("audio/"));
    }
    bool isVideo() const { return type == QLatin1String("video") || contentIs(QLatin1String("video/")); }
    bool isImage() const { return type == QLatin1String("image") || contentIs(QLatin1String("image/")); }
    bool operator==(const CrmMessageAttachmentEntity&) const = default;
    QString toString() const;

private:
    bool contentIs(QLatin1String prefix) const { return contentType && contentType->startsWith(prefix); }
};

struct CrmMessageEntity {
    qint64 id = 0;
    bool isOutbound = false;
    QString author;
    QString authorName;  // trimmed
    bool isByAutomation = false;
    QString text;
    QString type = QStringLiteral("text");  // the message kind
    std::optional<CrmMessageAttachmentEntity> attachment;
    bool isDeleted = false;
    QString status = QStringLiteral("sent");
    std::optional<QString> errorMessage;     // never empty
    std::optional<common::DateTime> readAt;  // local, as the two below
    std::optional<common::DateTime> editedAt;
    std::optional<common::DateTime> createdAt;

    // Any error text marks a message failed, whatever its status.
    bool hasFailed() const { return status == QLatin1String("failed") || errorMessage.has_value(); }
    bool operator==(const CrmMessageEntity&) const = default;
    QString toString() const;
};

struct CrmMessagesPageEntity {
    std::optional<qint64> next;  // none when there is no further page
    QList<CrmMessageEntity> messages;

    bool operator==(const CrmMessagesPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const CrmMessageAttachmentEntity& record, size_t seed = 0);
size_t qHash(const CrmMessageEntity& record, size_t seed = 0);
size_t qHash(const CrmMessagesPageEntity& record, size_t seed = 0);

}  // namespace crm_domain
