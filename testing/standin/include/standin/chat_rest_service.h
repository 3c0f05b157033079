#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "standin/chat_upload_service.h"
#include "standin/standin_services.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in chat service's commands (paths under "chat/"): creating group,
// channel and direct conversations, members, renaming, archiving, muting,
// read markers, typing; sending (with confirmed attachments and polls),
// editing, deleting and forwarding messages, reactions, pins, votes and
// closing polls; the caller's activity, status and auto-notes preference;
// and the attachment uploads of ChatUploadService. Conversations belong to
// one organisation; only members reach a conversation and its messages, and
// only users of that organisation can be added. StandinServices checks the
// bearer and the "chat" application token before a request gets here; the
// signed downloads need neither.
class ChatRestService {
public:
    struct Caller {
        qint64 userId = 0;
        qint64 organizationId = 0;
    };
    // Receives each change as a frame {"event", "data"} on a channel
    // ("chat:<id>" or "user:<ssoId>").
    using Publisher = std::function<void(const QString& channel, const common::Json& frame)>;

    explicit ChatRestService(QString chatBase);
    ~ChatRestService();

    void setPublisher(Publisher publisher) { m_publish = std::move(publisher); }

    testing_support::FakeReply handle(const QString& path, const testing_support::RecordedRequest& request,
                                      const Caller& caller, const QList<User>& users);
    // Routes that need no credentials (signed downloads); none for the others.
    std::optional<testing_support::FakeReply> open(const QString& path,
                                                   const testing_support::RecordedRequest& request) const;

    ChatUploadService& uploads() { return *m_uploads; }

private:
    struct Message {
        QString id;
        qint64 seq = 0;
        qint64 senderId = 0;
        QString kind;
        QString body;
        QString clientMsgId;
        std::optional<QString> subject;
        std::optional<qint64> threadSeq;
        std::optional<qint64> replyToSeq;
        QStringList attachmentIds;
        common::Json pageContext;
        QString forwardedFrom;                         // the forwarded message's id, empty for an original
        QList<QPair<QString, QStringList>> reactions;  // emoji → SSO ids, in the order they came
        std::optional<QString> pinnedAt;
        qint64 pinnedBy = 0;
        common::Json poll;                  // the poll as sent, or null
        QMap<qint64, QList<qint64>> votes;  // user → option ids
        std::optional<QString> closedAt;
        QString createdAt;
        std::optional<QString> editedAt;
        std::optional<QString> deletedAt;
    };
    struct Conversation {
        QString id;
        qint64 organizationId = 0;
        QString kind;
        QString name;
        QString topic;
        bool isPrivate = false;
        QString createdAt;
        std::optional<QString> archivedAt;
        QList<qint64> members;  // user ids, in the order they joined
        QHash<qint64, qint64> lastRead;
        QHash<qint64, std::optional<QString>> muted;  // user → until (none: without an end)
        QList<Message> messages;
    };
    struct Context;  // one request: its caller, the users and the body

    testing_support::FakeReply conversations(const QString& path, Context& c);
    testing_support::FakeReply messages(const QString& path, Context& c);
    testing_support::FakeReply me(const QString& path, Context& c);

    testing_support::FakeReply createConversation(Context& c);
    testing_support::FakeReply createDirect(Context& c);
    testing_support::FakeReply send(Conversation& conversation, Context& c);
    testing_support::FakeReply vote(Conversation& conversation, Message& message, Context& c);

    Conversation* conversation(const QString& id, const Caller& caller);
    std::pair<Conversation*, Message*> message(const QString& id, const Caller& caller);
    common::Json conversationJson(const Conversation& conversation, const Context& c) const;
    common::Json messageJson(const Conversation& conversation, const Message& message, const Context& c) const;
    common::Json pollJson(const Message& message, const Context& c) const;
    void publish(const Conversation& conversation, const char* event, common::Json data) const;

    std::unique_ptr<ChatUploadService> m_uploads;
    Publisher m_publish;
    QList<Conversation> m_conversations;
    QHash<qint64, common::Json> m_statuses;  // user → status
    QHash<qint64, QString> m_autoNotes;      // user → preference
    QHash<qint64, QString> m_activity;       // user → "active" or "away"
    int m_nextConversation = 1;
    int m_nextMessage = 1;
};

}  // namespace standin
