#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "standin/chat_conversations.h"
#include "standin/chat_meetings.h"
#include "standin/chat_people.h"
#include "standin/chat_shared.h"
#include "standin/chat_upload_service.h"
#include "standin/service_call.h"
#include "standin/standin_services.h"
#include "testing/fake_http_server.h"

namespace standin {

class RequestFields;

// The sample voice note: two seconds of a rising tone, a 16 kHz mono WAV file.
QByteArray sampleVoiceNote();

// The stand-in's chat service (the paths under "chat/"), in its resources:
// the conversations and their messages (ChatConversations), the meetings
// (ChatMeetings), the people with their presence, status and preferences
// and the core service's list of organisation users (ChatPeople), and the
// attachment uploads (ChatUploadService), whose confirmed attachments
// messages carry. Every change publishes its realtime frames ({"event",
// "data"}) through the publisher. StandinServices checks the bearer and the
// "chat" application token before a request gets here; the sample files and
// signed downloads need neither. Its users are the stand-in's users, under
// their SSO ids.
class ChatService {
public:
    using Caller = ChatCaller;
    using Publish = ChatShared::Publish;

    // `chatBase` is the chat service's address ("http://127.0.0.1:<port>/chat/");
    // sample files are served under "<chatBase>files/<name>".
    explicit ChatService(const QString& chatBase);

    void setPublisher(Publish publish) { m_shared.setPublisher(std::move(publish)); }
    // Members, users: how many a page holds.
    void setPageSizes(int members, int users) {
        m_conversations.setMemberPageSize(members);
        m_people.setUserPageSize(users);
    }

    // The ids of the sample conversations that other sample data refers to.
    struct SampleConversations {
        QString direct;
        QString group;
    };
    // For the organisation: a direct conversation of the first two users, a
    // group and a channel with dozens of messages (a thread, a poll, a pin,
    // an image, system events, a meeting), a conversation with an AI agent
    // and a meeting's conversation with messages the first user has not
    // read, their times counted back from `now`. None without two users.
    SampleConversations addSampleData(qint64 organizationId, const QList<User>& users, const QDateTime& now);
    // Once the organisation's colleagues exist: "Design crit" becomes a group
    // of eight (a colleague its owner, the first user an admin) with two
    // months of shared pictures, documents, links and voice notes; the second
    // user gets an active status; and the channel "Studio community" has 120
    // members, most of them guests outside the directory.
    void addPeopleSample(qint64 organizationId, const QList<User>& users, const QDateTime& now);

    // A route under "chat/" (`path` is what follows it): the upload steps of
    // ChatUploadService, the conversations, messages, the signed-in user and
    // the meetings.
    testing_support::FakeReply handle(const QString& path, const testing_support::RecordedRequest& request,
                                      const Caller& caller, const QList<User>& users);
    // GET "core/users/" of a user signed in to an organisation: pages of its
    // users, searched by name and e-mail; none for another route.
    std::optional<testing_support::FakeReply> organizationUsers(const ServiceCall& call) const {
        return m_people.organizationUsers(call);
    }
    // The same answer to the caller, whatever the route.
    testing_support::FakeReply organizationUsers(const testing_support::RecordedRequest& request, const Caller& caller,
                                                 const QList<User>& users) const {
        return m_people.organizationUsers(request, caller, users);
    }

    // The routes that need no credentials: a sample file ("files/<name>") or
    // an uploaded one from its signed address; none for the others.
    std::optional<testing_support::FakeReply> open(const QString& path,
                                                   const testing_support::RecordedRequest& request) const {
        return m_conversations.open(path, request);
    }

    ChatUploadService& uploads() { return *m_uploads; }

    // What a member does from another device: `conversation` is an id or a
    // title as the member sees it (any letter case). False when there is no
    // such conversation of theirs or the text is empty.
    bool say(const QString& conversation, const QString& ssoId, const QString& text, const QList<User>& users);
    bool type(const QString& conversation, const QString& ssoId, const QList<User>& users);
    // Gives the member's conversation `count` older messages before its own
    // (ChatConversations::prependHistory); false without such a conversation.
    bool prependHistory(const QString& conversation, const QString& ssoId, qint64 count, const QList<User>& users);
    // What a member does to their own presence or status elsewhere: `what`
    // is "activity" or "status" under "me/", with its method and body.
    bool actAs(const QString& ssoId, qint64 organizationId, const QByteArray& method, const QString& what,
               const common::Json& body, const QList<User>& users);

    // For the agent service's runs: the caller's agent conversation `id`
    // (empty when they have none such), or, for an empty `id`, a new
    // conversation of the caller with the agent, announced like any new one.
    QString agentConversation(const QString& id, const QString& agentId, const QString& agentName, const Caller& caller,
                              const QList<User>& users);
    // Adds a message of `kind` to the conversation, from the user `senderSsoId`
    // or, when it is empty, from the agent, and publishes it.
    void postToConversation(const QString& conversationId, const QString& senderSsoId, const QString& kind,
                            const QString& body, const common::Json& payload, const QList<User>& users);
    // Publishes a frame on the conversation's channel "chat:<id>".
    void publishOn(const QString& conversationId, const char* event, common::Json data) const {
        m_shared.publishOn(conversationId, event, std::move(data));
    }
    // Publishes a frame on a user's own channel "user:<ssoId>".
    void publishToUser(const QString& ssoId, const char* event, common::Json data) const {
        m_shared.publishToUser(ssoId, event, std::move(data));
    }

    // What a member's call needs of a conversation: none when the member has
    // no such conversation (by id or title).
    struct CallPlace {
        QString id;
        qint64 organizationId = 0;
        QString kind;
        QString name;
        QStringList memberSsoIds;
    };
    std::optional<CallPlace> callPlace(const QString& idOrTitle, const QString& ssoId, const QList<User>& users);

    // Whether the user may follow the conversation (and its channel).
    bool isMember(const QString& conversationId, const QString& ssoId) const {
        return m_conversations.isMember(conversationId, ssoId);
    }
    // The meeting whose conversation this is; none for other conversations.
    std::optional<QString> meetingOf(const QString& conversationId) const {
        return m_meetings.meetingOf(conversationId);
    }
    // The organisation's conversations, by title, for tests.
    QMap<QString, QString> conversationIdsByTitle(qint64 organizationId, const QString& viewerSsoId,
                                                  const QList<User>& users) const {
        return m_conversations.conversationIdsByTitle(organizationId, viewerSsoId, users);
    }

private:
    // Tells everyone who shares a conversation with the caller.
    ChatPeople::TellContacts contactsOf(const Caller& caller) const;

    ChatShared m_shared;
    std::unique_ptr<ChatUploadService> m_uploads;
    ChatPeople m_people;
    ChatConversations m_conversations;
    ChatMeetings m_meetings;
};

}  // namespace standin
