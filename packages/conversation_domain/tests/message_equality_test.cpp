/*
 * Pins down what makes two messages equal: maps and JSON payloads compare without regard to key
 * order, lists compare in order, and quoted messages and polls compare by content even when held
 * separately. The comparisons start from two results of message(), so a and b differ only in what
 * a test sets. The last test covers defaults, payload getters, deletion and the reading of a
 * message kind.
 */
#include <gtest/gtest.h>

#include "conversation_domain/entities/message_entity.h"

using namespace conversation_domain;
using common::Json;

namespace {

MessageEntity message() {
    MessageEntity m;
    m.id = "m";
    m.conversationId = "c";
    return m;
}

TEST(MessageEquality, MapsAndPayloadIgnoreOrderListsDoNot) {
    MessageEntity a = message();
    MessageEntity b = message();
    a.mentionedUsers.insert("u1", "Ana");
    a.mentionedUsers.insert("u2", "Bo");
    b.mentionedUsers.insert("u2", "Bo");
    b.mentionedUsers.insert("u1", "Ana");
    // Both payloads hold the same data with the keys of each object in another order, and run_id
    // written as 1 and as 1.0, which must count as one number.
    a.payload = JsonObject(Json::parse(R"({"run_id":1,"steps":[{"x":1,"y":2}],"meta":{"a":1,"b":2}})"));
    b.payload = JsonObject(Json::parse(R"({"meta":{"b":2,"a":1},"steps":[{"y":2,"x":1}],"run_id":1.0})"));
    MessageReactionEntity thumbs{"👍", 2, false, {{"u1", "Ana"}, {"u2", "Bo"}}};
    MessageReactionEntity party{"🎉", 1, true, {{"u2", "Bo"}, {"u1", "Ana"}}};
    a.reactions = {thumbs, party};
    b.reactions = {thumbs, party};
    EXPECT_EQ(a, b);
    // Equal messages must hash alike, or a hashed set could keep both.
    EXPECT_EQ(qHash(a), qHash(b));

    // b equals a by now, so a copy of b with one change isolates that change.
    MessageEntity reordered = b;
    reordered.reactions = {party, thumbs};
    EXPECT_NE(a, reordered) << "reactions compare in order";

    MessageEntity nested = b;
    nested.payload = JsonObject(Json::parse(R"({"meta":{"b":2,"a":1},"steps":[{"y":2,"x":3}],"run_id":1})"));
    EXPECT_NE(a, nested) << "a changed element of a nested list";

    MessageEntity otherName = b;
    // Inserting a key that is present replaces its value, so the keys stay the same and only Ana
    // turns into Anna.
    otherName.mentionedUsers.insert("u1", "Anna");
    EXPECT_NE(a, otherName);
}

TEST(MessageEquality, QuotedAndLatestMessagesCompareByValue) {
    MessageEntity a = message();
    MessageEntity b = message();
    MessageEntity quoted = message();
    quoted.text = "quoted";
    a.replyTo = quoted;
    b.replyTo = quoted;
    EXPECT_EQ(a, b) << "separately held copies are equal";
    quoted.text = "changed";
    // a still holds the earlier text, since replyTo took a copy; only b gets the changed message.
    b.replyTo = quoted;
    EXPECT_NE(a, b);
    b.replyTo = {};
    EXPECT_NE(a, b);
}

// The rarely present parts (a poll, a meeting, notes, a forwarded source)
// are held by pointer: set from a value or an optional, compared and hashed
// by value, and a copy of the message keeps them.
TEST(MessageEquality, RarePartsHeldByPointerBehaveAsOptionalValues) {
    PollEntity poll;
    poll.question = "Lunch?";
    MessageEntity a = message();
    MessageEntity b = message();
    a.poll = poll;
    b.poll = std::optional<PollEntity>(poll);
    ASSERT_TRUE(a.poll);
    EXPECT_EQ(a.poll->question, "Lunch?");
    EXPECT_EQ(a, b) << "separately held polls of one value";
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a.toString(), message().toString()) << "the text form shows the poll";

    // An empty optional clears the poll just as nullopt does below.
    b.poll = std::optional<PollEntity>();
    EXPECT_FALSE(b.poll);
    EXPECT_NE(a, b);
    b.poll = std::nullopt;
    EXPECT_FALSE(b.poll);

    const MessageEntity copy = a;
    a.poll = std::nullopt;
    ASSERT_TRUE(copy.poll) << "clearing the original leaves the copy its poll";
    EXPECT_EQ(copy.poll->question, "Lunch?");
}

TEST(MessageEquality, DefaultsAndPayloadGetters) {
    const MessageEntity m = message();
    EXPECT_TRUE(m.attachments.isEmpty() && m.mentionedUsers.isEmpty() && m.reactions.isEmpty());
    EXPECT_FALSE(m.mentionsAll);
    EXPECT_EQ(m.replyCount, 0);
    EXPECT_FALSE(m.payload || m.runId() || m.runStatus());

    MessageEntity agent = message();
    agent.payload = JsonObject(Json::parse(R"({"run_id":42,"status":"running"})"));
    // The payload holds the number 42 and the getter gives it as text; a null run_id, tried next,
    // counts as absent.
    EXPECT_EQ(agent.runId(), "42");
    EXPECT_EQ(agent.runStatus(), "running");
    agent.payload = JsonObject(Json::parse(R"({"run_id":null})"));
    EXPECT_FALSE(agent.runId());

    MessageEntity removed = message();
    // The text stays set, so isDeleted has to go by the deletion time.
    removed.text = "still here";
    removed.deletedAt = common::DateTime::now();
    EXPECT_TRUE(removed.isDeleted());

    EXPECT_EQ(messageKindFromValue(QStringLiteral("poll")), MessageKind::poll);
    // Kinds are matched without trimming or folding case, and a text that fits none gives no kind
    // rather than a fallback.
    for (const char* text : {"Poll", " poll", ""}) EXPECT_FALSE(messageKindFromValue(QString::fromLatin1(text)));
    EXPECT_FALSE(messageKindFromValue(std::nullopt));
}

}  // namespace
