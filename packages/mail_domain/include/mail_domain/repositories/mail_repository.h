#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "mail_domain/entities/mail_filter.h"
#include "mail_domain/entities/mail_message_entity.h"
#include "mail_domain/entities/mailbox_entity.h"

namespace mail_domain {

// The user's mail. Every operation completes with a failure or its value and
// never throws.
class MailRepository {
public:
    static constexpr int kPageSize = 30;

    virtual ~MailRepository() = default;

    virtual QCoro::Task<common::Result<MailboxEntity>> getMailbox() = 0;
    // At most kPageSize messages of a folder (a mailbox id, "starred" or
    // "scheduled"), newest first, one per thread, from `position`.
    virtual QCoro::Task<common::Result<QList<MailMessageEntity>>> getMessages(MailFilter filter, QString folderId,
                                                                              int position, QString query) = 0;
    // Whole messages of a thread, in thread order.
    virtual QCoro::Task<common::Result<QList<MailMessageEntity>>> getThread(QString threadId) = 0;
    virtual QCoro::Task<common::Result<MailMessageEntity>> getMessage(QString id) = 0;
    // Moves (to `folderId`), marks read or stars a message, with the rest of
    // its conversation in the same folders; the message after the change.
    virtual QCoro::Task<common::Result<MailMessageEntity>> updateMessage(QString id, std::optional<QString> folderId,
                                                                         std::optional<bool> isRead,
                                                                         std::optional<bool> isStarred) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> markFolderRead(QString folderId) = 0;
    virtual QCoro::Task<common::Result<QList<MailAddressEntity>>> searchDirectory(QString text) = 0;
    // Sends a plain-text message. `inReplyTo` names the answered message, whose
    // thread the new one joins; `bcc` receives blind copies.
    virtual QCoro::Task<common::Result<MailMessageEntity>> send(QString body, QList<MailAddressEntity> cc,
                                                                QString subject, QList<MailAddressEntity> to,
                                                                QList<MailAddressEntity> bcc,
                                                                std::optional<QString> inReplyTo) = 0;
};

}  // namespace mail_domain
