#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "standin/chat_shared.h"
#include "standin/directory.h"
#include "standin/service_call.h"
#include "testing/fake_http_server.h"

namespace standin {

class RequestFields;

// The chat service's people: how a user reads as a sender (the assistant
// and members from outside the directory included), each user's presence
// (what their devices last reported), status and preferences ("api/me/…"),
// and the core service's list of an organisation's users ("core/users/").
class ChatPeople {
public:
    // Tells everyone who shares a conversation with the caller of a change
    // to the caller's presence or status.
    using TellContacts = std::function<void(const char* event, const common::Json& data)>;

    void setUserPageSize(int size) { m_userPageSize = size; }

    // A member from outside the directory, known only by name.
    void addGuest(const QString& ssoId, const QString& firstName, const QString& lastName);
    void setStatus(const QString& ssoId, const QString& text, const QString& emoji);

    common::Json senderJson(const QString& ssoId, const QList<User>& users) const;
    common::Json presenceJson(const QString& ssoId) const;
    // The user's status, null without one.
    common::Json statusJson(const QString& ssoId) const;

    // "api/me/<what>/": "activity", "preferences" and "status".
    testing_support::FakeReply me(const QString& what, const testing_support::RecordedRequest& request,
                                  const RequestFields& body, const ChatCaller& caller,
                                  const TellContacts& tellContacts);
    // GET "core/users/" of a user signed in to an organisation: pages of its
    // users, searched by name and e-mail; none for another route.
    std::optional<testing_support::FakeReply> organizationUsers(const ServiceCall& call) const;
    // The same answer to the caller, whatever the route.
    testing_support::FakeReply organizationUsers(const testing_support::RecordedRequest& request,
                                                 const ChatCaller& caller, const QList<User>& users) const;

private:
    struct Status {
        QString text;
        QString emoji;
        std::optional<QDateTime> expiresAt;
    };

    int m_userPageSize = 20;
    QMap<QString, Status> m_statuses;          // SSO id → status
    QMap<QString, QStringList> m_guests;       // SSO id → first and last name of a member outside the directory
    QMap<QString, QDateTime> m_lastActive;     // SSO id → last activity report
    QMap<QString, QString> m_activityState;    // SSO id → "active" or "away"
    QMap<QString, qint64> m_presenceVersions;  // SSO id → version
    QMap<QString, QString> m_autoNotes;        // SSO id → preference
};

}  // namespace standin
