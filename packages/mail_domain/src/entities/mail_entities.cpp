/*
 * Works out shown texts and lookups from the entities' stored fields and leaves the entities
 * themselves unchanged. Initials build on the display text, so both follow the same choice between
 * name and address. Access errors are turned into names and back through one table, while a
 * failure object is asked for its typed error directly.
 */
#include <QRegularExpression>

#include "mail_domain/entities/mail_access_failure.h"
#include "mail_domain/entities/mail_address_entity.h"
#include "mail_domain/entities/mail_folder_entity.h"
#include "mail_domain/entities/mail_message_entity.h"
#include "mail_domain/entities/mailbox_entity.h"

namespace mail_domain {

QString MailAddressEntity::display() const {
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? email : trimmed;
}

QString MailAddressEntity::initials() const {
    static const QRegularExpression separators(QStringLiteral("[\\s.@_-]+"));
    const QStringList pieces = display().split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return QStringLiteral("?");
    QString out;
    for (qsizetype i = 0; i < pieces.size() && i < 2; ++i) out += pieces[i].left(1).toUpper();
    return out;
}

QString MailMessageEntity::preview() const {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // A server preview that is present but empty still wins over the body. The text is copied
    // first because replace edits in place.
    return QString(serverPreview.value_or(body)).replace(blanks, QStringLiteral(" ")).trimmed();
}

MailMessageEntity MailMessageEntity::copyWith(std::optional<std::optional<QString>> html, std::optional<bool> isRead,
                                              std::optional<bool> isStarred) const {
    MailMessageEntity copy = *this;
    // The outer optional says whether to replace, the inner one is the new value: an empty inner
    // optional clears the HTML, an absent outer one keeps it.
    if (html) copy.html = *html;
    if (isRead) copy.isRead = *isRead;
    if (isStarred) copy.isStarred = *isStarred;
    return copy;
}

QString mailFolderKindName(MailFolderKind kind) {
    switch (kind) {
        case MailFolderKind::inbox: return QStringLiteral("Inbox");
        case MailFolderKind::starred: return QStringLiteral("Starred");
        case MailFolderKind::drafts: return QStringLiteral("Drafts");
        case MailFolderKind::scheduled: return QStringLiteral("Scheduled");
        case MailFolderKind::sent: return QStringLiteral("Sent");
        case MailFolderKind::archive: return QStringLiteral("Archive");
        case MailFolderKind::spam: return QStringLiteral("Spam");
        case MailFolderKind::trash: return QStringLiteral("Trash");
        // A custom folder has no fixed name, so it falls through to the empty string.
        case MailFolderKind::custom: break;
    }
    return {};
}

std::optional<MailFolderEntity> MailboxEntity::folderOf(MailFolderKind kind) const {
    for (const MailFolderEntity& folder : folders)
        if (folder.kind == kind) return folder;
    return std::nullopt;
}

namespace {
struct AccessName {
    MailAccessError error;
    const char* name;
};
constexpr AccessName kAccessNames[] = {{MailAccessError::notAMember, "notAMember"},
                                       {MailAccessError::noMailbox, "noMailbox"},
                                       {MailAccessError::mailboxSuspended, "mailboxSuspended"},
                                       {MailAccessError::mailSuspended, "mailSuspended"},
                                       {MailAccessError::other, "other"}};
}  // namespace

QString mailAccessErrorName(MailAccessError error) {
    for (const AccessName& entry : kAccessNames)
        if (entry.error == error) return QString::fromLatin1(entry.name);
    return QStringLiteral("other");
}

std::optional<MailAccessError> mailAccessErrorFromName(const QString& name) {
    // The match is exact, letter case included. An unknown name gives none, not `other`.
    for (const AccessName& entry : kAccessNames)
        if (name == QLatin1String(entry.name)) return entry.error;
    return std::nullopt;
}

std::optional<MailAccessError> mailAccessErrorOf(const common::FailurePtr& failure) {
    if (!failure) return std::nullopt;
    // The type decides, not the text: a plain ServerFailure holding "noMailbox" gives none.
    if (const auto* access = failure->as<MailAccessFailure>()) return access->accessError();
    return std::nullopt;
}

}  // namespace mail_domain
