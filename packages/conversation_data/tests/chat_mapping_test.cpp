/*
 * Checks how loosely typed chat JSON becomes typed values: conversation kinds, local times, photo
 * addresses, display names and mention maps. The table-driven tests feed many inputs to one
 * mapping function and print the input that failed. The last test turns to the sender record
 * itself, where a wrongly typed photo is tolerated but a wrongly typed flag or id throws.
 */
#include <gtest/gtest.h>

#include "conversation_data/models/chat_mapping.h"
#include "conversation_domain/entities/conversation_kind.h"
#include "fixture.h"

using namespace conversation_data;
using namespace conversation_domain;
using common::Json;

namespace {

MessageSenderApiDto sender(const char* json) { return MessageSenderApiDto::fromJson(Json::parse(json)); }

TEST(ChatMapping, ConversationKindMatchesExactly) {
    EXPECT_EQ(conversationKindFromValue(QStringLiteral("dm")), ConversationKind::dm);
    EXPECT_EQ(conversationKindFromValue(QStringLiteral("room")), ConversationKind::room);
    // Neither case nor a leading blank is forgiven, and a text that does not match gives no kind
    // instead of a default one.
    for (const char* text : {"DM", "", " dm"})
        EXPECT_FALSE(conversationKindFromValue(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(conversationKindFromValue(std::nullopt));
}

TEST(ChatMapping, DateTimesBecomeLocalMoments) {
    EXPECT_FALSE(parseLocalDateTime(std::nullopt));
    EXPECT_FALSE(parseLocalDateTime(QString()));
    EXPECT_FALSE(parseLocalDateTime(QStringLiteral("tomorrow")));

    // Seven fraction digits are one more than microseconds can hold. The seventh is cut, not
    // rounded: .1234567 becomes 123 ms and 456 µs.
    const auto utc = parseLocalDateTime(QStringLiteral("2025-03-01T16:00:00.1234567Z"));
    ASSERT_TRUE(utc);
    EXPECT_FALSE(utc->isUtc());
    EXPECT_EQ(utc->microsecondsSinceEpoch(),
              common::DateTime::utc(2025, 3, 1, 16, 0, 0, 123, 456).microsecondsSinceEpoch());

    // Text without a zone is taken as local wall time, and a bare date as local midnight.
    EXPECT_EQ(parseLocalDateTime(QStringLiteral("2025-03-01 09:30")), common::DateTime::local(2025, 3, 1, 9, 30));
    EXPECT_EQ(parseLocalDateTime(QStringLiteral("2025-03-01")), common::DateTime::local(2025, 3, 1));
}

TEST(ChatMapping, PhotoAddressFromItsTwoShapes) {
    // Only a plain string or an object's "url" gives an address; empty text counts as none, and
    // "large_url" does not step in.
    struct Case {
        const char* json;
        std::optional<QString> url;
    } cases[] = {
        {R"("https://p/a.png")", "https://p/a.png"},
        {R"({"url":"https://p/b.png"})", "https://p/b.png"},
        {R"({"url":""})", std::nullopt},
        {R"({"large_url":"https://p/l.png"})", std::nullopt},
        {R"("")", std::nullopt},
        {"5", std::nullopt},
        {"null", std::nullopt},
        {R"(["https://p/a.png"])", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(photoUrlFromJson(Json::parse(c.json)), c.url) << c.json;
}

TEST(ChatMapping, PersonNameTakesTheFirstNonBlankCandidate) {
    // A display name of three blanks counts as missing, so Ana and Berg are joined to "Ana Berg".
    // A lone last name gets no leading blank.
    struct Case {
        const char* person;
        const char* expected;
    } cases[] = {
        {R"({"display_name":"  Ana  ","first_name":"X"})", "Ana"},
        {R"({"display_name":"","first_name":"Ana"})", "Ana"},
        {R"({"last_name":"Berg"})", "Berg"},
        {R"({"display_name":"   ","first_name":"Ana","last_name":"Berg"})", "Ana Berg"},
        {R"({"display_name":"   ","first_name":"  Ana  "})", "Ana"},
        {R"({"email":"a@x.test"})", "a@x.test"},
        {R"({})", "fallback"},
    };
    for (const Case& c : cases) EXPECT_EQ(personName(sender(c.person), "fallback"), c.expected) << c.person;
    EXPECT_EQ(personName(sender("{}")), "");
}

TEST(ChatMapping, MentionNamesKeepOrderAndFallBackToTheId) {
    // "u-2" stands before "u-1", so a map that sorted its keys would fail the order check.
    const SendersById senders =
        SendersById::fromJson(Json::parse(R"({"u-2":{"display_name":"Zed"},"u-1":{}})"), "mentioned_users");
    const TextMap names = mentionNames(senders);
    EXPECT_EQ(names.keys(), (QList<QString>{"u-2", "u-1"}));
    EXPECT_EQ(names.value("u-2"), "Zed");
    EXPECT_EQ(names.value("u-1"), "u-1");
    EXPECT_TRUE(mentionNames(std::nullopt).isEmpty());
}

TEST(ChatMapping, SenderReadsStrictlyExceptItsPhoto) {
    const MessageSenderApiDto person = sender(R"({"sso_id":"a","is_active":true,"photo":{"url":"https://p/a"}})");
    EXPECT_EQ(throughText(person), person);
    EXPECT_EQ(person.toJson()["photo"], "https://p/a");
    EXPECT_NO_THROW(sender(R"({"photo":17})"));
    EXPECT_THROW(sender(R"({"is_active":"yes"})"), common::TypeError);
    EXPECT_THROW(sender(R"({"sso_id":1})"), common::TypeError);
    EXPECT_THROW(MessageSenderApiDto::fromJson(Json::array()), common::TypeError);
}

}  // namespace
