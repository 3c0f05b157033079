/*
 * Reads messages: a page of a folder, the scheduled messages, a whole conversation or one message.
 * The lists are fetched with one request of chained calls, each taking its ids from the result of
 * the one before. Conversations and single messages also bring their bodies, and pictures the HTML
 * refers to by "cid:" are then downloaded and written into it. The folder map in m_folders, filled
 * when the mailbox is loaded, is handed on whenever an entity is built.
 */
#include "common/logger.h"
#include "common/repository_guard.h"
#include "jmap_calls.h"
#include "mail_data/repositories/mail_repository_impl.h"
#include "mail_data/sources/jmap_field.h"

namespace mail_data {

using common::Json;
using common::Result;
using mail_domain::MailFilter;
using mail_domain::MailMessageEntity;

namespace {

// Starred is a keyword and not a mailbox, so it needs its own condition. Scheduled does not come
// through here, as getMessages handles it first.
Json folderCondition(const QString& folderId) {
    if (folderId == mail_domain::kStarredFolderId) return Json{{"hasKeyword", "$flagged"}};
    return Json{{"inMailbox", folderId}};
}

// The Email properties of a whole message and the settings of its body values.
Json wholeMessageArguments(const QString& accountId) {
    // Extends a copy of the shared property list with the bodies. The caller must still add "ids"
    // or "#ids" to the arguments returned.
    QStringList properties = kEmailProperties;
    properties << QStringLiteral("textBody") << QStringLiteral("htmlBody") << QStringLiteral("bodyValues");
    // Each body value is limited to 1048576 bytes, which is 1024 * 1024 or 1 MiB; the server cuts
    // off longer ones.
    return Json{{"accountId", accountId},      {"properties", properties},    {"bodyProperties", kBodyProperties},
                {"fetchTextBodyValues", true}, {"fetchHTMLBodyValues", true}, {"maxBodyValueBytes", 1048576}};
}

}  // namespace

QCoro::Task<Result<QList<MailMessageEntity>>> MailRepositoryImpl::getMessages(MailFilter filter, QString folderId,
                                                                              int position, QString query) {
    return guard<QList<MailMessageEntity>>([=, this]() -> QCoro::Task<Result<QList<MailMessageEntity>>> {
        const JmapSession session = co_await m_jmap->session();
        const QString account = session.accountId;
        // Scheduled messages are found through their submissions, so the filter and the search
        // text play no part for this folder.
        if (folderId == mail_domain::kScheduledFolderId) {
            QList<MailMessageEntity> page = co_await scheduledPage(account, position);
            co_return page;
        }
        // Starts with the folder and adds one condition for each filter in use. A blank search
        // text adds none.
        Json conditions = Json::array({folderCondition(folderId)});
        const QString text = query.trimmed();
        if (!text.isEmpty()) conditions.push_back(Json{{"text", text}});
        if (filter.unread) conditions.push_back(Json{{"notKeyword", "$seen"}});
        if (filter.withAttachments) conditions.push_back(Json{{"hasAttachment", true}});
        if (filter.starred) conditions.push_back(Json{{"hasKeyword", "$flagged"}});
        // A single condition is sent as it is; several are joined by AND. Example: Inbox with the
        // unread filter makes two conditions, so the operator is used.
        const Json condition =
            conditions.size() == 1 ? conditions[0] : Json{{"operator", "AND"}, {"conditions", conditions}};
        // The query finds one message per conversation, newest first, and the second call gets
        // those messages. The third gets their threads, and the fourth the sender and date of
        // every message in these threads. As threads are collapsed, position counts conversations
        // and not messages.
        const JmapResults results = co_await m_jmap->call(Json::array(
            {invocation("Email/query",
                        {{"accountId", account},
                         {"filter", condition},
                         {"sort", Json::array({Json{{"property", "receivedAt"}, {"isAscending", false}}})},
                         {"collapseThreads", true},
                         {"position", position},
                         {"limit", kPageSize}},
                        "q"),
             invocation("Email/get",
                        {{"accountId", account},
                         {"#ids", resultOf("q", "Email/query", "/ids")},
                         {"properties", kEmailProperties},
                         {"bodyProperties", kBodyProperties}},
                        "g"),
             invocation("Thread/get",
                        {{"accountId", account}, {"#ids", resultOf("g", "Email/get", "/list/*/threadId")}}, "t"),
             invocation("Email/get",
                        {{"accountId", account},
                         {"#ids", resultOf("t", "Thread/get", "/list/*/emailIds")},
                         {"properties", Json::array({"threadId", "from", "receivedAt"})}},
                        "f")}));
        // The four answers are joined here; folderId is passed along because a message can be in
        // several mailboxes.
        QList<MailMessageEntity> page =
            MailMessages::page(responseOf(results, "q"), responseOf(results, "g"), responseOf(results, "t"),
                               responseOf(results, "f"), folderId, m_folders);
        co_return page;
    });
}

// Goes from pending submissions to their emails, the next one to be sent first. The send time is
// held by the submission and the content by the email, so both are fetched and joined by email id.
QCoro::Task<QList<MailMessageEntity>> MailRepositoryImpl::scheduledPage(QString accountId, int position) {
    const JmapResults results = co_await m_jmap->call(
        Json::array({invocation("EmailSubmission/query",
                                {{"accountId", accountId},
                                 {"filter", {{"undoStatus", "pending"}}},
                                 // RFC 8621 names the send time "sentAt" here; "sendAt" is refused.
                                 {"sort", Json::array({Json{{"property", "sentAt"}, {"isAscending", true}}})},
                                 {"position", position},
                                 {"limit", kPageSize}},
                                "q"),
                     invocation("EmailSubmission/get",
                                {{"accountId", accountId},
                                 {"#ids", resultOf("q", "EmailSubmission/query", "/ids")},
                                 {"properties", Json::array({"emailId", "sendAt"})}},
                                "s"),
                     invocation("Email/get",
                                {{"accountId", accountId},
                                 {"#ids", resultOf("s", "EmailSubmission/get", "/list/*/emailId")},
                                 {"properties", kEmailProperties},
                                 {"bodyProperties", kBodyProperties}},
                                "g")}));
    // Send times by email id, since the answer with the emails does not contain them.
    QHash<QString, std::optional<common::DateTime>> sendTimes;
    for (const Json& submission : MailMessages::listOf(responseOf(results, "s")))
        sendTimes.insert(MailMessages::text(submission, "emailId").value_or(QString()),
                         MailMessages::localTime(jmapField(submission, "sendAt")));
    QList<MailMessageEntity> page;
    for (const Json& email : MailMessages::listOf(responseOf(results, "g"))) {
        MailMessageContext context;
        context.preferredFolderId = mail_domain::kScheduledFolderId;
        // The send time is passed as the message's date. An email with no entry in the map gets an
        // empty one.
        context.date = sendTimes.value(MailMessages::text(email, "id").value_or(QString()));
        page.append(MailMessages::message(email, m_folders, context));
    }
    co_return page;
}

// Returns the conversation in the order of the thread's own id list. An unknown thread gives an
// empty list and not a failure, unlike getMessage.
QCoro::Task<Result<QList<MailMessageEntity>>> MailRepositoryImpl::getThread(QString threadId) {
    return guard<QList<MailMessageEntity>>([=, this]() -> QCoro::Task<Result<QList<MailMessageEntity>>> {
        const JmapSession session = co_await m_jmap->session();
        Json whole = wholeMessageArguments(session.accountId);
        // Takes the ids from the Thread/get in the same request, so one round trip is enough.
        whole["#ids"] = resultOf("t", "Thread/get", "/list/*/emailIds");
        const JmapResults results = co_await m_jmap->call(Json::array(
            {invocation("Thread/get",
                        {{"accountId", session.accountId}, {"ids", Json::array({threadId.toStdString()})}}, "t"),
             invocation("Email/get", whole, "g")}));
        const QList<Json> threads = MailMessages::listOf(responseOf(results, "t"));
        const QStringList ids = threads.isEmpty() ? QStringList() : textsOf(jmapField(threads.first(), "emailIds"));
        // Email/get may answer in any order, so the emails are looked up by id while walking the
        // thread's list.
        QHash<QString, Json> byId;
        for (const Json& email : MailMessages::listOf(responseOf(results, "g")))
            byId.insert(MailMessages::text(email, "id").value_or(QString()), email);
        MailMessageContext context;
        context.whole = true;
        // Counts all ids of the thread, including those whose email did not come back. Example:
        // with ids a, b, c and answers c, a, the messages are a, c and the size is 3.
        context.threadSizes.insert(threadId, int(ids.size()));
        QList<MailMessageEntity> messages;
        QList<Json> sources;
        for (const QString& id : ids) {
            const auto it = byId.find(id);
            if (it == byId.end()) continue;
            // Both lists grow together, so that an entity and its JSON have the same index;
            // withInlinePictures pairs them that way.
            messages.append(MailMessages::message(*it, m_folders, context));
            sources.append(*it);
        }
        QList<MailMessageEntity> withPictures = co_await withInlinePictures(messages, sources);
        co_return withPictures;
    });
}

// Reads one message with its body. No thread size is set in the context, because the thread is not
// fetched.
QCoro::Task<Result<MailMessageEntity>> MailRepositoryImpl::getMessage(QString id) {
    return guard<MailMessageEntity>([=, this]() -> QCoro::Task<Result<MailMessageEntity>> {
        const JmapSession session = co_await m_jmap->session();
        Json whole = wholeMessageArguments(session.accountId);
        whole["ids"] = Json::array({id.toStdString()});
        const JmapResults results = co_await m_jmap->call(Json::array({invocation("Email/get", whole, "g")}));
        const QList<Json> list = MailMessages::listOf(responseOf(results, "g"));
        if (list.isEmpty()) co_return common::makeFailure<common::OtherFailure>(QStringLiteral("Message not found"));
        MailMessageContext context;
        context.whole = true;
        const QList<MailMessageEntity> messages =
            co_await withInlinePictures({MailMessages::message(list.first(), m_folders, context)}, {list.first()});
        // withInlinePictures returns as many messages as it is given, so there is exactly one
        // here.
        co_return messages.first();
    });
}

// Replaces "cid:" references in the HTML with data URLs. The two lists must match index by index.
// The result has the same messages in the same order, and a picture that cannot be put in keeps
// its reference.
QCoro::Task<QList<MailMessageEntity>> MailRepositoryImpl::withInlinePictures(QList<MailMessageEntity> messages,
                                                                             QList<Json> emails) {
    for (qsizetype i = 0; i < messages.size() && i < emails.size(); ++i) {
        // Messages without HTML or without any such reference need no download and stay as they
        // are.
        if (!messages[i].html || !messages[i].html->contains(QLatin1String("cid:"))) continue;
        QString html = *messages[i].html;
        QList<Json> candidates;
        // A picture can be listed as a part of the HTML body or as an attachment, so both lists
        // are searched. A part needs a content id to be matched and a blob id to be downloaded.
        for (const char* list : {"htmlBody", "attachments"}) {
            const Json& parts = jmapField(emails[i], list);
            if (!parts.is_array()) continue;
            for (const Json& part : parts)
                if (part.is_object() && !jmapField(part, "cid").is_null() && !jmapField(part, "blobId").is_null())
                    candidates.append(part);
        }
        for (const Json& part : candidates) {
            const Json& cidValue = jmapField(part, "cid");
            const Json& blobValue = jmapField(part, "blobId");
            if (!cidValue.is_string() || !blobValue.is_string()) continue;
            QString cid = QString::fromStdString(cidValue.get<std::string>());
            // The content id may come in angle brackets, which the HTML reference does not have:
            // "<logo>" is looked up as "cid:logo".
            if (cid.startsWith(u'<')) cid.remove(0, 1);
            if (cid.endsWith(u'>')) cid.chop(1);
            const QString reference = QStringLiteral("cid:") + cid;
            // Parts the HTML does not use are not downloaded. This also covers a picture found in
            // both lists: after the first replacement its reference is gone, so the second entry
            // is skipped.
            if (!html.contains(reference)) continue;
            // The size is checked before the download, so a picture above the limit costs no
            // transfer.
            if (MailMessages::integer(jmapField(part, "size")) > kMaxInlinePicture) continue;
            const QString type = MailMessages::text(part, "type").value_or(QStringLiteral("image/png"));
            const QString name = MailMessages::text(part, "name").value_or(cid);
            // The try is inside the loop, so one failed download is logged and the remaining
            // pictures are still fetched.
            try {
                const QByteArray bytes =
                    co_await m_jmap->download(QString::fromStdString(blobValue.get<std::string>()), name, type);
                html.replace(reference, QStringLiteral("data:") + type + QStringLiteral(";base64,") +
                                            QString::fromLatin1(bytes.toBase64()));
            } catch (...) {
                common::consoleLog(QStringLiteral("Mail: an inline picture could not be fetched: ") +
                                   common::exceptionText(std::current_exception()));
            }
        }
        messages[i] = messages[i].copyWith(std::optional<QString>(html));
    }
    co_return messages;
}

}  // namespace mail_data
