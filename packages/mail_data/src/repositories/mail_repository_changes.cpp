/*
 * Changes mail on a JMAP server: it stars, marks read, moves and sends messages, and looks up
 * addresses in the directory. Each public method runs its work as a coroutine inside guard; the
 * mail ones take the account id from the JMAP session and batch several calls in one request,
 * where later calls can use the results of earlier ones. Refusals of the message asked for are
 * thrown as JmapException, while expected dead ends are returned as failures. Sending depends on
 * the Drafts and Sent ids and the own mailbox that loading the mailbox stores in members, and it
 * loads the mailbox itself when those ids are missing.
 */
#include <QSet>

#include "jmap_calls.h"
#include "mail_data/repositories/mail_repository_impl.h"
#include "mail_data/sources/jmap_field.h"

namespace mail_data {

using common::Json;
using common::Result;
using mail_domain::MailAddressEntity;
using mail_domain::MailMessageEntity;

namespace {

// Serves both as the query limit and as the test for a last page: a pass that finds fewer ids than
// this ends the loop in markFolderRead.
constexpr int kReadPassLimit = 500;
// Bounds the loop even if messages stay unread on the server. With 500 ids a pass, one call of
// markFolderRead marks at most 10,000 messages.
constexpr int kReadPasses = 20;

common::FailurePtr otherFailure(const QString& message) { return common::makeFailure<common::OtherFailure>(message); }

// Builds the address lists for the message headers, keeping order and duplicates. The envelope
// uses recipients() instead, which removes duplicates and carries the bare address.
Json addressList(const QList<MailAddressEntity>& addresses) {
    Json out = Json::array();
    for (const MailAddressEntity& address : addresses) out.push_back(MailMessages::addressJson(address));
    return out;
}

// The envelope's recipients: every address of the three lists once.
Json recipients(const QList<MailAddressEntity>& to, const QList<MailAddressEntity>& cc,
                const QList<MailAddressEntity>& bcc) {
    Json out = Json::array();
    QSet<QString> seen;
    for (const auto* list : {&to, &cc, &bcc})
        for (const MailAddressEntity& address : *list) {
            // Trimming and lower-casing apply to the comparison key, so two entries that differ
            // just in case or outer spaces count as one. The address sent is the first spelling
            // met, trimmed but with its case kept. Entries without an address are skipped.
            const QString key = address.email.trimmed().toLower();
            if (key.isEmpty() || seen.contains(key)) continue;
            seen.insert(key);
            out.push_back(Json{{"email", address.email.trimmed()}});
        }
    return out;
}

}  // namespace

// The star changes this one message, while the read state and a move also reach the messages of
// its conversation that share a mailbox with it. An argument left empty changes nothing; with all
// three empty the method just reads the message again.
QCoro::Task<Result<MailMessageEntity>> MailRepositoryImpl::updateMessage(QString id, std::optional<QString> folderId,
                                                                         std::optional<bool> isRead,
                                                                         std::optional<bool> isStarred) {
    return guard<MailMessageEntity>([=, this]() -> QCoro::Task<Result<MailMessageEntity>> {
        const JmapSession session = co_await m_jmap->session();
        const QString account = session.accountId;
        std::optional<QString> target = folderId;
        // Starred and Scheduled are ids the client adds to the folder list, not mailboxes on the
        // server, so a move to either is dropped and the other changes still go through.
        if (target == mail_domain::kStarredFolderId || target == mail_domain::kScheduledFolderId) target.reset();
        Json patches = Json::object();
        const std::string key = id.toStdString();
        // In a JMAP patch a null removes the keyword. Keywords are a set whose members have the
        // value true, so unstarring is written as null and not as false.
        if (isStarred) patches[key]["keywords/$flagged"] = *isStarred ? Json(true) : Json(nullptr);
        if (isRead || target) {
            // Three chained calls in one request: the message gives its thread id, the thread
            // gives its message ids, and the last call gets the mailboxes of all those messages.
            const JmapResults conversation = co_await m_jmap->call(Json::array(
                {invocation("Email/get",
                            {{"accountId", account},
                             {"ids", Json::array({key})},
                             {"properties", Json::array({"threadId", "mailboxIds"})}},
                            "e"),
                 invocation("Thread/get",
                            {{"accountId", account}, {"#ids", resultOf("e", "Email/get", "/list/*/threadId")}}, "t"),
                 invocation("Email/get",
                            {{"accountId", account},
                             {"#ids", resultOf("t", "Thread/get", "/list/*/emailIds")},
                             {"properties", Json::array({"mailboxIds", "keywords"})}},
                            "g")}));
            const QList<Json> own = MailMessages::listOf(responseOf(conversation, "e"));
            // Nothing has been changed on the server yet, so returning here leaves no half-done
            // update.
            if (own.isEmpty()) co_return otherFailure(QStringLiteral("Message not found"));
            // The mailboxes the message is in, without the target of a move. They decide which
            // other messages of the conversation follow, and which mailboxes a moved message
            // leaves.
            QStringList sources;
            const Json& ownBoxes = jmapField(own.first(), "mailboxIds");
            if (ownBoxes.is_object())
                for (const auto& [box, on] : ownBoxes.items())
                    if (!target || QString::fromStdString(box) != *target) sources.append(QString::fromStdString(box));
            QList<Json> messages = MailMessages::listOf(responseOf(conversation, "g"));
            // If the conversation came back empty, the message itself is still updated from the
            // first answer.
            if (messages.isEmpty()) messages = {own.first()};
            for (const Json& message : messages) {
                const QString messageId = MailMessages::text(message, "id").value_or(id);
                QStringList boxes;
                const Json& boxMap = jmapField(message, "mailboxIds");
                if (boxMap.is_object())
                    for (const auto& [box, on] : boxMap.items()) boxes.append(QString::fromStdString(box));
                const bool shares =
                    std::any_of(boxes.begin(), boxes.end(), [&](const QString& box) { return sources.contains(box); });
                // The asked message is changed in any case, the others if they share a source
                // mailbox. Example: a message in Inbox has a reply in Sent and is moved to Trash.
                // The sources are Inbox alone, so the reply in Sent stays where it is.
                if (messageId != id && !shares) continue;
                Json& patch = patches[messageId.toStdString()];
                // An entry new to the map reads as null. The asked message may already hold its
                // star patch, which must be kept, so that star, read state and move go out as one
                // patch.
                if (patch.is_null()) patch = Json::object();
                if (isRead) patch["keywords/$seen"] = *isRead ? Json(true) : Json(nullptr);
                if (target) {
                    // Removes just the source mailboxes by path and then adds the target. Example:
                    // a message in Inbox and Work moved to Work has Inbox as its source, so it
                    // leaves Inbox and stays in Work.
                    for (const QString& box : boxes)
                        if (sources.contains(box)) patch["mailboxIds/" + box.toStdString()] = nullptr;
                    patch["mailboxIds/" + target->toStdString()] = true;
                }
            }
        }
        Json calls = Json::array();
        // The update goes first because the server handles the calls in order; the Email/get after
        // it then reads the new state. With no patches the update is left out and the request is a
        // plain read.
        if (!patches.empty())
            calls.push_back(invocation("Email/set", {{"accountId", account}, {"update", patches}}, "s"));
        calls.push_back(invocation("Email/get",
                                   {{"accountId", account},
                                    {"ids", Json::array({key})},
                                    {"properties", kEmailProperties},
                                    {"bodyProperties", kBodyProperties}},
                                   "g"));
        calls.push_back(invocation(
            "Thread/get", {{"accountId", account}, {"#ids", resultOf("g", "Email/get", "/list/*/threadId")}}, "t"));
        const JmapResults results = co_await m_jmap->call(calls);
        // Looks up the refusal of the asked message by its id. A refusal for another message of
        // the conversation does not make the call fail.
        const Json& refused = jmapField(jmapField(responseOf(results, "s"), "notUpdated"), key.c_str());
        if (!refused.is_null())
            throw JmapException(MailMessages::text(refused, "type").value_or(QStringLiteral("notUpdated")),
                                MailMessages::text(refused, "description"));
        const QList<Json> list = MailMessages::listOf(responseOf(results, "g"));
        if (list.isEmpty()) co_return otherFailure(QStringLiteral("Message not found"));
        MailMessageContext context;
        // The folder as the caller gave it, even when it is Starred or Scheduled and the move
        // itself was dropped above.
        context.preferredFolderId = folderId;
        context.threadSizes = MailMessages::threadSizes(responseOf(results, "t"));
        co_return MailMessages::message(list.first(), m_folders, context);
    });
}

// Works in passes of query and update. The query has no position: messages marked in one pass no
// longer match the unread filter, so the next pass starts again at the front of what is left.
QCoro::Task<Result<common::Unit>> MailRepositoryImpl::markFolderRead(QString folderId) {
    return guard<common::Unit>([=, this]() -> QCoro::Task<Result<common::Unit>> {
        const JmapSession session = co_await m_jmap->session();
        const QString account = session.accountId;
        // Starred has no mailbox behind it and is matched by its keyword; other folder ids are
        // sent as mailbox ids.
        const Json folder = folderId == mail_domain::kStarredFolderId ? Json{{"hasKeyword", "$flagged"}}
                                                                      : Json{{"inMailbox", folderId}};
        for (int pass = 0; pass < kReadPasses; ++pass) {
            const JmapResults found = co_await m_jmap->call(Json::array({invocation(
                "Email/query",
                {{"accountId", account},
                 {"filter",
                  {{"operator", "AND"}, {"conditions", Json::array({folder, Json{{"notKeyword", "$seen"}}})}}},
                 {"limit", kReadPassLimit}},
                "q")}));
            const QStringList ids = textsOf(jmapField(responseOf(found, "q"), "ids"));
            if (ids.isEmpty()) break;
            Json update = Json::object();
            for (const QString& id : ids) update[id.toStdString()] = Json{{"keywords/$seen", true}};
            co_await m_jmap->call(
                Json::array({invocation("Email/set", {{"accountId", account}, {"update", update}}, "s")}));
            // Saves a last empty query. With 1,200 unread messages and full pages, the passes find
            // 500, 500 and 200, and the third ends the loop. With exactly 500, a second pass is
            // needed, finds nothing and stops above.
            if (ids.size() < kReadPassLimit) break;
        }
        co_return common::unit;
    });
}

QCoro::Task<Result<MailMessageEntity>> MailRepositoryImpl::send(QString body, QList<MailAddressEntity> cc,
                                                                QString subject, QList<MailAddressEntity> to,
                                                                QList<MailAddressEntity> bcc,
                                                                std::optional<QString> inReplyTo) {
    // The lambda passes its captured copies to sendMessage, whose parameters are taken by value
    // and so live in the coroutine frame across every co_await.
    return guard<MailMessageEntity>([=, this]() { return sendMessage(body, cc, subject, to, bcc, inReplyTo); });
}

// Looks up the identity and the answered message in one request, then creates the draft and
// submits it in a second one. Until that second request nothing is stored on the server, so the
// failures returned before it leave no trace there.
QCoro::Task<Result<MailMessageEntity>> MailRepositoryImpl::sendMessage(QString body, QList<MailAddressEntity> cc,
                                                                       QString subject, QList<MailAddressEntity> to,
                                                                       QList<MailAddressEntity> bcc,
                                                                       std::optional<QString> inReplyTo) {
    const JmapSession session = co_await m_jmap->session();
    const QString account = session.accountId;
    // Both ids are set by loading the mailbox, which also fills m_ownMailbox, used below for the
    // sender. A failed load is passed on as it is; a load that succeeds without finding both
    // folders ends in the failure below.
    if (!m_draftsId || !m_sentId) {
        const Result<mail_domain::MailboxEntity> mailbox = co_await getMailbox();
        if (mailbox.isLeft()) co_return mailbox.left();
    }
    if (!m_draftsId || !m_sentId) co_return otherFailure(QStringLiteral("The mailbox has no Drafts or Sent"));
    const std::string draftsId = m_draftsId->toStdString();
    const std::string sentId = m_sentId->toStdString();

    Json lookups = Json::array({invocation("Identity/get", {{"accountId", account}, {"ids", nullptr}}, "i")});
    // The answered message's ids put the reply in its thread.
    if (inReplyTo)
        lookups.push_back(invocation("Email/get",
                                     {{"accountId", account},
                                      {"ids", Json::array({inReplyTo->toStdString()})},
                                      {"properties", Json::array({"messageId", "references"})}},
                                     "r"));
    const JmapResults found = co_await m_jmap->call(lookups);
    const QString ownAddress = m_ownMailbox ? m_ownMailbox->address : QString();
    const QList<Json> identities = MailMessages::listOf(responseOf(found, "i"));
    if (identities.isEmpty()) co_return otherFailure(QStringLiteral("The mailbox has no identity to send from"));
    // The first identity is the fallback when none has the mailbox's own address. The comparison
    // ignores case.
    Json identity = identities.first();
    for (const Json& candidate : identities)
        if (MailMessages::text(candidate, "email").value_or(QString()).toLower() == ownAddress.toLower()) {
            identity = candidate;
            break;
        }
    MailAddressEntity sender;
    sender.email = MailMessages::text(identity, "email").value_or(ownAddress);
    sender.name = MailMessages::text(identity, "name").value_or(m_ownMailbox ? m_ownMailbox->displayName : QString());

    Json draft = Json::object();
    draft["mailboxIds"] = Json{{draftsId, true}};
    // Marked as seen from the start, so that the copy that ends up in Sent does not count as
    // unread.
    draft["keywords"] = Json{{"$draft", true}, {"$seen", true}};
    draft["from"] = Json::array({MailMessages::addressJson(sender)});
    draft["to"] = addressList(to);
    if (!cc.isEmpty()) draft["cc"] = addressList(cc);
    draft["subject"] = subject;
    if (inReplyTo) {
        const QList<Json> answered = MailMessages::listOf(responseOf(found, "r"));
        const QStringList messageIds =
            answered.isEmpty() ? QStringList() : textsOf(jmapField(answered.first(), "messageId"));
        // If the answered message is gone or has no message id, the mail is still sent, without
        // the reply headers.
        if (!messageIds.isEmpty()) {
            draft["inReplyTo"] = messageIds;
            // The reply's chain is the answered message's own chain followed by its id: references
            // a, b and message id c give a, b, c.
            draft["references"] = textsOf(jmapField(answered.first(), "references")) + messageIds;
        }
    }
    draft["bodyValues"] = Json{{"text", {{"value", body}}}};
    draft["textBody"] = Json::array({Json{{"partId", "text"}, {"type", "text/plain"}}});

    // "#draft" points to the message created under the name "draft" in the Email/set of the same
    // request, so that call has to come first.
    Json submission = Json{{"identityId", jmapField(identity, "id")}, {"emailId", "#draft"}};
    // Blind copies go in the envelope only: without one the server would
    // send the "Bcc:" header to everyone.
    if (!bcc.isEmpty())
        submission["envelope"] = Json{{"mailFrom", {{"email", sender.email}}}, {"rcptTo", recipients(to, cc, bcc)}};
    // The message is created in Drafts, and the server moves it to Sent and clears $draft when the
    // submission succeeds. If the submission is refused, the message stays in Drafts.
    const JmapResults results = co_await m_jmap->call(
        Json::array({invocation("Email/set", {{"accountId", account}, {"create", {{"draft", draft}}}}, "e"),
                     invocation("EmailSubmission/set",
                                {{"accountId", account},
                                 {"create", {{"send", submission}}},
                                 {"onSuccessUpdateEmail",
                                  {{"#send",
                                    {{"mailboxIds/" + draftsId, nullptr},
                                     {"mailboxIds/" + sentId, true},
                                     {"keywords/$draft", nullptr}}}}}},
                                "s")}));
    // The draft is checked first: when it is refused, the submission that refers to it cannot
    // succeed either, and the draft's error is the real cause.
    Json refused = jmapField(jmapField(responseOf(results, "e"), "notCreated"), "draft");
    if (refused.is_null()) refused = jmapField(jmapField(responseOf(results, "s"), "notCreated"), "send");
    if (!refused.is_null())
        throw JmapException(MailMessages::text(refused, "type").value_or(QStringLiteral("notCreated")),
                            MailMessages::text(refused, "description"));

    // The server's answer supplies just the ids. The other fields come from the arguments and the
    // local clock, which saves reading the message back.
    const Json& created = jmapField(jmapField(responseOf(results, "e"), "created"), "draft");
    MailMessageEntity sent;
    sent.id = MailMessages::text(created, "id").value_or(QString());
    sent.threadId = MailMessages::text(created, "threadId");
    sent.folderId = *m_sentId;
    sent.from = sender;
    sent.to = to;
    sent.cc = cc;
    sent.subject = subject;
    sent.body = body;
    sent.date = common::DateTime::now();
    sent.isRead = true;
    co_return sent;
}

// Asks m_core and not the JMAP server, so it needs no session. Entries without an address are left
// out, since nothing could be sent to them.
QCoro::Task<Result<QList<MailAddressEntity>>> MailRepositoryImpl::searchDirectory(QString text) {
    return guard<QList<MailAddressEntity>>([=, this]() -> QCoro::Task<Result<QList<MailAddressEntity>>> {
        const QList<MailDirectoryEntryDto> entries = co_await m_core->directory(text.trimmed());
        QList<MailAddressEntity> out;
        for (const MailDirectoryEntryDto& entry : entries)
            if (!entry.address.isEmpty()) out.append({entry.address, entry.name});
        co_return out;
    });
}

}  // namespace mail_data
