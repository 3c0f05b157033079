#pragma once

#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "standin/directory.h"
#include "testing/fake_http_server.h"

namespace standin {

// Who calls the chat service: StandinServices has checked the bearer and
// the "chat" application token.
struct ChatCaller {
    qint64 userId = 0;
    QString ssoId;
    qint64 organizationId = 0;
};

// What the chat service's parts (conversations and messages, meetings,
// people) share: the realtime frames they publish ({"event", "data"} on a
// channel) and the ids they hand out, one sequence for every kind of record.
class ChatShared {
public:
    using Publish = std::function<void(const QString& channel, const common::Json& frame)>;

    void setPublisher(Publish publish) { m_publish = std::move(publish); }
    void publish(const QString& channel, const char* event, common::Json data) const;
    // On a user's own channel "user:<ssoId>".
    void publishToUser(const QString& ssoId, const char* event, common::Json data) const;
    // On a conversation's channel "chat:<id>".
    void publishOn(const QString& conversationId, const char* event, common::Json data) const;

    // "<prefix>-<n>", n counting up.
    QString nextId(const char* prefix);

private:
    Publish m_publish;
    qint64 m_lastId = 0;
};

// The AI assistant, the sender of agent answers.
inline const QString kChatAgentId = QStringLiteral("agent-assistant");
inline const QString kChatAgentName = QStringLiteral("Quorvel Assistant");

namespace chat_wire {

inline common::Json text(const QString& s) { return s.toStdString(); }
// A moment in UTC with milliseconds, as the chat service writes it.
common::Json iso(const QDateTime& moment);
common::Json isoOrNull(const std::optional<QDateTime>& moment);
// An ISO-8601 text read as a moment in UTC; none for another text.
std::optional<QDateTime> timeOf(const QString& text);
testing_support::FakeReply fail(int status, const char* detail);
// A refusal of one field, {"<field>": ["<message>"]}.
testing_support::FakeReply fieldError(const char* field, const char* message);
testing_support::FakeReply notFound();
// The query flag `name` ("true" or another value), none without one.
std::optional<bool> queryFlag(const testing_support::RecordedRequest& request, const char* name);
// The SSO ids a message body mentions ("<@ssoId>"), each once.
QStringList mentionsIn(const QString& body);
const User* userBySsoId(const QString& ssoId, const QList<User>& users);
QString fullName(const User& user);
// The query's "limit" (at most 200), `fallback` without a valid one.
qsizetype limitOf(const testing_support::RecordedRequest& request, qsizetype fallback);
// The position a cursor names (the index of the next item), 0 without one.
qsizetype cursorOf(const testing_support::RecordedRequest& request);
// Items [cursor, cursor + limit) and the cursor of the rest.
common::Json cursorPage(const QList<common::Json>& items, qsizetype cursor, qsizetype limit);

}  // namespace chat_wire

}  // namespace standin
