/*
 * Checks the readers that turn loosely shaped JSON, and in some cases the message body, into
 * system events, polls and meeting notes, along with the vote and closing rules of a poll. Each
 * reader returns an optional that is empty when there is nothing to read, and otherwise replaces
 * odd values with defaults instead of throwing, unlike the strict message records. Events and
 * notes combine two sources, a JSON object and the body text, and much of the checking concerns
 * which of them wins. The poll rules work on plain entities and need no JSON.
 */
#include <gtest/gtest.h>

#include "conversation_data/models/structured_content.h"

using namespace conversation_data;
using namespace conversation_domain;
using common::Json;

namespace {

Json object(const char* json) { return Json::parse(json); }

// An object with its own type is used alone. Otherwise the body is split at the bars: the first
// piece is the type, the rest are key=value details cut at their first equals sign, and keys of
// the object override them. In "call|a=1=2|=x|x|a=3=4" a is first "1=2" and then replaced by
// "3=4". With no object at all, the body is read only for the kind "system".
TEST(SystemEvents, ReadFromObjectOrBody) {
    struct Case {
        const char* what;
        Json payload;
        std::optional<QString> body;
        std::optional<QString> kind;
        std::optional<SystemEventType> type;  // none: no event
        const char* expectedPayload;
    } cases[] = {
        {"typed object wins over the body", object(R"({"type":"member_left","x":1})"), "member_added|a=b", "text",
         SystemEventType::memberLeft, R"({"type":"member_left","x":1})"},
        {"body details, object overrides, type from body", object(R"({"a":"obj","type":""})"),
         "member_added|actor_sso=A|a=body", "text", SystemEventType::memberAdded,
         R"({"actor_sso":"A","a":"obj","type":"member_added"})"},
        {"a=1=2 keeps the rest, =x and plain x skipped", Json(), "call|a=1=2|=x|x|a=3=4", "system",
         SystemEventType::call, R"({"a":"3=4","type":"call"})"},
        {"no bar gives only the type", Json(), "conversation_renamed", "system", SystemEventType::conversationRenamed,
         R"({"type":"conversation_renamed"})"},
        {"unknown first piece kept unchanged", Json(), "Member_Added|a=b", "system", SystemEventType::unknown,
         R"({"a":"b","type":"Member_Added"})"},
        {"system kind with empty body", Json(), "", "system", std::nullopt, ""},
        {"untyped object with empty body", object(R"({"k":1})"), "", "system", SystemEventType::unknown, R"({"k":1})"},
        {"other kind without object", Json(), "member_added|a=b", "text", std::nullopt, ""},
        {"absent body", object(R"({"k":1})"), std::nullopt, std::nullopt, SystemEventType::unknown, R"({"k":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto event = systemEventFrom(c.payload, c.body, c.kind);
        // A case with no type expects no event, so one column states both whether an event exists
        // and which type it has.
        ASSERT_EQ(event.has_value(), c.type.has_value());
        if (!event) continue;
        EXPECT_EQ(event->type, *c.type);
        EXPECT_EQ(event->payload, JsonObject(Json::parse(c.expectedPayload)));
    }
}

// Numbers may come as text and fractions are cut, so "12" gives 12 and 2.9 gives 2. A vote may be
// a bare number or an object with an id, and an object without one still takes a place in the
// list, as 0.
TEST(Polls, ReadLooselyWithDefaults) {
    const PollEntity poll = *pollFrom(object(R"({"question":7,"anonymous":"true","multiple":true,
        "closes_at":"2025-03-01T10:00:00Z","closed_at":5,"total_voters":"12","my_votes":[{"id":"2"},3,{}],
        "options":[5,{"text":"A"},{"id":"7","text":"B","votes":2.9,
            "voters":["plain",null,{"user":{"display_name":" ","first_name":"Ana"},"sso_id":"outer"},
                      {"display_name":"Kim","sso_id":11},{"first_name":"Bo","last_name":"Li","sso_id":"b"}]}]})"));
    EXPECT_EQ(poll.question, "7");
    EXPECT_FALSE(poll.anonymous) << "only the JSON value true counts";
    EXPECT_TRUE(poll.multiple);
    EXPECT_TRUE(poll.closesAt);
    EXPECT_FALSE(poll.closedAt);
    EXPECT_EQ(poll.totalVoters, 12);
    EXPECT_EQ(poll.myVotes, (QList<qint64>{2, 3, 0}));
    ASSERT_EQ(poll.options.size(), 2);
    // An option without an id takes its zero-based place in the received list. The stray 5 at
    // place 0 is dropped, but "A" stays at place 1.
    EXPECT_EQ(poll.options[0].id, 1) << "position counts the skipped element";
    EXPECT_EQ(poll.options[0].text, "A");
    EXPECT_EQ(poll.options[1].id, 7);
    EXPECT_EQ(poll.options[1].votes, 2);
    // Names and ids are gathered independently and do not line up by index: four names stand
    // against two ids here. A plain text voter has only a name, and where a nested user exists the
    // sso_id beside it is not used.
    EXPECT_EQ(poll.options[1].voterNames, (QList<QString>{"plain", "Ana", "Kim", "Bo Li"}));
    EXPECT_EQ(poll.options[1].voterIds, (QList<QString>{"11", "b"})) << "the nested user without an id is skipped";

    EXPECT_EQ(pollFrom(object(R"({"total_voters":"many","my_votes":{}})"))->totalVoters, 0);
    EXPECT_TRUE(pollFrom(object(R"({"my_votes":{}})"))->myVotes.isEmpty());
    EXPECT_FALSE(pollFrom(Json()));
}

// withMyVotes takes the old own votes off the counts, adds the new ones and returns a changed
// copy. Moving from option 1 to option 2 turns 3 and 4 into 2 and 5.
TEST(Polls, MyVotesMoveTheCounts) {
    PollEntity poll;
    poll.totalVoters = 5;
    poll.myVotes = {1};
    poll.options = {{1, "one", 3, {}, {}}, {2, "two", 4, {}, {}}};
    auto votes = [](const PollEntity& p) { return QList<qint64>{p.options[0].votes, p.options[1].votes}; };

    const PollEntity moved = poll.withMyVotes({2});
    EXPECT_EQ(votes(moved), (QList<qint64>{2, 5}));
    // The voter total counts people, so it moves only when the user goes from no vote to some or
    // back. It stays 5 here, falls to 4 on withdrawal, and rises by one to 6 even when two options
    // are chosen at once.
    EXPECT_EQ(moved.totalVoters, 5);
    EXPECT_EQ(moved.myVotes, (QList<qint64>{2}));

    const PollEntity withdrawn = poll.withMyVotes({});
    EXPECT_EQ(votes(withdrawn), (QList<qint64>{2, 4}));
    EXPECT_EQ(withdrawn.totalVoters, 4);

    PollEntity fresh = poll;
    fresh.myVotes = {};
    const PollEntity both = fresh.withMyVotes({1, 2});
    EXPECT_EQ(votes(both), (QList<qint64>{4, 5}));
    EXPECT_EQ(both.totalVoters, 6);
    EXPECT_EQ(both.totalVotes(), 9);
    EXPECT_EQ(votes(poll), (QList<qint64>{3, 4})) << "the poll itself is unchanged";
}

// closesAt closes the poll only once it lies strictly before now, while a closedAt closes it by
// being set, even an hour ahead of now. With neither, the poll is open.
TEST(Polls, ClosedByHandOrByTime) {
    const common::DateTime now = common::DateTime::local(2025, 3, 1, 12);
    PollEntity poll;
    EXPECT_FALSE(poll.isClosed(now));
    poll.closesAt = now;
    EXPECT_FALSE(poll.isClosed(now)) << "closing at this very moment is not closed yet";
    poll.closesAt = now.addSeconds(-1);
    EXPECT_TRUE(poll.isClosed(now));
    // Cleared so that the last check depends on closedAt alone.
    poll.closesAt.reset();
    poll.closedAt = now.addSeconds(3600);
    EXPECT_TRUE(poll.isClosed(now));
}

// Lines holding only blanks separate the body paragraphs. The first loses its "Title: " prefix and
// becomes the title, the second becomes the overview. Values from the summary object come first,
// and the body fills in only what they leave open.
TEST(MeetingNotes, SummaryFirstThenBodyParagraphs) {
    const MeetingNotesEntity fromBody = *meetingNotesFrom(
        object(R"({"status":"ready","duration_seconds":"90","people":3.7,"summary":{"overview":{"text":"obj"}}})"),
        QStringLiteral("Title: Weekly sync\n   \nWe agreed on the plan.\n \t\nThird part"));
    EXPECT_EQ(fromBody.title, "Weekly sync");
    EXPECT_EQ(fromBody.overview, "We agreed on the plan.") << "an object overview is passed over";
    EXPECT_EQ(fromBody.duration, std::chrono::seconds(90));
    EXPECT_EQ(fromBody.people, 3);
    EXPECT_TRUE(fromBody.isReady());
    EXPECT_FALSE(fromBody.hasDetails());

    // Texts are trimmed, and a blank one counts as missing, so the blank tldr gives way to
    // summary. Status is compared exactly, which is why "READY" is not ready.
    const MeetingNotesEntity fromSummary = *meetingNotesFrom(object(R"({"status":"READY","call_id":12,"summary":{
        "title":" Plan ","tldr":"  ","summary":" Short ",
        "decisions":[{"title":"Ship"},{"text":"","title":"hidden"},"  Go  ",5],
        "action_items":["Write",{"text":"Call","owner_name":" Kim ","due":" "},{"text":""}],
        "open_questions":"not a list",
        "topics":[{"title":"Intro","start_ms":90000},{"title":"Mid","start_ms":"90000"},
                  {"title":"Odd","start_ms":1500.7},{"title":"Late","start_ms":"soon"},{"title":""},"x"]}})"),
                                                             QStringLiteral("Ignored: body"));
    EXPECT_EQ(fromSummary.title, "Plan");
    EXPECT_EQ(fromSummary.overview, "Short");
    EXPECT_EQ(fromSummary.callId, "12");
    EXPECT_FALSE(fromSummary.isReady());
    // A text key that is present decides the entry even when it is empty: "hidden" is not used in
    // its place and the entry is dropped, as is the number 5.
    EXPECT_EQ(fromSummary.decisions, (QList<QString>{"Ship", "Go"}));
    ASSERT_EQ(fromSummary.actionItems.size(), 2);
    EXPECT_EQ(fromSummary.actionItems[1], (MeetingActionItemEntity{"Call", "Kim", std::nullopt}));
    EXPECT_TRUE(fromSummary.openQuestions.isEmpty());
    // A topic needs a title to be kept, but not a readable start: "soon" leaves the topic in place
    // with no start time.
    ASSERT_EQ(fromSummary.topics.size(), 4);
    EXPECT_EQ(fromSummary.topics[0].start, std::chrono::milliseconds(90000));
    EXPECT_EQ(fromSummary.topics[1].start, std::chrono::milliseconds(90000));
    EXPECT_EQ(fromSummary.topics[2].start, std::chrono::milliseconds(1500));
    EXPECT_FALSE(fromSummary.topics[3].start);
    EXPECT_TRUE(fromSummary.hasDetails());

    EXPECT_FALSE(meetingNotesFrom(Json(), QStringLiteral("body")));
    // An absent status counts as ready, so even an empty object gives finished notes. Only a
    // missing object gives none, whatever the body says.
    EXPECT_TRUE(meetingNotesFrom(object("{}"), std::nullopt)->isReady());
}

}  // namespace

namespace {

// Numbers beyond the 64-bit range are held at its ends instead of wrapping
// round to a negative count.
TEST(Polls, HugeNumbersStayAtTheEndsOfTheRange) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // 18446744073709551615 is the largest unsigned 64-bit value and would turn into -1 in a plain
    // cast to qint64; converting a double such as 1e30 that does not fit is undefined behaviour in
    // C++.
    const PollEntity poll = *pollFrom(Json::parse(
        R"({"total_voters":1e30,"options":[{"id":18446744073709551615,"votes":-1e30},{"votes":18446744073709551615}]})"));
    EXPECT_EQ(poll.totalVoters, kMax);
    EXPECT_EQ(poll.options[0].id, kMax);
    EXPECT_EQ(poll.options[0].votes, std::numeric_limits<qint64>::min());
    EXPECT_EQ(poll.options[1].votes, kMax);
    const auto notes = meetingNotesFrom(Json::parse(R"({"people":1e300})"), std::nullopt);
    EXPECT_EQ(notes->people, kMax);
}

}  // namespace
