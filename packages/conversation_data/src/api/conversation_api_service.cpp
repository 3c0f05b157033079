/*
 * Turns each chat operation into one HTTP request and hands back the answer as a DTO, as raw JSON
 * or not at all. A method builds its path with the helpers below and, where it has one, its query
 * with QueryBuilder, then awaits send, which fills the request and passes it to the client. The
 * methods share nothing but that client, so they depend on no order of calls here. Nothing is
 * caught or retried: what the client or a fromJson throws reaches the awaiting caller. Paths are
 * relative and end in a slash.
 */
#include "conversation_data/api/conversation_api_service.h"

#include "common/http/path_segment.h"

namespace conversation_data {

using common::HttpResponse;
using common::Json;

namespace {

// The query of one request, in the order its values are added; absent values
// are left out, a list repeats its key once per element.
class QueryBuilder {
public:
    // Only absence drops a value: a present but empty string still goes out under its key.
    QueryBuilder& add(const char* key, const std::optional<QString>& value) {
        if (value) m_items.append({QString::fromLatin1(key), *value});
        return *this;
    }
    // Zero counts as a value and goes out as "0". The overloads take whole optionals: a bare
    // integer would convert to this one and to the bool one alike and fail to compile, so pass the
    // optional itself.
    QueryBuilder& add(const char* key, const std::optional<qint64>& value) {
        if (value) m_items.append({QString::fromLatin1(key), QString::number(*value)});
        return *this;
    }
    QueryBuilder& add(const char* key, const std::optional<bool>& value) {
        // Tests presence, not truth: meeting = false goes out as meeting=false, while an unset one
        // is left out.
        if (value)
            m_items.append({QString::fromLatin1(key), *value ? QStringLiteral("true") : QStringLiteral("false")});
        return *this;
    }
    QueryBuilder& add(const char* key, const std::optional<QStringList>& values) {
        // An empty list adds nothing, so the request looks the same as with an absent one. The
        // values "a" and "b" under "kind" give kind=a, then kind=b.
        if (values)
            for (const QString& value : *values) m_items.append({QString::fromLatin1(key), value});
        return *this;
    }
    // Returns the list by value, so it stays valid once the temporary builder of a chained call is
    // gone.
    QList<QPair<QString, QString>> items() const { return m_items; }

private:
    QList<QPair<QString, QString>> m_items;
};

// For the variable parts of a path only. Fixed parts such as "read/" are joined without it, since
// their slashes separate segments.
QString segment(const QString& value) { return common::pathSegment(value); }

// `rest` is appended unchanged, so it must be a fixed Latin-1 text with its own trailing slash,
// not a caller's value. With a plain id such as c1, "read/" gives api/conversations/c1/read/, and
// the default gives api/conversations/c1/, the conversation itself.
QString conversation(const QString& id, const char* rest = "") {
    return QStringLiteral("api/conversations/") + segment(id) + u'/' + QLatin1String(rest);
}

// Follows the same rules as conversation(), but needs only the message's own id: no conversation
// id is part of these paths.
QString message(const QString& id, const char* rest = "") {
    return QStringLiteral("api/messages/") + segment(id) + u'/' + QLatin1String(rest);
}

// The emoji can't travel in `rest`, which is read as Latin-1 and joined as it is, so it is added
// as a segment of its own with the closing slash after it.
QString reaction(const QString& id, const QString& emoji) { return message(id, "reactions/") + segment(emoji) + u'/'; }

}  // namespace

// Not a coroutine itself: it fills the request at once and returns the client's task for the
// caller to await.
QCoro::Task<HttpResponse> ConversationApiService::send(QString method, QString path, Query query,
                                                       std::optional<Json> body) {
    common::HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.queryParameters = std::move(query);
    // Set for every request, also for those whose answer the calling method drops.
    request.responseType = common::ResponseType::Json;
    // Without a body the request keeps its default one; a JSON null passed in is still a present
    // body and is set.
    if (body) request.body = std::move(*body);
    return m_client->fetch(std::move(request));
}

// ---- Conversations --------------------------------------------------------------

QCoro::Task<ConversationsPageApiDto> ConversationApiService::getConversations(ConversationsQuery query) {
    // The pairs reach the client in the order of these calls. With every field unset the query is
    // empty and the plain list is requested.
    const auto response = co_await send(QStringLiteral("GET"), QStringLiteral("api/conversations/"),
                                        QueryBuilder()
                                            .add("q", query.q)
                                            .add("kind", query.kind)
                                            .add("meeting", query.meeting)
                                            .add("agents", query.agents)
                                            .add("support", query.support)
                                            .add("limit", query.limit)
                                            .add("cursor", query.cursor)
                                            .items());
    co_return ConversationsPageApiDto::fromJson(response.data);
}

// Lists from a path of its own but reads the same page DTO as getConversations. Without an agentId
// no agent_id is sent.
QCoro::Task<ConversationsPageApiDto> ConversationApiService::getAgentConversations(std::optional<QString> agentId,
                                                                                   std::optional<qint64> limit,
                                                                                   std::optional<QString> cursor) {
    const auto response =
        co_await send(QStringLiteral("GET"), QStringLiteral("api/conversations/agent/"),
                      QueryBuilder().add("agent_id", agentId).add("limit", limit).add("cursor", cursor).items());
    co_return ConversationsPageApiDto::fromJson(response.data);
}

QCoro::Task<ConversationApiDto> ConversationApiService::getConversation(QString id) {
    const auto response = co_await send(QStringLiteral("GET"), conversation(id));
    co_return ConversationApiDto::fromJson(response.data);
}

QCoro::Task<ConversationApiDto> ConversationApiService::createConversation(Json body) {
    // The empty braces stand for the query, which comes before the body in send's parameters.
    const auto response = co_await send(QStringLiteral("POST"), QStringLiteral("api/conversations/"), {}, body);
    co_return ConversationApiDto::fromJson(response.data);
}

QCoro::Task<ConversationApiDto> ConversationApiService::createDirectConversation(Json body) {
    const auto response = co_await send(QStringLiteral("POST"), QStringLiteral("api/conversations/dm/"), {}, body);
    co_return ConversationApiDto::fromJson(response.data);
}

// The answer is awaited but dropped, so a caller that needs the changed conversation has to fetch
// it again.
QCoro::Task<> ConversationApiService::updateConversation(QString id, Json body) {
    co_await send(QStringLiteral("PATCH"), conversation(id), {}, body);
}

QCoro::Task<UnreadSummaryApiDto> ConversationApiService::getUnreadSummary() {
    const auto response = co_await send(QStringLiteral("GET"), QStringLiteral("api/conversations/unread-summary/"));
    co_return UnreadSummaryApiDto::fromJson(response.data);
}

// Addresses the whole collection, so any narrowing has to be in the body; markRead names one
// conversation in its path.
QCoro::Task<> ConversationApiService::markAllRead(Json body) {
    co_await send(QStringLiteral("POST"), QStringLiteral("api/conversations/read-all/"), {}, body);
}

QCoro::Task<> ConversationApiService::markRead(QString id, Json body) {
    co_await send(QStringLiteral("POST"), conversation(id, "read/"), {}, body);
}

QCoro::Task<> ConversationApiService::muteConversation(QString id, Json body) {
    co_await send(QStringLiteral("PUT"), conversation(id, "mute/"), {}, body);
}

// Same path as muteConversation; the method alone tells the two apart, and no body is sent.
QCoro::Task<> ConversationApiService::unmuteConversation(QString id) {
    co_await send(QStringLiteral("DELETE"), conversation(id, "mute/"));
}

QCoro::Task<> ConversationApiService::sendTyping(QString id) {
    co_await send(QStringLiteral("POST"), conversation(id, "typing/"));
}

// ---- Members --------------------------------------------------------------------

QCoro::Task<Json> ConversationApiService::getMembers(QString id, std::optional<QString> cursor) {
    // Deliberately not const, here and in the other methods that return raw JSON: moving from a
    // const response would silently copy the data.
    auto response = co_await send(QStringLiteral("GET"), conversation(id, "members/"),
                                  QueryBuilder().add("cursor", cursor).items());
    // Gives one page undecoded. The method doesn't follow cursors, so a caller that wants all
    // members must pass the next cursor itself.
    co_return std::move(response.data);
}

QCoro::Task<> ConversationApiService::addMembers(QString id, Json body) {
    co_await send(QStringLiteral("POST"), conversation(id, "members/"), {}, body);
}

QCoro::Task<> ConversationApiService::removeMember(QString id, QString ssoId) {
    // The member's id is a caller's value, so it goes through segment() after the fixed "members/"
    // part: c1 and u7 give api/conversations/c1/members/u7/.
    co_await send(QStringLiteral("DELETE"), conversation(id, "members/") + segment(ssoId) + u'/');
}

// ---- Messages and threads -------------------------------------------------------

QCoro::Task<MessagesPageApiDto> ConversationApiService::getMessages(QString id, std::optional<qint64> limit,
                                                                    std::optional<qint64> beforeSeq) {
    // With beforeSeq unset no before_seq is sent, which is how the newest page is asked for.
    const auto response = co_await send(QStringLiteral("GET"), conversation(id, "messages/"),
                                        QueryBuilder().add("limit", limit).add("before_seq", beforeSeq).items());
    co_return MessagesPageApiDto::fromJson(response.data);
}

QCoro::Task<MessageApiDto> ConversationApiService::sendMessage(QString id, Json body) {
    const auto response = co_await send(QStringLiteral("POST"), conversation(id, "messages/"), {}, body);
    co_return MessageApiDto::fromJson(response.data);
}

// The thread is addressed by a message's seq within the conversation, not by a message id: seq 42
// in c1 gives api/conversations/c1/threads/42/. The seq in the path is required, while the paging
// values are each left out when unset.
QCoro::Task<ThreadPageApiDto> ConversationApiService::getThread(QString id, qint64 seq, ThreadQuery query) {
    const auto response =
        co_await send(QStringLiteral("GET"), conversation(id, "threads/") + segment(QString::number(seq)) + u'/',
                      QueryBuilder()
                          .add("limit", query.limit)
                          .add("page", query.page)
                          .add("before_seq", query.beforeSeq)
                          .add("after_seq", query.afterSeq)
                          .items());
    co_return ThreadPageApiDto::fromJson(response.data);
}

// The list comes back as raw JSON, and reading the messages out of it is left to the caller.
QCoro::Task<Json> ConversationApiService::getPinnedMessages(QString id) {
    auto response = co_await send(QStringLiteral("GET"), conversation(id, "pins/"));
    co_return std::move(response.data);
}

QCoro::Task<SharedItemsPageApiDto> ConversationApiService::getSharedItems(QString id, std::optional<QString> tab,
                                                                          std::optional<qint64> limit,
                                                                          std::optional<QString> cursor) {
    const auto response =
        co_await send(QStringLiteral("GET"), conversation(id, "shared/"),
                      QueryBuilder().add("tab", tab).add("limit", limit).add("cursor", cursor).items());
    co_return SharedItemsPageApiDto::fromJson(response.data);
}

// Sending posts under the conversation, but from then on a message is reached by its own id. The
// answer is read as a full message, as in sendMessage.
QCoro::Task<MessageApiDto> ConversationApiService::editMessage(QString id, Json body) {
    const auto response = co_await send(QStringLiteral("PATCH"), message(id), {}, body);
    co_return MessageApiDto::fromJson(response.data);
}

QCoro::Task<> ConversationApiService::deleteMessage(QString id) {
    co_await send(QStringLiteral("DELETE"), message(id));
}

QCoro::Task<> ConversationApiService::forwardMessage(QString id, Json body) {
    co_await send(QStringLiteral("POST"), message(id, "forward/"), {}, body);
}

// The path carries the whole request, so there is no body; removeReaction must be given the same
// emoji to reach the same path.
QCoro::Task<> ConversationApiService::addReaction(QString id, QString emoji) {
    co_await send(QStringLiteral("PUT"), reaction(id, emoji));
}

QCoro::Task<> ConversationApiService::removeReaction(QString id, QString emoji) {
    co_await send(QStringLiteral("DELETE"), reaction(id, emoji));
}

QCoro::Task<> ConversationApiService::pinMessage(QString id) {
    co_await send(QStringLiteral("PUT"), message(id, "pin/"));
}

QCoro::Task<> ConversationApiService::unpinMessage(QString id) {
    co_await send(QStringLiteral("DELETE"), message(id, "pin/"));
}

// Returns the answer undecoded, like closePoll; the repository reads the poll from both in one
// place.
QCoro::Task<Json> ConversationApiService::votePoll(QString id, Json body) {
    auto response = co_await send(QStringLiteral("PUT"), message(id, "poll/vote/"), {}, body);
    co_return std::move(response.data);
}

QCoro::Task<Json> ConversationApiService::closePoll(QString id) {
    auto response = co_await send(QStringLiteral("POST"), message(id, "poll/close/"));
    co_return std::move(response.data);
}

// ---- Attachments ----------------------------------------------------------------

QCoro::Task<CreateAttachmentApiDto> ConversationApiService::createAttachment(Json body) {
    const auto response = co_await send(QStringLiteral("POST"), QStringLiteral("api/attachments/"), {}, body);
    co_return CreateAttachmentApiDto::fromJson(response.data);
}

QCoro::Task<> ConversationApiService::confirmAttachment(QString id) {
    // Built by hand, since the path helpers above cover only conversations and messages.
    co_await send(QStringLiteral("POST"),
                  QStringLiteral("api/attachments/") + segment(id) + QStringLiteral("/confirm/"));
}

// ---- The signed-in user ---------------------------------------------------------

QCoro::Task<> ConversationApiService::sendActivity(Json body) {
    co_await send(QStringLiteral("POST"), QStringLiteral("api/me/activity/"), {}, body);
}

QCoro::Task<Json> ConversationApiService::getPreferences() {
    auto response = co_await send(QStringLiteral("GET"), QStringLiteral("api/me/preferences/"));
    co_return std::move(response.data);
}

QCoro::Task<> ConversationApiService::updatePreferences(Json body) {
    co_await send(QStringLiteral("PATCH"), QStringLiteral("api/me/preferences/"), {}, body);
}

// A 404 gets no special treatment here; the repository turns it into "no status".
QCoro::Task<Json> ConversationApiService::getMyStatus() {
    auto response = co_await send(QStringLiteral("GET"), QStringLiteral("api/me/status/"));
    co_return std::move(response.data);
}

QCoro::Task<> ConversationApiService::setMyStatus(Json body) {
    co_await send(QStringLiteral("PUT"), QStringLiteral("api/me/status/"), {}, body);
}

// Removing the status is a DELETE on the path that setMyStatus writes to, not a PUT with an empty
// body.
QCoro::Task<> ConversationApiService::clearMyStatus() {
    co_await send(QStringLiteral("DELETE"), QStringLiteral("api/me/status/"));
}

}  // namespace conversation_data
