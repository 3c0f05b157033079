#include "standin/call_service.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QUrlQuery>
#include <QUuid>

#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

// Used both to cut a page and to work out the next cursor in history(), so the two stay in step.
constexpr qsizetype kPageSize = 20;

using wire::fail;
using wire::isoTime;
using wire::text;

// A user who is not in the list becomes JSON null, so a call can still be written when one of its
// people is unknown.
Json userJson(const User* user) {
    if (!user) return nullptr;
    return Json{{"sso_id", text(user->ssoId)},
                {"first_name", text(user->firstName)},
                {"last_name", text(user->lastName)},
                {"display_name", text(user->firstName + u' ' + user->lastName)},
                {"photo", nullptr}};
}

// The result points into the given list and is valid only while that list lives unchanged.
const User* userById(const QList<User>& users, qint64 id) {
    for (const User& u : users)
        if (u.id == id) return &u;
    return nullptr;
}

}  // namespace

// The first two users of the organization, in list order, become the sample user and the
// colleague. With fewer than two nothing is added and the direct conversation stays unset, so
// ring() refuses as well.
void CallService::addSampleData(qint64 organizationId, const QList<User>& users, const QDateTime& now,
                                const QString& directId, const QString& groupId) {
    QList<const User*> members;
    for (const User& u : users)
        if (u.organizations.contains(organizationId)) members << &u;
    if (members.size() < 2) return;
    // Remembered for ring(), which can place a call only in this conversation and organization.
    m_directId = directId;
    m_directOrganization = organizationId;
    const qint64 me = members[0]->id;
    const qint64 other = members[1]->id;

    // Older calls of the direct conversation, six kinds in turn, one every
    // eleven hours; the newest first.
    for (int i = 0; i < 24; ++i) {
        Call call;
        call.id = QStringLiteral("call-%1-%2").arg(organizationId).arg(100 + i);
        call.organizationId = organizationId;
        call.conversationId = directId;
        call.mode = QStringLiteral("ring");
        // The first call is 2 hours old, the second 13 hours and the last 2 + 11 * 23 = 255 hours.
        // Appending them in this order keeps the list newest first.
        call.created = now.addSecs(-3600 * (2 + 11 * i));
        // Each talk is a minute longer than the call before it would allow: 77 seconds for the
        // first entry, 1457 for the last.
        const qint64 seconds = 60 * (i + 1) + 17;
        // Builds an answered call: picked up 6 seconds after it was created and ended after the
        // given talk time. Both people get the same times and seconds.
        const auto talked = [&](qint64 starter) {
            call.startedBy = starter;
            call.status = QStringLiteral("ended");
            call.answered = call.created.addSecs(6);
            call.ended = call.answered->addSecs(seconds);
            for (qint64 id : {me, other})
                call.participants.append({id, QStringLiteral("left"), seconds, call.answered, call.ended});
        };
        // Builds a call nobody talked in, ended after 30 seconds. Only the callee's row carries
        // "missed" or "declined"; the starter's row says "left" with 0 seconds. The missed filter
        // of history() reads the viewer's own row, so a call counts as missed for the callee
        // alone.
        const auto unanswered = [&](qint64 starter, const QString& calleeState) {
            call.startedBy = starter;
            call.status = calleeState == QLatin1String("declined") ? calleeState : QStringLiteral("missed");
            call.ended = call.created.addSecs(30);
            const qint64 callee = starter == me ? other : me;
            call.participants.append({starter, QStringLiteral("left"), 0, call.created, call.ended});
            call.participants.append({callee, calleeState, 0, std::nullopt, std::nullopt});
        };
        // The 24 calls give four of each kind. Cases 2 and 3 are the ones the sample user missed,
        // eight in all; case 5 is missed only from the colleague's side.
        switch (i % 6) {
            case 0: talked(me); break;  // outgoing
            case 1:                     // incoming, with video
                call.video = true;
                talked(other);
                break;
            case 2: unanswered(other, QStringLiteral("missed")); break;  // missed audio
            case 3:                                                      // missed video
                call.video = true;
                unanswered(other, QStringLiteral("missed"));
                break;
            case 4: unanswered(other, QStringLiteral("declined")); break;  // declined by me
            case 5: unanswered(me, QStringLiteral("missed")); break;       // nobody answered mine
        }
        m_calls.append(call);
    }

    // The live huddle of the group, newest of all, which the colleague is in.
    Call huddle;
    huddle.id = QStringLiteral("call-%1-huddle").arg(organizationId);
    huddle.organizationId = organizationId;
    huddle.conversationId = groupId;
    huddle.mode = QStringLiteral("huddle");
    huddle.status = QStringLiteral("active");
    huddle.startedBy = other;
    huddle.created = now.addSecs(-15 * 60);
    huddle.answered = huddle.created.addSecs(20);
    // The sample user was in it for three minutes and left: their own
    // presence shows no call until they join again from the program.
    huddle.participants.append({other, QStringLiteral("joined"), 15 * 60, huddle.created, std::nullopt});
    // Joined 20 seconds after the huddle began and left three minutes later. The colleague's row
    // stays "joined", which keeps the huddle live.
    huddle.participants.append({me, QStringLiteral("left"), 3 * 60, huddle.answered, huddle.answered->addSecs(3 * 60)});
    // Put in front because history() and the searches take the order of the list as it is.
    m_calls.prepend(huddle);
}

// Starts a huddle on behalf of a user without a request. It gives nothing when the conversation
// already has a live call. It neither publishes an event nor brings a guest, so the code that
// calls it has to announce the huddle itself.
std::optional<QString> CallService::startHuddle(qint64 organizationId, const QString& conversationId, qint64 starter) {
    for (const Call& c : m_calls)
        if (c.conversationId == conversationId &&
            (c.status == QLatin1String("active") || c.status == QLatin1String("ringing")))
            return std::nullopt;
    Call call;
    // Id128 writes the UUID as 32 hex digits without dashes, of which the first 12 make the id.
    call.id = QStringLiteral("call-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    call.organizationId = organizationId;
    call.conversationId = conversationId;
    call.mode = QStringLiteral("huddle");
    call.status = QStringLiteral("active");
    call.startedBy = starter;
    call.created = QDateTime::currentDateTimeUtc();
    // A huddle has no ringing phase, so it counts as answered from the moment it is created.
    call.answered = call.created;
    call.e2eeKey = QUuid::createUuid().toString(QUuid::Id128);
    call.participants.append({starter, QStringLiteral("joined"), 0, call.created, std::nullopt});
    m_calls.prepend(call);
    return call.id;
}

// Ends the first live call in the list that this user started, and returns its id and conversation
// for the code that announces it. Nothing is published here. Rows that are not "joined", such as
// "ringing", keep their state.
std::optional<std::pair<QString, QString>> CallService::endCallOf(qint64 starter) {
    for (Call& call : m_calls) {
        const bool live = call.status == QLatin1String("active") || call.status == QLatin1String("ringing");
        if (!live || call.startedBy != starter) continue;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        call.status = QStringLiteral("ended");
        call.ended = now;
        for (Participant& p : call.participants) {
            if (p.state == QLatin1String("joined")) markLeft(p, now);
        }
        // The hook has to be called before the flag is cleared, since the flag is what tells that
        // somebody may still be in the room.
        if (call.peers && m_guests.leave) m_guests.leave(call.id);
        call.guest.reset();
        call.peers = false;
        return std::make_pair(call.id, call.conversationId);
    }
    return std::nullopt;
}

// Adds a "missed" row for each person rung who has no row yet; whoever has one keeps it, so a
// person who joined is not turned into one who missed the call. The check is repeated for each id,
// so an id given twice still adds one row.
void CallService::markMissed(const QString& callId, const QList<qint64>& rung) {
    for (Call& call : m_calls) {
        if (call.id != callId) continue;
        for (qint64 id : rung) {
            const bool there = std::any_of(call.participants.cbegin(), call.participants.cend(),
                                           [id](const Participant& p) { return p.userId == id; });
            if (!there) call.participants.append({id, QStringLiteral("missed"), 0, std::nullopt, std::nullopt});
        }
    }
}

// The viewer decides "my_state" and "my_seconds" in the result, so the same call has to be asked
// for once per person.
std::optional<Json> CallService::callFor(const QString& callId, qint64 viewer, const QList<User>& users) const {
    for (const Call& call : m_calls)
        if (call.id == callId) return callJson(call, viewer, users);
    return std::nullopt;
}

// A variable that is set but empty counts as unset and gives the fallback.
CallService::Rooms CallService::Rooms::fromEnvironment() {
    const auto setting = [](const char* name, const char* fallback) {
        const QString value = qEnvironmentVariable(name);
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    return {setting("QUORVEL_STANDIN_SFU_URL", "ws://127.0.0.1:7880"), setting("QUORVEL_STANDIN_SFU_KEY", "devkey"),
            setting("QUORVEL_STANDIN_SFU_SECRET", "quorvel-standin-sfu-secret")};
}

// Builds a signed JSON Web Token by hand: header, claims and signature, joined by dots. The room
// server must know the same key and secret, or it will refuse the token. The grant covers one room
// only, with the right to publish, subscribe and send data.
QString CallService::mintRoomToken(const Rooms& rooms, const QString& identity, const QString& name,
                                   const QString& room) {
    // The token format asks for the URL-safe Base64 alphabet without trailing "=" signs.
    const auto part = [](const Json& json) {
        return QByteArray::fromStdString(json.dump())
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    // The token is valid from ten seconds ago, which tolerates a server clock slightly behind this
    // one, until six hours from now.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray signedPart = part(Json{{"alg", "HS256"}, {"typ", "JWT"}}) + '.' +
                                  part(Json{{"iss", text(rooms.key)},
                                            {"sub", text(identity)},
                                            {"name", text(name)},
                                            {"nbf", now - 10},
                                            {"exp", now + 6 * 3600},
                                            {"video",
                                             {{"room", text(room)},
                                              {"roomJoin", true},
                                              {"canPublish", true},
                                              {"canSubscribe", true},
                                              {"canPublishData", true}}}});
    // The signature covers the encoded text, not the JSON, so the same bytes must go into the
    // token. The raw digest is encoded, not its hex form.
    const QByteArray signature =
        QMessageAuthenticationCode::hash(signedPart, rooms.secret.toUtf8(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(signedPart + '.' + signature);
}

// Looser than the routes in handle(): "api/calls/x/" is taken here and then gets the 404 at the
// end of handle().
bool CallService::serves(const QString& path) {
    return path.startsWith(QLatin1String("api/calls/")) ||
           (path.startsWith(QLatin1String("api/meetings/")) && path.contains(QLatin1String("/lobby/"))) ||
           (path.startsWith(QLatin1String("api/conversations/")) && path.endsWith(QLatin1String("/calls/")));
}

FakeReply CallService::handle(const QString& path, const RecordedRequest& request, const Caller& caller,
                              const QList<User>& users) {
    if (path == QLatin1String("api/calls/")) {
        if (request.method != "GET") return fail(405, "Method not allowed.");
        return history(request, caller, users);
    }
    // Empty parts are skipped, so the trailing slash adds none: "api/conversations/7/calls/" gives
    // four parts with the id at index 2.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // api/conversations/<id>/calls/
    if (parts.size() == 4 && parts[1] == QLatin1String("conversations") && parts[3] == QLatin1String("calls")) {
        if (request.method != "POST") return fail(405, "Method not allowed.");
        return start(parts[2], request, caller, users);
    }
    // api/meetings/<id>/lobby/[<guest>/<answer>/]
    if (parts.size() >= 4 && parts[1] == QLatin1String("meetings") && parts[3] == QLatin1String("lobby"))
        return lobby(parts, request, caller, users);
    // api/calls/<id>/<action>/
    if (parts.size() == 4 && parts[1] == QLatin1String("calls")) {
        if (request.method != "POST") return fail(405, "Method not allowed.");
        return session(parts[2], parts[3], request, caller, users);
    }
    return fail(404, "The stand-in has no such call route yet.");
}

// Starts a huddle that is active at once, with the caller as its first participant, and answers
// with all that is needed to enter the room.
FakeReply CallService::start(const QString& conversationId, const RecordedRequest& request, const Caller& caller,
                             const QList<User>& users) {
    const bool video = RequestFields(request).flag("video", false);
    // A conversation holds one live call at a time. The 409 carries the running call, so the
    // client can join that one.
    for (const Call& call : m_calls) {
        if (call.organizationId != caller.organizationId || call.conversationId != conversationId) continue;
        if (call.status == QLatin1String("active") || call.status == QLatin1String("ringing"))
            return FakeReply::json(
                409, Json{{"code", "call_already_active"}, {"call", callJson(call, caller.userId, users)}});
    }
    Call call;
    call.id = QStringLiteral("call-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    call.organizationId = caller.organizationId;
    call.conversationId = conversationId;
    call.mode = QStringLiteral("huddle");
    call.status = QStringLiteral("active");
    call.startedBy = caller.userId;
    call.video = video;
    call.created = QDateTime::currentDateTimeUtc();
    call.answered = call.created;
    call.e2eeKey = QUuid::createUuid().toString(QUuid::Id128);
    // The meeting id ties the call to its lobby: without it knockInLobby() passes the call over
    // and lobby() cannot find it.
    if (m_meetingOf) call.meetingId = m_meetingOf(conversationId);
    call.participants.append({caller.userId, QStringLiteral("joined"), 0, call.created, std::nullopt});
    // The list holds its own copy, so from here on the code works on m_calls.first(); changes to
    // the local call would be lost.
    m_calls.prepend(call);
    // Comes before the answer is built, so that the guest is already among the participants the
    // client receives.
    bringGuest(m_calls.first(), caller.userId, users);
    return FakeReply::json(201, sessionOf(m_calls.first(), caller, users));
}

// Runs one action of a participant on a call. A call of another organization gets the same 404 as
// an unknown one. Whether the call is live is checked per action: join, invite and transcription
// need it, leave and decline do not.
FakeReply CallService::session(const QString& callId, const QString& action, const RecordedRequest& request,
                               const Caller& caller, const QList<User>& users) {
    const auto found = std::find_if(m_calls.begin(), m_calls.end(), [&](const Call& c) {
        return c.id == callId && c.organizationId == caller.organizationId;
    });
    if (found == m_calls.end()) return fail(404, "Not found.");
    Call& call = *found;
    const bool live = call.status == QLatin1String("active") || call.status == QLatin1String("ringing");
    // Points into the participants, so it is no longer valid once a row is appended; the actions
    // do not touch it after that.
    const auto own = std::find_if(call.participants.begin(), call.participants.end(),
                                  [&](const Participant& p) { return p.userId == caller.userId; });
    if (action == QLatin1String("join")) {
        if (!live) return FakeReply::json(409, Json{{"code", "call_not_live"}});
        // A companion join is allowed only to a caller who is already in the call. It brings no
        // guest.
        const bool companion = RequestFields(request).flag("companion", false);
        if (companion && (own == call.participants.end() || own->state != QLatin1String("joined")))
            return FakeReply::json(403, Json{{"code", "not_in_call"}});
        if (own == call.participants.end())
            call.participants.append(
                {caller.userId, QStringLiteral("joined"), 0, QDateTime::currentDateTimeUtc(), std::nullopt});
        else
            own->state = QStringLiteral("joined");
        // Sample calls are stored without a key. The first join makes one and later joins reuse
        // it, because people with different keys could not decrypt each other.
        if (call.e2eeKey.isEmpty()) call.e2eeKey = QUuid::createUuid().toString(QUuid::Id128);
        // Joining a ringing call is what answers it.
        if (call.status == QLatin1String("ringing")) {
            call.status = QStringLiteral("active");
            call.answered = QDateTime::currentDateTimeUtc();
        }
        if (!companion) bringGuest(call, caller.userId, users);
        // Published after all changes, so that every participant sees the final state of the join.
        publishUpdated(call, users);
        return FakeReply::json(200, sessionOf(call, caller, users));
    }
    if (action == QLatin1String("leave")) {
        if (own != call.participants.end()) {
            own->state = QStringLiteral("left");
            own->leftAt = QDateTime::currentDateTimeUtc();
        }
        // The order matters: the caller's row is already "left", and the guest must go before the
        // count below. With only the caller and a guest present, the guest is marked "left",
        // nobody is joined and the call ends; counted first, the guest would keep it live.
        dismissGuest(call);
        const bool anyoneLeft = std::any_of(call.participants.begin(), call.participants.end(),
                                            [](const Participant& p) { return p.state == QLatin1String("joined"); });
        // The live test keeps a late or repeated leave from overwriting the end time of a finished
        // call.
        if (!anyoneLeft && live) {
            call.status = QStringLiteral("ended");
            call.ended = QDateTime::currentDateTimeUtc();
        }
        publishUpdated(call, users);
        return FakeReply::empty(204);
    }
    if (action == QLatin1String("invite")) {
        if (!live) return FakeReply::json(409, Json{{"code", "call_not_live"}});
        // Unknown ids are skipped in silence, and a missing list counts as empty. Whoever already
        // has a row is passed over, whatever its state, so somebody who left is not rung again.
        for (const QString& ssoId : RequestFields(request).texts("sso_ids").value_or(QStringList())) {
            const auto user = std::find_if(users.begin(), users.end(), [&](const User& u) { return u.ssoId == ssoId; });
            if (user == users.end()) continue;
            const bool present = std::any_of(call.participants.begin(), call.participants.end(),
                                             [&](const Participant& p) { return p.userId == user->id; });
            if (!present)
                call.participants.append({user->id, QStringLiteral("ringing"), 0, std::nullopt, std::nullopt});
        }
        return FakeReply::json(200, Json{{"call", callJson(call, caller.userId, users)}, {"busy", Json::array()}});
    }
    if (action == QLatin1String("decline")) {
        // Only a person being rung can decline, so a second decline gets the 409.
        if (own == call.participants.end() || own->state != QLatin1String("ringing"))
            return FakeReply::json(409, Json{{"code", "not_ringing"}});
        own->state = QStringLiteral("declined");
        // A ring that nobody else is left to answer is declined.
        const bool ringing = std::any_of(call.participants.begin(), call.participants.end(),
                                         [](const Participant& p) { return p.state == QLatin1String("ringing"); });
        // The caller's row is already "declined" and no longer counts as ringing. An invited
        // person who declines a huddle leaves it running.
        if (call.mode == QLatin1String("ring") && call.status == QLatin1String("ringing") && !ringing) {
            call.status = QStringLiteral("declined");
            call.ended = QDateTime::currentDateTimeUtc();
        }
        publishUpdated(call, users);
        return FakeReply::empty(204);
    }
    if (action == QLatin1String("transcription")) {
        if (!live) return fail(409, "Not live.");
        // An absent flag is told apart from false, since the request has no sensible default.
        const auto enabled = RequestFields(request).flag("enabled");
        if (!enabled) return fail(400, "\"enabled\" is true or false.");
        if (m_guests.transcribe) {
            m_guests.transcribe(call.id, call.e2eeKey, *enabled);
            // Switching off does not clear the flag, because a guest may still be in the room.
            // While it is set, the end of the call tells the room to empty.
            call.peers = call.peers || *enabled;
        }
        return FakeReply::empty(204);
    }
    return fail(404, "The stand-in has no such call route yet.");
}

// Rings one user on behalf of another. Only the direct conversation stored by addSampleData() can
// be used; for another organization, or before the sample data exists, it gives nothing.
std::optional<QString> CallService::ring(const User& from, const User& to, qint64 organizationId, bool video,
                                         const QList<User>& users) {
    if (m_directId.isEmpty() || organizationId != m_directOrganization) return std::nullopt;
    Call call;
    call.id = QStringLiteral("call-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    call.organizationId = organizationId;
    call.conversationId = m_directId;
    call.mode = QStringLiteral("ring");
    call.status = QStringLiteral("ringing");
    call.startedBy = from.id;
    call.video = video;
    call.created = QDateTime::currentDateTimeUtc();
    call.e2eeKey = QUuid::createUuid().toString(QUuid::Id128);
    // The one who rings waits in the call already, while the other is "ringing" until a join or a
    // decline through session() changes that row.
    call.participants.append({from.id, QStringLiteral("joined"), 0, call.created, std::nullopt});
    call.participants.append({to.id, QStringLiteral("ringing"), 0, std::nullopt, std::nullopt});
    m_calls.prepend(call);
    // Only the person rung is told. The call is written from their view, so "my_state" reads
    // "ringing".
    if (m_publish)
        m_publish(
            QStringLiteral("user:") + to.ssoId,
            Json{{"event", "call.ringing"},
                 {"data",
                  {{"call", callJson(call, to.id, users)},
                   {"conversation",
                    {{"id", text(m_directId)}, {"kind", "dm"}, {"name", text(from.firstName + u' ' + from.lastName)}}},
                   {"caller", userJson(&from)}}}});
    return call.id;
}

// Lets a simulated colleague join the call when somebody enters it. Does nothing without both the
// pick and the enter hook, or when the call already has such people, so a second person joining
// brings no second guest.
void CallService::bringGuest(Call& call, qint64 caller, const QList<User>& users) {
    if (call.peers || !m_guests.pick || !m_guests.enter) return;
    const std::optional<qint64> id = m_guests.pick(call.organizationId, call.conversationId, caller);
    // A pick of the caller or of an unknown user counts as no guest.
    const User* guest = id && *id != caller ? userById(users, *id) : nullptr;
    if (!guest) return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto present = std::find_if(call.participants.begin(), call.participants.end(),
                                      [&](const Participant& p) { return p.userId == guest->id; });
    // A guest with an earlier row gets it back instead of a second one, with a new join time and
    // the old seconds kept. A row that is already "joined" stays as it is.
    if (present == call.participants.end())
        call.participants.append({guest->id, QStringLiteral("joined"), 0, now, std::nullopt});
    else if (present->state != QLatin1String("joined"))
        *present = {guest->id, QStringLiteral("joined"), present->seconds, now, std::nullopt};
    call.guest = guest->id;
    call.peers = true;
    // The guest gets the key of the call, without which their media could not be read by the
    // others.
    m_guests.enter(call.id, guest->ssoId, guest->firstName + u' ' + guest->lastName, call.e2eeKey);
}

// Sends the simulated people away once no real participant is joined. It relies on the caller's
// own row having been updated first.
void CallService::dismissGuest(Call& call) {
    if (!call.peers) return;
    // People let in from the lobby, or brought by enterRoomCall(), have no guest id here, so this
    // matches only the one bringGuest() chose.
    const auto isGuest = [&](const Participant& p) { return call.guest && p.userId == *call.guest; };
    const bool others = std::any_of(call.participants.begin(), call.participants.end(), [&](const Participant& p) {
        return !isGuest(p) && p.state == QLatin1String("joined");
    });
    if (others) return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (Participant& p : call.participants)
        if (isGuest(p) && p.state == QLatin1String("joined")) markLeft(p, now);
    call.guest.reset();
    call.peers = false;
    // Told once per stay, as the flag is cleared above and a further call returns at the top.
    if (m_guests.leave) m_guests.leave(call.id);
}

// Seconds are counted from the latest join, and never fewer than 1, so even the shortest stay
// shows as time in the call: 180 for three minutes, 1 for half a second. A row without a join time
// keeps its old seconds.
void CallService::markLeft(Participant& p, const QDateTime& now) {
    p.state = QStringLiteral("left");
    p.leftAt = now;
    if (p.joinedAt) p.seconds = std::max<qint64>(1, p.joinedAt->secsTo(now));
}

// Enters a call whose id is chosen by the code that calls this, unlike the random ids elsewhere.
// The call is created on first entry, and the result is the session for the room. Nothing is
// published.
Json CallService::enterRoomCall(const QString& callId, const QString& place, const Caller& caller,
                                const QList<Colleague>& colleagues, const QList<User>& users) {
    auto found = std::find_if(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.id == callId; });
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (found != m_calls.end() && found->status != QLatin1String("active")) {
        // Removed before the new call is added, so that the id stays unique in the list. Erasing
        // invalidates the iterator, hence the reset that leads into the creation below.
        m_calls.erase(found);  // an ended one is history; the room starts anew
        found = m_calls.end();
    }
    if (found == m_calls.end()) {
        Call call;
        call.id = callId;
        call.organizationId = caller.organizationId;
        call.conversationId = place;
        call.mode = QStringLiteral("huddle");
        call.status = QStringLiteral("active");
        call.startedBy = caller.userId;
        call.created = now;
        call.answered = now;
        call.e2eeKey = QUuid::createUuid().toString(QUuid::Id128);
        m_calls.prepend(call);
        found = m_calls.begin();
    }
    Call& call = *found;
    const auto own = std::find_if(call.participants.begin(), call.participants.end(),
                                  [&](const Participant& p) { return p.userId == caller.userId; });
    // The same rule as for guests: one row per person, and a return starts a new join time but
    // keeps the seconds.
    if (own == call.participants.end())
        call.participants.append({caller.userId, QStringLiteral("joined"), 0, now, std::nullopt});
    else if (own->state != QLatin1String("joined"))
        *own = {caller.userId, QStringLiteral("joined"), own->seconds, now, std::nullopt};
    // The colleagues enter the media room only and get no participant rows, so they do not count
    // as present. The flag keeps the next person entering from bringing them again.
    if (!call.peers && m_guests.enter && !colleagues.isEmpty()) {
        for (const Colleague& c : colleagues) m_guests.enter(call.id, c.ssoId, c.name, call.e2eeKey);
        call.peers = true;
    }
    return sessionOf(call, caller, users);
}

// Writes the call anew for each participant, since "my_state" and "my_seconds" depend on who reads
// it. People who left or declined are told too; only users missing from the list are skipped.
void CallService::publishUpdated(const Call& call, const QList<User>& users) const {
    if (!m_publish) return;
    for (const Participant& p : call.participants) {
        const User* user = userById(users, p.userId);
        if (!user) continue;
        m_publish(QStringLiteral("user:") + user->ssoId,
                  Json{{"event", "call.updated"}, {"data", {{"call", callJson(call, p.userId, users)}}}});
    }
}

// The call id serves as the room name, so everybody who joins the same call lands in the same
// room. A caller missing from the list gets their number as both identity and name.
Json CallService::sessionOf(const Call& call, const Caller& caller, const QList<User>& users) const {
    const User* me = userById(users, caller.userId);
    const QString identity = me ? me->ssoId : QString::number(caller.userId);
    const QString name = me ? me->firstName + u' ' + me->lastName : identity;
    return Json{{"call", callJson(call, caller.userId, users)},
                {"livekit",
                 {{"url", text(m_rooms.url)},
                  {"token", text(mintRoomToken(m_rooms, identity, name, call.id))},
                  {"e2ee_key", text(call.e2eeKey)}}}};
}

// Lists the calls in which the caller has a row, one page at a time.
FakeReply CallService::history(const RecordedRequest& request, const Caller& caller, const QList<User>& users) const {
    const QString missedText = request.query.queryItemValue(QStringLiteral("missed"), QUrl::FullyDecoded);
    if (!missedText.isEmpty() && missedText != QLatin1String("true") && missedText != QLatin1String("false"))
        return fail(400, "\"missed\" is true or false.");
    // "false" gives the same list as leaving the parameter out; it does not hide the missed calls.
    const bool missed = missedText == QLatin1String("true");
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded);
    qsizetype first = 0;
    if (!cursor.isEmpty()) {
        // A cursor is the letter "o" and an offset: "o20" starts at the 21st call. "20", "o" and
        // "o-1" are all refused.
        bool ok = cursor.startsWith(u'o');
        first = ok ? cursor.mid(1).toLongLong(&ok) : 0;
        if (!ok || first < 0) return fail(400, "Invalid cursor.");
    }

    // The filters run before the page is cut, so the offset counts the caller's matching calls and
    // not all stored ones.
    QList<Json> mine;
    for (const Call& call : m_calls) {
        if (call.organizationId != caller.organizationId) continue;
        const auto own = std::find_if(call.participants.begin(), call.participants.end(),
                                      [&](const Participant& p) { return p.userId == caller.userId; });
        if (own == call.participants.end()) continue;
        if (missed && own->state != QLatin1String("missed")) continue;
        mine.append(callJson(call, caller.userId, users));
    }

    Json results = Json::array();
    // An offset past the end gives an empty page. With the 25 sample calls the first page holds 20
    // and links to "o20"; the second holds 5 and has no next link.
    for (qsizetype i = first; i < std::min(mine.size(), first + kPageSize); ++i) results.push_back(mine[i]);
    Json next = nullptr;
    if (first + kPageSize < mine.size()) {
        QUrlQuery query;
        // The filter is repeated in the link, because the offset means something only within the
        // same filtered list.
        if (missed) query.addQueryItem(QStringLiteral("missed"), QStringLiteral("true"));
        query.addQueryItem(QStringLiteral("cursor"), QStringLiteral("o%1").arg(first + kPageSize));
        next = text(request.encodedPath + u'?' + query.toString(QUrl::FullyEncoded));
    }
    return FakeReply::json(200, Json{{"next", next}, {"previous", nullptr}, {"results", results}});
}

// Writes a call as one viewer sees it. A viewer without a row gets null for "my_state" and 0
// seconds. "participant_count" counts every row, including people who left, missed or declined.
Json CallService::callJson(const Call& call, qint64 viewer, const QList<User>& users) const {
    Json participants = Json::array();
    std::optional<QString> myState;
    qint64 mySeconds = 0;
    for (const Participant& p : call.participants) {
        participants.push_back(Json{{"user", userJson(userById(users, p.userId))},
                                    {"state", text(p.state)},
                                    {"joined_at", isoTime(p.joinedAt)},
                                    {"left_at", isoTime(p.leftAt)}});
        if (p.userId == viewer) {
            myState = p.state;
            mySeconds = p.seconds;
        }
    }
    return Json{{"id", text(call.id)},
                {"conversation_id", text(call.conversationId)},
                {"mode", text(call.mode)},
                {"status", text(call.status)},
                {"started_by", userJson(userById(users, call.startedBy))},
                {"started_with_video", call.video},
                {"participant_count", call.participants.size()},
                {"created_at", isoTime(call.created)},
                {"answered_at", isoTime(call.answered)},
                {"ended_at", isoTime(call.ended)},
                {"participants", participants},
                {"my_state", myState ? text(*myState) : Json(nullptr)},
                {"my_seconds", mySeconds},
                {"meeting", call.meetingId ? Json{{"id", text(*call.meetingId)}} : Json(nullptr)}};
}

// Puts a made-up guest into the lobby of the first active call that belongs to a meeting, and
// returns the guest's name, or nothing when there is no such call.
std::optional<QString> CallService::knockInLobby(const QList<User>& users) {
    for (const Call& call : m_calls) {
        if (call.status != QLatin1String("active") || !call.meetingId) continue;
        // The counter is shared by all lobbies, so ids do not repeat between meetings: the first
        // guest is "guest-1", named "Guest 1".
        const QString name = QStringLiteral("Guest %1").arg(++m_lobbyGuests);
        m_lobbies[*call.meetingId].append(
            {QStringLiteral("guest-%1").arg(m_lobbyGuests), name, QDateTime::currentDateTimeUtc()});
        // Has to follow the append, since the event is built from the stored lobby.
        publishLobby(call, users);
        return name;
    }
    return std::nullopt;
}

// Shows the waiting guests on a four-part path and answers one of them on a six-part path. Both
// return the list as it stands afterwards.
FakeReply CallService::lobby(const QStringList& parts, const RecordedRequest& request, const Caller& caller,
                             const QList<User>& users) {
    const QString& meetingId = parts[2];
    // Only someone in the meeting's live call sees and answers its lobby.
    const auto found = std::find_if(m_calls.begin(), m_calls.end(), [&](const Call& c) {
        // A call without a meeting never equals the id, so ordinary calls are passed over.
        return c.meetingId == meetingId && c.organizationId == caller.organizationId &&
               c.status == QLatin1String("active") &&
               std::any_of(c.participants.begin(), c.participants.end(), [&](const Participant& p) {
                   return p.userId == caller.userId && p.state == QLatin1String("joined");
               });
    });
    if (found == m_calls.end()) return FakeReply::json(403, Json{{"code", "not_in_call"}});
    if (parts.size() == 4) {
        if (request.method != "GET") return fail(405, "Method not allowed.");
        return FakeReply::json(200, waitingJson(meetingId));
    }
    // "api/meetings/9/lobby/guest-1/admit/" splits into six parts, with the guest at index 4 and
    // the answer at index 5.
    const bool admit = parts.size() == 6 && parts[5] == QLatin1String("admit");
    if (parts.size() != 6 || (!admit && parts[5] != QLatin1String("decline")))
        return fail(404, "The stand-in has no such call route yet.");
    if (request.method != "POST") return fail(405, "Method not allowed.");
    QList<LobbyGuest>& waiting = m_lobbies[meetingId];
    const auto guest =
        std::find_if(waiting.begin(), waiting.end(), [&](const LobbyGuest& g) { return g.id == parts[4]; });
    if (guest == waiting.end()) return FakeReply::json(404, Json{{"code", "guest_not_in_lobby"}});
    // Copied before the erase, which destroys the entry the iterator points to. A guest answered
    // once is gone, so a second answer gets the 404.
    const LobbyGuest answered = *guest;
    waiting.erase(guest);
    // A guest let in comes into the room.
    if (admit && m_guests.enter) {
        m_guests.enter(found->id, answered.id, answered.name, found->e2eeKey);
        // Marks the room as occupied, so that the guest is sent away when the last participant
        // leaves. The guest gets no participant row and does not keep the call live.
        found->peers = true;
    }
    // Sent for both answers and after the removal, so the others in the call see the shortened
    // list.
    publishLobby(*found, users);
    return FakeReply::json(200, waitingJson(meetingId));
}

Json CallService::waitingJson(const QString& meetingId) const {
    Json waiting = Json::array();
    // A meeting nobody has knocked at gives an empty list here, not an error.
    for (const LobbyGuest& g : m_lobbies.value(meetingId))
        waiting.push_back({{"id", text(g.id)}, {"name", text(g.name)}, {"knocked_at", isoTime(g.knockedAt)}});
    return Json{{"waiting", waiting}};
}

// Tells only those who are in the call now, unlike publishUpdated(). The data does not depend on
// the reader, so it is built once and sent to each of them.
void CallService::publishLobby(const Call& call, const QList<User>& users) const {
    if (!m_publish || !call.meetingId) return;
    Json data = waitingJson(*call.meetingId);
    data["meeting_id"] = text(*call.meetingId);
    data["call_id"] = text(call.id);
    for (const Participant& p : call.participants) {
        const User* user = userById(users, p.userId);
        if (user && p.state == QLatin1String("joined"))
            m_publish(QStringLiteral("user:") + user->ssoId, Json{{"event", "meeting.lobby"}, {"data", data}});
    }
}

}  // namespace standin
