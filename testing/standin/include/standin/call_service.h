#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "common/json.h"
#include "standin/standin_services.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's call history on the chat service ("chat/api/calls/"): the
// calls of the caller's organisation that the caller took part in, newest
// first, in pages of 20 whose "next" carries a "cursor" (and "missed=true"
// when the list is filtered to the caller's missed calls). Each call tells
// the caller's own state and seconds. StandinServices checks the bearer and
// the "chat" application token before a request gets here.
class CallService {
public:
    struct Caller {
        qint64 userId = 0;
        qint64 organizationId = 0;
    };

    // Calls of the first two users of `organizationId` in their direct
    // conversation `directId`: outgoing, incoming, missed (audio and video),
    // declined and unanswered ones over the days before `now`; and a live
    // huddle of both in the group conversation `groupId`.
    void addSampleData(qint64 organizationId, const QList<User>& users, const QDateTime& now, const QString& directId,
                       const QString& groupId);

    // A huddle that `starter` starts now in the conversation, with only the
    // starter in it; none when the conversation has a live call already.
    // Gives the new call's id.
    std::optional<QString> startHuddle(qint64 organizationId, const QString& conversationId, qint64 starter);
    // Ends the newest live call that `starter` started (everyone in it
    // leaves); gives its id and conversation, none without such a call.
    std::optional<std::pair<QString, QString>> endCallOf(qint64 starter);
    // The users of `rung` who never came into the ended call have missed it.
    void markMissed(const QString& callId, const QList<qint64>& rung);
    // The call as `viewer` reads it in a frame or the history.
    std::optional<common::Json> callFor(const QString& callId, qint64 viewer, const QList<User>& users) const;

    // Whether a path of the chat service (after "chat/") is one of the calls':
    // the history, a conversation's call, a call's session or a meeting's lobby.
    static bool serves(const QString& path);
    testing_support::FakeReply handle(const QString& path, const testing_support::RecordedRequest& request,
                                      const Caller& caller, const QList<User>& users);

    // Realtime frames for a channel ("user:<ssoId>").
    using Publisher = std::function<void(const QString& channel, const common::Json& frame)>;
    void setPublisher(Publisher publisher) { m_publish = std::move(publisher); }
    // `from` rings `to` in their direct conversation of the sample data: a
    // new "ring" call, "call.ringing" on the callee's channel. The call's id;
    // none when the two have no direct conversation here.
    std::optional<QString> ring(const User& from, const User& to, qint64 organizationId, bool video,
                                const QList<User>& users);

    // Where calls' rooms are: the SFU stand-in's address and the key and
    // secret it checks room tokens with (QUORVEL_STANDIN_SFU_URL,
    // QUORVEL_STANDIN_SFU_KEY and QUORVEL_STANDIN_SFU_SECRET, with defaults
    // for a stand-in on this machine).
    struct Rooms {
        QString url;
        QString key;
        QString secret;
        static Rooms fromEnvironment();
    };
    void setRooms(Rooms rooms) { m_rooms = std::move(rooms); }
    // A room token as LiveKit's servers take it: a JWT signed with HS256
    // that lets `identity` join, publish and subscribe in room `room`.
    static QString mintRoomToken(const Rooms& rooms, const QString& identity, const QString& name, const QString& room);

    // The colleague who keeps the caller company in a call's room: `pick`
    // names them for a call that `caller` starts or joins in a conversation
    // (none: nobody comes), `enter` brings their peer into the room, `leave`
    // takes every peer out of it. Once only colleagues are left, they leave
    // too and the call ends.
    struct Guests {
        std::function<std::optional<qint64>(qint64 organizationId, const QString& conversationId, qint64 caller)> pick;
        std::function<void(const QString& room, const QString& identity, const QString& name, const QString& e2eeKey)>
            enter;
        std::function<void(const QString& room)> leave;
        // Transcription on brings a transcriber into the room, off takes it out.
        std::function<void(const QString& room, const QString& e2eeKey, bool on)> transcribe;
    };
    void setGuests(Guests guests) { m_guests = std::move(guests); }

    // The call of an office room where `caller` sits down with `colleagues`
    // (SSO id and name): made when none runs under `callId`, with `place` as
    // its conversation; the caller joins it, and the colleagues' peers are in
    // its room until the last caller leaves. The session, as a join answers.
    struct Colleague {
        QString ssoId;
        QString name;
    };
    // The meeting of a conversation, which its calls belong to (none: not a
    // meeting's conversation). Someone waiting in a meeting's lobby is let in
    // or turned away by those in its call.
    void setMeetingOf(std::function<std::optional<QString>(const QString& conversationId)> meetingOf) {
        m_meetingOf = std::move(meetingOf);
    }
    // A guest knocks in the lobby of the newest live meeting call: its
    // people are told ("meeting.lobby"). The guest's name; none without such
    // a call.
    std::optional<QString> knockInLobby(const QList<User>& users);

    common::Json enterRoomCall(const QString& callId, const QString& place, const Caller& caller,
                               const QList<Colleague>& colleagues, const QList<User>& users);

private:
    struct Participant {
        qint64 userId = 0;
        QString state;  // "joined", "left", "missed", "declined", "ringing", "busy"
        qint64 seconds = 0;
        std::optional<QDateTime> joinedAt;
        std::optional<QDateTime> leftAt;
    };
    struct Call {
        QString id;
        qint64 organizationId = 0;
        QString conversationId;
        QString mode;    // "ring" or "huddle"
        QString status;  // "ringing", "active", "ended", "missed", "declined"
        qint64 startedBy = 0;
        bool video = false;
        QDateTime created;
        std::optional<QDateTime> answered;
        std::optional<QDateTime> ended;
        QList<Participant> participants;
        QString e2eeKey;
        std::optional<qint64> guest;  // the colleague among the participants
        bool peers = false;           // colleagues' peers are in the room
        std::optional<QString> meetingId;
    };
    struct LobbyGuest {
        QString id;
        QString name;
        QDateTime knockedAt;
    };
    testing_support::FakeReply lobby(const QStringList& parts, const testing_support::RecordedRequest& request,
                                     const Caller& caller, const QList<User>& users);
    common::Json waitingJson(const QString& meetingId) const;
    void publishLobby(const Call& call, const QList<User>& users) const;
    void bringGuest(Call& call, qint64 caller, const QList<User>& users);
    // The colleagues leave once nobody else is in the call.
    void dismissGuest(Call& call);
    static void markLeft(Participant& p, const QDateTime& now);

    testing_support::FakeReply start(const QString& conversationId, const testing_support::RecordedRequest& request,
                                     const Caller& caller, const QList<User>& users);
    testing_support::FakeReply session(const QString& callId, const QString& action,
                                       const testing_support::RecordedRequest& request, const Caller& caller,
                                       const QList<User>& users);
    common::Json sessionOf(const Call& call, const Caller& caller, const QList<User>& users) const;
    testing_support::FakeReply history(const testing_support::RecordedRequest& request, const Caller& caller,
                                       const QList<User>& users) const;
    common::Json callJson(const Call& call, qint64 viewer, const QList<User>& users) const;

    // Tells every participant's channel how the call now is.
    void publishUpdated(const Call& call, const QList<User>& users) const;

    QList<Call> m_calls;  // newest first
    Publisher m_publish;
    // The first two users' direct conversation and its organisation.
    QString m_directId;
    qint64 m_directOrganization = 0;
    Rooms m_rooms = Rooms::fromEnvironment();
    Guests m_guests;
    std::function<std::optional<QString>(const QString&)> m_meetingOf;
    QHash<QString, QList<LobbyGuest>> m_lobbies;  // by meeting
    int m_lobbyGuests = 0;
};

}  // namespace standin
