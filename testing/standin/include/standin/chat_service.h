#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "standin/chat_upload_service.h"
#include "standin/service_call.h"
#include "standin/standin_services.h"
#include "testing/fake_http_server.h"

namespace standin {

class RequestFields;

// The stand-in's chat service (the paths under "chat/"): the conversations of
// each organisation with their members and messages (threads, polls,
// reactions, pins, system events, meetings, agent replies), read markers,
// mutes, the signed-in user's status, activity and preferences, the
// meetings interface and the attachment uploads (ChatUploadService, whose
// confirmed attachments messages carry); and the core service's list of
// organisation users ("core/users/"). Only members reach a conversation, and
// only users of its organisation are added to one. Every change publishes its
// realtime frames ({"event", "data"}) through the publisher: on "chat:<id>"
// for the conversation, and "unread.changed", "read.moved", "read.all" and
// "conversation.added" on "user:<ssoId>". StandinServices checks the bearer
// and the "chat" application token before a request gets here; the sample
// files and signed downloads need neither. Its users are the stand-in's
// users, under their SSO ids.
// The sample voice note: two seconds of a rising tone, a 16 kHz mono WAV file.
QByteArray sampleVoiceNote();

class ChatService {
public:
    struct Caller {
        qint64 userId = 0;
        QString ssoId;
        qint64 organizationId = 0;
    };
    using Publish = std::function<void(const QString& channel, const common::Json& frame)>;

    // `chatBase` is the chat service's address ("http://127.0.0.1:<port>/chat/");
    // sample files are served under "<chatBase>files/<name>".
    explicit ChatService(const QString& chatBase);

    void setPublisher(Publish publish) { m_publish = std::move(publish); }
    // Members, conversations, users: how many a page holds.
    void setPageSizes(int members, int users) {
        m_memberPageSize = members;
        m_userPageSize = users;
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
    std::optional<testing_support::FakeReply> organizationUsers(const ServiceCall& call) const;

    // The routes that need no credentials: a sample file ("files/<name>") or
    // an uploaded one from its signed address; none for the others.
    std::optional<testing_support::FakeReply> open(const QString& path,
                                                   const testing_support::RecordedRequest& request) const;

    ChatUploadService& uploads() { return *m_uploads; }

    // What a member does from another device: `conversation` is an id or a
    // title as the member sees it (any letter case). False when there is no
    // such conversation of theirs or the text is empty.
    bool say(const QString& conversation, const QString& ssoId, const QString& text, const QList<User>& users);
    bool type(const QString& conversation, const QString& ssoId, const QList<User>& users);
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
    void publishOn(const QString& conversationId, const char* event, common::Json data) const;
    // Publishes a frame on a user's own channel "user:<ssoId>".
    void publishToUser(const QString& ssoId, const char* event, common::Json data) const;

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
    bool isMember(const QString& conversationId, const QString& ssoId) const;
    // The meeting whose conversation this is; none for other conversations.
    std::optional<QString> meetingOf(const QString& conversationId) const;
    // The organisation's conversations, by title, for tests.
    QMap<QString, QString> conversationIdsByTitle(qint64 organizationId, const QString& viewerSsoId,
                                                  const QList<User>& users) const;

private:
    struct Member {
        QString ssoId;
        QString role;
        QDateTime joinedAt;
        qint64 lastReadSeq = 0;
        std::optional<QDateTime> mutedAt;
        std::optional<QDateTime> mutedUntil;
    };
    struct Reaction {
        QString emoji;
        QStringList ssoIds;
    };
    struct Message {
        QString id;
        qint64 seq = 0;
        QString senderSsoId;  // empty for the service's own messages
        QString kind = QStringLiteral("text");
        QString body;
        std::optional<QString> subject;
        QDateTime createdAt;
        std::optional<QDateTime> editedAt;
        std::optional<QDateTime> deletedAt;
        std::optional<QString> clientMsgId;
        std::optional<qint64> threadSeq;
        std::optional<qint64> replyToSeq;
        QStringList attachmentIds;
        common::Json systemEvent;         // null or an object
        common::Json payload;             // null or an object
        common::Json meeting;             // null or a meeting object
        common::Json meetingNotes;        // null or the notes of a meeting's call
        common::Json forwarded;           // null or an object
        common::Json poll;                // null or {question, anonymous, multiple, closes_at, closed_at, options}
        QMap<qint64, QStringList> votes;  // option id → voters
        std::optional<QPair<QDateTime, QString>> pin;  // when and by whom
        QList<Reaction> reactions;
        QStringList mentioned;
        bool mentionsAll = false;
    };
    struct Conversation {
        QString id;
        qint64 organizationId = 0;
        QString kind;  // "dm", "group", "channel", "agent"
        QString name;
        QString topic;
        bool isPrivate = false;
        bool isMeeting = false;
        std::optional<QString> agentId;
        QString agentName;  // the assistant's name when empty
        QDateTime createdAt;
        std::optional<QDateTime> archivedAt;
        QList<Member> members;
        QList<Message> messages;  // ascending by seq
        qint64 lastSeq = 0;
    };
    struct Attachment {
        QString id;
        QString filename;
        QString contentType;
        QString kind;
        qint64 size = 0;
        std::optional<qint64> width;
        std::optional<qint64> height;
        std::optional<QString> thumbnail;  // the file name of a video's picture
        std::optional<qint64> durationMs;
        QList<int> waveform;
    };
    struct Meeting {
        QString id;
        qint64 organizationId = 0;
        std::optional<QString> conversationId;
        QString code;
        QString title;
        QDateTime startsAt;
        qint64 durationMinutes = 0;
        QString timezone;
        QString repeat = QStringLiteral("none");
        qint64 reminderMinutes = 0;
        bool remindGuests = false;
        QString createdBy;
        QDateTime createdAt;
        QList<QPair<QString, QString>> invitations;  // SSO id or e-mail → answer
    };
    struct Status {
        QString text;
        QString emoji;
        std::optional<QDateTime> expiresAt;
    };

    testing_support::FakeReply conversations(const testing_support::RecordedRequest& request, const Caller& caller,
                                             const QList<User>& users, bool agentsOnly) const;
    testing_support::FakeReply createConversation(const RequestFields& body, const Caller& caller,
                                                  const QList<User>& users);
    testing_support::FakeReply createDirect(const RequestFields& body, const Caller& caller, const QList<User>& users);
    testing_support::FakeReply unreadSummary(const Caller& caller) const;
    testing_support::FakeReply readAll(const RequestFields& body, const Caller& caller);
    testing_support::FakeReply conversationRoute(Conversation& c, const QStringList& rest,
                                                 const testing_support::RecordedRequest& request,
                                                 const RequestFields& body, const Caller& caller,
                                                 const QList<User>& users);
    testing_support::FakeReply messages(const Conversation& c, const testing_support::RecordedRequest& request,
                                        const Caller& caller, const QList<User>& users) const;
    testing_support::FakeReply thread(const Conversation& c, qint64 seq,
                                      const testing_support::RecordedRequest& request, const Caller& caller,
                                      const QList<User>& users) const;
    testing_support::FakeReply sendMessage(Conversation& c, const RequestFields& body, const Caller& caller,
                                           const QList<User>& users);
    testing_support::FakeReply members(const Conversation& c, const testing_support::RecordedRequest& request,
                                       const QList<User>& users) const;
    testing_support::FakeReply sharedItems(const Conversation& c, const testing_support::RecordedRequest& request,
                                           const QList<User>& users) const;
    testing_support::FakeReply messageRoute(const QString& id, const QStringList& rest,
                                            const testing_support::RecordedRequest& request, const RequestFields& body,
                                            const Caller& caller, const QList<User>& users);
    testing_support::FakeReply meRoute(const QString& what, const testing_support::RecordedRequest& request,
                                       const RequestFields& body, const Caller& caller, const QList<User>& users);
    testing_support::FakeReply meetingRoute(const QStringList& rest, const testing_support::RecordedRequest& request,
                                            const RequestFields& body, const Caller& caller, const QList<User>& users);

    Conversation* conversation(const QString& id);
    // A conversation of the member by id or title.
    Conversation* conversationOf(const QString& idOrTitle, const QString& ssoId, const QList<User>& users);
    // Marks the member typing and says so on the conversation's channel.
    void startTyping(const Conversation& c, const QString& ssoId, const QList<User>& users);
    const Conversation* conversation(const QString& id) const;
    // Adds a message quietly; the sender has read it.
    Message& seed(Conversation& c, Message message);
    // Adds a message and publishes it.
    Message& post(Conversation& c, Message message, const QList<User>& users);
    void publish(const QString& channel, const char* event, common::Json data) const;
    void publishToMembers(const Conversation& c, const char* event,
                          const std::function<common::Json(const QString&)>& dataFor) const;

    common::Json senderJson(const QString& ssoId, const QList<User>& users) const;
    common::Json memberJson(const Member& m, const QList<User>& users) const;
    common::Json messageJson(const Conversation& c, const Message& m, const QString& viewer, const QList<User>& users,
                             bool withThread = true) const;
    common::Json pollJson(const Message& m, const QString& viewer, const QList<User>& users) const;
    common::Json attachmentJson(const Attachment& a) const;
    // A sample attachment or an uploaded one.
    common::Json attachmentJson(const QString& id) const;
    common::Json conversationJson(const Conversation& c, const QString& viewer, const QList<User>& users) const;
    // The meeting as `viewer` reads it (the creator when none): its unread
    // count is the viewer's, and a repeating meeting lists its occurrences
    // within [from, to) (the next 90 days from its start without a range).
    common::Json meetingJson(const Meeting& m, const QList<User>& users, const QString& viewer = {},
                             std::optional<QDateTime> from = std::nullopt,
                             std::optional<QDateTime> to = std::nullopt) const;
    // The starts of a meeting's occurrences within [from, to), in order.
    static QList<QDateTime> occurrenceStarts(const Meeting& m, const QDateTime& from, const QDateTime& to);
    common::Json presenceJson(const QString& ssoId) const;
    QString titleFor(const Conversation& c, const QString& viewer, const QList<User>& users) const;
    qint64 unreadOf(const Conversation& c, const Member& m, bool mentionsOnly) const;

    QString nextId(const char* prefix) { return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++m_lastId); }

    QString m_fileBase;
    std::unique_ptr<ChatUploadService> m_uploads;
    Publish m_publish;
    int m_memberPageSize = 50;
    int m_userPageSize = 20;
    qint64 m_lastId = 0;
    QList<Conversation> m_conversations;
    QMap<QString, Attachment> m_attachments;
    QList<Meeting> m_meetings;
    QMap<QString, Status> m_statuses;          // SSO id → status
    QMap<QString, QStringList> m_guests;       // SSO id → first and last name of a member outside the directory
    QMap<QString, QByteArray> m_pictures;      // file name → PNG of the sample pictures
    QMap<QString, QDateTime> m_lastActive;     // SSO id → last activity report
    QMap<QString, QString> m_activityState;    // SSO id → "active" or "away"
    QMap<QString, qint64> m_presenceVersions;  // SSO id → version
    QMap<QString, QString> m_autoNotes;        // SSO id → preference
    QSet<QPair<QString, QString>> m_typing;    // (conversation id, SSO id) typing now
};

}  // namespace standin
