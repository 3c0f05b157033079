/*
 * Checks the office wire records from JSON text to typed record and back. Bad input must make a
 * reader throw, while absent or null optional fields read as none. The later tests take records
 * that were read successfully and check their derived user name, their written JSON, their text
 * form, and their equality and hash. Each test builds its own input from literals, so they share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "office_data/dto/office_dtos.h"
#include "office_fixture.h"

using namespace office_data;

// One bad element deep inside a list or map fails the entire read, so a caller gets either a
// complete record or an exception, not a list with the bad entry dropped.
TEST(OfficeWireRecords, ReadersRejectTheWholeAnswerOnAnyBadElement) {
    const struct {
        const char* name;
        // Holding each read in a callable delays it until EXPECT_THROW runs it; called while the
        // table is built, the first exception would end the test.
        std::function<void()> read;
    } unreadable[] = {
        {"a member without sso_id",
         [] {
             // The first member is valid and the second has an sso_id only inside its user, so the
             // nested id must not stand in for the member's own.
             OfficePresenceApiDto::fromJson(
                 Json::parse(R"({"members": [{"sso_id": "a"}, {"online": true, "user": {"sso_id": "b"}}]})"));
         }},
        {"an occupancy value that is not a list",
         [] { OfficePresenceApiDto::fromJson(Json::parse(R"({"occupancy": {"r1": {"sso_id": "a"}}})")); }},
        {"an occupant without sso_id",
         [] { OfficePresenceApiDto::fromJson(Json::parse(R"({"occupancy": {"r1": [{"in_call": true}]}})")); }},
        {"a call start that is not a text",
         [] { OfficePresenceApiDto::fromJson(Json::parse(R"({"call_started_at": {"r1": 17}})")); }},
        {"a speaker that is not a text",
         [] { OfficePresenceApiDto::fromJson(Json::parse(R"({"stages": {"r1": {"speakers": [1]}}})")); }},
        {"stages that are not a map", [] { OfficePresenceApiDto::fromJson(Json::parse(R"({"stages": []})")); }},
        {"a room without id",
         [] { OfficeDetailApiDto::fromJson(Json::parse(R"({"id": "o", "floors": [{"id": "f", "rooms": [{}]}]})")); }},
        {"a floor list that is not a list",
         [] { OfficeDetailApiDto::fromJson(Json::parse(R"({"id": "o", "floors": {}})")); }},
        {"an office id that is a number",
         [] { OfficeListApiDto::fromJson(Json::parse(R"({"results": [{"id": 7}]})")); }},
        {"a knock without room_id",
         [] { OfficeKnockListApiDto::fromJson(Json::parse(R"({"results": [{"id": "k"}]})")); }},
        {"a knocker that is a text",
         [] { OfficeKnockApiDto::fromJson(Json::parse(R"({"id": "k", "room_id": "r", "knocker": "x"})")); }},
        {"no body at all", [] { OfficeMeApiDto::fromJson(Json()); }},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.name);
        // The exact type matters: an exception unrelated to common::TypeError fails the case, and
        // the trace above names which one.
        EXPECT_THROW(c.read(), common::TypeError);
    }
}

TEST(OfficeWireRecords, NumbersListsAndMapsReadAsTheServerWritesThem) {
    const auto room = OfficeRoomApiDto::fromJson(
        Json::parse(R"({"id": "r", "position": 2.7, "capacity": null, "layout_cols": 3, "room_type": "stage"})"));
    // The fraction is cut off, not rounded: 2.7 gives 2, where rounding would give 3.
    EXPECT_EQ(room.position, 2);
    EXPECT_FALSE(room.capacity);
    EXPECT_EQ(room.layoutCols, 3);

    // A missing list and an empty one stay distinct: no results key gives none, while [] gives a
    // list with no elements.
    EXPECT_FALSE(OfficeListApiDto::fromJson(Json::object()).results);
    EXPECT_EQ(OfficeListApiDto::fromJson(Json::parse(R"({"results": []})")).results, QList<OfficeApiDto>());

    // A map keeps the server's order of keys.
    const auto presence = OfficePresenceApiDto::fromJson(Json::parse(
        R"({"occupancy": {"z": [{"sso_id": "a"}], "b": [], "m": [{"sso_id": "c", "in_call": true}]}, "stages": null})"));
    // This must be an ASSERT, because the loop below dereferences the optional and may not run on
    // none.
    ASSERT_TRUE(presence.occupancy);
    QStringList keys;
    for (const auto& entry : presence.occupancy->entries) keys << entry.first;
    // The keys z, b, m are deliberately unsorted, so a sorting container would fail here. Room b
    // keeps its entry although its list is empty.
    EXPECT_EQ(keys, QStringList({"z", "b", "m"}));
    // An explicit null (stages) and an absent key (members) both read as none.
    EXPECT_FALSE(presence.stages);
    EXPECT_FALSE(presence.members);
}

// A display name that is not blank after trimming wins over the first and last names. Otherwise
// those that exist are joined by one blank, so "Moran" alone gets no leading blank, and with no
// name at all the result is empty.
TEST(OfficeWireRecords, UserNameTrimsAndJoinsWithoutStrayBlanks) {
    const struct {
        const char* json;
        const char* name;
    } cases[] = {
        {R"({"display_name": "  Ana P  ", "first_name": "X"})", "Ana P"},
        {R"({"display_name": "   ", "first_name": "Lee"})", "Lee"},
        {R"({"first_name": "Lee", "last_name": "Moran"})", "Lee Moran"},
        {R"({"last_name": "Moran"})", "Moran"},
        {R"({"display_name": null})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(OfficeUserApiDto::fromJson(Json::parse(c.json)).name(), QString::fromUtf8(c.name));
    }
}

TEST(OfficeWireRecords, WritersGiveTheSameKeysBackAndTextFormsListFieldsInOrder) {
    // Optional fields without a value are spelled out as null here because the writer emits them;
    // leaving out last_name would make the comparison with the written JSON fail.
    const Json presence = Json::parse(
        R"({"members": [{"sso_id": "a", "user": {"sso_id": "a", "first_name": "Ana", "last_name": null,
             "display_name": null, "photo": {"url": "https://p/a"}}, "online": true, "level": "idle", "dnd": false,
             "status": {"text": "Busy", "emoji": null}}],
            "occupancy": {"r1": [{"sso_id": "a", "in_call": true}]},
            "stages": {"r2": {"speakers": ["a"], "listeners": [{"sso_id": "b", "hand_raised_at": "2026-01-01T10:00:00Z"}]}},
            "call_started_at": {"r1": "2026-01-01T09:00:00Z"}})");
    const auto dto = OfficePresenceApiDto::fromJson(presence);
    EXPECT_EQ(dto.toJson(), presence);
    EXPECT_EQ(OfficePresenceApiDto::fromJson(dto.toJson()), dto);
    // Equal records must hash alike, or lookups in hashed containers would miss them.
    EXPECT_EQ(qHash(OfficePresenceApiDto::fromJson(dto.toJson())), qHash(dto));

    EXPECT_EQ(OfficePhotoApiDto{QStringLiteral("https://p/a")}.toString(), "OfficePhotoApiDto(url: https://p/a)");
    const auto knock = OfficeKnockApiDto::fromJson(
        Json::parse(R"({"id": "k1", "room_id": "r1", "knocker": {"sso_id": "b"}, "direction": "incoming"})"));
    EXPECT_EQ(knock.toString(),
              "OfficeKnockApiDto(id: k1, roomId: r1, knocker: OfficeUserApiDto(ssoId: b, firstName: null, lastName: "
              "null, displayName: null, photo: null), state: null, direction: incoming)");
    // The input had no state key, yet the output carries it as null, as it does for the knocker's
    // unset names and photo.
    EXPECT_EQ(knock.toJson(),
              Json::parse(R"({"id": "k1", "room_id": "r1", "knocker": {"sso_id": "b", "first_name": null,
        "last_name": null, "display_name": null, "photo": null}, "state": null, "direction": "incoming"})"));
    EXPECT_EQ(OfficePresenceApiDto::fromJson(Json::parse(R"({"occupancy": {"r1": [{"sso_id": "a"}]}})")).toString(),
              "OfficePresenceApiDto(members: null, occupancy: {r1: [OfficeOccupantApiDto(ssoId: a, inCall: null)]}, "
              "stages: null, callStartedAt: null)");

    // Maps compare in order.
    auto reordered = dto;
    // The entry goes into a copy, so dto keeps its single room r1 for the comparison.
    reordered.occupancy->entries.append({QStringLiteral("r0"), {}});
    EXPECT_NE(reordered, dto);
}
