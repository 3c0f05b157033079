/*
 * Answers chat requests and drives the same chat state directly from code. A request is offered to
 * the uploads handler first; what that declines is split into path segments and routed by area to
 * conversations, people or meetings, which work on one shared state object. The other methods skip
 * routing: they look up a conversation, then post, type or add history through the conversations
 * member, so both ways in end at the same data. Failed lookups come back as false, an empty string
 * or no value, not as an error reply.
 */
#include "standin/chat_service.h"

#include <QUrl>
#include <QUuid>

#include "standin/request_fields.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

// The path after "chat/", cut at "/" and decoded segment by segment, so
// that an encoded "/" stays inside its segment.
QStringList segmentsOf(const RecordedRequest& request) {
    // For "/chat/api/me/x/" this drops the leading slash, then everything up to the next one,
    // which leaves "api/me/x/" and the segments "api", "me", "x" and "". The closing slash is what
    // yields the empty last segment that handle() checks for.
    QString path = request.encodedPath.mid(1);
    path = path.mid(path.indexOf(u'/') + 1);
    QStringList segments = path.split(u'/');
    // Decoding has to come after the split; done earlier, a "%2F" inside an id would cut that id
    // in two.
    for (QString& s : segments) s = QUrl::fromPercentEncoding(s.toUtf8());
    return segments;
}

}  // namespace

// m_conversations dereferences m_uploads, and m_meetings takes m_conversations, so the members
// must be declared in this order in the class, because C++ initialises them in declaration order.
ChatService::ChatService(const QString& chatBase)
    : m_uploads(std::make_unique<ChatUploadService>(chatBase)),
      m_conversations(m_shared, m_people, *m_uploads, chatBase + QStringLiteral("files/")),
      m_meetings(m_shared, m_people, m_conversations) {}

FakeReply ChatService::handle(const QString& path, const RecordedRequest& request, const Caller& caller,
                              const QList<User>& users) {
    // Uploads see the raw path before the shape check below, so their paths need not follow the
    // "api/<area>/" form.
    if (auto upload = m_uploads->handle(path, request, {caller.userId, caller.organizationId})) return *upload;
    const RequestFields body(request);
    const QStringList s = segmentsOf(request);
    // A path without its closing slash is answered with 404, not redirected.
    if (s.size() < 3 || s.first() != QLatin1String("api") || !s.last().isEmpty()) return chat_wire::notFound();
    // "api/meetings/" has three segments and gives an empty list; "api/me/x/" has four and gives
    // just "x".
    const QStringList rest = s.mid(2, s.size() - 3);  // after "api/<area>/", without the closing ""
    const QString area = s[1];
    if (area == QLatin1String("conversations") || area == QLatin1String("messages"))
        return m_conversations.route(area, rest, request, body, caller, users);
    if (area == QLatin1String("me") && rest.size() == 1)
        return m_people.me(rest[0], request, body, caller, contactsOf(caller));
    if (area == QLatin1String("meetings")) return m_meetings.route(rest, request, body, caller, users);
    return chat_wire::notFound();
}

// Copies the conversation's details and member ids into a value of its own, so the caller holds no
// pointer into the stored conversations.
std::optional<ChatService::CallPlace> ChatService::callPlace(const QString& idOrTitle, const QString& ssoId,
                                                             const QList<User>& users) {
    const auto* c = m_conversations.conversationOf(idOrTitle, ssoId, users);
    if (!c) return std::nullopt;
    CallPlace place{c->id, c->organizationId, c->kind, c->name, {}};
    for (const auto& m : c->members) place.memberSsoIds << m.ssoId;
    return place;
}

// With an id, returns it only if it names an agent conversation the caller belongs to, and
// otherwise an empty string. With an empty id, creates a conversation whose sole member is the
// caller, as admin, and announces it.
QString ChatService::agentConversation(const QString& id, const QString& agentId, const QString& agentName,
                                       const Caller& caller, const QList<User>& users) {
    if (!id.isEmpty()) {
        const auto* c = m_conversations.conversation(id);
        return c && c->kind == QLatin1String("agent") && isMember(id, caller.ssoId) ? id : QString();
    }
    ChatConversations::Conversation c;
    c.id = m_shared.nextId("c");
    c.organizationId = caller.organizationId;
    c.kind = QStringLiteral("agent");
    c.name = agentName;
    c.agentId = agentId;
    c.agentName = agentName;
    c.createdAt = QDateTime::currentDateTimeUtc();
    c.members.append({caller.ssoId, QStringLiteral("admin"), c.createdAt, 0, {}, {}});
    m_conversations.announce(m_conversations.add(c), users);
    return c.id;
}

void ChatService::postToConversation(const QString& conversationId, const QString& senderSsoId, const QString& kind,
                                     const QString& body, const Json& payload, const QList<User>& users) {
    auto* c = m_conversations.conversation(conversationId);
    if (!c) return;
    ChatConversations::Message m;
    // An empty sender means the agent itself is speaking.
    m.senderSsoId = senderSsoId.isEmpty() ? kChatAgentId : senderSsoId;
    m.kind = kind;
    m.body = body;
    m.payload = payload;
    m_conversations.post(*c, std::move(m), users);
}

bool ChatService::say(const QString& conversation, const QString& ssoId, const QString& body,
                      const QList<User>& users) {
    auto* c = m_conversations.conversationOf(conversation, ssoId, users);
    // Text of only whitespace is refused, but accepted text is posted untrimmed.
    if (!c || body.trimmed().isEmpty()) return false;
    ChatConversations::Message m;
    m.senderSsoId = ssoId;
    m.body = body;
    m.clientMsgId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m.createdAt = QDateTime::currentDateTimeUtc();
    m_conversations.post(*c, std::move(m), users);
    return true;
}

bool ChatService::prependHistory(const QString& conversation, const QString& ssoId, qint64 count,
                                 const QList<User>& users) {
    auto* c = m_conversations.conversationOf(conversation, ssoId, users);
    if (!c) return false;
    m_conversations.prependHistory(*c, count);
    return true;
}

bool ChatService::type(const QString& conversation, const QString& ssoId, const QList<User>& users) {
    const auto* c = m_conversations.conversationOf(conversation, ssoId, users);
    if (!c) return false;
    m_conversations.startTyping(*c, ssoId, users);
    return true;
}

// Runs a "me" action without going through handle(): the action name is passed straight to
// m_people, and the JSON body is supplied both as raw bytes and as parsed fields. The caller's
// user id is 0, so the person is identified by ssoId alone. A status below 300 counts as success.
bool ChatService::actAs(const QString& ssoId, qint64 organizationId, const QByteArray& method, const QString& what,
                        const Json& body, const QList<User>&) {
    RecordedRequest request;
    request.method = method;
    request.path = QStringLiteral("/chat/api/me/") + what + QLatin1Char('/');
    request.body = QByteArray::fromStdString(body.dump());
    const Caller caller{0, ssoId, organizationId};
    return m_people.me(what, request, RequestFields(body, "the body"), caller, contactsOf(caller)).status < 300;
}

ChatPeople::TellContacts ChatService::contactsOf(const Caller& caller) const {
    // The caller is captured by copy, so the callback may outlive the argument, but it also holds
    // this and must not outlive the service.
    return [this, caller](const char* event, const Json& data) { m_conversations.tellContacts(caller, event, data); };
}

}  // namespace standin
