/*
 * Feeds JSON messages, pins and pages through the wire records and checks what comes out as domain
 * entities. The usual path is Json, then fromJson, which throws on a wrong type, then toEntity,
 * which fills gaps with fallbacks and takes the conversation id to use when the message has none.
 * Other tests go the opposite way, from record to JSON text and back, and require the two to
 * agree. The tests share no mutable state and can run in any order; the larger ones start from the
 * message_full.json fixture and change a copy of it.
 */
#include <gtest/gtest.h>

#include "conversation_data/models/message_api_dto.h"
#include "fixture.h"

using namespace conversation_data;
using namespace conversation_domain;
using common::Json;

namespace {

// Runs both stages in one call, so a TypeError from parsing and a fallback from mapping both
// surface here. The default id is a text that the inline messages never use, which lets a test
// tell the caller's id from one the message brought along.
MessageEntity mapMessage(const Json& json, const QString& fallback = QStringLiteral("c-fallback")) {
    return MessageApiDto::fromJson(json).toEntity(fallback);
}

TEST(MessageRecords, FullMessageMapsEveryPart) {
    const MessageEntity m = mapMessage(loadFixture("message_full.json"));

    EXPECT_EQ(m.id, "m-100");
    EXPECT_EQ(m.conversationId, "c-fallback");
    EXPECT_EQ(m.seq, 100);
    EXPECT_EQ(m.senderId, "u-ana");
    EXPECT_EQ(m.senderName, "Ana B.");
    EXPECT_EQ(m.senderPhotoUrl, "https://img.example.test/ana.png");
    EXPECT_EQ(m.kind, MessageKind::text);
    // ASSERT rather than EXPECT, because the next lines dereference the optional; going on with an
    // empty one would be undefined behaviour. The same guard stands before the other optionals and
    // before list indexing in this test.
    ASSERT_TRUE(m.sentAt);
    // Comparing microseconds since the epoch compares the instant alone, whatever zone the value
    // is held in. That the mapping turned it into local time is checked separately by isUtc below.
    EXPECT_EQ(m.sentAt->microsecondsSinceEpoch(),
              common::DateTime::utc(2025, 3, 1, 15, 59, 0, 123, 456).microsecondsSinceEpoch());
    EXPECT_FALSE(m.sentAt->isUtc());
    EXPECT_FALSE(m.editedAt) << "an unparsable edit time is absent";
    EXPECT_FALSE(m.isDeleted());

    ASSERT_EQ(m.attachments.size(), 2);
    EXPECT_EQ(m.attachments[0].url, "https://files.example.test/signed");
    EXPECT_EQ(m.attachments[0].size, 1234);
    EXPECT_EQ(m.attachments[1].filename, "");
    EXPECT_EQ(m.attachments[1].duration, std::chrono::milliseconds(2500));
    EXPECT_EQ(m.attachments[1].thumbnailUrl, "https://files.example.test/thumb");
    EXPECT_EQ(m.attachments[1].type(), AttachmentType::voice);

    EXPECT_EQ(m.mentionedUsers, (TextMap{{"u-jon", "Jon"}, {"x9", "x9"}}));
    // The keys are compared as a list too, which pins their order and not just their presence.
    EXPECT_EQ(m.mentionedUsers.keys(), (QList<QString>{"u-jon", "x9"}));

    EXPECT_EQ(m.replyCount, 3);
    EXPECT_EQ(m.lastReplySeq, 9);
    ASSERT_TRUE(m.latestReply);
    EXPECT_EQ(m.latestReply->id, "r-9a") << "the first of the replies with the highest seq";

    ASSERT_TRUE(m.replyTo);
    EXPECT_EQ(m.replyTo->conversationId, "c-fallback");
    EXPECT_EQ(m.replyTo->kind, MessageKind::file);
    EXPECT_EQ(m.replyTo->attachmentKind, "document");
    EXPECT_FALSE(m.replyTo->sentAt);

    ASSERT_TRUE(m.forwarded);
    EXPECT_EQ(m.forwarded->conversationKind, ConversationKind::group);
    EXPECT_EQ(m.forwarded->senderName, "Kim");
    EXPECT_TRUE(m.forwarded->mentionedUsers.isEmpty()) << "a mention list that is no map reads as none";

    EXPECT_EQ(m.runId(), "42");
    EXPECT_EQ(m.runStatus(), "done");
    ASSERT_TRUE(m.systemEvent);
    EXPECT_EQ(m.systemEvent->type, SystemEventType::unknown);

    ASSERT_TRUE(m.meeting);
    ASSERT_EQ(m.meeting->occurrences.size(), 2);
    EXPECT_TRUE(m.meeting->occurrences[0].startsAt.isBefore(m.meeting->occurrences[1].startsAt));

    ASSERT_TRUE(m.pin);
    ASSERT_TRUE(m.pin->pinnedAt);
    EXPECT_EQ(m.pin->pinnedAt->microsecondsSinceEpoch(),
              common::DateTime::utc(2025, 3, 1, 16).microsecondsSinceEpoch());
    EXPECT_EQ(m.pin->pinnedByName, "Ana");

    ASSERT_TRUE(m.poll);
    EXPECT_EQ(m.poll->myVotes, (QList<qint64>{1}));
}

// Guards the round trip record, text, record. Equality is checked on the wire record and again on
// the mapped entity, and the hashes must agree because equal values with different hashes would be
// lost in a hashed container.
TEST(MessageRecords, WrittenTextReadsBackToTheSameRecordAndEntity) {
    const MessageApiDto first = MessageApiDto::fromJson(loadFixture("message_full.json"));
    const MessageApiDto again = throughText(first);

    EXPECT_EQ(again, first);
    EXPECT_EQ(again.toEntity("c-1"), first.toEntity("c-1"));
    EXPECT_EQ(qHash(again.toEntity("c-1")), qHash(first.toEntity("c-1")));

    const Json written = first.toJson();
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
    // One key for each field of the record, written even when the field is absent. A new field on
    // the record changes this number, and a new last field changes the check on the back key as
    // well.
    EXPECT_EQ(keys.size(), 25u);
    // Holds only while Json keeps keys in the order they were written: sorted by name,
    // "attachments" would come before "id".
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys.back(), "poll");
    EXPECT_TRUE(written["subject"].is_null()) << "absent fields are written as null";
}

// Each case spoils a single field of an otherwise valid message, so the exception can only come
// from that field. Wrong types are treated more strictly than missing values: a missing seq maps
// without complaint, while the text "12" is not converted to a number but throws.
TEST(MessageRecords, OneWrongTypeFailsTheMessageAndItsPage) {
    const Json message = loadFixture("message_full.json");
    struct Case {
        const char* what;
        Json bad;
    } cases[] = {
        {"text seq", with(message, "seq", "12")},
        {"number body", with(message, "body", 5)},
        {"list sender", with(message, "sender", Json::array())},
        {"missing id",
         [&] {
             // Erasing needs a copy, since the later cases build on the same unspoiled message.
             Json j = message;
             j.erase("id");
             return j;
         }()},
        {"number id", with(message, "id", 7)},
        {"text in waveform", with(message, "attachments", Json::parse(R"([{"id":"a","waveform":[1,"x"]}])"))},
        {"text reply count", with(message, "thread", Json::parse(R"({"reply_count":"3"})"))},
        {"list payload", with(message, "payload", Json::array())},
        {"text reaction user", with(message, "reactions", Json::parse(R"([{"emoji":"x","users":["u"]}])"))},
        {"text meeting duration", with(message, "meeting", Json::parse(R"({"id":"m","duration_minutes":"30"})"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(MessageApiDto::fromJson(c.bad), common::TypeError);
        // The good message comes first, which shows that a page is not cut down to its readable
        // messages: one bad element makes the whole page throw.
        Json page{{"results", Json::array({message, c.bad})}};
        EXPECT_THROW(MessagesPageApiDto::fromJson(page), common::TypeError);
    }
    EXPECT_THROW(ThreadPageApiDto::fromJson(Json::parse(R"({"results":[]})")), common::TypeError) << "no post";
}

// Absent parts and texts that cannot be interpreted end in a default or an empty optional, not an
// exception. "soon" and "x" are of the right type for a time, so they pass fromJson and are lost
// only when they are parsed as dates.
TEST(MessageRecords, MissingPartsTakeTheirFallbacks) {
    const MessageEntity m = mapMessage(Json::parse(R"({"id":"m","kind":"Poll","created_at":"soon","deleted_at":"x",
        "sender":{"first_name":"Ana"},"reply_to":{"body":"q"},
        "thread":{"latest_replies":[{"id":"r","conversation_id":null}]}})"));
    EXPECT_EQ(m.conversationId, "c-fallback");
    EXPECT_EQ(m.text, "");
    EXPECT_EQ(m.senderId, "");
    EXPECT_FALSE(m.senderName) << "no fallback to the first name";
    EXPECT_FALSE(m.kind) << "letter case counts";
    EXPECT_FALSE(m.sentAt);
    // A deleted_at that is present but unparsable does not mark the message as deleted.
    EXPECT_FALSE(m.isDeleted());
    EXPECT_FALSE(m.systemEvent);
    EXPECT_EQ(m.replyCount, 0);
    EXPECT_EQ(m.replyTo->conversationId, "c-fallback");
    // The reply carries an explicit null here, which has the same effect as leaving the id out.
    EXPECT_EQ(m.latestReply->conversationId, "c-fallback");

    // The latest reply takes the caller's id even when the message names its own.
    const MessageEntity own = mapMessage(Json::parse(R"({"id":"m","conversation_id":"c-own",
        "reply_to":{"id":"q"},"thread":{"latest_replies":[{"id":"r"}]}})"));
    EXPECT_EQ(own.conversationId, "c-own");
    EXPECT_EQ(own.replyTo->conversationId, "c-own");
    EXPECT_EQ(own.latestReply->conversationId, "c-fallback");
}

// Only a strictly higher seq replaces the reply held so far. For 5, 9, 9 the second reply takes
// over from the first and the third, being equal, does not, giving "b". A reply without a seq
// loses to one with seq 1, and when none has a seq the first one stays.
TEST(MessageRecords, LatestReplyIsTheFirstWithTheHighestSeq) {
    struct Case {
        const char* replies;
        const char* expected;
    } cases[] = {
        {R"([{"id":"a","seq":5},{"id":"b","seq":9},{"id":"c","seq":9}])", "b"},
        {R"([{"id":"a"},{"id":"b","seq":1}])", "b"},
        {R"([{"id":"a"},{"id":"b"}])", "a"},
        {R"([{"id":"a","seq":3},{"id":"b","seq":-1}])", "a"},
    };
    for (const Case& c : cases) {
        // The doubled braces around latest_replies matter: they make an object with one key,
        // whereas a single pair would build a two-element array of the name and the list.
        Json message{{"id", "m"}, {"thread", {{"latest_replies", Json::parse(c.replies)}}}};
        EXPECT_EQ(mapMessage(message).latestReply->id, c.expected) << c.replies;
    }
    EXPECT_FALSE(mapMessage(Json::parse(R"({"id":"m","thread":{"latest_replies":[]}})")).latestReply);
}

// An explicit count is taken as it is. Without one the length of the users list counts, and
// without a list the count is 1. In the last case six entries give 6 although only three distinct
// users are kept: entries with no usable sso_id are left out of the map but still counted, and the
// second "a" replaces the name of the first.
TEST(MessageRecords, ReactionEntries) {
    struct Case {
        const char* entry;
        bool kept;
        qint64 count;
        bool me;
        TextMap users;
    } cases[] = {
        {R"({"emoji":"","count":3})", false, 0, false, {}},
        {R"({"emoji":"x"})", true, 1, false, {}},
        {R"({"emoji":"x","users":[]})", true, 0, false, {}},
        {R"({"emoji":"x","count":2,"me":true,"users":[{"sso_id":"a","display_name":"A"}]})",
         true,
         2,
         true,
         {{"a", "A"}}},
        {R"({"emoji":"x","users":[{"sso_id":"a","display_name":"  ","first_name":"Ana","last_name":"B"},
            {"sso_id":"b","email":"b@x.test"},{"display_name":"no id"},{"sso_id":"","display_name":"empty id"},
            {"sso_id":"c"},{"sso_id":"a","display_name":"Ana again"}]})",
         true,
         6,
         false,
         {{"a", "Ana again"}, {"b", "b@x.test"}, {"c", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Json message{{"id", "m"}, {"reactions", Json::array({Json::parse(c.entry)})}};
        const MessageEntity m = mapMessage(message);
        ASSERT_EQ(m.reactions.size(), c.kept ? 1 : 0);
        // A dropped entry leaves the list empty, so there is no element 0 to look at.
        if (!c.kept) continue;
        EXPECT_EQ(m.reactions[0].count, c.count);
        EXPECT_EQ(m.reactions[0].me, c.me);
        EXPECT_EQ(m.reactions[0].users, c.users);
        EXPECT_EQ(m.reactions[0].users.keys(), c.users.keys()) << "a repeated user keeps the first place";
    }
}

// Any value other than false and null is a pin, even the number 7, which just carries no details.
// An object supplies time and name under several alternative keys, and a null under the first key
// lets the next one be tried: pinned_at null falls through to at, pinned_by null to by. A time of
// the wrong type, such as 5, loses the time but not the pin.
TEST(MessageRecords, PinFromEveryShape) {
    // Expected times go through the same parser and are then made local, so the table holds in
    // whatever zone the test runs. 18:00 at +02:00 and 16:00Z are the same instant.
    const auto at = [](const char* iso) { return common::DateTime::tryParse(QString::fromLatin1(iso))->toLocal(); };
    struct Case {
        const char* value;
        bool pinned;
        std::optional<common::DateTime> pinnedAt;
        std::optional<QString> name;
    } cases[] = {
        {"false", false, {}, {}},
        {"null", false, {}, {}},
        {"true", true, {}, {}},
        {"7", true, {}, {}},
        {R"({"pinned_at":"2025-03-01T18:00:00+02:00","pinned_by":{"first_name":"Ana"}})", true,
         at("2025-03-01T16:00:00Z"), "Ana"},
        {R"({"at":5,"by":"Jon "})", true, {}, "Jon"},
        {R"({"created_at":"2025-03-01T10:00:00","user":{"display_name":"","first_name":"A","last_name":"B"}})",
         true,
         at("2025-03-01T10:00:00"),
         {}},
        {R"({"pinned_at":null,"at":"2025-03-01T10:00:00Z","pinned_by":null,"by":{"display_name":"Kim"}})", true,
         at("2025-03-01T10:00:00Z"), "Kim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto pin = pinFrom(Json::parse(c.value));
        ASSERT_EQ(pin.has_value(), c.pinned);
        if (!pin) continue;
        EXPECT_EQ(pin->pinnedAt, c.pinnedAt);
        EXPECT_EQ(pin->pinnedByName, c.name);
    }
    EXPECT_FALSE(pinFrom(Json()));
}

// The two page kinds treat order differently. A message page keeps the order received, here seq 2
// before seq 1, while a thread page sorts its replies by seq when it becomes an entity, turning 7,
// 3, 5 into 3, 5, 7.
TEST(MessageRecords, PagesKeepOrderAndThreadsSortBySeq) {
    const MessagesPageEntity page =
        MessagesPageApiDto::fromJson(Json::parse(R"({"results":[{"id":"b","seq":2},{"id":"a","seq":1}]})"))
            .toEntity("c");
    ASSERT_EQ(page.messages.size(), 2);
    EXPECT_EQ(page.messages[0].id, "b");
    EXPECT_FALSE(page.hasMore);
    EXPECT_EQ(page.conversationLastSeq, 0);

    const ThreadPageApiDto thread = ThreadPageApiDto::fromJson(Json::parse(
        R"({"post":{"id":"p"},"results":[{"id":"r7","seq":7},{"id":"r3","seq":3},{"id":"r5","seq":5}],"has_more":true})"));
    const ThreadPageEntity entity = thread.toEntity("c");
    QList<qint64> seqs;
    for (const MessageEntity& reply : entity.replies) seqs.append(*reply.seq);
    EXPECT_EQ(seqs, (QList<qint64>{3, 5, 7}));
    EXPECT_TRUE(entity.hasMore);
    // The wire record keeps the received order of the replies; sorting belongs to the entity, so
    // the text form must bring back 7, 3, 5.
    EXPECT_EQ(throughText(thread), thread);
}

}  // namespace

namespace {

// jsonText and toJson().dump() are two routes to the same text and must agree to the byte. A
// change to the fields, their order or the escaping in one route has to be made in the other too.
TEST(MessageRecords, TextWriterWritesWhatTheTreeDumps) {
    Json message = loadFixture("message_full.json");
    // Covers the escaping classes: quote, backslash, control characters with and without a short
    // escape, and DEL and non-ASCII text, which JSON allows unescaped. The space after \x07 is
    // needed, since a hex escape would otherwise swallow the "de" of "del" as further digits.
    message["body"] = "quote \" backslash \\ tab \t newline \n bell \x07 del \x7f é 👍";
    // A quote inside a key checks that map keys are escaped as well as values.
    message["mentioned_users"]["k\"ey"] = Json::parse(R"({"sso_id":"k"})");
    const MessagesPageApiDto page = MessagesPageApiDto::fromJson(
        Json{{"results", Json::array({message, Json::parse(R"({"id":"bare"})")})}, {"has_more", true}});
    EXPECT_EQ(jsonText(page), page.toJson().dump());

    const ThreadPageApiDto thread{MessageApiDto::fromJson(message), std::nullopt, std::nullopt};
    EXPECT_EQ(jsonText(thread), thread.toJson().dump());
}

}  // namespace

namespace {

// The second message has its keys swapped at every depth, including inside an object that sits in
// the steps list. Record, entity and hash must all ignore that, while the order of list elements
// is not varied here.
TEST(MessageRecords, WireEqualityIgnoresKeyOrderOfMapsAndKeptObjects) {
    const MessageApiDto a = MessageApiDto::fromJson(Json::parse(R"({"id":"m",
        "payload":{"run_id":1,"steps":[{"x":1,"y":2}]},"system_event":{"a":1,"b":{"c":2,"d":3}},
        "mentioned_users":{"u1":{"sso_id":"u1"},"u2":{"sso_id":"u2"}},"pinned":{"at":"t","by":"b"}})"));
    const MessageApiDto b = MessageApiDto::fromJson(Json::parse(R"({"id":"m",
        "payload":{"steps":[{"y":2,"x":1}],"run_id":1},"system_event":{"b":{"d":3,"c":2},"a":1},
        "mentioned_users":{"u2":{"sso_id":"u2"},"u1":{"sso_id":"u1"}},"pinned":{"by":"b","at":"t"}})"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.toEntity("c"), b.toEntity("c"));
    EXPECT_EQ(qHash(a.toEntity("c")), qHash(b.toEntity("c")));

    // Same key order as the second message but with x raised from 1 to 9 inside the list, so a
    // comparison that stopped at the outer keys of the payload would fail to notice.
    const MessageApiDto changed = MessageApiDto::fromJson(Json::parse(R"({"id":"m",
        "payload":{"steps":[{"y":2,"x":9}],"run_id":1},"system_event":{"b":{"d":3,"c":2},"a":1},
        "mentioned_users":{"u2":{"sso_id":"u2"},"u1":{"sso_id":"u1"}},"pinned":{"by":"b","at":"t"}})"));
    EXPECT_NE(a, changed);
    EXPECT_NE(a.toEntity("c"), changed.toEntity("c"));
}

}  // namespace
