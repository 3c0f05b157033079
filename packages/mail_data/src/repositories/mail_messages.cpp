/*
 * Turns the replies of JMAP email calls into message entities. page() is the path for a folder
 * list: it prepares thread sizes and senders in a context, then has message() build one entity per
 * id of the query. message() can also be given a context that asks for the bodies or fixes the
 * date. Values of the wrong type are treated as missing, so a single odd field costs a default and
 * not the whole page.
 */
#include "mail_data/repositories/mail_messages.h"
#include "mail_data/sources/jmap_field.h"

#include <algorithm>
#include <cmath>

#include <QSet>

#include "mail_data/repositories/mail_bodies.h"

namespace mail_data {

using common::Json;
using mail_domain::MailAddressEntity;
using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;

// message() reads each of these, and one taken out would silently turn into its default there. The
// body lists and "bodyValues", which a whole message needs, are not included.
const QStringList kEmailProperties = {
    QStringLiteral("id"),         QStringLiteral("threadId"), QStringLiteral("mailboxIds"),
    QStringLiteral("keywords"),   QStringLiteral("from"),     QStringLiteral("to"),
    QStringLiteral("cc"),         QStringLiteral("subject"),  QStringLiteral("receivedAt"),
    QStringLiteral("sentAt"),     QStringLiteral("preview"),  QStringLiteral("hasAttachment"),
    QStringLiteral("attachments")};
// MailBodies pairs and sorts out parts by "partId" and "type"; name, size, disposition and cid
// serve the attachment list in message().
const QStringList kBodyProperties = {QStringLiteral("partId"), QStringLiteral("blobId"), QStringLiteral("size"),
                                     QStringLiteral("name"),   QStringLiteral("type"),   QStringLiteral("disposition"),
                                     QStringLiteral("cid")};

namespace {

QString stringOr(const Json& object, const char* key, const QString& fallback = {}) {
    const Json& value = jmapField(object, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : fallback;
}

// JMAP writes sets such as keywords and mailboxIds as objects, with the members as keys. The
// values are not looked at.
QStringList keysOf(const Json& object) {
    QStringList keys;
    if (!object.is_object()) return keys;
    for (const auto& [key, value] : object.items()) keys.append(QString::fromStdString(key));
    return keys;
}

}  // namespace

// Null for anything that is no text or does not parse, which leaves the choice of a substitute to
// the caller.
std::optional<common::DateTime> MailMessages::localTime(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto parsed = common::DateTime::tryParse(QString::fromStdString(value.get<std::string>()));
    if (!parsed) return std::nullopt;
    return parsed->toLocal();
}

std::optional<QString> MailMessages::text(const Json& object, const char* key) {
    const Json& value = jmapField(object, key);
    if (!value.is_string()) return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

qint64 MailMessages::integer(const Json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The cast below is defined only for values that fit 64 bits. 9e18 lies just under the
        // limit of about 9.22e18; beyond it, and for NaN or infinity, the result is 0.
        if (!std::isfinite(number) || std::abs(number) > 9e18) return 0;
        return qint64(number);
    }
    return 0;
}

// Returns copies of the entries, so pointers into the result hold only as long as the returned
// list does.
QList<Json> MailMessages::listOf(const Json& result) {
    QList<Json> out;
    const Json& list = jmapField(result, "list");
    if (!list.is_array()) return out;
    for (const Json& item : list)
        if (item.is_object()) out.append(item);
    return out;
}

QList<MailAddressEntity> MailMessages::addresses(const Json& list) {
    QList<MailAddressEntity> out;
    if (!list.is_array()) return out;
    for (const Json& item : list)
        if (item.is_object()) out.append({stringOr(item, "email"), stringOr(item, "name")});
    return out;
}

Json MailMessages::addressJson(const MailAddressEntity& address) {
    Json out = Json::object();
    const QString name = address.name.trimmed();
    // A name of mere white space is left out, so the JSON has the address alone and no empty
    // "name".
    if (!name.isEmpty()) out["name"] = name.toStdString();
    out["email"] = address.email.toStdString();
    return out;
}

QList<MailMessageEntity> MailMessages::page(const Json& query, const Json& emails, const Json& threads,
                                            const Json& senders, const QString& folderId,
                                            const QHash<QString, mail_domain::MailFolderEntity>& folders) {
    MailMessageContext context;
    // A message filed in several folders is shown as belonging to the folder that is being listed.
    context.preferredFolderId = folderId;
    context.threadSizes = threadSizes(threads);
    context.senders = threadSenders(senders);
    // The pointers lead into `emails`, which spares copies of whole emails; they are used only
    // within this call, while the argument is alive.
    QHash<QString, const Json*> byId;
    const Json& list = jmapField(emails, "list");
    if (list.is_array())
        for (const Json& email : list)
            if (email.is_object()) byId.insert(text(email, "id").value_or(QString()), &email);
    QList<MailMessageEntity> out;
    const Json& ids = jmapField(query, "ids");
    if (!ids.is_array()) return out;
    // The query's ids carry the sort order, whereas the email list may come in any order. An id
    // without an email, for instance one deleted between the two calls, is left out.
    for (const Json& id : ids) {
        if (!id.is_string()) continue;
        const auto it = byId.find(QString::fromStdString(id.get<std::string>()));
        if (it != byId.end()) out.append(message(**it, folders, context));
    }
    return out;
}

QHash<QString, int> MailMessages::threadSizes(const Json& threads) {
    QHash<QString, int> sizes;
    for (const Json& thread : listOf(threads)) {
        const Json& ids = jmapField(thread, "emailIds");
        // A thread without an id list gets 0. A thread absent from the reply has no entry at all,
        // and message() counts that as 1.
        sizes.insert(stringOr(thread, "id"), ids.is_array() ? int(ids.size()) : 0);
    }
    return sizes;
}

QHash<QString, QList<MailAddressEntity>> MailMessages::threadSenders(const Json& emails) {
    QHash<QString, QList<const Json*>> byThread;
    QStringList order;
    // Must outlive `byThread`, which points at its elements; being const, it also cannot detach
    // and move them.
    const QList<Json> list = listOf(emails);
    for (const Json& email : list) {
        const QString thread = stringOr(email, "threadId");
        if (!byThread.contains(thread)) order.append(thread);
        byThread[thread].append(&email);
    }
    QHash<QString, QList<MailAddressEntity>> senders;
    for (const QString& thread : order) {
        QList<const Json*> group = byThread.value(thread);
        // By the received time's text; a missing one reads as "null".
        auto key = [](const Json* email) {
            const Json& value = jmapField(*email, "receivedAt");
            return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                     : QString::fromStdString(value.dump());
        };
        // Server times in one UTC format sort correctly as text, which puts the oldest sender
        // first. "null" comes after the digits, so emails without a time go last, and equal keys
        // keep the server's order.
        std::stable_sort(group.begin(), group.end(), [&](const Json* a, const Json* b) { return key(a) < key(b); });
        QSet<QString> seen;
        QList<MailAddressEntity>& distinct = senders[thread];
        for (const Json* email : group)
            for (const MailAddressEntity& address : addresses(jmapField(*email, "from"))) {
                // Addresses that differ only in letter case are one sender; the entry kept is that
                // of the oldest email, with its spelling and name.
                const QString lower = address.email.toLower();
                if (seen.contains(lower)) continue;
                seen.insert(lower);
                distinct.append(address);
            }
    }
    return senders;
}

// Never fails on a missing field: what the email lacks stays at the entity's default or at the
// substitute chosen below.
MailMessageEntity MailMessages::message(const Json& email, const QHash<QString, mail_domain::MailFolderEntity>& folders,
                                        const MailMessageContext& context) {
    MailMessageEntity m;
    const QStringList keywords = keysOf(jmapField(email, "keywords"));
    const QStringList mailboxIds = keysOf(jmapField(email, "mailboxIds"));
    m.id = stringOr(email, "id");
    // The folder is chosen in three steps: the preferred one if the message is in it, else the
    // first that is known and not custom, else the first listed. A message in inbox and a custom
    // folder thus counts as inbox. Without any mailbox the id keeps its default.
    if (context.preferredFolderId && mailboxIds.contains(*context.preferredFolderId)) {
        m.folderId = *context.preferredFolderId;
    } else {
        const auto system = std::find_if(mailboxIds.begin(), mailboxIds.end(), [&](const QString& id) {
            const auto it = folders.find(id);
            return it != folders.end() && it->kind != MailFolderKind::custom;
        });
        if (system != mailboxIds.end())
            m.folderId = *system;
        else if (!mailboxIds.isEmpty())
            m.folderId = mailboxIds.first();
    }
    const QList<MailAddressEntity> from = addresses(jmapField(email, "from"));
    // JMAP allows several authors; the entity keeps the first.
    if (!from.isEmpty()) m.from = from.first();
    m.to = addresses(jmapField(email, "to"));
    m.cc = addresses(jmapField(email, "cc"));
    const Json& threadId = jmapField(email, "threadId");
    if (threadId.is_string()) {
        m.threadId = QString::fromStdString(threadId.get<std::string>());
        // The size defaults to 1, the message itself, when the context knows nothing of the
        // thread; the senders are then an empty list.
        m.threadSize = context.threadSizes.value(*m.threadId, 1);
        m.senders = context.senders.value(*m.threadId);
    }
    m.subject = stringOr(email, "subject");
    const Json& preview = jmapField(email, "preview");
    if (preview.is_string()) m.serverPreview = QString::fromStdString(preview.get<std::string>());
    // Bodies are built only on request, because turning HTML into text is the costly part and a
    // list row does without it.
    if (context.whole) {
        m.body = MailBodies::body(email);
        m.html = MailBodies::html(email);
    }
    if (context.date) {
        m.date = *context.date;
    } else {
        const Json& received = jmapField(email, "receivedAt");
        // The sent time is used only when the received time is missing or null. If the chosen
        // value cannot be read, the current time stands in, so the date is always set.
        const Json& moment = received.is_null() ? jmapField(email, "sentAt") : received;
        m.date = localTime(moment).value_or(common::DateTime::now());
    }
    // JMAP states these flags by presence: a message without "$seen" is unread.
    m.isRead = keywords.contains(QStringLiteral("$seen"));
    m.isStarred = keywords.contains(QStringLiteral("$flagged"));
    m.isDraft = keywords.contains(QStringLiteral("$draft"));
    const Json& hasAttachment = jmapField(email, "hasAttachment");
    // The type check comes first because get<bool>() throws on a value of another type.
    m.hasAttachment = hasAttachment.is_boolean() && hasAttachment.get<bool>();
    // Tags travel as keywords with a prefix of four characters: "tag_work" gives the tag "work".
    for (const QString& keyword : keywords)
        if (keyword.startsWith(QLatin1String("tag_"))) m.tags.append(keyword.mid(4));
    const Json& attachments = jmapField(email, "attachments");
    if (attachments.is_array())
        for (const Json& part : attachments) {
            if (!part.is_object()) continue;
            const Json& cid = jmapField(part, "cid");
            // An inline part with a content id is one the HTML body can show in place, so it is
            // not listed again. An inline part without one has no such link and stays in the list.
            if (stringOr(part, "disposition") == QLatin1String("inline") && !cid.is_null()) continue;
            m.attachments.append(
                {stringOr(part, "name", QStringLiteral("attachment")), integer(jmapField(part, "size"))});
        }
    return m;
}

}  // namespace mail_data
