/*
 * Makes the mail data that the screen tests put into their repository: a fixed mailbox with nine
 * folders and two tags, and messages whose ids, texts and dates can be foreseen. message()
 * supplies the defaults, messages() repeats it for a list, and unread() and starred() change a
 * single flag of a copy.
 */
#pragma once

#include <QDateTime>

#include "mail_domain/entities/mail_message_entity.h"
#include "mail_domain/entities/mailbox_entity.h"

// Small mailboxes and messages for the mail screens' tests.
namespace mail_samples {

using mail_domain::MailAddressEntity;
using mail_domain::MailboxEntity;
using mail_domain::MailFolderEntity;
using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;

inline const MailAddressEntity kMe{QStringLiteral("me@quorvel.test"), QStringLiteral("Ana Pop")};

// The name comes first here but the address comes first in the entity, so the two are swapped on
// the way.
inline MailAddressEntity person(const QString& name, const QString& email) { return MailAddressEntity{email, name}; }

// The system folders (inbox 3 unread of 10, drafts 2, spam none) and one
// custom folder, two tags.
inline MailboxEntity sampleMailbox() {
    MailboxEntity box;
    box.address = kMe;
    // The two numbers are the unread and the total count. The inbox has to stay first, since the
    // sidebar test changes its counter through folders[0].
    box.folders = {
        {QStringLiteral("inbox"), QStringLiteral("Inbox"), MailFolderKind::inbox, 3, 10},
        {QStringLiteral("starred"), QStringLiteral("Starred"), MailFolderKind::starred, 1, 4},
        {QStringLiteral("drafts"), QStringLiteral("Drafts"), MailFolderKind::drafts, 0, 2},
        {QStringLiteral("scheduled"), QStringLiteral("Scheduled"), MailFolderKind::scheduled, 0, 1},
        {QStringLiteral("sent"), QStringLiteral("Sent"), MailFolderKind::sent, 0, 5},
        {QStringLiteral("archive"), QStringLiteral("Archive"), MailFolderKind::archive, 2, 7},
        {QStringLiteral("spam"), QStringLiteral("Spam"), MailFolderKind::spam, 0, 0},
        {QStringLiteral("trash"), QStringLiteral("Trash"), MailFolderKind::trash, 1, 3},
        {QStringLiteral("clients"), QStringLiteral("Clients"), MailFolderKind::custom, 1, 4},
    };
    // The colours are written as alpha, red, green, blue, so the leading FF makes them opaque.
    box.tags = {{QStringLiteral("urgent"), QStringLiteral("Urgent"), 0xFFE5484D},
                {QStringLiteral("finance"), QStringLiteral("Finance"), 0xFF2BB673}};
    return box;
}

// A message of the inbox from Lee, read, in a thread of its own id.
inline MailMessageEntity message(const QString& id, const QString& subject = {}, const QDateTime& date = {}) {
    MailMessageEntity m;
    m.id = id;
    // message("c1") is in thread "Tc1", so it opens as a conversation of one unless a test sets
    // another thread id.
    m.threadId = QStringLiteral("T") + id;
    m.folderId = QStringLiteral("inbox");
    m.from = person(QStringLiteral("Lee Moran"), QStringLiteral("lee@quorvel.test"));
    m.to = {kMe};
    m.subject = subject.isEmpty() ? QStringLiteral("Subject ") + id : subject;
    m.serverPreview = QStringLiteral("Preview of ") + id;
    // The default date is 5 March 2024 at 10:00, the day before the fixture's clock.
    m.date = common::DateTime::fromQDateTime(date.isValid() ? date : QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    m.isRead = true;
    return m;
}

inline QList<MailMessageEntity> messages(int count, const QString& prefix = QStringLiteral("m")) {
    QList<MailMessageEntity> list;
    // messages(3) gives m0, m1 and m2, all with the same default date; a count of zero gives an
    // empty list.
    for (int i = 0; i < count; ++i) list.append(message(prefix + QString::number(i)));
    return list;
}

// The message is taken by value, so the caller's own copy keeps its flag.
inline MailMessageEntity unread(MailMessageEntity m) {
    m.isRead = false;
    return m;
}
inline MailMessageEntity starred(MailMessageEntity m) {
    m.isStarred = true;
    return m;
}

}  // namespace mail_samples
