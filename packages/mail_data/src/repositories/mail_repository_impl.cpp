/*
 * Loads the user's mailbox and turns errors into failures for the repository. Loading picks the
 * first own mailbox, points the JMAP client at it, reads its folders and counts, and adds the
 * folders that exist just on the client. It stores the own mailbox, the folder map and the Drafts
 * and Sent ids in members that other methods read, so these reflect the last load. A missing
 * Archive, the scheduled count and the tags are extras: their errors are logged and do not stop
 * the load.
 */
#include "mail_data/repositories/mail_repository_impl.h"
#include "mail_data/sources/jmap_field.h"

#include <algorithm>

#include "common/logger.h"
#include "common/repository_guard.h"
#include "jmap_calls.h"
#include "mail_data/repositories/mail_folders.h"
#include "mail_domain/entities/mail_access_failure.h"

namespace mail_data {

using common::Json;
using common::Result;
using mail_domain::MailAccessError;
using mail_domain::MailAccessFailure;
using mail_domain::MailboxEntity;
using mail_domain::MailFolderEntity;
using mail_domain::MailFolderKind;
using mail_domain::MailTagEntity;

namespace {

// For refusals worked out here without an HTTP answer to take a status from; they carry 403.
common::FailurePtr accessFailure(MailAccessError error) { return common::makeFailure<MailAccessFailure>(error, 403); }

// Returns nothing when the body is missing, is not an object, has no text code or has an unknown
// one. failureOf then falls back to a general server failure.
std::optional<MailAccessError> accessErrorOfCode(const std::optional<Json>& body) {
    if (!body || !body->is_object()) return std::nullopt;
    const Json& code = jmapField(*body, "code");
    if (!code.is_string()) return std::nullopt;
    const std::string c = code.get<std::string>();
    if (c == "not_a_member") return MailAccessError::notAMember;
    if (c == "no_mailbox") return MailAccessError::noMailbox;
    if (c == "mailbox_suspended") return MailAccessError::mailboxSuspended;
    if (c == "mail_suspended") return MailAccessError::mailSuspended;
    return std::nullopt;
}

}  // namespace

// Rethrows the stored exception so that the catch clauses can sort it by type. The pointer must
// hold an exception, as rethrowing a null one is undefined.
common::FailurePtr MailRepositoryImpl::failureOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const common::HttpException& e) {
        const common::HttpError& http = e.error();
        // 0 stands for a request that got no response at all.
        const int status = http.response ? http.response->statusCode : 0;
        const std::optional<Json> body = http.responseBody();
        common::consoleLog(QStringLiteral("Mail: ") + http.request.url().toString() + QStringLiteral(" answered ") +
                           QString::number(status) + QStringLiteral(": ") + common::jsonTextForm(body));
        // A known code in the body wins over the general failure, whatever the status. Without a
        // body, the failure below carries the text of the error.
        if (const auto access = accessErrorOfCode(body)) return common::makeFailure<MailAccessFailure>(*access, status);
        return common::makeFailure<common::ServerFailure>(body ? *body : Json(http.toString().toStdString()), status);
    } catch (const JmapException& e) {
        common::consoleLog(QStringLiteral("Mail: ") + e.toString());
        if (e.type() == QLatin1String("noMailbox")) return accessFailure(MailAccessError::noMailbox);
        return common::failureFromException(error);
    } catch (...) {
        common::consoleLog(QStringLiteral("Mail: ") + common::exceptionText(error));
        return common::failureFromException(error);
    }
}

QCoro::Task<Result<MailboxEntity>> MailRepositoryImpl::getMailbox() {
    return guard<MailboxEntity>([this] { return loadMailbox(); });
}

// Access is checked first, then folders and counts are read, and the members are replaced near the
// end. An error while reading the folders therefore leaves the earlier folder map and ids in
// place.
QCoro::Task<Result<MailboxEntity>> MailRepositoryImpl::loadMailbox() {
    const QList<OwnMailboxDto> own = co_await m_core->ownMailboxes();
    if (own.isEmpty()) co_return accessFailure(MailAccessError::noMailbox);
    const OwnMailboxDto mailbox = own.first();
    // Suspended has its own error; any other status that is not active is treated as having no
    // mailbox.
    if (mailbox.status == QLatin1String("suspended")) co_return accessFailure(MailAccessError::mailboxSuspended);
    if (mailbox.status != QLatin1String("active")) co_return accessFailure(MailAccessError::noMailbox);
    // Another mailbox: the next token is asked for this one.
    if (!m_ownMailbox || m_ownMailbox->address != mailbox.address) {
        // Has to happen before session() below, so that the session belongs to the new mailbox.
        // Loading the same address again skips this.
        m_jmap->setMailboxAddress(mailbox.address);
        m_jmap->reset();
    }
    // Stored even when the address is the same, so that a changed display name is picked up.
    m_ownMailbox = mailbox;

    const JmapSession session = co_await m_jmap->session();
    const QString account = session.accountId;
    // A limit of 0 with calculateTotal asks the server for the count without any ids. Threads are
    // not collapsed here, so the starred count is of messages, not conversations.
    const JmapResults results = co_await m_jmap->call(Json::array(
        {invocation("Mailbox/get", {{"accountId", account}, {"ids", nullptr}}, "m"),
         invocation(
             "Email/query",
             {{"accountId", account}, {"filter", {{"hasKeyword", "$flagged"}}}, {"limit", 0}, {"calculateTotal", true}},
             "s")}));
    QList<Json> mailboxes = MailMessages::listOf(responseOf(results, "m"));
    const int starredCount = int(MailMessages::integer(jmapField(responseOf(results, "s"), "total")));

    bool hasArchive = false;
    for (qsizetype i = 0; i < mailboxes.size() && !hasArchive; ++i)
        hasArchive = MailFolders::kindOfMailbox(mailboxes, i) == MailFolderKind::archive;
    // Returns the list with the new Archive added, or unchanged if it could not be made.
    if (!hasArchive) mailboxes = co_await withArchive(account, mailboxes);

    QList<MailFolderEntity> system;
    QList<std::pair<MailFolderEntity, qint64>> custom;
    std::optional<QString> draftsId;
    std::optional<QString> sentId;
    std::optional<QString> inboxId;
    for (qsizetype i = 0; i < mailboxes.size(); ++i) {
        const Json& box = mailboxes[i];
        const QString id = MailMessages::text(box, "id").value_or(QString());
        const MailFolderKind kind = MailFolders::kindOfMailbox(mailboxes, i);
        const int unread = int(MailMessages::integer(jmapField(box, "unreadEmails")));
        const int total = int(MailMessages::integer(jmapField(box, "totalEmails")));
        if (kind == MailFolderKind::custom) {
            const Json& name = jmapField(box, "name");
            // The sort order is kept beside the folder because it is needed for sorting below and
            // then dropped.
            custom.append({{id, name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString(), kind,
                            unread, total},
                           MailMessages::integer(jmapField(box, "sortOrder"))});
        } else if (std::none_of(system.begin(), system.end(),
                                [kind](const MailFolderEntity& f) { return f.kind == kind; })) {
            // One folder per system kind: a further mailbox of a kind already listed is not added.
            system.append({id, mail_domain::mailFolderKindName(kind), kind, unread, total});
        }
        if (kind == MailFolderKind::drafts) draftsId = id;
        if (kind == MailFolderKind::inbox) inboxId = id;
        if (kind == MailFolderKind::sent) sentId = id;
    }
    // Starred is not a mailbox on the server. Its total is the count of flagged messages and its
    // unread count is always 0.
    system.append({mail_domain::kStarredFolderId, mail_domain::mailFolderKindName(MailFolderKind::starred),
                   MailFolderKind::starred, 0, starredCount});
    // The client's own Scheduled folder is added, and its messages counted, when no mailbox of
    // that kind exists.
    if (std::none_of(system.begin(), system.end(),
                     [](const MailFolderEntity& f) { return f.kind == MailFolderKind::scheduled; })) {
        const int scheduled = co_await scheduledCount(account);
        system.append({mail_domain::kScheduledFolderId, mail_domain::mailFolderKindName(MailFolderKind::scheduled),
                       MailFolderKind::scheduled, 0, scheduled});
    }
    // Sort order first, then name. With equal sort orders, "Zeta" comes before "alpha".
    std::stable_sort(custom.begin(), custom.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second < b.second;
        return a.first.name < b.first.name;  // character codes: capitals first
    });
    // System folders follow the order of the values in MailFolderKind, so reordering that enum
    // reorders the folder list.
    std::stable_sort(system.begin(), system.end(),
                     [](const MailFolderEntity& a, const MailFolderEntity& b) { return a.kind < b.kind; });

    MailboxEntity result;
    result.address = {mailbox.address, mailbox.displayName};
    result.folders = system;
    for (const auto& [folder, order] : custom) result.folders.append(folder);
    QHash<QString, MailFolderEntity> folders;
    for (const MailFolderEntity& folder : result.folders) folders.insert(folder.id, folder);
    // The map and both ids are replaced with no co_await in between, so another coroutine on this
    // thread cannot see new folders with old ids.
    m_folders = folders;
    m_draftsId = draftsId;
    m_sentId = sentId;
    // Tags are read from the inbox's metadata, so without an inbox the list stays empty.
    if (inboxId) result.tags = co_await tags(account, *inboxId);
    co_return result;
}

// Takes the list by value and returns it, longer by one on success. Both a refusal by the server
// and an exception leave it as it was, so loading goes on without an Archive.
QCoro::Task<QList<Json>> MailRepositoryImpl::withArchive(QString accountId, QList<Json> mailboxes) {
    try {
        const JmapResults results = co_await m_jmap->call(Json::array(
            {invocation("Mailbox/set",
                        {{"accountId", accountId},
                         {"create", {{"archive", {{"name", "Archive"}, {"role", "archive"}, {"parentId", nullptr}}}}}},
                        "c")}));
        // The answer to a create holds the properties set by the server, such as the id. The name,
        // the role and the zero counts of a new mailbox are filled in by hand.
        const Json& created = jmapField(jmapField(responseOf(results, "c"), "created"), "archive");
        if (created.is_object())
            mailboxes.append(Json{{"id", jmapField(created, "id")},
                                  {"name", "Archive"},
                                  {"role", "archive"},
                                  {"totalEmails", 0},
                                  {"unreadEmails", 0}});
    } catch (...) {
        common::consoleLog(QStringLiteral("Mail: an Archive could not be made: ") +
                           common::exceptionText(std::current_exception()));
    }
    co_return mailboxes;
}

// Counts the submissions still pending. An error is logged and gives 0, so the folder is shown as
// empty and the mailbox still loads.
QCoro::Task<int> MailRepositoryImpl::scheduledCount(QString accountId) {
    try {
        const JmapResults results = co_await m_jmap->call(Json::array({invocation(
            "EmailSubmission/query",
            {{"accountId", accountId}, {"filter", {{"undoStatus", "pending"}}}, {"limit", 0}, {"calculateTotal", true}},
            "q")}));
        co_return int(MailMessages::integer(jmapField(responseOf(results, "q"), "total")));
    } catch (...) {
        common::consoleLog(QStringLiteral("Mail: the scheduled messages could not be counted: ") +
                           common::exceptionText(std::current_exception()));
    }
    co_return 0;
}

// A request of its own, because a JMAP server rejects a whole request that names a capability it
// does not know. Kept apart, that costs the tags and not the folders. Any error gives an empty
// list.
QCoro::Task<QList<MailTagEntity>> MailRepositoryImpl::tags(QString accountId, QString inboxId) {
    try {
        const JmapResults results =
            co_await m_jmap->call(Json::array({invocation("Mailbox/get",
                                                          {{"accountId", accountId},
                                                           {"ids", Json::array({inboxId.toStdString()})},
                                                           {"properties", Json::array({"metadata"})}},
                                                          "t")}),
                                  {QStringLiteral("urn:ietf:params:jmap:metadata")});
        const QList<Json> list = MailMessages::listOf(responseOf(results, "t"));
        const Json metadata = list.isEmpty() ? Json() : jmapField(list.first(), "metadata");
        co_return MailFolders::tagsOf(metadata);
    } catch (...) {
        common::consoleLog(QStringLiteral("Mail: the tags could not be read: ") +
                           common::exceptionText(std::current_exception()));
    }
    co_return QList<MailTagEntity>();
}

}  // namespace mail_data
