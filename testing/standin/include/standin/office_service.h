#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "standin/standin_services.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's virtual office on the chat service ("chat/api/me/",
// "chat/api/offices/…", "chat/api/rooms/…"): the offices of the caller's
// organisation with their floors and rooms, who is where (presence, seats,
// stages, running calls), knocks and room joins. A knock follows the owner's
// state: nobody online, a closed ("dnd") door, a knock already waiting, a
// cooldown after a refusal and an open door are refused with their codes;
// any other knock waits, and sample colleagues answer it after
// `answerDelay` (some admit, some decline, some let it expire). A join of
// one's own office, or of an empty room, seats the caller; a room with
// people in it answers a call session. Every change goes out as a frame on
// "office:<id>" through the publisher: "presence.changed", "room.knock" and
// "room.knock.updated". StandinServices checks the bearer and the "chat"
// application token before a request gets here.
class OfficeService {
public:
    struct Caller {
        qint64 organizationId = 0;
        QString ssoId;
    };
    using Publisher = std::function<void(const QString& channel, const common::Json& frame)>;

    OfficeService();
    ~OfficeService();

    void setPublisher(Publisher publisher) { m_publish = std::move(publisher); }
    // The call of a room that someone sits down in beside others: given the
    // call's id, the room's name as its place, the caller and the SSO ids of
    // those already seated, it answers the join with the call's session.
    // Without it the answer names a room that nothing serves.
    using RoomCall = std::function<common::Json(const QString& callId, const QString& place, const Caller& caller,
                                                const QStringList& seated)>;
    void setRoomCall(RoomCall roomCall) { m_roomCall = std::move(roomCall); }
    // A person of the offices: their name, or the SSO id for a stranger.
    QString nameOf(const QString& ssoId) const;
    void setAnswerDelay(int milliseconds) { m_answerDelayMs = milliseconds; }
    // A sample colleague knocks on a sample user's office `delay` ms after
    // that user first opens an office (off unless set; the tests leave it off).
    void setSampleKnock(std::optional<int> delayMs) { m_sampleKnockDelayMs = delayMs; }
    // A sample colleague knocks on the office of `ssoId` now; the knock
    // expires when nobody answers it for `kKnockExpirySeconds`. False when
    // that user has no office.
    bool knockOnOfficeOf(const QString& ssoId);
    static constexpr int kKnockExpirySeconds = 60;

    // The sample workspace of `organizationId`: a main office of two floors
    // (reception, a stage with a speaker and a raised hand, meeting rooms,
    // one with a running call, private offices of `users` and of sample
    // colleagues who are online, idle, not to be disturbed or offline) and
    // a second office.
    void addSampleData(qint64 organizationId, const QList<User>& users, const QDateTime& now);

    // The organisation of an office; none for an office that does not exist.
    std::optional<qint64> organizationOf(const QString& officeId) const;
    // Whether a path of the chat service is an office route.
    static bool serves(const QString& path);
    // The answer to an office route; none for a path that is not one.
    std::optional<testing_support::FakeReply> handle(const QString& path,
                                                     const testing_support::RecordedRequest& request,
                                                     const Caller& caller, const QList<User>& users);

private:
    struct Person {
        QString ssoId;
        QString firstName;
        QString lastName;
        QString level = QStringLiteral("active");  // "active", "idle" or "offline"
        bool dnd = false;
        // How the person answers a knock on their office: "admit", "decline" or "" (never).
        QString answers;
    };
    struct Room {
        QString id;
        QString name;
        QString type;  // "reception", "stage", "meeting", "private_office"
        QString owner;
        QString doorMode = QStringLiteral("knock");  // "knock", "open", "dnd"
        std::optional<qint64> capacity;
        qint64 position = 0;
        QStringList speakers;
        QStringList listeners;
        QStringList raisedHands;
        std::optional<QDateTime> callStartedAt;
    };
    struct Floor {
        QString id;
        QString name;
        bool isDefault = false;
        qint64 position = 0;
        QList<Room> rooms;
    };
    struct Office {
        QString id;
        qint64 organizationId = 0;
        QString name;
        bool isMain = false;
        qint64 position = 0;
        QList<Floor> floors;
        QHash<QString, QStringList> occupancy;  // room id → SSO ids
    };
    struct Knock {
        QString id;
        QString officeId;
        QString roomId;
        QString knocker;
        QString state = QStringLiteral("waiting");
        QDateTime at;
    };

    testing_support::FakeReply me(const Caller& caller, const QList<User>& users) const;
    testing_support::FakeReply offices(const Caller& caller) const;
    testing_support::FakeReply office(const Office& office, const QString& rest, const Caller& caller,
                                      const QList<User>& users) const;
    testing_support::FakeReply room(const QString& rest, const testing_support::RecordedRequest& request,
                                    const Caller& caller);
    testing_support::FakeReply knock(Office& office, Room& room, const Caller& caller);
    testing_support::FakeReply join(Office& office, Room& room, const Caller& caller);
    void answerLater(const QString& knockId);
    void setKnockState(Knock& knock, const QString& state);
    void seat(Office& office, const QString& ssoId, const QString& roomId);

    common::Json personJson(const QString& ssoId, const QList<User>& users) const;
    common::Json knockJson(const Knock& knock, const QString& viewer) const;
    Office* officeOf(const QString& id, qint64 organizationId);
    std::pair<Office*, Room*> roomOf(const QString& roomId, qint64 organizationId);
    const Room* findRoom(const QString& roomId) const;
    void publish(const QString& officeId, const char* event, const common::Json& data) const;

    QList<Office> m_offices;
    QHash<QString, Person> m_people;  // by SSO id: sample colleagues and the sample users' states
    QList<Knock> m_knocks;
    Publisher m_publish;
    RoomCall m_roomCall;
    int m_answerDelayMs = 4000;
    std::optional<int> m_sampleKnockDelayMs;
    QStringList m_sampleKnocked;  // the users the sample knock came to
    int m_nextId = 1;
    std::unique_ptr<QObject> m_timers;  // context of the delayed answers
};

}  // namespace standin
