/*
 * Checks how JSON from the call service is read into transfer objects, mapped to entities and
 * written back. Reading is the strict step, where a missing required field or a wrong type throws
 * TypeError; much of what is merely absent, empty or unknown ends up as an empty optional, an
 * empty list or a zero. The first test runs a table of small checks, each feeding in one odd
 * record. The second sends fuller records through fromJson, toJson and fromJson again and expects
 * equal objects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "call_data/dto/call_mappers.h"

using common::Json;
using namespace call_data;
using namespace call_domain;

namespace {

// Runs both steps, JSON to transfer object and that to entity, so a row sees the strictness of the
// reader and the choices of the mapper together.
CallEntity mapCall(const Json& json) { return toEntity(CallApiDto::fromJson(json)); }

const Json kAnn = {{"sso_id", "sso-1"}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"photo", "https://p/a.png"}};

}  // namespace

// The readers and mappers on the edge cases of the wire: each row maps one
// record and checks what it becomes.
TEST(CallMapping, EdgeCasesOfTheWire) {
    const struct {
        const char* name;
        // The rows check results of different types, so each brings its own lambda instead of an
        // input and an expected value.
        std::function<void()> check;
    } cases[] = {
        {"a call with only an id",
         [] {
             CallEntity expected;
             expected.id = "c1";
             // Comparing with a default entity that has just its id set also covers the fields
             // that the lines below do not name.
             EXPECT_EQ(mapCall({{"id", "c1"}}), expected);
             const CallEntity e = mapCall({{"id", "c1"}});
             EXPECT_TRUE(e.conversationId.isEmpty());
             EXPECT_FALSE(e.mode || e.status || e.startedBy || e.createdAt || e.meetingId || e.myState);
             EXPECT_FALSE(e.startedWithVideo);
             EXPECT_EQ(e.participantCount, 0);
             EXPECT_EQ(e.mySeconds, 0);
             EXPECT_TRUE(e.participants.isEmpty());
             EXPECT_FALSE(e.isLive());
         }},
        {"participants without a user are left out, the rest keep their order",
         [] {
             // Four entries go in and two come out. A null user and a missing user both drop the
             // entry, whatever its state says. The last entry stays because it has a user,
             // although its state "Joined" matches no known text and is left empty.
             const CallEntity e = mapCall({{"id", "c1"},
                                           {"participants",
                                            {{{"user", kAnn}, {"state", "joined"}},
                                             {{"user", nullptr}, {"state", "left"}},
                                             {{"state", "busy"}},
                                             {{"user", {{"sso_id", "sso-2"}}}, {"state", "Joined"}}}}});
             // A failed ASSERT returns from the enclosing function, here the lambda. That keeps
             // the indexing below from running on a short list, while the loop still goes on to
             // the next row.
             ASSERT_EQ(e.participants.size(), 2);
             EXPECT_EQ(e.participants[0].user.ssoId, "sso-1");
             EXPECT_EQ(e.participants[0].state, CallParticipantState::joined);
             EXPECT_EQ(e.participants[1].user.ssoId, "sso-2");
             EXPECT_EQ(e.participants[1].state, std::nullopt);
             // Lookup goes by the user's sso_id and gives an empty optional for an unknown one.
             EXPECT_EQ(e.participant("sso-2"), e.participants[1]);
             EXPECT_EQ(e.participant("sso-9"), std::nullopt);
         }},
        {"a photo as a text or as an object with a url",
         [] {
             // Wraps the value as a user's photo field, so the whole path from user JSON to
             // photoUrl is run.
             const auto photo = [](const Json& value) {
                 return toEntity(CallUserApiDto::fromJson({{"photo", value}})).photoUrl;
             };
             EXPECT_EQ(photo("https://p/a.png"), QStringLiteral("https://p/a.png"));
             EXPECT_EQ(photo({{"url", "https://p/a.png"}}), QStringLiteral("https://p/a.png"));
             EXPECT_EQ(photo(""), std::nullopt);
             EXPECT_EQ(photo({{"url", ""}}), std::nullopt);
             // Unlike most mistyped fields in these rows, a photo of an unusable type does not
             // throw; it counts as no photo.
             EXPECT_EQ(photo(5), std::nullopt);
             EXPECT_EQ(photo(Json::array({"https://p/a.png"})), std::nullopt);
             EXPECT_EQ(photo(nullptr), std::nullopt);
         }},
        {"counts are cut to whole numbers",
         [] {
             // The fraction is dropped, not rounded: rounding would turn 3.9 into 4 and 61.5 into
             // 62.
             const CallEntity e = mapCall({{"id", "c1"}, {"participant_count", 3.9}, {"my_seconds", 61.5}});
             EXPECT_EQ(e.participantCount, 3);
             EXPECT_EQ(e.mySeconds, 61);
         }},
        {"enum texts match exactly or give none",
         [] {
             EXPECT_EQ(mapCall({{"id", "c"}, {"status", "active"}}).status, CallStatus::active);
             EXPECT_TRUE(mapCall({{"id", "c"}, {"status", "active"}}).isLive());
             EXPECT_TRUE(mapCall({{"id", "c"}, {"status", "ringing"}}).isLive());
             EXPECT_FALSE(mapCall({{"id", "c"}, {"status", "ended"}}).isLive());
             // Matching is case-sensitive, so "Active" is no status at all. An unknown text such
             // as "in_progress" does not fail the read either; the call is then simply not live.
             EXPECT_EQ(mapCall({{"id", "c"}, {"status", "Active"}}).status, std::nullopt);
             EXPECT_FALSE(mapCall({{"id", "c"}, {"status", "in_progress"}}).isLive());
             EXPECT_EQ(mapCall({{"id", "c"}, {"my_state", "busy"}}).myState, CallParticipantState::busy);
             EXPECT_EQ(mapCall({{"id", "c"}, {"mode", "huddle"}}).mode, CallMode::huddle);
         }},
        {"dates are read as local moments; unreadable ones give none",
         [] {
             const CallEntity e = mapCall(
                 {{"id", "c"}, {"created_at", "2026-03-01T10:00:00Z"}, {"answered_at", "yesterday"}, {"ended_at", ""}});
             ASSERT_TRUE(e.createdAt);
             // The input is in UTC, marked by its Z, but the entity holds local time. The expected
             // value is therefore converted with toLocal(), which keeps the check independent of
             // the time zone of the machine.
             EXPECT_FALSE(e.createdAt->isUtc());
             EXPECT_EQ(*e.createdAt, common::DateTime::utc(2026, 3, 1, 10).toLocal());
             // A date text that cannot be read costs only that field: the same call still has its
             // createdAt.
             EXPECT_EQ(e.answeredAt, std::nullopt);
             EXPECT_EQ(e.endedAt, std::nullopt);
         }},
        {"the meeting's id",
         [] {
             EXPECT_EQ(mapCall({{"id", "c"}, {"meeting", {{"id", "m-7"}}}}).meetingId, QStringLiteral("m-7"));
         }},
        {"the next page's cursor",
         [] {
             // The null results in the wrapper are part of the check too, since the page must
             // still read without a list.
             const auto cursor = [](const Json& next) {
                 return toEntity(CallsPageApiDto::fromJson({{"next", next}, {"results", nullptr}})).nextCursor;
             };
             EXPECT_EQ(cursor("https://chat.test/api/calls/?missed=true&cursor=abc"), QStringLiteral("abc"));
             // The cursor is cut out of the link's query, and its percent escapes are undone:
             // a%2Bb%3D becomes a+b=. A link without a host works as well as a full one.
             EXPECT_EQ(cursor("/api/calls/?cursor=a%2Bb%3D"), QStringLiteral("a+b="));
             EXPECT_EQ(cursor(nullptr), std::nullopt);
             EXPECT_EQ(cursor(""), std::nullopt);
             EXPECT_EQ(cursor("https://chat.test/api/calls/?missed=true"), std::nullopt);
             // A cursor parameter with nothing after the equals sign counts as no cursor, the same
             // as a link that lacks the parameter.
             EXPECT_EQ(cursor("https://chat.test/api/calls/?cursor="), std::nullopt);
         }},
        {"a user's name",
         [] {
             const auto name = [](const Json& user) { return toEntity(CallUserApiDto::fromJson(user)).name(); };
             // An empty display name does not hide the real one, and an empty last name leaves no
             // blank behind: the result is "Ann", not "Ann ". A display name with text wins over
             // both name parts.
             EXPECT_EQ(name({{"first_name", "Ann"}, {"last_name", ""}, {"display_name", ""}}), "Ann");
             EXPECT_EQ(name({{"first_name", "Ann"}, {"last_name", "Lee"}, {"display_name", "A. Lee"}}), "A. Lee");
             EXPECT_EQ(name({{"last_name", "Lee"}}), "Lee");
             EXPECT_EQ(name(Json::object()), "");
         }},
        {"a session answer needs every livekit field",
         [] {
             const Json call = {{"id", "c1"}};
             // The e2ee_key is the one field left out here, and that alone is enough to make the
             // read throw.
             EXPECT_THROW(CallSessionApiDto::fromJson({{"call", call}, {"livekit", {{"url", "u"}, {"token", "t"}}}}),
                          common::TypeError);
             EXPECT_THROW(CallSessionApiDto::fromJson({{"call", call}}), common::TypeError);
             const CallSessionEntity s = toEntity(CallSessionApiDto::fromJson(
                 {{"call", call}, {"livekit", {{"url", "u"}, {"token", "t"}, {"e2ee_key", "k"}}}}));
             EXPECT_EQ(s.call.id, "c1");
             EXPECT_EQ(s.liveKit.url, "u");
             EXPECT_EQ(s.liveKit.token, "t");
             EXPECT_EQ(s.liveKit.e2eeKey, "k");
         }},
        {"an invitation without busy users",
         [] {
             const CallInviteEntity i = toEntity(CallInviteApiDto::fromJson({{"call", {{"id", "c1"}}}}));
             // A missing busy list becomes an empty one, but a list that is present must hold
             // texts throughout: the 2 after "a" fails the whole invitation.
             EXPECT_TRUE(i.busy.isEmpty());
             EXPECT_THROW(CallInviteApiDto::fromJson({{"call", {{"id", "c1"}}}, {"busy", Json::array({"a", 2})}}),
                          common::TypeError);
         }},
        {"a lobby's guests",
         [] {
             // The lobby entity here is directly the list of guests. The first guest has no name
             // and gets an empty one, while the second has no knock time.
             const auto guests = toEntity(MeetingLobbyApiDto::fromJson(
                 {{"waiting",
                   {{{"id", "g1"}, {"knocked_at", "2026-03-01T10:00:00Z"}}, {{"id", "g2"}, {"name", "Bo"}}}}}));
             ASSERT_EQ(guests.size(), 2);
             EXPECT_EQ(guests[0].name, "");
             EXPECT_TRUE(guests[0].knockedAt);
             EXPECT_EQ(guests[1].name, "Bo");
             EXPECT_TRUE(toEntity(MeetingLobbyApiDto::fromJson(Json::object())).isEmpty());
             // An id is required for each guest, and one without it fails the whole lobby instead
             // of being skipped.
             EXPECT_THROW(MeetingLobbyApiDto::fromJson({{"waiting", {{{"name", "no id"}}}}}), common::TypeError);
         }},
        {"required and mistyped fields fail the read",
         [] {
             EXPECT_THROW(CallApiDto::fromJson(Json::object()), common::TypeError);
             EXPECT_THROW(CallApiDto::fromJson({{"id", nullptr}}), common::TypeError);
             EXPECT_THROW(CallApiDto::fromJson({{"id", 5}}), common::TypeError);
             // No conversion is tried: the text "yes" is not taken for true.
             EXPECT_THROW(CallApiDto::fromJson({{"id", "c"}, {"started_with_video", "yes"}}), common::TypeError);
             // A participant whose user is null is dropped by the mapper, but a user of the wrong
             // type, like the 1 here, already fails in the reader.
             EXPECT_THROW(CallApiDto::fromJson({{"id", "c"}, {"participants", Json::array({Json{{"user", 1}}})}}),
                          common::TypeError);
             EXPECT_THROW(CallApiDto::fromJson({{"id", "c"}, {"participants", {1}}}), common::TypeError);
             EXPECT_THROW(CallApiDto::fromJson({{"id", "c"}, {"meeting", {{"title", "no id"}}}}), common::TypeError);
             EXPECT_THROW(CallApiDto::fromJson(Json::array()), common::TypeError);
         }},
    };
    for (const auto& c : cases) {
        // The trace adds the row's name to failures reported inside the lambda, whose own lines
        // would not tell which row was running.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST(CallMapping, WritersGiveBackWhatReadersRead) {
    // Dates appear both with a value and as explicit nulls, and the participant has no left_at at
    // all, so the round trip covers all three forms.
    const Json full = {{"id", "c1"},
                       {"conversation_id", "conv-1"},
                       {"mode", "huddle"},
                       {"status", "active"},
                       {"started_by", kAnn},
                       {"started_with_video", true},
                       {"participant_count", 2},
                       {"created_at", "2026-03-01T10:00:00Z"},
                       {"answered_at", nullptr},
                       {"ended_at", nullptr},
                       {"participants", {{{"user", kAnn}, {"state", "joined"}, {"joined_at", "2026-03-01T10:00:05Z"}}}},
                       {"my_state", "joined"},
                       {"my_seconds", 40},
                       {"meeting", {{"id", "m-1"}}}};
    const CallApiDto call = CallApiDto::fromJson(full);
    // The objects are compared, not the JSON, because the writer may spell an absent field
    // differently from the input. Reading the written form again must give an equal object.
    EXPECT_EQ(CallApiDto::fromJson(call.toJson()), call);
    EXPECT_EQ(call.toJson()["started_by"]["photo"], "https://p/a.png");
    // The input never gave a left_at, and the writer must not make one up.
    EXPECT_TRUE(call.toJson()["participants"][0]["left_at"].is_null());

    // The added list is present but empty, next to rung and busy with one entry each.
    const CallInviteApiDto invite = CallInviteApiDto::fromJson(
        {{"call", full}, {"rung", {"a"}}, {"busy", {"b"}}, {"added", Json::array()}, {"converted_to_group", true}});
    EXPECT_EQ(CallInviteApiDto::fromJson(invite.toJson()), invite);
    const CallsPageApiDto page = CallsPageApiDto::fromJson({{"next", "n"}, {"results", {full}}});
    EXPECT_EQ(CallsPageApiDto::fromJson(page.toJson()), page);
    const MeetingLobbyApiDto lobby = MeetingLobbyApiDto::fromJson({{"waiting", {{{"id", "g"}, {"name", "G"}}}}});
    EXPECT_EQ(MeetingLobbyApiDto::fromJson(lobby.toJson()), lobby);
}
