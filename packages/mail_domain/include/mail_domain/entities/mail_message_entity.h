#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "mail_domain/entities/mail_address_entity.h"

namespace mail_domain {

// One listed attachment; inline pictures of the HTML body are not listed.
struct MailAttachmentEntity {
    QString name = QStringLiteral("attachment");
    qint64 size = 0;  // bytes

    bool operator==(const MailAttachmentEntity&) const = default;
};

// One message as the mail screens show it.
struct MailMessageEntity {
    QString id;
    std::optional<QString> threadId;
    // Where the message is shown: the listed folder when it is in it, else its
    // first system folder, else its first mailbox; for a sent one, Sent.
    QString folderId;
    MailAddressEntity from;
    QList<MailAddressEntity> to;
    QList<MailAddressEntity> cc;
    QString subject;
    QString body;                 // plain text; empty unless the whole message was read
    std::optional<QString> html;  // only for a whole message with HTML parts
    std::optional<QString> serverPreview;
    bool hasAttachment = false;  // the server's flag
    bool isDraft = false;
    int threadSize = 1;                // 1 when the thread was not read
    QList<MailAddressEntity> senders;  // distinct senders of the thread, earliest first
    common::DateTime date;             // local time
    bool isRead = false;
    bool isStarred = false;
    QList<MailAttachmentEntity> attachments;
    QList<QString> tags;  // tag ids, in the order of the keywords

    // The server's preview (or the body without one) with every run of white
    // space made one blank, trimmed.
    QString preview() const;
    bool hasAttachments() const { return hasAttachment || !attachments.isEmpty(); }

    // A copy with the given fields replaced.
    MailMessageEntity copyWith(std::optional<std::optional<QString>> html = std::nullopt,
                               std::optional<bool> isRead = std::nullopt,
                               std::optional<bool> isStarred = std::nullopt) const;

    bool operator==(const MailMessageEntity&) const = default;
};

}  // namespace mail_domain
