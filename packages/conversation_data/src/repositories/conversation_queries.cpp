// The read side of ConversationRepositoryImpl: fetches that write through to
// the chat cache, the cached reads and the watch.
#include <algorithm>

#include <QCryptographicHash>

#include "common/repository_guard.h"
#include "conversation_data/models/json_writer.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "picked_stream.h"

namespace conversation_data {

using common::Json;
using namespace conversation_domain;

namespace {

// The list key for conversations of every kind. getConversations writes under it and
// getCachedConversations reads under it, so both have to use the same one.
const QString kAllList = QStringLiteral("all");

// An answer of a shape the operation cannot read.
[[noreturn]] void unreadable(const char* what) { throw common::TypeError(what); }

// Text that parses to something other than an object, such as a list, throws a TypeError with
// `what` as its message. The cache readers catch it and log it.
Json objectFrom(const QString& text, const char* what) {
    Json json = common::parseJson(text.toUtf8());
    if (!json.is_object()) unreadable(what);
    return json;
}

// Throws when the text cannot be read; watchConversation and getCachedConversations each catch
// this in their own way.
ConversationEntity cachedConversation(const QString& text) {
    return ConversationApiDto::fromJson(objectFrom(text, "a cached conversation is not a JSON object")).toEntity();
}

// The conversation id comes from the caller, who knows which conversation's cache the text was
// read from.
MessageEntity cachedMessage(const QString& text, const QString& conversationId) {
    return MessageApiDto::fromJson(objectFrom(text, "a cached message is not a JSON object")).toEntity(conversationId);
}

// The inverse of objectFrom: what is written to the cache here is parsed back there.
QString textOf(const Json& json) { return QString::fromStdString(json.dump()); }

// A member as the members route sends it; a flat record is its own user.
ConversationMemberEntity memberFromJson(const Json& element) {
    if (!element.is_object()) unreadable("a member is not a JSON object");
    if (element.contains("user")) return ConversationMemberApiDto::fromJson(element).toEntity();
    // For example {"sso_id": "7", "role": "x"} becomes the same record with "user": {"sso_id":
    // "7", "role": "x"} added, so the DTO finds the user where it looks for one and the member's
    // own fields stay in place.
    Json member = element;
    member["user"] = element;
    return ConversationMemberApiDto::fromJson(member).toEntity();
}

}  // namespace

// The scope of the session as it is now. Callers take it before a request, so that writeThrough
// can compare it with the scope after the answer.
std::optional<QString> ConversationRepositoryImpl::cacheScope() const { return cacheScopeOf(m_session.get()); }

// The scope is the SHA-256 of the chat token in hex, 64 characters long. Another token gives
// another scope, so sessions do not read each other's entries, and the token itself is not used as
// the key. Without a session or a chat app there is no scope, and the callers then neither read
// nor write the cache.
std::optional<QString> ConversationRepositoryImpl::cacheScopeOf(const common::AuthSession* session) {
    if (!session) return std::nullopt;
    const auto chat = session->getAppByName(QStringLiteral("chat"));
    if (!chat) return std::nullopt;
    return QString::fromLatin1(QCryptographicHash::hash(chat->token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Works on its arguments alone and touches no member of the repository, so it may run after the
// repository is gone. `scope` has to be the one taken before the request: one computed after the
// answer would always match, and the check below would prove nothing.
QCoro::Task<> ConversationRepositoryImpl::writeThrough(std::shared_ptr<common::AuthSession> session,
                                                       std::optional<QString> scope,
                                                       std::function<QCoro::Task<>(const QString&)> write) {
    // No scope when the request began means there is nowhere to keep the answer; that is no error.
    if (!scope) co_return;
    // An answer that arrives after sign-out or a change of organisation
    // belongs to no one who may see it any more.
    if (cacheScopeOf(session.get()) != scope) {
        common::consoleLog(
            QStringLiteral("chat cache: the session changed during the request, the answer is not kept"));
        co_return;
    }
    // A failed write is logged and goes no further: the caller already has the answer from the
    // server and returns it whether or not it could be cached.
    try {
        co_await write(*scope);
    } catch (...) {
        common::logRepositoryError(QStringLiteral("chat cache write"), std::current_exception());
    }
}

// ---- Conversations ----------------------------------------------------------------

ConversationRepository::Answer<ConversationsPageEntity> ConversationRepositoryImpl::getConversations(
    std::optional<QString> cursor, bool agents, QList<ConversationKind> kinds, qint64 limit,
    std::optional<bool> meeting, std::optional<QString> search) {
    return common::guarded<ConversationsPageEntity>(
        QStringLiteral("getConversations"), [=, this]() -> QCoro::Task<ConversationsPageEntity> {
            std::optional<QString> q;
            // A search of blanks counts as no search, so its page can still be cached as the plain
            // list; " ann " is sent as "ann".
            if (search && !search->trimmed().isEmpty()) q = search->trimmed();
            // The answer may come after the repository is gone: what follows it uses copies.
            const auto session = m_session;
            const auto local = m_conversationsLocal;
            // Taken before the request, as writeThrough compares it with the session's scope once
            // the answer is here.
            const std::optional<QString> scope = cacheScope();

            ConversationsQuery query;
            query.q = q;
            if (!kinds.isEmpty()) {
                QStringList wire;
                for (ConversationKind kind : kinds) wire << wireValue(kind);
                query.kind = wire;
            }
            query.meeting = meeting;
            if (agents) query.agents = true;
            // `meeting` has three states, and none as well as false pass this test. Support
            // conversations are asked for only when no kind is chosen and the list is not limited
            // to meetings.
            if (kinds.isEmpty() && meeting != true) query.support = true;
            query.limit = limit;
            query.cursor = cursor;
            const ConversationsPageApiDto page = co_await m_api->getConversations(std::move(query));

            // The texts are made once and used by both writes below, so the list and the details
            // hold the same content.
            QList<ConversationText> texts;
            for (const ConversationApiDto& conversation : page.results.value_or(QList<ConversationApiDto>()))
                texts.append({conversation.id, textOf(conversation.toJson())});
            // Only a first page without a search may replace a cached list. A later page, a search
            // result, a mix of kinds or a meetings list would overwrite it with something
            // getCachedConversations should not return for that key.
            if (!q && !cursor && kinds.size() <= 1 && meeting != true) {
                const QString listKey = kinds.isEmpty() ? kAllList : wireValue(kinds.first());
                co_await writeThrough(session, scope, [local, listKey, texts](const QString& s) {
                    return local->setConversations(s, listKey, texts);
                });
            }
            // The details are kept for any page, searched or filtered ones included, because each
            // conversation is stored under its own id and replaces no list.
            co_await writeThrough(session, scope,
                                  [local, texts](const QString& s) { return local->setConversationDetails(s, texts); });
            co_return page.toEntity();
        });
}

ConversationRepository::Answer<ConversationsPageEntity> ConversationRepositoryImpl::getAgentConversations(
    std::optional<QString> agentId, std::optional<QString> cursor, qint64 limit) {
    // These pages are returned without being cached, so they leave the lists read by
    // getCachedConversations as they are.
    return common::guarded<ConversationsPageEntity>(
        QStringLiteral("getAgentConversations"), [=, this]() -> QCoro::Task<ConversationsPageEntity> {
            const ConversationsPageApiDto page = co_await m_api->getAgentConversations(agentId, limit, cursor);
            co_return page.toEntity();
        });
}

ConversationRepository::Answer<ConversationEntity> ConversationRepositoryImpl::getConversation(QString id) {
    return common::guarded<ConversationEntity>(QString(), [this, id]() -> QCoro::Task<ConversationEntity> {
        // The answer may come after the repository is gone: what follows it uses copies.
        const auto session = m_session;
        const auto local = m_conversationsLocal;
        const std::optional<QString> scope = cacheScope();
        const ConversationApiDto conversation = co_await m_api->getConversation(id);
        const QString text = textOf(conversation.toJson());
        // The conversation is written twice, first to the cached conversations and then as the
        // detail entry. Each write goes through writeThrough by itself, so the session is checked
        // again before the second, and a failure of the first does not prevent it.
        co_await writeThrough(session, scope,
                              [local, id, text](const QString& s) { return local->updateConversation(s, id, text); });
        co_await writeThrough(
            session, scope, [local, id, text](const QString& s) { return local->setConversationDetail(s, id, text); });
        co_return conversation.toEntity();
    });
}

// ---- Members, messages and threads -------------------------------------------------

ConversationRepository::Answer<QList<ConversationMemberEntity>> ConversationRepositoryImpl::getMembers(
    QString conversationId) {
    return common::guarded<QList<ConversationMemberEntity>>(
        QString(), [this, conversationId]() -> QCoro::Task<QList<ConversationMemberEntity>> {
            // Bounds the loop should the server keep sending cursors. After the twentieth answer
            // the members gathered so far are returned as the result, without an error.
            constexpr int kMaxRequests = 20;
            QList<ConversationMemberEntity> members;
            std::optional<QString> cursor;
            for (int requests = 0; requests < kMaxRequests;) {
                const Json answer = co_await m_api->getMembers(conversationId, cursor);
                // An answer is either the bare list or an object with the list under "results".
                // The pointer leads into `answer`, which lives for one round, so the members are
                // read out before the next request.
                const Json* elements = &answer;
                if (answer.is_object()) {
                    const auto results = answer.find("results");
                    elements = results == answer.end() ? nullptr : &*results;
                    // Absent and null "results" both mean a page without members. That does not
                    // end the loop, as the page may still carry a cursor.
                    if (elements && elements->is_null()) elements = nullptr;
                }
                // Any other shape throws, and the members already gathered are given up: a partial
                // list is not returned as if it were whole.
                if (elements && !elements->is_array()) unreadable("the members are not a list");
                if (elements)
                    for (const Json& element : *elements) members << memberFromJson(element);

                std::optional<QString> next;
                // A bare list has nowhere to carry a cursor, so it always ends the loop after this
                // round.
                if (answer.is_object()) next = common::json::optString(answer, "next_cursor");
                if (!next || next->isEmpty()) break;
                cursor = next;
                ++requests;
            }
            co_return members;
        });
}

ConversationRepository::Answer<MessagesPageEntity> ConversationRepositoryImpl::getMessages(
    QString conversationId, std::optional<qint64> beforeSeq, qint64 limit) {
    return common::guarded<MessagesPageEntity>(
        QString(), [this, conversationId, beforeSeq, limit]() -> QCoro::Task<MessagesPageEntity> {
            // The answer may come after the repository is gone: what follows it uses copies.
            const auto session = m_session;
            const auto local = m_messagesLocal;
            const std::optional<QString> scope = cacheScope();
            const MessagesPageApiDto page = co_await m_api->getMessages(conversationId, limit, beforeSeq);
            // Only the newest page is cached. An older page, asked for with `beforeSeq`, would
            // otherwise take the place of the newest messages.
            if (!beforeSeq) {
                QList<MessageApiDto> newest = page.results.value_or(QList<MessageApiDto>());
                // Cached in ascending seq order. A missing seq counts as 0 and goes to the front,
                // and equal ones keep the order they came in: 12, none, 11 becomes none, 11, 12.
                // Only the copy is sorted; the page returned below is left as it is.
                std::stable_sort(newest.begin(), newest.end(), [](const MessageApiDto& a, const MessageApiDto& b) {
                    return a.seq.value_or(0) < b.seq.value_or(0);
                });
                QStringList texts;
                texts.reserve(newest.size());
                for (const MessageApiDto& message : newest) texts << QString::fromStdString(jsonText(message));
                co_await writeThrough(session, scope, [local, conversationId, texts](const QString& s) {
                    return local->setMessages(s, conversationId, texts);
                });
            }
            co_return page.toEntity(conversationId);
        });
}

ConversationRepository::Answer<ThreadPageEntity> ConversationRepositoryImpl::getThread(
    QString conversationId, qint64 seq, std::optional<qint64> page, std::optional<qint64> beforeSeq, qint64 limit,
    std::optional<qint64> afterSeq) {
    return common::guarded<ThreadPageEntity>(QString(), [=, this]() -> QCoro::Task<ThreadPageEntity> {
        // ThreadQuery takes its values in another order than this method does: limit, page,
        // beforeSeq, afterSeq. The last three have the same type, so a mix-up would still compile.
        const ThreadPageApiDto thread =
            co_await m_api->getThread(conversationId, seq, ThreadQuery{limit, page, beforeSeq, afterSeq});
        co_return thread.toEntity(conversationId);
    });
}

ConversationRepository::Answer<QList<MessageEntity>> ConversationRepositoryImpl::getPinnedMessages(
    QString conversationId) {
    return common::guarded<QList<MessageEntity>>(
        QString(), [this, conversationId]() -> QCoro::Task<QList<MessageEntity>> {
            const Json answer = co_await m_api->getPinnedMessages(conversationId);
            // Reads both shapes, like getMembers, but is lenient where that throws: missing
            // "results" or anything that is no list gives an empty answer, and elements that are
            // no objects are skipped.
            const Json* list = &answer;
            if (answer.is_object()) {
                const auto results = answer.find("results");
                if (results == answer.end()) co_return QList<MessageEntity>();
                list = &*results;
            }
            QList<MessageEntity> pinned;
            if (!list->is_array()) co_return pinned;
            for (const Json& element : *list)
                if (element.is_object()) pinned << MessageApiDto::fromJson(element).toEntity(conversationId);
            co_return pinned;
        });
}

ConversationRepository::Answer<SharedItemsPageEntity> ConversationRepositoryImpl::getSharedItems(
    QString conversationId, std::optional<QString> cursor, qint64 limit, SharedItemsTab tab) {
    // The tab is sent as its wire value, and the cursor goes out as it was given. Nothing is
    // cached.
    return common::guarded<SharedItemsPageEntity>(QString(), [=, this]() -> QCoro::Task<SharedItemsPageEntity> {
        const SharedItemsPageApiDto page =
            co_await m_api->getSharedItems(conversationId, wireValue(tab), limit, cursor);
        co_return page.toEntity();
    });
}

// ---- The signed-in user -----------------------------------------------------------

ConversationRepository::Answer<UnreadSummaryEntity> ConversationRepositoryImpl::getUnreadSummary() {
    return common::guarded<UnreadSummaryEntity>(QString(), [this]() -> QCoro::Task<UnreadSummaryEntity> {
        const UnreadSummaryApiDto summary = co_await m_api->getUnreadSummary();
        co_return summary.toEntity();
    });
}

ConversationRepository::Answer<std::optional<MemberStatusEntity>> ConversationRepositoryImpl::getMyStatus() {
    using Status = std::optional<MemberStatusEntity>;
    return common::guarded<Status>(QString(), [this]() -> QCoro::Task<Status> {
        // Declared outside the try block because it is read after it.
        Json answer;
        try {
            answer = co_await m_api->getMyStatus();
        } catch (const common::HttpException& error) {
            // No status set.
            if (error.error().statusCode() != 404) throw;
            co_return Status();
        }
        const Json* status = &answer;
        if (answer.is_object()) {
            const auto inner = answer.find("status");
            // The status may be the answer itself or an object under "status". When that key holds
            // null or anything else that is no object, the pointer stays on the whole answer.
            if (inner != answer.end() && inner->is_object()) status = &*inner;
        }
        if (!status->is_object()) co_return Status();
        Status read = MemberStatusApiDto::fromJson(*status).toEntity();
        // A status that is no longer active is reported like one that was never set, so callers
        // need not check for it.
        if (read && !read->isActive()) co_return Status();
        co_return read;
    });
}

ConversationRepository::Answer<AutoNotesMode> ConversationRepositoryImpl::getAutoNotes() {
    return common::guarded<AutoNotesMode>(QString(), [this]() -> QCoro::Task<AutoNotesMode> {
        const Json answer = co_await m_api->getPreferences();
        // An answer without a readable setting means never: no object, no "auto_notes" key or a
        // null value all end there. Any other value is turned to text first, so one that is no
        // string does not throw by its type here.
        if (!answer.is_object()) co_return AutoNotesMode::never;
        const auto value = answer.find("auto_notes");
        if (value == answer.end() || value->is_null()) co_return AutoNotesMode::never;
        co_return autoNotesModeFromValue(common::jsonTextForm(*value));
    });
}

// ---- The cache --------------------------------------------------------------------

common::Stream<ConversationEntity> ConversationRepositoryImpl::watchConversation(QString conversationId) {
    // The scope is fixed when the stream is made; a later change of session does not move the
    // stream to another scope. Without a scope the caller gets a default stream.
    const std::optional<QString> scope = cacheScope();
    if (!scope) return {};
    // The value delivered last is not looked at, so a text that gives an equal conversation is
    // delivered again. The pick function only turns text into an entity.
    return pickStream<ConversationEntity>(
        m_conversationsLocal->watchConversationDetail(*scope, conversationId),
        [](const QString& text, const std::optional<ConversationEntity>&) -> std::optional<ConversationEntity> {
            try {
                return cachedConversation(text);
            } catch (...) {
                common::consoleLog(QStringLiteral("cached conversation parse failed: ") +
                                   common::exceptionText(std::current_exception()));
                // None makes pickStream skip this text: listeners keep the conversation they had,
                // and the stream goes on with the next one.
                return std::nullopt;
            }
        });
}

QCoro::Task<QList<ConversationEntity>> ConversationRepositoryImpl::getCachedConversations(
    std::optional<ConversationKind> kind) {
    const std::optional<QString> scope = cacheScope();
    QList<ConversationEntity> conversations;
    if (!scope) co_return conversations;
    try {
        // The key is chosen as in getConversations: the wire value of the kind, or the common list
        // when there is none.
        const QStringList texts =
            co_await m_conversationsLocal->getConversations(*scope, kind ? wireValue(*kind) : kAllList);
        conversations.reserve(texts.size());
        for (const QString& text : texts) conversations << cachedConversation(text);
    } catch (...) {
        common::consoleLog(QStringLiteral("cached conversations parse failed: ") +
                           common::exceptionText(std::current_exception()));
        // It is all or nothing: when the third of five texts cannot be read, the two already
        // converted are dropped too, and the caller sees an empty cache instead of a list with
        // gaps. A failure of the read itself ends here as well.
        conversations.clear();
    }
    co_return conversations;
}

QCoro::Task<QList<MessageEntity>> ConversationRepositoryImpl::getCachedMessages(QString conversationId) {
    const std::optional<QString> scope = cacheScope();
    QList<MessageEntity> messages;
    if (!scope) co_return messages;
    try {
        // These are the texts getMessages stored for the newest page, so they come from a single
        // page and were written in ascending seq order.
        const QStringList texts = co_await m_messagesLocal->getMessages(*scope, conversationId);
        messages.reserve(texts.size());
        for (const QString& text : texts) messages << cachedMessage(text, conversationId);
    } catch (...) {
        common::consoleLog(QStringLiteral("cached messages parse failed: ") +
                           common::exceptionText(std::current_exception()));
        // As with the conversations, one unreadable message empties the result, so no gap in the
        // history goes unnoticed.
        messages.clear();
    }
    co_return messages;
}

// Neither call is given a scope, so this is not tied to the current session and works after
// sign-out too. The messages are cleared once the conversations are done.
QCoro::Task<> ConversationRepositoryImpl::clearCachedConversations() {
    co_await m_conversationsLocal->clear();
    co_await m_messagesLocal->clear();
}

// ---- Preferences ------------------------------------------------------------------

QCoro::Task<QStringList> ConversationRepositoryImpl::getTabOrder() { return m_preferences->getTabOrder(); }

// Hands on the task of the preferences store without awaiting it here. There is no `guarded`
// around it, so a failure reaches whoever awaits the task.
QCoro::Task<> ConversationRepositoryImpl::saveTabOrder(QStringList order) {
    return m_preferences->saveTabOrder(std::move(order));
}

// Read straight from the preferences store, without a scope: unlike the cached chats, it does not
// depend on a session here.
QCoro::Task<QStringList> ConversationRepositoryImpl::getRecentSearches() { return m_preferences->getRecentSearches(); }

}  // namespace conversation_data
