#pragma once

#include <optional>

#include <QHash>
#include <QList>

#include "common/date_time.h"
#include "common/json.h"
#include "mail_domain/entities/mail_folder_entity.h"
#include "mail_domain/entities/mail_message_entity.h"

namespace mail_data {

// The properties every listing asks of an Email, and of its body parts.
extern const QStringList kEmailProperties;
extern const QStringList kBodyProperties;

// What one Email object is mapped with besides itself.
struct MailMessageContext {
    std::optional<common::DateTime> date;  // replaces the received time (scheduled, sent)
    std::optional<QString> preferredFolderId;
    QHash<QString, QList<mail_domain::MailAddressEntity>> senders;  // thread id → distinct senders
    QHash<QString, int> threadSizes;                                // thread id → number of messages
    bool whole = false;                                             // read the bodies too
};

class MailMessages {
public:
    // One Email object as a message; `folders` is the repository's folder map.
    static mail_domain::MailMessageEntity message(const common::Json& email,
                                                  const QHash<QString, mail_domain::MailFolderEntity>& folders,
                                                  const MailMessageContext& context = {});
    // A folder's page from the results of its four invocations ("Email/query",
    // "Email/get", "Thread/get", the senders' "Email/get"), in the query's
    // order; ids without an object are left out.
    static QList<mail_domain::MailMessageEntity> page(const common::Json& query, const common::Json& emails,
                                                      const common::Json& threads, const common::Json& senders,
                                                      const QString& folderId,
                                                      const QHash<QString, mail_domain::MailFolderEntity>& folders);
    // Thread id → number of "emailIds", from a "Thread/get" result.
    static QHash<QString, int> threadSizes(const common::Json& threads);
    // Thread id → distinct senders (by lower-cased address), earliest first,
    // from an "Email/get" result of "threadId", "from" and "receivedAt".
    static QHash<QString, QList<mail_domain::MailAddressEntity>> threadSenders(const common::Json& emails);
    // The addresses of a JMAP address list; elements that are no objects are skipped.
    static QList<mail_domain::MailAddressEntity> addresses(const common::Json& list);
    // The JMAP form of an address: "name" (trimmed, only when not empty), then "email".
    static common::Json addressJson(const mail_domain::MailAddressEntity& address);
    // The objects of a result's "list".
    static QList<common::Json> listOf(const common::Json& result);
    // The text under `key`; none when missing or of another type.
    static std::optional<QString> text(const common::Json& object, const char* key);
    // A time text of the server in local time; none when it does not read.
    static std::optional<common::DateTime> localTime(const common::Json& value);
    // A number's integer part; 0 for anything else.
    static qint64 integer(const common::Json& value);
};

}  // namespace mail_data
