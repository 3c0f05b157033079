#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "standin/chat_people.h"
#include "standin/chat_shared.h"
#include "standin/chat_upload_service.h"
#include "standin/directory.h"
#include "testing/fake_http_server.h"

namespace standin {

class RequestFields;

// The chat service's conversations and their messages (paths under
// "chat/api/conversations/" and "chat/api/messages/"): members and their
// read markers and mutes, messages with threads, quotes, polls, reactions,
// pins, attachments, system events and agent replies, the files they carry
// and typing. Only members reach a conversation, and only users of its
// organisation are added to one. Every change publishes its frames on
// "chat:<id>", and "unread.changed", "read.moved", "read.all" and
// "conversation.added" on "user:<ssoId>".
class ChatConversations {
public:
    struct Member {
        QString ssoId;
        QString role;
        QDateTime joinedAt;
        qint64 lastReadSeq = 0;
        std::optional<QDateTime> mutedAt;
        std::optional<QDateTime> mutedUntil;
        // What is unread past lastReadSeq, kept as messages come and go
        // (seed, setLastRead, reindex): top-level messages of others, not
        // deleted, and of those the ones that mention the member.
        qint64 unread = 0;
        qint64 unreadMentions = 0;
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
        QList<qint64> replySeqs;  // the seqs of its thread's replies, in order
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
        QList<Message> messages;  // the message of seq n at n - 1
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

    // Sample files are served under `fileBase` ("<chat service>/files/").
    ChatConversations(ChatShared& shared, const ChatPeople& people, ChatUploadService& uploads, QString fileBase);

    void setMemberPageSize(int size) { m_memberPageSize = size; }

    // The routes of "api/conversations/…" and "api/messages/…": `area` is
    // "conversations" or "messages", `rest` the segments after it.
    testing_support::FakeReply route(const QString& area, const QStringList& rest,
                                     const testing_support::RecordedRequest& request, const RequestFields& body,
                                     const ChatCaller& caller, const QList<User>& users);
    // A sample file ("files/<name>") or an uploaded one from its signed
    // address, which need no credentials; none for the others.
    std::optional<testing_support::FakeReply> open(const QString& path,
                                                   const testing_support::RecordedRequest& request) const;

    Conversation* conversation(const QString& id);
    const Conversation* conversation(const QString& id) const;
    // The organisation's conversation named `name`, none without one.
    Conversation* conversationNamed(qint64 organizationId, const QString& name);
    // A conversation of the member by id or title (any letter case).
    Conversation* conversationOf(const QString& idOrTitle, const QString& ssoId, const QList<User>& users);
    // Adds a conversation as it is (no frames); gives it back as stored.
    Conversation& add(Conversation conversation);
    // Tells the conversation's members that it is theirs ("conversation.added").
    void announce(const Conversation& c, const QList<User>& users) const;
    // Makes the user a member who has read everything so far.
    void addMember(Conversation& c, const QString& ssoId, const QString& role);
    bool isMember(const QString& conversationId, const QString& ssoId) const;
    const Member* memberOf(const Conversation& c, const QString& ssoId) const;
    QMap<QString, QString> conversationIdsByTitle(qint64 organizationId, const QString& viewerSsoId,
                                                  const QList<User>& users) const;
    QString titleFor(const Conversation& c, const QString& viewer, const QList<User>& users) const;
    qint64 unreadOf(const Conversation&, const Member& m, bool mentionsOnly) const {
        return mentionsOnly ? m.unreadMentions : m.unread;
    }
    // Moves the member's read marker, and their unread counts with it.
    static void setLastRead(Conversation& c, Member& m, qint64 seq);
    // Counts the members' unread messages and the threads' replies anew,
    // after messages were changed in place (the sample data).
    static void reindex(Conversation& c);
    void reindexAll();
    // Gives the conversation `count` older messages before its own, from its
    // members in turn, a minute apart and read by everyone: a long history.
    void prependHistory(Conversation& c, qint64 count);
    static Message* messageAt(Conversation& c, qint64 seq);
    static const Message* messageAt(const Conversation& c, qint64 seq);

    // Adds a message quietly; the sender has read it.
    Message& seed(Conversation& c, Message message);
    // Adds a message and publishes it.
    Message& post(Conversation& c, Message message, const QList<User>& users);
    // Marks the member typing and says so on the conversation's channel.
    void startTyping(const Conversation& c, const QString& ssoId, const QList<User>& users);
    // Publishes a frame on every conversation of the caller's organisation
    // the caller is in, and on the own channel of everyone in one of them.
    void tellContacts(const ChatCaller& caller, const char* event, const common::Json& data) const;

    void addAttachment(const Attachment& attachment) { m_attachments.insert(attachment.id, attachment); }
    qsizetype attachmentCount() const { return m_attachments.size(); }
    // A sample picture served as "files/<name>".
    void addPicture(const QString& name, const QByteArray& png) { m_pictures.insert(name, png); }

    common::Json conversationJson(const Conversation& c, const QString& viewer, const QList<User>& users) const;

private:
    testing_support::FakeReply conversations(const testing_support::RecordedRequest& request, const ChatCaller& caller,
                                             const QList<User>& users, bool agentsOnly) const;
    testing_support::FakeReply createConversation(const RequestFields& body, const ChatCaller& caller,
                                                  const QList<User>& users);
    testing_support::FakeReply createDirect(const RequestFields& body, const ChatCaller& caller,
                                            const QList<User>& users);
    testing_support::FakeReply unreadSummary(const ChatCaller& caller) const;
    testing_support::FakeReply readAll(const RequestFields& body, const ChatCaller& caller);
    testing_support::FakeReply conversationRoute(Conversation& c, const QStringList& rest,
                                                 const testing_support::RecordedRequest& request,
                                                 const RequestFields& body, const ChatCaller& caller,
                                                 const QList<User>& users);
    testing_support::FakeReply messages(const Conversation& c, const testing_support::RecordedRequest& request,
                                        const ChatCaller& caller, const QList<User>& users) const;
    testing_support::FakeReply thread(const Conversation& c, qint64 seq,
                                      const testing_support::RecordedRequest& request, const ChatCaller& caller,
                                      const QList<User>& users) const;
    testing_support::FakeReply sendMessage(Conversation& c, const RequestFields& body, const ChatCaller& caller,
                                           const QList<User>& users);
    testing_support::FakeReply members(const Conversation& c, const testing_support::RecordedRequest& request,
                                       const QList<User>& users) const;
    testing_support::FakeReply sharedItems(const Conversation& c, const testing_support::RecordedRequest& request,
                                           const QList<User>& users) const;
    testing_support::FakeReply messageRoute(const QString& id, const QStringList& rest,
                                            const testing_support::RecordedRequest& request, const RequestFields& body,
                                            const ChatCaller& caller, const QList<User>& users);

    common::Json memberJson(const Member& m, const QList<User>& users) const;
    common::Json messageJson(const Conversation& c, const Message& m, const QString& viewer, const QList<User>& users,
                             bool withThread = true) const;
    common::Json pollJson(const Message& m, const QString& viewer, const QList<User>& users) const;
    common::Json attachmentJson(const Attachment& a) const;
    // A sample attachment or an uploaded one.
    common::Json attachmentJson(const QString& id) const;
    void publishToMembers(const Conversation& c, const char* event,
                          const std::function<common::Json(const QString&)>& dataFor) const;
    // Adds (`sign` 1) or takes back (-1) what the message counts among the
    // members' unread messages.
    static void countUnread(Conversation& c, const Message& message, int sign);
    // The message with this id, where its conversation is; none for a
    // deleted one.
    std::pair<Conversation*, Message*> findMessage(const QString& id);

    ChatShared& m_shared;
    const ChatPeople& m_people;
    ChatUploadService& m_uploads;
    QString m_fileBase;
    int m_memberPageSize = 50;
    QList<Conversation> m_conversations;
    QMap<QString, Attachment> m_attachments;
    QMap<QString, QByteArray> m_pictures;                   // file name → PNG of the sample pictures
    QSet<QPair<QString, QString>> m_typing;                 // (conversation id, SSO id) typing now
    QHash<QString, QPair<QString, qint64>> m_messageIndex;  // message id → conversation id and seq
};

}  // namespace standin
