#include <gtest/gtest.h>

#include "conversation_data/models/member_api_dto.h"
#include "fixture.h"

using namespace conversation_data;
using namespace conversation_domain;
using common::DateTime;
using common::Json;

namespace {

UnreadSummaryEntity summaryOf(const char* json) { return UnreadSummaryApiDto::fromJson(Json::parse(json)).toEntity(); }

TEST(UnreadSummary, MeetingsAreTakenOutOfTotalAndGroup) {
    const char* json = R"({"unread_conversations":4,"total_unread":10,"total_unread_mentions":1,
        "by_kind":{"group":{"unread_conversations":2,"total_unread":6},"dm":{"total_unread":4},"thread":{"total_unread":9}},
        "meetings":{"unread_conversations":1,"total_unread":3}})";
    const UnreadSummaryEntity s = summaryOf(json);
    EXPECT_EQ(s.total, (UnreadCountsEntity{3, 7, 1}));
    EXPECT_EQ(s.byKind.value(ConversationKind::group), (UnreadCountsEntity{1, 3, 0}));
    EXPECT_EQ(s.byKind.value(ConversationKind::dm), (UnreadCountsEntity{0, 4, 0}));
    EXPECT_EQ(s.byKind.size(), 2) << "the unmatched key is dropped";
    EXPECT_EQ(s.meetings, (UnreadCountsEntity{1, 3, 0}));

    const UnreadSummaryApiDto dto = UnreadSummaryApiDto::fromJson(Json::parse(json));
    EXPECT_EQ(throughText(dto), dto);
}

TEST(UnreadSummary, CountersNeverGoBelowZero) {
    const UnreadSummaryEntity big = summaryOf(R"({"total_unread":2,"by_kind":{"group":{"total_unread":1}},
        "meetings":{"unread_conversations":5,"total_unread":5}})");
    EXPECT_EQ(big.total, (UnreadCountsEntity{0, 0, 0}));
    EXPECT_EQ(big.byKind.value(ConversationKind::group), (UnreadCountsEntity{0, 0, 0}));

    const UnreadSummaryEntity none = summaryOf(R"({"total_unread":2,"by_kind":{"group":{"total_unread":1}}})");
    EXPECT_EQ(none.total, (UnreadCountsEntity{0, 2, 0}));
    EXPECT_EQ(none.byKind.value(ConversationKind::group), (UnreadCountsEntity{0, 1, 0}));
    EXPECT_EQ(none.meetings, UnreadCountsEntity{});

    EXPECT_THROW(summaryOf(R"({"by_kind":{"group":3}})"), common::TypeError);
    EXPECT_THROW(summaryOf(R"({"by_kind":[]})"), common::TypeError);
}

TEST(Members, MemberWithoutUserKeepsTheEntryFields) {
    const ConversationMemberApiDto dto = ConversationMemberApiDto::fromJson(Json::parse(
        R"({"role":"admin","joined_at":"2025-01-01T00:00:00Z","last_read_seq":41.9,"muted_at":"bad",
            "status":{"text":"away"}})"));
    const ConversationMemberEntity m = dto.toEntity();
    EXPECT_EQ(m.ssoId, "");
    EXPECT_FALSE(m.isActive);
    EXPECT_FALSE(m.isOnline || m.photoUrl || m.lastSeenAt);
    EXPECT_EQ(m.role, "admin");
    EXPECT_TRUE(m.joinedAt);
    EXPECT_FALSE(m.mutedAt);
    EXPECT_EQ(m.lastReadSeq, 41);
    EXPECT_EQ(m.status, (MemberStatusEntity{"", "away", std::nullopt}));
    EXPECT_EQ(throughText(dto), dto);
    EXPECT_EQ(ConversationMemberApiDto::fromJson(Json::object()).toEntity().lastReadSeq, 0);
}

TEST(Members, StatusesAndTheirLabels) {
    struct Case {
        const char* json;
        std::optional<QString> label;  // none: no status
    } cases[] = {
        {R"({"emoji":"  ","text":" ","expires_at":"2999-01-01T00:00:00Z"})", std::nullopt},
        {R"({"emoji":" 🌴 ","text":null})", "🌴"},
        {R"({"text":" away "})", "away"},
        {R"({"emoji":"🌴","text":"away"})", "🌴 away"},
    };
    for (const Case& c : cases) {
        const auto status = MemberStatusApiDto::fromJson(Json::parse(c.json)).toEntity();
        ASSERT_EQ(status.has_value(), c.label.has_value()) << c.json;
        if (status) EXPECT_EQ(status->label(), *c.label) << c.json;
    }

    const DateTime now = DateTime::local(2025, 3, 1, 12);
    MemberStatusEntity status{"🌴", "", now};
    EXPECT_FALSE(status.isActive(now)) << "ending at this very moment";
    status.expiresAt = now.addSeconds(1);
    EXPECT_TRUE(status.isActive(now));
    status.expiresAt.reset();
    EXPECT_TRUE(status.isActive(now));

    ConversationMemberEntity member;
    member.status = MemberStatusEntity{"🌴", "", now.addSeconds(-1)};
    EXPECT_FALSE(member.activeStatus(now));
    EXPECT_TRUE(member.status);
}

TEST(Members, PhotoNeverFailsAndTypesAreStrict) {
    struct Case {
        const char* photo;
        std::optional<QString> url;
    } cases[] = {{R"({"url":"P"})", "P"}, {R"("P")", "P"}, {R"("")", std::nullopt}, {"3", std::nullopt}};
    for (const Case& c : cases) {
        Json j{{"user", {{"photo", Json::parse(c.photo)}}}};
        EXPECT_EQ(ConversationMemberApiDto::fromJson(j).toEntity().photoUrl, c.url) << c.photo;
    }
    EXPECT_THROW(ConversationMemberApiDto::fromJson(Json::parse(R"({"user":"u"})")), common::TypeError);
    EXPECT_THROW(ConversationMemberApiDto::fromJson(Json::parse(R"({"last_read_seq":"4"})")), common::TypeError);
}

}  // namespace
