#pragma once

#include <QString>

namespace mail_domain {

// The kinds of folders, in the order the system folders are listed.
// `starred` and usually `scheduled` are made up by the client.
enum class MailFolderKind { inbox, starred, drafts, scheduled, sent, archive, spam, trash, custom };

// The shown name of a system folder's kind ("Inbox", …); empty for custom.
QString mailFolderKindName(MailFolderKind kind);

// The ids of the two folders the client makes up.
inline const QString kStarredFolderId = QStringLiteral("starred");
inline const QString kScheduledFolderId = QStringLiteral("scheduled");

struct MailFolderEntity {
    QString id;  // a JMAP mailbox id, or "starred" / "scheduled"
    QString name;
    MailFolderKind kind = MailFolderKind::custom;
    int unreadEmails = 0;
    int totalEmails = 0;

    bool operator==(const MailFolderEntity&) const = default;
};

}  // namespace mail_domain
