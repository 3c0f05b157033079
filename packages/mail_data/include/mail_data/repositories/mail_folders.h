#pragma once

#include <QList>

#include "common/json.h"
#include "mail_domain/entities/mail_folder_entity.h"
#include "mail_domain/entities/mailbox_entity.h"

namespace mail_data {

// How JMAP mailboxes become folders and how the tag list is read.
class MailFolders {
public:
    // The kind a role gives ("inbox", "drafts", "sent", "archive", "junk",
    // "trash"); none for any other role or none.
    static std::optional<mail_domain::MailFolderKind> kindOfRole(const common::Json& role);
    // The kind of the mailbox `all[index]`: by role; custom under a parent; by
    // name; a kind found by name is custom when another mailbox holds it by role.
    static mail_domain::MailFolderKind kindOfMailbox(const QList<common::Json>& all, qsizetype index);
    // A tag's colour: a number with alpha forced to 0xFF, "#rgb", "#rrggbb"
    // or "aarrggbb" text, else the palette entry of its position.
    static quint32 tagColor(const common::Json& value, qsizetype position);
    // The tags of the inbox's metadata ("vendor.quorvel" → "tags", or the flat
    // "vendor.quorvel/tags"; a text is read as JSON first).
    static QList<mail_domain::MailTagEntity> tagsOf(const common::Json& metadata);
};

}  // namespace mail_data
