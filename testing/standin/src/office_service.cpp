/*
 * Answers the office requests of a test program from lists held in memory: who the caller is, the
 * offices with their floors and rooms, who sits where, and knocking on and joining rooms. handle()
 * picks the answer by path, and office() covers the reads of one office while room() covers what
 * is done at a door. Rooms and seats live in m_offices, people in m_people and knocks in m_knocks,
 * and all three are empty until addSampleData() fills them. A knock starts as waiting and ends as
 * admitted, declined, cancelled or expired through setKnockState(), which also publishes the
 * change. join() then looks for an admitted knock. Answers and expiries that come by themselves
 * run on timers tied to m_timers.
 */
#include "standin/office_service.h"

#include <QTimer>

#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

using wire::fail;
using wire::isoTime;
using wire::text;

// Counted from the moment a knock was declined, not from when it was made, because setKnockState()
// renews the time of the knock.
constexpr qint64 kCooldownSeconds = 60;

// Carries a code beside the text, so that a client can tell apart refusals with the same status,
// such as the 409 of an open door and the 409 of an empty office.
FakeReply refuse(int status, const char* code, const char* detail) {
    return FakeReply::json(status, Json{{"code", code}, {"detail", detail}});
}

// An unknown path, a wrong method and a room of another organization share this reply, so the
// caller cannot tell one from the other.
FakeReply notFound() { return fail(404, "Not found."); }

// The counter is shared by all prefixes: after "knock-7" the next token is "room-token-8". Numbers
// therefore have gaps within one prefix but do not repeat.
QString newId(const char* prefix, int& next) { return QLatin1String(prefix) + QString::number(next++); }

}  // namespace

// m_timers does no work of its own. It is the context object that every single shot timer here is
// given.
OfficeService::OfficeService() : m_timers(std::make_unique<QObject>()) {}

// Destroying m_timers drops the timers still pending. Their lambdas hold this, so without that
// context they could fire on a service that is gone.
OfficeService::~OfficeService() = default;

// Builds one organization around those of the users who belong to it. The order of the users
// matters: the first one gets a knock at the door and the second sits in the running call. The
// times of the calls and of the knock are counted back from now.
void OfficeService::addSampleData(qint64 organizationId, const QList<User>& users, const QDateTime& now) {
    QList<const User*> members;
    for (const User& u : users)
        if (u.organizations.contains(organizationId)) members << &u;
    // The last argument decides what answerLater() does with a knock on this person's door:
    // "admit" and "decline" answer it, anything else lets it expire.
    const auto colleague = [this](const char* ssoId, const char* first, const char* last, const char* level, bool dnd,
                                  const char* answers) {
        m_people.insert(QLatin1String(ssoId), {QLatin1String(ssoId), QLatin1String(first), QLatin1String(last),
                                               QLatin1String(level), dnd, QLatin1String(answers)});
    };
    colleague("sso-mara", "Mara", "Ionescu", "active", false, "admit");
    colleague("sso-dan", "Dan", "Popa", "idle", false, "");
    colleague("sso-ioana", "Ioana", "Radu", "active", true, "admit");
    colleague("sso-victor", "Victor", "Stan", "offline", false, "");
    colleague("sso-sofia", "Sofia", "Marin", "active", false, "admit");
    colleague("sso-radu", "Radu", "Enache", "active", false, "decline");
    colleague("sso-elena", "Elena", "Dima", "offline", false, "");
    colleague("sso-paul", "Paul", "Tudor", "active", false, "admit");
    // Inserted after the colleagues, so a user with the same ssoId replaces the colleague. Each of
    // them is active and admits whoever knocks, unless the user answers before the timer does.
    for (const User* user : members)
        m_people.insert(user->ssoId, {user->ssoId, user->firstName, user->lastName, QStringLiteral("active"), false,
                                      QStringLiteral("admit")});

    // The organization leads every office, floor and room id, so the same sample can be added for
    // several organizations: for 7 the ids are "7-hq" and "7-office-sso-mara".
    const QString prefix = QStringLiteral("%1-").arg(organizationId);
    const auto id = [&](const char* name) { return prefix + QLatin1String(name); };
    // The name stays empty and is sent as null, so a client has to label the room by its owner.
    const auto privateOffice = [&](const QString& owner, qint64 position) {
        Room room;
        room.id = prefix + QStringLiteral("office-") + owner;
        room.type = QStringLiteral("private_office");
        room.owner = owner;
        room.position = position;
        return room;
    };

    Office main;
    main.id = id("hq");
    main.organizationId = organizationId;
    main.name = QStringLiteral("Headquarters");
    main.isMain = true;
    main.position = 0;

    // Floors and rooms are filled by position. A floor takes id, name, default flag, position and
    // rooms.
    Floor ground{id("ground"), QStringLiteral("Ground floor"), true, 0, {}};
    // The order of a room's values is id, name, type, owner, door mode, capacity, position,
    // speakers, listeners, raised hands and start of the call. Several neighbours share a type, so
    // swapping two of them would still compile.
    Room reception{id("reception"),
                   QStringLiteral("Front desk"),
                   QStringLiteral("reception"),
                   {},
                   QStringLiteral("open"),
                   std::nullopt,
                   0,
                   {},
                   {},
                   {},
                   std::nullopt};
    // The start of the call, twelve minutes ago, also serves as the time at which Paul raised his
    // hand.
    Room stage{id("stage"),
               QStringLiteral("Town hall"),
               QStringLiteral("stage"),
               {},
               QStringLiteral("open"),
               40,
               1,
               {QStringLiteral("sso-mara")},
               {QStringLiteral("sso-paul"), QStringLiteral("sso-sofia")},
               {QStringLiteral("sso-paul")},
               now.addSecs(-12 * 60)};
    Room blue{
        id("blue"), QStringLiteral("Blue room"), QStringLiteral("meeting"), {}, QStringLiteral("open"), 6, 2, {}, {},
        {},         now.addSecs(-25 * 60)};
    // Has no call and nobody in it: the first to join is just seated, and the second one starts
    // the call.
    Room green{id("green"),
               QStringLiteral("Green room"),
               QStringLiteral("meeting"),
               {},
               QStringLiteral("open"),
               4,
               3,
               {},
               {},
               {},
               std::nullopt};
    ground.rooms = {reception, stage, blue, green};
    // Starts at 10 to stay clear of the shared rooms at 0 to 3. With two members they get 10 and
    // 11, and the five colleagues follow at 12 to 16.
    qint64 position = 10;
    for (const User* user : members) ground.rooms.append(privateOffice(user->ssoId, position++));
    for (const char* owner : {"sso-mara", "sso-dan", "sso-ioana", "sso-victor", "sso-sofia"})
        ground.rooms.append(privateOffice(QLatin1String(owner), position++));
    // Ioana's door is closed as well as her status.
    for (Room& r : ground.rooms)
        if (r.owner == QLatin1String("sso-ioana")) r.doorMode = QStringLiteral("dnd");

    Floor studio{id("studio"), QStringLiteral("Studio"), false, 1, {}};
    Room workshop{id("workshop"),
                  QStringLiteral("Workshop"),
                  QStringLiteral("meeting"),
                  {},
                  QStringLiteral("open"),
                  std::nullopt,
                  0,
                  {},
                  {},
                  {},
                  std::nullopt};
    studio.rooms = {workshop, privateOffice(QStringLiteral("sso-radu"), 1),
                    privateOffice(QStringLiteral("sso-elena"), 2), privateOffice(QStringLiteral("sso-paul"), 3)};
    // The floors are copied here. Rooms changed after this line must be reached through
    // main.floors, since ground and studio are no longer what gets stored.
    main.floors = {ground, studio};
    // Mara speaks on the stage, Paul and Sofia listen (Paul seated there, Sofia
    // from her office) and Paul's hand is up; Blue room has a running call.
    main.occupancy.insert(stage.id, {QStringLiteral("sso-mara"), QStringLiteral("sso-paul")});
    main.occupancy.insert(blue.id, {QStringLiteral("sso-radu")});
    main.occupancy.insert(prefix + QStringLiteral("office-sso-sofia"), {QStringLiteral("sso-sofia")});
    if (members.size() > 1) {
        // The second sample user sits in the running call, with an open door.
        main.occupancy[blue.id].append(members[1]->ssoId);
        // Works on the copy inside main. An open door lets others join this user's office without
        // a knock.
        for (Room& r : main.floors[0].rooms)
            if (r.owner == members[1]->ssoId) r.doorMode = QStringLiteral("open");
    }

    Office annex;
    annex.id = id("annex");
    annex.organizationId = organizationId;
    annex.name = QStringLiteral("Harbour annex");
    annex.position = 1;
    // The empty name is sent as null, which gives clients a floor without a label to show.
    Floor annexFloor{id("annex-floor"), QString(), true, 0, {}};
    annexFloor.rooms = {Room{id("annex-lounge"),
                             QStringLiteral("Lounge"),
                             QStringLiteral("reception"),
                             {},
                             QStringLiteral("open"),
                             std::nullopt,
                             0,
                             {},
                             {},
                             {},
                             std::nullopt},
                        privateOffice(QStringLiteral("sso-radu"), 1)};
    // privateOffice() would give this room the same id as Radu's office in the studio. roomOf()
    // and findRoom() stop at the first match, so the annex room could not be reached under a
    // shared id.
    annexFloor.rooms.last().id = id("annex-office-radu");
    annex.floors = {annexFloor};

    m_offices << main << annex;

    // Radu waits at the first sample user's door.
    if (!members.isEmpty())
        m_knocks.append({newId("knock-", m_nextId), main.id, prefix + QStringLiteral("office-") + members[0]->ssoId,
                         QStringLiteral("sso-radu"), QStringLiteral("waiting"), now.addSecs(-20)});
}

// Empty when no office has this id, which keeps an unknown office apart from any organization
// number.
std::optional<qint64> OfficeService::organizationOf(const QString& officeId) const {
    for (const Office& o : m_offices)
        if (o.id == officeId) return o.organizationId;
    return std::nullopt;
}

// Must stay in step with handle(): a path accepted here gets a reply there, and any other path
// gets std::nullopt.
bool OfficeService::serves(const QString& path) {
    return path == QLatin1String("api/me/") || path.startsWith(QLatin1String("api/offices/")) ||
           path.startsWith(QLatin1String("api/rooms/"));
}

std::optional<FakeReply> OfficeService::handle(const QString& path, const RecordedRequest& request,
                                               const Caller& caller, const QList<User>& users) {
    const QByteArray& m = request.method;
    if (path == QLatin1String("api/me/")) return m == "GET" ? me(caller, users) : notFound();
    if (path == QLatin1String("api/offices/")) return m == "GET" ? offices(caller) : notFound();
    if (path.startsWith(QLatin1String("api/offices/"))) {
        // 12 is the length of "api/offices/". From "api/offices/7-hq/presence/" this leaves
        // "7-hq/presence/", which splits into the office "7-hq" and the rest "presence/". Without
        // a slash after the id, or with an empty id, the answer is 404.
        const QString rest = path.mid(12);
        const qsizetype slash = rest.indexOf(u'/');
        if (slash <= 0 || m != "GET") return notFound();
        Office* found = officeOf(rest.left(slash), caller.organizationId);
        if (!found) return notFound();
        // The first opening of an office brings the sample knock, a little later.
        if (m_sampleKnockDelayMs && !m_sampleKnocked.contains(caller.ssoId)) {
            // Noted before the timer starts, so further requests during the delay do not start a
            // second one. It is kept per caller, not per office, and stays noted even if the
            // caller turns out to have no office.
            m_sampleKnocked << caller.ssoId;
            // The id is copied into the lambda because caller is a reference that need not outlive
            // this request.
            QTimer::singleShot(*m_sampleKnockDelayMs, m_timers.get(),
                               [this, who = caller.ssoId] { knockOnOfficeOf(who); });
        }
        return office(*found, rest.mid(slash + 1), caller, users);
    }
    // 10 is the length of "api/rooms/".
    if (path.startsWith(QLatin1String("api/rooms/"))) return room(path.mid(10), request, caller);
    return std::nullopt;
}

FakeReply OfficeService::me(const Caller& caller, const QList<User>& users) const {
    return FakeReply::json(200, Json{{"user", personJson(caller.ssoId, users)}});
}

// An organization without offices gets an empty list, not a 404.
FakeReply OfficeService::offices(const Caller& caller) const {
    Json results = Json::array();
    for (const Office& o : m_offices)
        if (o.organizationId == caller.organizationId)
            results.push_back(
                {{"id", text(o.id)}, {"name", text(o.name)}, {"is_main", o.isMain}, {"position", o.position}});
    return FakeReply::json(200, Json{{"results", results}});
}

// What follows the office id selects the answer: nothing gives the floor plan, "presence/" the
// people and calls, "knocks/" the waiting knocks. Anything else is 404.
FakeReply OfficeService::office(const Office& o, const QString& rest, const Caller& caller,
                                const QList<User>& users) const {
    if (rest.isEmpty()) {
        Json floors = Json::array();
        for (const Floor& f : o.floors) {
            Json rooms = Json::array();
            for (const Room& r : f.rooms) {
                // Empty names and owners go out as null. So does a capacity that is not set,
                // although join() still applies a limit of its own to such a room.
                Json room{{"id", text(r.id)},
                          {"name", r.name.isEmpty() ? Json(nullptr) : text(r.name)},
                          {"room_type", text(r.type)},
                          {"owner_sso_id", r.owner.isEmpty() ? Json(nullptr) : text(r.owner)},
                          {"door_mode", text(r.doorMode)},
                          {"capacity", r.capacity ? Json(*r.capacity) : Json(nullptr)},
                          {"position", r.position}};
                rooms.push_back(std::move(room));
            }
            floors.push_back({{"id", text(f.id)},
                              {"name", f.name.isEmpty() ? Json(nullptr) : text(f.name)},
                              {"is_default", f.isDefault},
                              {"position", f.position},
                              {"rooms", rooms}});
        }
        return FakeReply::json(200, Json{{"id", text(o.id)}, {"name", text(o.name)}, {"floors", floors}});
    }
    if (rest == QLatin1String("presence/")) {
        Json members = Json::array();
        QStringList listed;
        // Lists a person once, at the first mention, since somebody may own several rooms and sit
        // in another. Ids that m_people does not know are left out.
        const auto addMember = [&](const QString& ssoId) {
            if (listed.contains(ssoId) || !m_people.contains(ssoId)) return;
            listed << ssoId;
            const Person& p = m_people[ssoId];
            // The caller counts as online and active whatever is stored, because the request
            // itself shows that they are there.
            const bool online = ssoId == caller.ssoId || p.level != QLatin1String("offline");
            members.push_back({{"sso_id", text(ssoId)},
                               {"user", personJson(ssoId, users)},
                               {"online", online},
                               {"level", text(ssoId == caller.ssoId ? QStringLiteral("active") : p.level)},
                               {"dnd", p.dnd},
                               {"status", nullptr}});
        };
        // Created as objects because a default Json is null: with nobody seated the client gets {}
        // and can still look rooms up in it.
        Json occupancy = Json::object();
        Json stages = Json::object();
        Json calls = Json::object();
        // People come from the rooms, as owner or as occupant. Somebody known to m_people who has
        // neither in this office does not appear.
        for (const Floor& f : o.floors)
            for (const Room& r : f.rooms) {
                if (!r.owner.isEmpty()) addMember(r.owner);
                const QStringList seated = o.occupancy.value(r.id);
                if (!seated.isEmpty()) {
                    Json list = Json::array();
                    for (const QString& s : seated) {
                        addMember(s);
                        // Nobody's part in a call is stored. It follows from the room: once its
                        // call has started, all who sit there are in it.
                        list.push_back({{"sso_id", text(s)}, {"in_call", r.callStartedAt.has_value()}});
                    }
                    occupancy[r.id.toStdString()] = list;
                }
                // Speakers and listeners are kept apart from the seats, so a listener may sit in
                // another room, as Sofia does in her office.
                if (!r.speakers.isEmpty() || !r.listeners.isEmpty()) {
                    Json listeners = Json::array();
                    for (const QString& l : r.listeners)
                        listeners.push_back(
                            {{"sso_id", text(l)},
                             {"hand_raised_at", r.raisedHands.contains(l) ? isoTime(r.callStartedAt) : Json(nullptr)}});
                    Json speakers = Json::array();
                    for (const QString& s : r.speakers) speakers.push_back(text(s));
                    stages[r.id.toStdString()] = {{"speakers", speakers}, {"listeners", listeners}};
                }
                if (r.callStartedAt) calls[r.id.toStdString()] = isoTime(r.callStartedAt);
            }
        return FakeReply::json(
            200, Json{{"members", members}, {"occupancy", occupancy}, {"stages", stages}, {"call_started_at", calls}});
    }
    if (rest == QLatin1String("knocks/")) {
        Json results = Json::array();
        for (const Knock& k : m_knocks)
            if (k.officeId == o.id && k.state == QLatin1String("waiting")) {
                // The direction is null for anyone who is neither the owner nor the knocker, and
                // such knocks are left out: a caller sees just the knocks that concern them.
                Json knock = knockJson(k, caller.ssoId);
                if (knock["direction"] != nullptr) results.push_back(knock);
            }
        return FakeReply::json(200, Json{{"results", results}});
    }
    return notFound();
}

// Takes "room/join", "room/knocks", "room/knocks/knock" and the last one followed by "admit" or
// "decline". Empty parts are skipped, so a slash at the end makes no difference.
FakeReply OfficeService::room(const QString& rest, const RecordedRequest& request, const Caller& caller) {
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return notFound();
    const auto [office, room] = roomOf(parts[0], caller.organizationId);
    if (!room) return notFound();
    const QByteArray& m = request.method;
    // Every POST below a room passes here, so knocks and their answers have these two fields
    // checked as well as joins.
    if (m == "POST") {
        // A join's "video" and "client_type" are checked as the service
        // checks them, though the stand-in has no use for them.
        const RequestFields body(request);
        body.flag("video");
        body.text("client_type");
    }
    if (parts.size() == 2 && parts[1] == QLatin1String("join") && m == "POST") return join(*office, *room, caller);
    if (parts.size() == 2 && parts[1] == QLatin1String("knocks") && m == "POST") return knock(*office, *room, caller);
    if (parts.size() < 3 || parts[1] != QLatin1String("knocks")) return notFound();
    // The knock must belong to the room in the path. A valid knock id under another room is 404,
    // which matters below, where the owner of this room is the one allowed to answer.
    Knock* knock = nullptr;
    for (Knock& k : m_knocks)
        if (k.id == parts[2] && k.roomId == room->id) knock = &k;
    if (!knock) return notFound();
    if (parts.size() == 3 && m == "DELETE") {
        if (knock->knocker != caller.ssoId) return fail(403, "Only the knocker withdraws a knock.");
        // Withdrawing a knock that is already over also gives 204 but changes nothing: an admitted
        // knock stays admitted, and no event goes out.
        if (knock->state == QLatin1String("waiting")) setKnockState(*knock, QStringLiteral("cancelled"));
        return FakeReply::empty(204);
    }
    if (parts.size() == 4 && m == "POST" &&
        (parts[3] == QLatin1String("admit") || parts[3] == QLatin1String("decline"))) {
        if (room->owner != caller.ssoId) return fail(403, "Only the owner answers a knock.");
        // The first answer wins. If the timer has answered or expired the knock in the meantime,
        // the owner gets a 409 and the state stays.
        if (knock->state != QLatin1String("waiting")) return refuse(409, "knock_not_waiting", "The knock is over.");
        setKnockState(*knock,
                      parts[3] == QLatin1String("admit") ? QStringLiteral("admitted") : QStringLiteral("declined"));
        return FakeReply::empty(204);
    }
    return notFound();
}

// The checks go from the room to the door, the owner and then the caller's earlier knocks, and the
// first that fails decides the code. A knock that passes is stored, published and answered later
// by a timer.
FakeReply OfficeService::knock(Office& office, Room& room, const Caller& caller) {
    if (room.type != QLatin1String("private_office")) return refuse(400, "not_a_door", "Only offices have doors.");
    if (room.owner == caller.ssoId || room.doorMode == QLatin1String("open"))
        return refuse(409, "door_open", "The door is open.");
    // An owner unknown to m_people comes back as a default Person. The empty ssoId reveals that
    // and is treated as nobody being in.
    const Person owner = m_people.value(room.owner);
    if (owner.level == QLatin1String("offline") || owner.ssoId.isEmpty())
        return refuse(409, "nobody_online", "Nobody is in.");
    // Either the person or the door can ask for quiet, and one of them is enough.
    if (owner.dnd || room.doorMode == QLatin1String("dnd")) return refuse(409, "door_dnd", "Not to be disturbed.");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The whole history is searched, since knocks that are over stay in the list. For a knock
    // declined at 12:00:00 a new one at 12:00:59 is refused, and one at 12:01:00 passes because 60
    // is not below 60. Cancelled and expired knocks cause no wait.
    for (const Knock& k : m_knocks) {
        if (k.roomId != room.id || k.knocker != caller.ssoId) continue;
        if (k.state == QLatin1String("waiting")) return refuse(409, "already_knocking", "You are knocking already.");
        if (k.state == QLatin1String("declined") && k.at.secsTo(now) < kCooldownSeconds)
            return refuse(429, "knock_cooldown", "Wait before knocking again.");
    }
    m_knocks.append({newId("knock-", m_nextId), office.id, room.id, caller.ssoId, QStringLiteral("waiting"), now});
    const Knock& made = m_knocks.last();
    // The event is written as the owner sees it, with direction "incoming", while the reply below
    // shows the same knock to the knocker as "outgoing".
    publish(office.id, "room.knock", Json{{"knock", knockJson(made, room.owner)}});
    answerLater(made.id);
    return FakeReply::json(201, knockJson(made, caller.ssoId));
}

// Lets the caller through the door if there is one, checks for space, takes the seat and then
// decides between sitting alone and a call.
FakeReply OfficeService::join(Office& office, Room& room, const Caller& caller) {
    const bool own = room.owner == caller.ssoId && !room.owner.isEmpty();
    if (room.type == QLatin1String("private_office") && !own && room.doorMode != QLatin1String("open")) {
        // Tested before the knocks, so a closed door keeps out even those who were admitted
        // earlier.
        if (room.doorMode == QLatin1String("dnd")) return refuse(403, "door_dnd", "Not to be disturbed.");
        bool admitted = false;
        // An admitted knock is not used up by entering. It lets the caller in again later.
        for (const Knock& k : m_knocks)
            admitted =
                admitted || (k.roomId == room.id && k.knocker == caller.ssoId && k.state == QLatin1String("admitted"));
        if (!admitted) return refuse(403, "knock_first", "Knock first.");
    }
    QStringList seated = office.occupancy.value(room.id);
    // Without the caller the list means "the others". Rejoining a room for 4 with 4 people in it,
    // the caller among them, counts 3 and passes.
    seated.removeAll(caller.ssoId);
    // Rooms without a capacity of their own take 24 on a stage and 6 elsewhere. The owner gets
    // into their own office even when it is full.
    const qint64 capacity = room.capacity.value_or(room.type == QLatin1String("stage") ? 24 : 6);
    if (!own && seated.size() >= capacity) return refuse(409, "room_full", "The room is full.");
    seat(office, caller.ssoId, room.id);
    // seated is the copy from before seat() and lacks the caller, so empty means nobody else is
    // there. Owners in their own office get this answer even with visitors present.
    if (own || seated.isEmpty()) return FakeReply::json(200, Json{{"state", "seated"}});
    // Set by the first join that finds company and kept for those after it, so all of them see the
    // same start time.
    if (!room.callStartedAt) room.callStartedAt = QDateTime::currentDateTimeUtc();
    const QString callId = QStringLiteral("room-call-") + room.id;
    // With m_roomCall set, the whole reply comes from there. Otherwise the call below is used,
    // whose id depends on the room alone, while token and key get new numbers on every join.
    if (m_roomCall) return FakeReply::json(200, m_roomCall(callId, QStringLiteral("room-") + room.id, caller, seated));
    return FakeReply::json(200, Json{{"call",
                                      {{"id", text(callId)},
                                       {"conversation_id", text(QStringLiteral("room-") + room.id)},
                                       {"status", "active"},
                                       {"mode", "huddle"},
                                       {"created_at", isoTime(room.callStartedAt)}}},
                                     {"livekit",
                                      {{"url", "ws://127.0.0.1:0/rooms"},
                                       {"token", text(newId("room-token-", m_nextId))},
                                       {"e2ee_key", text(newId("room-key-", m_nextId))}}}});
}

// Falls back to the id, so the result is not blank for a person who is unknown.
QString OfficeService::nameOf(const QString& ssoId) const {
    const auto found = m_people.constFind(ssoId);
    if (found == m_people.constEnd()) return ssoId;
    return (found->firstName + u' ' + found->lastName).trimmed();
}

// Keeps a person in at most one room of an office by removing them everywhere before adding them.
// Seats in other offices are not touched. A room left empty keeps an empty list, which office()
// skips.
void OfficeService::seat(Office& office, const QString& ssoId, const QString& roomId) {
    for (QStringList& seated : office.occupancy) seated.removeAll(ssoId);
    office.occupancy[roomId].append(ssoId);
    publish(office.id, "presence.changed", Json{{"sso_id", text(ssoId)}, {"room_id", text(roomId)}});
}

// Makes Radu knock on the first private office that ssoId owns, and returns false if there is
// none. The checks of knock() do not apply here, so door mode and waiting time have no effect.
bool OfficeService::knockOnOfficeOf(const QString& ssoId) {
    const QString knocker = QStringLiteral("sso-radu");
    for (Office& office : m_offices)
        for (Floor& floor : office.floors)
            for (Room& room : floor.rooms) {
                if (room.type != QLatin1String("private_office") || room.owner != ssoId) continue;
                // A knock of the colleague still waiting there goes first.
                for (Knock& k : m_knocks)
                    if (k.roomId == room.id && k.knocker == knocker && k.state == QLatin1String("waiting"))
                        setKnockState(k, QStringLiteral("expired"));
                m_knocks.append({newId("knock-", m_nextId), office.id, room.id, knocker, QStringLiteral("waiting"),
                                 QDateTime::currentDateTimeUtc()});
                const Knock& made = m_knocks.last();
                publish(office.id, "room.knock", Json{{"knock", knockJson(made, room.owner)}});
                // No automatic answer follows, so the knock waits for its owner until it expires.
                // The timer holds the id and searches again, because a reference into m_knocks may
                // not survive the list growing. A knock answered by then is left alone.
                QTimer::singleShot(kKnockExpirySeconds * 1000, m_timers.get(), [this, id = made.id] {
                    for (Knock& k : m_knocks)
                        if (k.id == id && k.state == QLatin1String("waiting"))
                            setKnockState(k, QStringLiteral("expired"));
                });
                return true;
            }
    return false;
}

// The owner's habit is read when the timer fires, not when the knock is made. A knock on Sofia is
// admitted, one on Radu declined, and one on Dan, whose answer is empty, expires. Knocks withdrawn
// or answered before that are skipped.
void OfficeService::answerLater(const QString& knockId) {
    QTimer::singleShot(m_answerDelayMs, m_timers.get(), [this, knockId] {
        for (Knock& k : m_knocks) {
            if (k.id != knockId || k.state != QLatin1String("waiting")) continue;
            const Room* room = findRoom(k.roomId);
            const QString answers = room ? m_people.value(room->owner).answers : QString();
            setKnockState(k, answers == QLatin1String("admit")     ? QStringLiteral("admitted")
                             : answers == QLatin1String("decline") ? QStringLiteral("declined")
                                                                   : QStringLiteral("expired"));
        }
    });
}

// Every change of state goes through here, so that the time is renewed and the office hears of it.
// The event has no viewer and thus a null direction, since it is addressed to the office and not
// to one side of the door.
void OfficeService::setKnockState(Knock& knock, const QString& state) {
    knock.state = state;
    knock.at = QDateTime::currentDateTimeUtc();
    publish(knock.officeId, "room.knock.updated", Json{{"knock", knockJson(knock, QString())}});
}

// The users passed in take precedence over m_people. An id found in neither still gives an object,
// with blank names and a null display name.
Json OfficeService::personJson(const QString& ssoId, const QList<User>& users) const {
    for (const User& u : users)
        if (u.ssoId == ssoId)
            return Json{{"sso_id", text(ssoId)},
                        {"first_name", text(u.firstName)},
                        {"last_name", text(u.lastName)},
                        {"display_name", text(u.firstName + u' ' + u.lastName)},
                        {"photo", nullptr}};
    const Person p = m_people.value(ssoId);
    return Json{{"sso_id", text(ssoId)},
                {"first_name", text(p.firstName)},
                {"last_name", text(p.lastName)},
                {"display_name", p.firstName.isEmpty() ? Json(nullptr) : text(p.firstName + u' ' + p.lastName)},
                {"photo", nullptr}};
}

// `viewer` decides the direction: "incoming" for the owner of the room,
// "outgoing" for the knocker, none for anyone else.
Json OfficeService::knockJson(const Knock& knock, const QString& viewer) const {
    const Room* room = findRoom(knock.roomId);
    const QString owner = room ? room->owner : QString();
    // The checks for an empty viewer are needed because a shared room has an empty owner too:
    // without them the two would match and the knock would be marked "incoming".
    Json direction = nullptr;
    if (!viewer.isEmpty() && viewer == owner) direction = "incoming";
    if (!viewer.isEmpty() && viewer == knock.knocker) direction = "outgoing";
    const Person p = m_people.value(knock.knocker);
    return Json{{"id", text(knock.id)},
                {"room_id", text(knock.roomId)},
                {"knocker",
                 {{"sso_id", text(knock.knocker)},
                  {"first_name", text(p.firstName)},
                  {"last_name", text(p.lastName)},
                  {"display_name", nullptr},
                  {"photo", nullptr}}},
                {"state", text(knock.state)},
                {"direction", direction}};
}

// An organizationId of 0 matches offices of all organizations. The pointer refers into m_offices
// and holds until that list changes.
OfficeService::Office* OfficeService::officeOf(const QString& id, qint64 organizationId) {
    for (Office& o : m_offices)
        if (o.id == id && (organizationId == 0 || o.organizationId == organizationId)) return &o;
    return nullptr;
}

// Returns the office with the room, because seats are kept in the office. Both pointers are null
// or neither is, so testing the room is enough.
std::pair<OfficeService::Office*, OfficeService::Room*> OfficeService::roomOf(const QString& roomId,
                                                                              qint64 organizationId) {
    for (Office& o : m_offices) {
        if (organizationId > 0 && o.organizationId != organizationId) continue;
        for (Floor& f : o.floors)
            for (Room& r : f.rooms)
                if (r.id == roomId) return {&o, &r};
    }
    return {nullptr, nullptr};
}

// Searches all organizations, as it serves knocks that are already stored and carry no
// organization.
const OfficeService::Room* OfficeService::findRoom(const QString& roomId) const {
    for (const Office& o : m_offices)
        for (const Floor& f : o.floors)
            for (const Room& r : f.rooms)
                if (r.id == roomId) return &r;
    return nullptr;
}

// The topic is made from the office id, as in "office:7-hq". Without a receiver in m_publish the
// event is dropped and the state change still stands.
void OfficeService::publish(const QString& officeId, const char* event, const Json& data) const {
    if (m_publish) m_publish(QStringLiteral("office:") + officeId, Json{{"event", event}, {"data", data}});
}

}  // namespace standin
