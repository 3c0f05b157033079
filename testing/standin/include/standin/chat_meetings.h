#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "standin/chat_conversations.h"
#include "standin/chat_people.h"
#include "standin/chat_shared.h"
#include "standin/directory.h"
#include "testing/fake_http_server.h"

namespace standin {

class RequestFields;

// The chat service's meetings ("chat/api/meetings/…"): each with its own
// conversation, its invitations and their answers, a code to join it by, and
// repeats whose occurrences a range lists. A user sees the meetings they
// made, are invited to or whose conversation they are in.
class ChatMeetings {
public:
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

    ChatMeetings(ChatShared& shared, const ChatPeople& people, ChatConversations& conversations)
        : m_shared(shared), m_people(people), m_conversations(conversations) {}

    // `rest` is the segments after "api/meetings/".
    testing_support::FakeReply route(const QStringList& rest, const testing_support::RecordedRequest& request,
                                     const RequestFields& body, const ChatCaller& caller, const QList<User>& users);

    Meeting& add(Meeting meeting);
    // The meeting whose conversation this is; none for other conversations.
    std::optional<QString> meetingOf(const QString& conversationId) const;
    // The meeting as `viewer` reads it (the creator when none): its unread
    // count is the viewer's, and a repeating meeting lists its occurrences
    // within [from, to) (the next 90 days from its start without a range).
    common::Json meetingJson(const Meeting& m, const QList<User>& users, const QString& viewer = {},
                             std::optional<QDateTime> from = std::nullopt,
                             std::optional<QDateTime> to = std::nullopt) const;
    // The starts of a meeting's occurrences within [from, to), in order.
    static QList<QDateTime> occurrenceStarts(const Meeting& m, const QDateTime& from, const QDateTime& to);

private:
    bool visible(const Meeting& meeting, const ChatCaller& caller) const;

    ChatShared& m_shared;
    const ChatPeople& m_people;
    ChatConversations& m_conversations;
    QList<Meeting> m_meetings;
};

}  // namespace standin
