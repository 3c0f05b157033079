#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "mail_domain/entities/mail_address_entity.h"
#include "mail_domain/entities/mail_folder_entity.h"

namespace mail_domain {

struct MailTagEntity {
    QString id;
    QString name;
    quint32 color = 0;  // ARGB, alpha in the top byte

    bool operator==(const MailTagEntity&) const = default;
};

// The signed-in user's mailbox.
struct MailboxEntity {
    MailAddressEntity address;
    QString label = QStringLiteral("Personal mailbox");
    QList<MailFolderEntity> folders;  // system folders in kind order, then custom ones
    QList<MailTagEntity> tags;

    // The first folder of that kind.
    std::optional<MailFolderEntity> folderOf(MailFolderKind kind) const;

    bool operator==(const MailboxEntity&) const = default;
};

// Why the user cannot use mail. The repository gives one of the first four
// inside a ServerFailure.
enum class MailAccessError { notAMember, noMailbox, mailboxSuspended, mailSuspended, other };

// The wire form of an access error inside a failure's error object.
QString mailAccessErrorName(MailAccessError error);
std::optional<MailAccessError> mailAccessErrorFromName(const QString& name);

}  // namespace mail_domain
