/*
 * Pins the observable behaviour of the office records: the floor's counts, exact text forms,
 * enumeration names and wire values, equality and hashing. The records are built by position in
 * braces, so the tests also depend on the order in which the members are declared. The closing
 * assertions are checked at compile time and stop the build rather than fail a test.
 */
#include <gtest/gtest.h>

#include <concepts>

#include <QSet>

#include "office_domain/entities/office_knock_entity.h"
#include "office_domain/entities/office_lobby_entity.h"

using namespace office_domain;

namespace {

// Leaves the photo absent and idle false, so two persons made with the same id and name are equal.
OfficePersonEntity person(const QString& id, const QString& name = QStringLiteral("Someone")) {
    return {id, name, std::nullopt, false};
}

// Passing std::nullopt gives the desk of an offline owner.
OfficeDeskEntity desk(std::optional<OfficePersonEntity> who, bool live) { return {std::move(who), live}; }

}  // namespace

// Each row gives a floor's desks and the two counts expected from them. In the "mixed" row a is
// present and live, b is present only and the middle desk has nobody, which makes 1 live and 2
// online.
TEST(OfficeEntities, FloorCountsDesksNotRoomsNorVisitors) {
    const struct {
        const char* name;
        QList<OfficeDeskEntity> desks;
        int liveRooms;
        int online;
    } cases[] = {
        {"no private offices", {}, 0, 0},
        // Two owners in the same running call count twice.
        {"two owners in one call", {desk(person("a"), true), desk(person("b"), true)}, 2, 2},
        {"offline owners", {desk(std::nullopt, false), desk(std::nullopt, false), desk(person("c"), false)}, 0, 1},
        {"mixed", {desk(person("a"), true), desk(std::nullopt, false), desk(person("b"), false)}, 1, 2},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, as the rows share the same two expectations.
        SCOPED_TRACE(c.name);
        const OfficeFloorEntity floor{QStringLiteral("f1"), QStringLiteral("General"), c.desks};
        EXPECT_EQ(floor.liveRooms(), c.liveRooms);
        EXPECT_EQ(floor.online(), c.online);
    }
}

// The expected strings fix the format too: text is printed without quotes, an absent optional as
// null, a list in square brackets, and a nested record in its own full form.
TEST(OfficeEntities, TextFormsListEveryFieldInOrder) {
    const OfficePersonEntity ana{QStringLiteral("sso-1"), QStringLiteral("Ana"), QStringLiteral("https://p/1.png"),
                                 true};
    EXPECT_EQ(ana.toString(), "OfficePersonEntity(id: sso-1, name: Ana, photo: https://p/1.png, idle: true)");
    EXPECT_EQ(desk(std::nullopt, false).toString(), "OfficeDeskEntity(person: null, live: false)");
    EXPECT_EQ(desk(person("b", "Bo"), true).toString(),
              "OfficeDeskEntity(person: OfficePersonEntity(id: b, name: Bo, photo: null, idle: false), live: true)");

    // Covers the value kinds the person lacks: an enumeration, a list of records, a list of ids
    // and a time. 9:30 UTC is printed with seconds, milliseconds and a trailing Z.
    const OfficeRoomEntity stage{QStringLiteral("r1"),  QStringLiteral("Stage"),
                                 OfficeRoomKind::stage, 24,
                                 {person("b", "Bo")},   common::DateTime::utc(2026, 3, 1, 9, 30),
                                 QStringLiteral("b"),   {QStringLiteral("c"), QStringLiteral("d")}};
    EXPECT_EQ(stage.toString(),
              "OfficeRoomEntity(id: r1, name: Stage, kind: OfficeRoomKind.stage, capacity: 24, present: "
              "[OfficePersonEntity(id: b, name: Bo, photo: null, idle: false)], liveSince: "
              "2026-03-01T09:30:00.000Z, speakerId: b, raisedHandIds: [c, d])");

    const OfficeEntity away{QStringLiteral("o1"), QStringLiteral("Bo"), OfficeStatus::away, false,
                            std::nullopt,         std::nullopt,         std::nullopt,       QStringLiteral("In Stage")};
    EXPECT_EQ(away.toString(),
              "OfficeEntity(id: o1, title: Bo, status: OfficeStatus.away, mine: false, occupant: null, visitor: null, "
              "knocker: null, where: In Stage)");

    // The two empty braces after "General" are rooms and offices, in that order; the last entry is
    // a floor without desks.
    const OfficeLobbyEntity lobby{QStringLiteral("f1"),
                                  QStringLiteral("off-1"),
                                  QStringLiteral("HQ"),
                                  {{QStringLiteral("off-1"), QStringLiteral("HQ")}},
                                  QStringLiteral("General"),
                                  {},
                                  {},
                                  {{QStringLiteral("f1"), QStringLiteral("General"), {}}}};
    EXPECT_EQ(lobby.toString(),
              "OfficeLobbyEntity(id: f1, officeId: off-1, officeName: HQ, spaces: [OfficeSpaceEntity(id: off-1, name: "
              "HQ)], name: General, rooms: [], offices: [], floors: [OfficeFloorEntity(id: f1, name: General, desks: "
              "[])])");
}

TEST(OfficeEntities, EnumerationsNameTheirValues) {
    EXPECT_EQ(toString(OfficeStatus::away), "OfficeStatus.away");
    EXPECT_EQ(toString(OfficeStatus::inOffice), "OfficeStatus.inOffice");
    EXPECT_EQ(toString(OfficeKnockState::cancelled), "OfficeKnockState.cancelled");
    EXPECT_EQ(toString(OfficeRoomKind::reception), "OfficeRoomKind.reception");
    // Callers rely on the order of the knock states.
    EXPECT_LT(OfficeKnockState::waiting, OfficeKnockState::admitted);
    // Comparing each neighbouring pair fixes the whole chain from waiting up to expired, so
    // swapping two states in the enumeration fails here.
    EXPECT_LT(OfficeKnockState::admitted, OfficeKnockState::declined);
    EXPECT_LT(OfficeKnockState::declined, OfficeKnockState::cancelled);
    EXPECT_LT(OfficeKnockState::cancelled, OfficeKnockState::expired);
    // Takes each wire text to a state and back, so parsing and writing must agree on the same
    // spelling.
    for (const char* name : {"waiting", "admitted", "declined", "cancelled", "expired"}) {
        const auto state = officeKnockStateFromValue(QString::fromLatin1(name));
        // ASSERT ends the test at this point, because the next line dereferences the optional.
        ASSERT_TRUE(state) << name;
        EXPECT_EQ(wireValue(*state), QLatin1String(name));
    }
    // Parsing is case-sensitive, and an absent text gives no state instead of a default one.
    EXPECT_FALSE(officeKnockStateFromValue(QStringLiteral("Waiting")));
    EXPECT_FALSE(officeKnockStateFromValue(std::nullopt));
    EXPECT_EQ(officeRoomKindFromValue(QStringLiteral("meeting")), OfficeRoomKind::meeting);
    // A text that matches no room kind also gives an empty result.
    EXPECT_FALSE(officeRoomKindFromValue(QStringLiteral("private_office")));
}

TEST(OfficeEntities, EqualityAndHashFollowEveryFieldAndTheOrderOfLists) {
    const OfficeRoomEntity base{QStringLiteral("r1"),
                                QStringLiteral("Room"),
                                OfficeRoomKind::meeting,
                                6,
                                {person("a"), person("b")},
                                std::nullopt,
                                std::nullopt,
                                {}};
    OfficeRoomEntity same = base;
    EXPECT_EQ(same, base);
    EXPECT_EQ(qHash(same), qHash(base));

    OfficeRoomEntity reordered = base;
    // The same two people in another order make a different room, so code that builds the list
    // must keep a stable order if it wants equal records.
    reordered.present = {person("b"), person("a")};
    EXPECT_NE(reordered, base);
    EXPECT_NE(qHash(reordered), qHash(base));

    OfficeRoomEntity idle = base;
    // A change inside a nested person is enough to make the room unequal.
    idle.present[1].idle = true;
    EXPECT_NE(idle, base);

    OfficeRoomEntity live = base;
    live.liveSince = common::DateTime::utc(2026, 1, 1);
    EXPECT_NE(live, base);

    // base and same collapse into one element while reordered stays apart, so three insertions
    // leave 2. This needs qHash and operator== to agree.
    const QSet<OfficeRoomEntity> set{base, same, reordered};
    EXPECT_EQ(set.size(), 2);

    OfficeLobbyEntity lobby{QStringLiteral("f"),
                            QStringLiteral("o"),
                            {},
                            {{QStringLiteral("o"), QStringLiteral("HQ")}},
                            {},
                            {base},
                            {},
                            {}};
    // The copy starts equal in value and hash; then only the space's name changes from "HQ" to
    // "Annex" while its id stays "o". This exercises the lobby's own comparison of spaces and the
    // folding of their fields into its hash.
    OfficeLobbyEntity otherSpaces = lobby;
    EXPECT_EQ(otherSpaces, lobby);
    EXPECT_EQ(qHash(otherSpaces), qHash(lobby));
    otherSpaces.spaces[0].name = QStringLiteral("Annex");
    EXPECT_NE(otherSpaces, lobby);
    EXPECT_NE(qHash(otherSpaces), qHash(lobby));
}

// Knocks, knock events and join answers are plain values: no equality, so a
// caller cannot mistake two knocks for one; it compares ids.
static_assert(!std::equality_comparable<OfficeKnockEntity>);
static_assert(!std::equality_comparable<OfficeKnockEventEntity>);
static_assert(!std::equality_comparable<OfficeRoomJoinEntity>);
// The lobby compares the id and name of its spaces itself, so it does not need an operator== here.
static_assert(!std::equality_comparable<OfficeSpaceEntity>);
