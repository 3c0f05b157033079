/*
 * Checks the path from a conversation's JSON to the domain entity: fromJson reads the text into a
 * DTO and throws on a wrong type, and toEntity(now) then decides what depends on the time. The
 * first three tests start from one full fixture; the later ones run tables of small JSON texts,
 * completed by conversation() and mapped by mapConversation(). The time is passed in as a fixed
 * instant, so no result depends on the day the tests run.
 */
#include <gtest/gtest.h>

#include "conversation_data/models/conversation_api_dto.h"
#include "fixture.h"

using namespace conversation_data;
using namespace conversation_domain;
using common::DateTime;
using common::Json;

namespace {

// A local time, because the mute cases write their ends without a zone: "2025-03-01T12:00:00" has
// to be this very instant on a machine in any time zone.
const DateTime kNow = DateTime::local(2025, 3, 1, 12);

ConversationEntity mapConversation(const Json& json, const DateTime& now = kNow) {
    return ConversationApiDto::fromJson(json).toEntity(now);
}

// The text must be a JSON object, since the id is set on it afterwards. That id replaces one given
// in the text, so the cases can leave it out.
Json conversation(const char* extra) {
    Json j = Json::parse(extra);
    j["id"] = "c";
    return j;
}

TEST(ConversationRecords, FullConversationMapsEveryPart) {
    const ConversationEntity c = mapConversation(loadFixture("conversation_full.json"));
    EXPECT_EQ(c.kind, ConversationKind::group);
    EXPECT_EQ(c.title, "Design");
    EXPECT_EQ(c.lastSeq, 12);
    EXPECT_TRUE(c.isMuted);
    EXPECT_TRUE(c.mutedUntil);
    EXPECT_EQ(c.presenceLevel, PresenceLevel::active) << "an unknown level with online true";
    EXPECT_EQ(c.presenceVersion, 3);
    EXPECT_EQ(c.photoUrl, "https://img.example.test/c.png");
    EXPECT_EQ(c.photoLargeUrl, "https://img.example.test/c-large.png");
    EXPECT_EQ(c.agentId, " agent-7 ") << "taken from the agent exactly as sent";
    EXPECT_EQ(c.agent, (ConversationAgentEntity{"agent-7", "Helper", std::nullopt}));
    EXPECT_EQ(c.support, (ConversationSupportEntity{SupportThreadMode::perDeal, "line-3", "", "Provider",
                                                    "https://img.example.test/p.png"}));
    EXPECT_FALSE(c.canCall());

    ASSERT_EQ(c.membersPreview.size(), 1);
    const ConversationMemberEntity& member = c.membersPreview[0];
    EXPECT_EQ(member.lastReadSeq, 41);
    EXPECT_EQ(member.photoUrl, "https://img.example.test/a.png");
    EXPECT_EQ(member.isOnline, true);
    ASSERT_TRUE(member.status);
    EXPECT_EQ(member.status->label(), "🌴");

    ASSERT_TRUE(c.lastMessage);
    const MessageEntity& last = *c.lastMessage;
    EXPECT_EQ(last.conversationId, "c-1");
    EXPECT_EQ(last.senderName, "Ann");
    EXPECT_EQ(last.attachmentKind, "image");
    EXPECT_TRUE(last.mentionsAll);
    EXPECT_EQ(last.mentionedUsers, (TextMap{{"B", "Bo"}}));
    ASSERT_TRUE(last.systemEvent);
    EXPECT_EQ(last.systemEvent->type, SystemEventType::memberAdded);
    EXPECT_EQ(last.systemEvent->payload.at("target_sso"), "B");
}

TEST(ConversationRecords, WrittenTextReadsBackEqual) {
    const ConversationApiDto first = ConversationApiDto::fromJson(loadFixture("conversation_full.json"));
    const ConversationApiDto again = throughText(first);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again.toEntity(kNow), first.toEntity(kNow));
    EXPECT_EQ(first.toJson()["photo"], "https://img.example.test/c.png");
    // Keys without a value are written as null and not left out, so the line keeps its three keys
    // when only the id is known.
    EXPECT_EQ(first.toJson()["line"], Json::parse(R"({"id":"line-3","key":null,"name":null})"));
    // Counts the top-level keys of the written object; a key added to or dropped from toJson has
    // to change this number too.
    EXPECT_EQ(first.toJson().size(), 27u);

    const ConversationsPageApiDto page{QList<ConversationApiDto>{first}, QStringLiteral("next")};
    EXPECT_EQ(throughText(page), page);
}

TEST(ConversationRecords, OneWrongTypeFailsTheConversationAndItsPage) {
    const Json good = loadFixture("conversation_full.json");
    // Each entry is the good conversation with one key replaced, so that key is the only reason
    // for the throw. The member entry hides the wrong type deep inside a user.
    const Json bad[] = {
        with(good, "last_seq", "12"),
        with(good, "id", nullptr),
        with(good, "presence", "online"),
        with(good, "members_preview", Json::parse(R"([{"user":{"is_active":"yes"}}])")),
        with(good, "last_message", Json::parse(R"({"seq":1})")),
        with(good, "provider", Json::array()),
    };
    for (const Json& j : bad) {
        EXPECT_THROW(ConversationApiDto::fromJson(j), common::TypeError);
        // The wrong conversation comes after a good one: the page throws as a whole instead of
        // returning the part that could be read.
        EXPECT_THROW(ConversationsPageApiDto::fromJson(Json{{"results", {good, j}}}), common::TypeError);
    }
    // The tolerant keys never fail.
    EXPECT_NO_THROW(ConversationApiDto::fromJson(conversation(R"({"photo":5,"photo_large_url":[1],"line":7})")));
    // A null counts as not sent and gives 0, whereas the text "12" above throws.
    EXPECT_EQ(mapConversation(conversation(R"({"last_seq":null})")).lastSeq, 0);
}

// The DTO carries the flag and the end; toEntity compares them with now. A mute holds only while
// its end is strictly later: with now at 12:00:00, an end at 12:00:01 still mutes and one at
// 12:00:00 does not. An end that cannot be read, such as "never", gives a mute without an end, and
// a mute that is over leaves no mutedUntil behind.
TEST(ConversationRecords, MuteIsDecidedAtMappingTime) {
    struct Case {
        const char* json;
        bool muted;
        bool hasEnd;
    } cases[] = {
        {R"({"my_muted":true})", true, false},
        {R"({"my_muted":true,"my_muted_until":"never"})", true, false},
        {R"({"my_muted":true,"my_muted_until":"2025-03-01T12:00:01"})", true, true},
        {R"({"my_muted":true,"my_muted_until":"2025-03-01T12:00:00"})", false, false},
        {R"({"my_muted":true,"my_muted_until":"2025-02-01T00:00:00Z"})", false, false},
        {R"({"my_muted":false,"my_muted_until":"2999-01-01T00:00:00Z"})", false, false},
        {R"({"my_muted_until":"2999-01-01T00:00:00Z"})", false, false},
    };
    for (const Case& c : cases) {
        const ConversationEntity e = mapConversation(conversation(c.json));
        EXPECT_EQ(e.isMuted, c.muted) << c.json;
        EXPECT_EQ(e.mutedUntil.has_value(), c.hasEnd) << c.json;
    }
    // One DTO is mapped at two times: its end is 13:00, so it is muted at 12:00 and no longer at
    // 14:00, 7200 seconds later.
    const ConversationApiDto timed =
        ConversationApiDto::fromJson(conversation(R"({"my_muted":true,"my_muted_until":"2025-03-01T13:00:00"})"));
    EXPECT_TRUE(timed.toEntity(kNow).isMuted);
    EXPECT_FALSE(timed.toEntity(kNow.addSeconds(7200)).isMuted) << "mapped again after the end";
}

// A known level wins over the online flag even when they disagree, as in "offline" with online
// true. Without a known level the flag decides: true gives active, false gives offline. With
// neither there is no level at all, which differs from offline.
TEST(ConversationRecords, PresenceLevel) {
    struct Case {
        const char* presence;
        std::optional<PresenceLevel> level;
    } cases[] = {
        {R"({"level":"idle","online":true})", PresenceLevel::idle},
        {R"({"level":"offline","online":true})", PresenceLevel::offline},
        {R"({"level":"active","online":false})", PresenceLevel::active},
        {R"({"level":"Busy","online":true})", PresenceLevel::active},
        {R"({"online":false})", PresenceLevel::offline},
        {R"({})", std::nullopt},
    };
    for (const Case& c : cases) {
        Json j = conversation("{}");
        j["presence"] = Json::parse(c.presence);
        EXPECT_EQ(mapConversation(j).presenceLevel, c.level) << c.presence;
    }
    const ConversationEntity none = mapConversation(conversation("{}"));
    EXPECT_FALSE(none.isOnline || none.presenceLevel || none.presenceVersion || none.lastSeenAt || none.isInCall);
}

// The photo may be an object or a plain text, and an empty url counts as no photo. The large one
// comes from photo_large_url, then from the photo's large_url, then from the small photo. The
// middle step is skipped once photo_large_url is present: with "L" in the object and "" or 5
// beside it the result is "P", not "L".
TEST(ConversationRecords, PhotoAndLargePhotoFallbacks) {
    struct Case {
        const char* json;
        std::optional<QString> photo;
        std::optional<QString> large;
    } cases[] = {
        {R"({"photo":{"url":"","large_url":"L"}})", std::nullopt, "L"},
        {R"({"photo":"P"})", "P", "P"},
        {R"({"photo":{"url":"P","large_url":"L"},"photo_large_url":""})", "P", "P"},
        {R"({"photo":{"url":"P","large_url":"L"},"photo_large_url":5})", "P", "P"},
        {R"({"photo":{"url":"P","large_url":"L"},"photo_large_url":"X"})", "P", "X"},
        {R"({"photo":"P","photo_large_url":null})", "P", "P"},
        {R"({})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const ConversationEntity e = mapConversation(conversation(c.json));
        EXPECT_EQ(e.photoUrl, c.photo) << c.json;
        EXPECT_EQ(e.photoLargeUrl, c.large) << c.json;
    }
}

// agent_id is taken before the id inside the agent object, and blanks are kept as sent. The agent
// part itself needs an id that is more than blanks, so "   " gives an agentId but no agent.
TEST(ConversationRecords, AgentAndSupportParts) {
    struct AgentCase {
        const char* json;
        std::optional<QString> agentId;
        bool hasAgent;
    } agents[] = {
        {R"({"agent":{"id":"   "}})", "   ", false},
        {R"({"agent_id":"a-1","agent":{"id":"a-2"}})", "a-1", true},
        {R"({"agent":{"name":"n"}})", std::nullopt, false},
        {R"({})", std::nullopt, false},
    };
    for (const AgentCase& c : agents) {
        const ConversationEntity e = mapConversation(conversation(c.json));
        EXPECT_EQ(e.agentId, c.agentId) << c.json;
        EXPECT_EQ(e.agent.has_value(), c.hasAgent) << c.json;
    }

    struct SupportCase {
        const char* json;
        // A support part appears as soon as a line, a thread mode or a provider is sent, even if
        // nothing in it can be used: the unknown mode "weekly" gives a part with its fields at
        // their defaults.
        std::optional<ConversationSupportEntity> support;
        // False with a support part, for the external kind and for an archived conversation. An
        // archive time that cannot be read does not count, so "later" leaves calls possible.
        bool canCall;
    } supports[] = {
        {R"({"kind":"GROUP"})", std::nullopt, true},
        {R"({"kind":"external"})", std::nullopt, false},
        {R"({"archived_at":"2025-01-01T00:00:00Z"})", std::nullopt, false},
        {R"({"archived_at":"later"})", std::nullopt, true},
        {R"({"line":"L"})", ConversationSupportEntity{std::nullopt, "L", "", "", std::nullopt}, false},
        {R"({"line":""})", ConversationSupportEntity{std::nullopt, "", "", "", std::nullopt}, false},
        {R"({"thread_mode":"weekly"})", ConversationSupportEntity{}, false},
        {R"({"line":{"id":"L","key":"k","name":"Sales"},"thread_mode":"single"})",
         ConversationSupportEntity{SupportThreadMode::single, "L", "Sales", "", std::nullopt}, false},
        {R"({"provider":{"id":"p"}})", ConversationSupportEntity{}, false},
    };
    for (const SupportCase& c : supports) {
        const ConversationEntity e = mapConversation(conversation(c.json));
        EXPECT_EQ(e.support, c.support) << c.json;
        EXPECT_EQ(e.canCall(), c.canCall) << c.json;
    }
}

TEST(ConversationRecords, PagesAndEmptyMemberPreviews) {
    for (const char* json : {R"({})", R"({"members_preview":null})", R"({"members_preview":[]})"})
        EXPECT_TRUE(mapConversation(conversation(json)).membersPreview.isEmpty()) << json;
    const ConversationsPageEntity empty = ConversationsPageApiDto::fromJson(Json::object()).toEntity(kNow);
    EXPECT_TRUE(empty.conversations.isEmpty());
    EXPECT_FALSE(empty.nextCursor);
}

}  // namespace
