/*
 * Feeds hand-built JSON through an OfficeScenario and checks the lobby entity that LobbyMapper
 * makes of it, with no server involved. The builders write detail, presence and knocks, a test
 * edits them in place, and lobby() parses them and maps one floor. Tables of cases drive the
 * larger tests: the loop builds a new scenario per row, so edits made for one row cannot reach the
 * next, and SCOPED_TRACE names the row in a failure. Expected lists are written in output order,
 * so they check sorting as well as content.
 */
#include <gtest/gtest.h>

#include "office_fixture.h"

using namespace office_json;
using office_data::KnockMap;
using office_data::KnockRef;
using office_domain::OfficeEntity;
using office_domain::OfficeRoomKind;
using office_domain::OfficeStatus;

namespace {

// Keeps the list's own order and its duplicates, so one comparison against a QStringList checks
// membership, order and that nobody is listed twice. It takes lists of different entities; the
// items just need an `id` that is a string.
QStringList ids(const auto& list) {
    QStringList out;
    for (const auto& item : list) out << item.id;
    return out;
}

// Three floors out of position order; "f1" is the default.
OfficeScenario threeFloors() {
    OfficeScenario s;
    // The cases below edit floors by their index in this array, not by position: [1] is "f1" and
    // [2] is "f3". Reordering the entries would make those edits hit the wrong floor.
    s.detail["floors"] = Json::array({
        floor("f2", Json::array({privateOffice("o-ana", "ana")}), {{"name", "  Second  "}, {"position", 2}}),
        floor("f1", Json::array({room("lobby", "reception")}), {{"name", " "}, {"is_default", true}, {"position", 1}}),
        floor("f3", Json::array({privateOffice("o-me", "me")}), {{"position", 3}}),
        floor("f0", Json::array(), {{"name", "Basement"}, {"position", 0}}),
    });
    return s;
}

}  // namespace

TEST(LobbyMapping, FloorChoiceAndNames) {
    const struct {
        const char* name;
        // Left empty when the row needs no edit; calling an empty std::function throws, hence the
        // test before the call in the loop.
        std::function<void(OfficeScenario&)> change;
        std::optional<QString> wanted;
        const char* shown;
        const char* shownName;
        // How "f1" is listed, as its own name is blank. While it is the default floor it reads
        // "General"; the row that takes the default away overrides this with "Floor 2", its place
        // in the order f0, f1, f2, f3. "f3" has no name either and is fourth, hence "Floor 4"
        // although its position is 3.
        const char* blankFloorName = "General";
    } cases[] = {
        {"the wanted floor", {}, QStringLiteral("f2"), "f2", "Second"},
        {"a gone floor: the own office's", {}, QStringLiteral("gone"), "f3", "Floor 4"},
        {"no wish: the own office's", {}, std::nullopt, "f3", "Floor 4"},
        {"no own office: the default floor", [](OfficeScenario& s) { s.own = QStringLiteral("nobody"); }, std::nullopt,
         "f1", "General"},
        {"no default: the first floor",
         [](OfficeScenario& s) {
             // Both edits are needed to reach the last fallback: with no own office and no default
             // left, the lowest position decides. That is "f0" with position 0, though it stands
             // last in the array.
             s.own = QStringLiteral("nobody");
             s.detail["floors"][1]["is_default"] = false;
         },
         std::nullopt, "f0", "Basement", "Floor 2"},
        {"an owner that is absent never matches an empty own id",
         [](OfficeScenario& s) {
             // With the owner erased, the office on "f3" has no owner and the own id is empty.
             // Were the two treated as equal, "f3" would be chosen as the own office's floor; the
             // default "f1" is expected instead.
             s.own = QString();
             s.detail["floors"][2]["rooms"][0].erase("owner_sso_id");
         },
         std::nullopt, "f1", "General"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfficeScenario s = threeFloors();
        if (c.change) c.change(s);
        // An id that matches no floor ("gone") and no id at all lead to the same fallbacks: own
        // office, then default, then first.
        const auto lobby = s.lobby(c.wanted);
        EXPECT_EQ(lobby.id, QLatin1String(c.shown));
        EXPECT_EQ(lobby.name, QLatin1String(c.shownName));
        EXPECT_EQ(lobby.officeId, "off-1");
        EXPECT_EQ(lobby.officeName, "HQ");
        // The scenario hands the mapper one office's detail and no list of offices, so there is
        // nothing to fill the spaces from.
        EXPECT_TRUE(lobby.spaces.isEmpty());
        // The floor list is the same whichever floor is shown, sorted by position from the array
        // order f2, f1, f3, f0.
        EXPECT_EQ(ids(lobby.floors), QStringList({"f0", "f1", "f2", "f3"}));
        QStringList names;
        for (const auto& f : lobby.floors) names << f.name;
        // Not default and unnamed: its place in floor order.
        EXPECT_EQ(names, QStringList({"Basement", c.blankFloorName, "Second", "Floor 4"}));
    }
}

TEST(LobbyMapping, AnOfficeWithoutFloorsIsItsOwnLobby) {
    OfficeScenario s;
    // Replaces the whole detail, so the "floors" key is missing rather than an empty array. The
    // floor asked for below cannot be found then, and the office's own id and name take the
    // floor's place.
    s.detail = Json{{"id", "off-9"}, {"name", "Annex"}};
    const auto lobby = s.lobby(QStringLiteral("f1"));
    EXPECT_EQ(lobby.id, "off-9");
    EXPECT_EQ(lobby.officeId, "off-9");
    EXPECT_EQ(lobby.name, "Annex");
    EXPECT_EQ(lobby.officeName, "Annex");
    EXPECT_TRUE(lobby.rooms.isEmpty() && lobby.offices.isEmpty() && lobby.floors.isEmpty());
}

TEST(LobbyMapping, EveryStatusRule) {
    struct Case {
        const char* name;
        const char* owner;
        Json members;
        Json occupancy;
        Json doorMode;
        OfficeStatus status;
        const char* visitor;  // "" for none
        const char* where;    // "" for none
    };
    // Online, without a level or a dnd flag: the plain colleague that several rows share.
    const Json bo = member("bo", "Bo");
    // The rows pin down which rule wins when two apply. A visitor beats idle, idle beats a dnd
    // door, and my own office stays mine even if my member record says offline. The visitor is
    // whoever sits there besides the owner, whatever the seat order: {"me", "bo"} gives "bo", and
    // {"vi", "bo"} in bo's office gives "vi".
    const Case cases[] = {
        {"mine, alone", "me", Json::array(), Json::object(), nullptr, OfficeStatus::mine, "", ""},
        {"mine, seated in it", "me", Json::array(), {{"o1", seated({"me"})}}, nullptr, OfficeStatus::mine, "", ""},
        {"mine with a visitor",
         "me",
         Json::array({bo}),
         {{"o1", seated({"me", "bo"})}},
         nullptr,
         OfficeStatus::talking,
         "bo",
         ""},
        {"mine, away on the stage of another floor",
         "me",
         Json::array(),
         {{"stage", seated({"me"})}},
         nullptr,
         OfficeStatus::away,
         "",
         "In Stage"},
        {"mine, even when the server marks me offline", "me", Json::array({member("me", "Me", {{"level", "offline"}})}),
         Json::object(), nullptr, OfficeStatus::mine, "", ""},
        {"without a member record: offline", "bo", Json::array(), Json::object(), nullptr, OfficeStatus::offline, "",
         ""},
        {"level offline beats online", "bo", Json::array({member("bo", "Bo", {{"level", "offline"}})}), Json::object(),
         nullptr, OfficeStatus::offline, "", ""},
        {"another level and online", "bo", Json::array({member("bo", "Bo", {{"level", "busy"}})}), Json::object(),
         nullptr, OfficeStatus::inOffice, "", ""},
        {"another level and not online", "bo",
         Json::array({member("bo", "Bo", {{"level", "busy"}, {"online", false}})}), Json::object(), nullptr,
         OfficeStatus::offline, "", ""},
        {"away in a room of another floor",
         "bo",
         Json::array({bo}),
         {{"stage", seated({"bo"})}},
         nullptr,
         OfficeStatus::away,
         "",
         "In Stage"},
        {"away in a room nobody knows",
         "bo",
         Json::array({bo}),
         {{"zz", seated({"bo"})}},
         nullptr,
         OfficeStatus::away,
         "",
         "Elsewhere"},
        {"away in my office",
         "bo",
         Json::array({bo}),
         {{"o-me", seated({"bo"})}},
         nullptr,
         OfficeStatus::away,
         "",
         "In your office"},
        {"away with a colleague",
         "bo",
         Json::array({bo, member("cy", "Cy")}),
         {{"o-cy", seated({"bo"})}},
         nullptr,
         OfficeStatus::away,
         "",
         "With Cy"},
        {"away in a room without a name",
         "bo",
         Json::array({bo}),
         {{"nameless", seated({"bo"})}},
         nullptr,
         OfficeStatus::away,
         "",
         "In a room"},
        {"idle with a visitor: talking",
         "bo",
         Json::array({member("bo", "Bo", {{"level", "idle"}}), member("vi", "Vi")}),
         {{"o1", seated({"vi", "bo"})}},
         nullptr,
         OfficeStatus::talking,
         "vi",
         ""},
        {"idle behind a dnd door: idle", "bo", Json::array({member("bo", "Bo", {{"level", "idle"}})}), Json::object(),
         "dnd", OfficeStatus::idle, "", ""},
        {"not to be disturbed", "bo", Json::array({member("bo", "Bo", {{"dnd", true}})}), Json::object(), nullptr,
         OfficeStatus::focus, "", ""},
        {"a dnd door", "bo", Json::array({bo}), Json::object(), "dnd", OfficeStatus::focus, "", ""},
        {"an open door", "bo", Json::array({bo}), Json::object(), "open", OfficeStatus::inOffice, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfficeScenario s;
        Json office = privateOffice("o1", c.owner);
        // A null in the table leaves the key out altogether, so those rows test a missing door
        // mode and not a JSON null.
        if (!c.doorMode.is_null()) office["door_mode"] = c.doorMode;
        // "f1" holds the office under test, first in its list, and a room without a name. "f2"
        // holds the places an owner can be away in: the stage, a colleague's office and mine. An
        // away owner is therefore looked up across all floors, not just the one shown.
        s.detail["floors"] =
            Json::array({floor("f1", Json::array({office, room("nameless", "meeting")})),
                         floor("f2", Json::array({room("stage", "stage", {{"name", "Stage"}}),
                                                  privateOffice("o-cy", "cy"), privateOffice("o-me", "me")}))});
        if (QLatin1String(c.owner) == QLatin1String("me")) s.detail["floors"][1]["rooms"][2]["owner_sso_id"] = "me3";
        s.presence = Json{{"members", c.members}, {"occupancy", c.occupancy}};
        const auto lobby = s.lobby(QStringLiteral("f1"));
        // Taking first() of an empty list is undefined, so the test has to stop here if the office
        // was not mapped.
        ASSERT_FALSE(lobby.offices.isEmpty());
        const OfficeEntity& o = lobby.offices.first();
        EXPECT_EQ(o.status, c.status) << office_domain::toString(o.status).toStdString();
        EXPECT_EQ(o.mine, QLatin1String(c.owner) == QLatin1String("me"));
        // Bo's name comes from the member record. In the row without one the office still exists,
        // but its title falls back to "Someone".
        bool boKnown = false;
        for (const Json& m : c.members) boKnown = boKnown || m["sso_id"] == "bo";
        EXPECT_EQ(o.title, o.mine    ? QStringLiteral("Your office")
                           : boKnown ? QStringLiteral("Bo")
                                     : QStringLiteral("Someone"));
        // An absent visitor is compared as an empty string, which is what "" in the table stands
        // for; the same goes for `where` below.
        EXPECT_EQ(o.visitor ? o.visitor->id : QString(), QLatin1String(c.visitor));
        EXPECT_EQ(o.where.value_or(QString()), QLatin1String(c.where));
        // An owner who is offline or away is not shown as occupant. With bo in Cy's office, for
        // example, `where` says "With Cy" and the occupant is empty.
        const bool shown = c.status != OfficeStatus::offline && c.status != OfficeStatus::away;
        EXPECT_EQ(o.occupant.has_value(), shown);
        if (shown) EXPECT_EQ(o.occupant->id, QLatin1String(c.owner));
        // The scenario's knock list is empty here, so no row may produce a knocker.
        EXPECT_FALSE(o.knocker);
    }
}

TEST(LobbyMapping, SharedRoomsInPositionOrderWithTheirPeople) {
    OfficeScenario s;
    // Two entries must not show up at all: "odd" has a type the mapper does not know, and
    // "untyped" loses its type below. Both have position 0, so they would come first if they were
    // let through. "o1" is a private office and belongs in the other list.
    s.detail["floors"] = Json::array(
        {floor("f1", Json::array({room("meet", "meeting", {{"name", "Blue"}, {"position", 3}, {"capacity", 0}}),
                                  room("stage", "stage", {{"name", "Stage"}, {"position", 1}}),
                                  room("odd", "kitchen", {{"position", 0}}), room("untyped", "x", {{"position", 0}}),
                                  privateOffice("o1", "me", {{"position", 2}}),
                                  room("front", "reception", {{"position", 2}, {"capacity", 4}})}))});
    // Index 3 is "untyped". The room() builder writes a type in any case, so the key can only be
    // removed afterwards.
    s.detail["floors"][0]["rooms"][3].erase("room_type");
    // "d" and "e" have no member record, and "c" is both seated and a speaker. That lets the
    // checks below cover missing names and people who are mentioned twice.
    s.presence = Json{
        {"members", Json::array({member("a", "Ann", {{"level", "idle"}}), member("b", "Bea"), member("c", "Cal")})},
        {"occupancy", {{"stage", seated({"c", "a"})}, {"meet", seated({"b"})}}},
        {"stages",
         {{"stage",
           {{"speakers", Json::array({"b", "c"})},
            {"listeners", Json::array({{{"sso_id", "a"}, {"hand_raised_at", "2026-01-01T10:00:00Z"}},
                                       {{"sso_id", "d"}},
                                       {{"sso_id", "e"}, {"hand_raised_at", "2026-01-01T10:01:00Z"}}})}}}}},
        {"call_started_at", {{"stage", "2026-01-01T09:00:00Z"}, {"meet", "not a time"}}}};
    const auto lobby = s.lobby();
    // Positions 1, 2 and 3, from an array that lists them as 3, 1, 2. It is an ASSERT because the
    // lines below index into the list.
    ASSERT_EQ(ids(lobby.rooms), QStringList({"stage", "front", "meet"}));

    const auto& stage = lobby.rooms[0];
    EXPECT_EQ(stage.kind, OfficeRoomKind::stage);
    // Occupants first, then speakers and listeners not yet listed; "a" once, at its seat.
    EXPECT_EQ(ids(stage.present), QStringList({"c", "a", "b", "d", "e"}));
    // Index 1 is "a", whose level is "idle". She is found among the seats and as a listener, and
    // the flag and name come from her member record.
    EXPECT_TRUE(stage.present[1].idle);
    EXPECT_EQ(stage.present[1].name, "Ann");
    // Index 3 is "d", known only as a listener, so there is no record to take a name from.
    EXPECT_EQ(stage.present[3].name, "Someone");
    // The speakers are "b" and then "c"; the first one is reported, even though "b" is not seated
    // on the stage.
    EXPECT_EQ(stage.speakerId, "b");
    // Listeners without "hand_raised_at" are left out, which drops "d".
    EXPECT_EQ(stage.raisedHandIds, QList<QString>({"a", "e"}));
    // The stage's JSON has no capacity, so this value is filled in. Together with the 0 kept for
    // "meet" below, it shows that a missing capacity gets the default and a zero does not.
    EXPECT_EQ(stage.capacity, 24);
    ASSERT_TRUE(stage.liveSince);
    // The server sends UTC; the entity carries the same moment in local time. The next line
    // converts its expected value too, so the test holds in any time zone.
    EXPECT_FALSE(stage.liveSince->isUtc());
    EXPECT_EQ(*stage.liveSince, common::DateTime::utc(2026, 1, 1, 9).toLocal());

    EXPECT_EQ(lobby.rooms[1].kind, OfficeRoomKind::reception);
    EXPECT_EQ(lobby.rooms[1].capacity, 4);
    // Presence has no "stages" entry for this room, so there is no speaker to report.
    EXPECT_FALSE(lobby.rooms[1].speakerId);
    EXPECT_TRUE(lobby.rooms[1].present.isEmpty());
    const auto& meet = lobby.rooms[2];
    EXPECT_EQ(meet.capacity, 0);   // the server's 0 stays
    EXPECT_FALSE(meet.liveSince);  // an unreadable start
    EXPECT_EQ(ids(meet.present), QStringList({"b"}));
    // "o1" shares position 2 with "front", yet it is kept apart from the shared rooms.
    EXPECT_EQ(ids(lobby.offices), QStringList({"o1"}));
}

TEST(LobbyMapping, DesksCountOwnersOnlineAndInRunningCalls) {
    OfficeScenario s;
    s.detail["floors"] =
        Json::array({floor("f1", Json::array({privateOffice("o1", "a"), privateOffice("o2", "b"),
                                              privateOffice("o3", "c"), room("r1", "meeting"), room("r2", "meeting"),
                                              privateOffice("o4", "me"), privateOffice("o5", "d")})),
                     floor("f2", Json::array({room("lounge", "reception")}), {{"position", 1}})});
    // "c" is not online, "v" owns no office, and "me" has no member record. The call in "r1" has a
    // readable start, the one in "r2" does not.
    s.presence = Json{
        {"members", Json::array({member("a", "A"), member("b", "B"), member("c", "C", {{"online", false}}),
                                 member("d", "D"), member("v", "Visitor")})},
        {"occupancy", {{"r1", seated({"a", "b", "v"})}, {"r2", seated({"d"})}, {"lounge", seated({"c"})}}},
        {"call_started_at", {{"r1", "2026-01-01T09:00:00Z"}, {"r2", "garbage"}, {"lounge", "2026-01-01T09:00:00Z"}}}};
    const auto lobby = s.lobby();
    ASSERT_EQ(lobby.floors.size(), 2);
    const auto& f1 = lobby.floors[0];
    QList<bool> live;
    QStringList people;
    for (const auto& d : f1.desks) {
        live << d.live;
        // The dash keeps an empty desk's place in the list, so that the people and the live flags
        // line up by index.
        people << (d.person ? d.person->id : QStringLiteral("-"));
    }
    // "c" is offline although seated; "d" sits in a call whose start does not read.
    EXPECT_EQ(people, QStringList({"a", "b", "-", "me", "d"}));
    // "a" and "b" sit in "r1", whose call is running. "me" is not seated anywhere, and so not
    // live, but still has a person at the desk without a member record.
    EXPECT_EQ(live, QList<bool>({true, true, false, false, false}));
    // "a" and "b" are in the same room, yet the value is 2: it agrees with the number of live
    // desks, not with the number of running calls.
    EXPECT_EQ(f1.liveRooms(), 2);
    // "a", "b", "me" and "d". The visitor "v" is online and seated on this floor but has no desk,
    // so is not counted.
    EXPECT_EQ(f1.online(), 4);
    // The lounge has a running call with "c" in it, but the floor has no private office. Without
    // desks both counts stay at zero.
    EXPECT_TRUE(lobby.floors[1].desks.isEmpty());
    EXPECT_EQ(lobby.floors[1].liveRooms(), 0);
    EXPECT_EQ(lobby.floors[1].online(), 0);
}

TEST(LobbyMapping, WaitingIncomingKnocksFillTheKnockMapAndTheOwnOfficesKnocker) {
    const Json knocker = {{"sso_id", "kay"}, {"first_name", "Kay"}};
    const struct {
        const char* name;
        Json knocks;
        // The expected map as pairs of room id and {knock id, room id}.
        QList<QPair<QString, KnockRef>> map;
        const char* knockerOfMine;  // "" for none
    } cases[] = {
        {"a waiting knock on my office",
         Json::array({{{"id", "k1"},
                       {"room_id", "mine"},
                       {"direction", "incoming"},
                       {"state", "waiting"},
                       {"knocker", knocker}}}),
         {{"mine", {"k1", "mine"}}},
         "Kay"},
        {"no state counts as waiting; the first knock wins",
         Json::array({{{"id", "k1"}, {"room_id", "mine"}, {"direction", "incoming"}},
                      {{"id", "k2"}, {"room_id", "mine"}, {"direction", "incoming"}, {"knocker", knocker}}}),
         {{"mine", {"k1", "mine"}}},
         "Someone"},
        {"a declined knock",
         Json::array({{{"id", "k1"}, {"room_id", "mine"}, {"direction", "incoming"}, {"state", "declined"}}}),
         {},
         ""},
        {"an outgoing knock", Json::array({{{"id", "k1"}, {"room_id", "mine"}, {"direction", "outgoing"}}}), {}, ""},
        {"a knock on another office is remembered, no knocker shown",
         Json::array({{{"id", "k3"}, {"room_id", "theirs"}, {"direction", "incoming"}, {"knocker", knocker}}}),
         {{"theirs", {"k3", "theirs"}}},
         ""},
        {"a knock on a shared room is not remembered",
         Json::array({{{"id", "k4"}, {"room_id", "meet"}, {"direction", "incoming"}}}),
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfficeScenario s;
        s.detail["floors"] = Json::array({floor(
            "f1", Json::array({privateOffice("mine", "me"), privateOffice("theirs", "bo"), room("meet", "meeting")}))});
        s.knocks = c.knocks;
        // The map starts with an entry that no row expects. Comparing whole maps below therefore
        // proves that a build replaces earlier contents, also when no knock is left to remember.
        KnockMap map{{QStringLiteral("stale"), {QStringLiteral("k0"), QStringLiteral("stale")}}};
        const auto lobby = s.lobby(std::nullopt, &map);
        KnockMap expected;
        for (const auto& [room, ref] : c.map) expected.insert(room, ref);
        EXPECT_EQ(map, expected);
        const auto& mine = lobby.offices[0];
        // In the row with two knocks, "k1" comes first and names no knocker, so "Someone" is
        // expected. "Kay" here would mean that the later "k2" had won.
        EXPECT_EQ(mine.knocker ? mine.knocker->name : QString(), QLatin1String(c.knockerOfMine));
        // A knock on a colleague's office does go into the map, but that office's entity shows no
        // knocker; this holds for all rows.
        EXPECT_FALSE(lobby.offices[1].knocker);
    }
}

TEST(LobbyMapping, AnOwnerlessOfficeIsMineOnlyWhileMyIdIsEmpty) {
    for (const QString& own : {QString(), QStringLiteral("me")}) {
        OfficeScenario s;
        s.own = own;
        // room() writes no owner, unlike privateOffice(). An absent owner does match an empty own
        // id when an office is marked as mine, whereas the choice of the floor in the first test
        // does not let the two match.
        s.detail["floors"] = Json::array({floor("f1", Json::array({room("o1", "private_office")}))});
        // The lobby is a temporary that dies at the end of this statement, so the office has to be
        // copied; a reference would dangle.
        const auto office = s.lobby().offices.first();
        EXPECT_EQ(office.mine, own.isEmpty());
        EXPECT_EQ(office.status, own.isEmpty() ? OfficeStatus::mine : OfficeStatus::offline);
        EXPECT_EQ(office.title, own.isEmpty() ? QStringLiteral("Your office") : QStringLiteral("Someone"));
    }
}
