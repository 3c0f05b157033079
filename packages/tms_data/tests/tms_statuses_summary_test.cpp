/*
 * Covers the two task-service calls that do more than read one list: the statuses, gathered over
 * several pages and sorted, and the summary, assembled from named blocks. The status tests script
 * a sequence of replies and check both the order of the ids and the pages requested. The summary
 * tests compare whole entities, so a value taken from the wrong block shows up as a difference.
 */
#include <gtest/gtest.h>

#include "tms_fixture.h"

using common::DateTime;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using namespace tms_domain;

namespace {

// The next value is passed as raw JSON because the tests need null, text, numbers and true there.
Json statusesPage(QList<QPair<int, std::optional<int>>> idAndPosition, Json next) {
    Json results = Json::array();
    for (const auto& [id, position] : idAndPosition) {
        Json status = {{"id", id}, {"name", "s" + std::to_string(id)}};
        // A status without a position gets no such key at all, not a null.
        if (position) status["position"] = *position;
        results.push_back(status);
    }
    return {{"next", next}, {"results", results}};
}

QList<qint64> idsOf(const QList<TaskStatusEntity>& statuses) {
    QList<qint64> ids;
    for (const auto& s : statuses) ids << s.id;
    return ids;
}

// Gives the page number of each recorded statuses request as text, so the list shows how many
// pages were asked for and which ones.
QStringList requestedPages(const TmsFixture& f) {
    QStringList pages;
    for (const auto& r : f.server.requestsTo("/tms/tasks/statuses/")) pages << r.query.queryItemValue("page");
    return pages;
}

}  // namespace

TEST(TmsStatuses, PagesAreFollowedOneByOneAndTheStatusesSortedByPosition) {
    // Sorting covers all pages together: positions 3, 1 and 2 for ids 1, 2 and 3 give 2, 3, 1. A
    // status without a position comes before position 1, so id 4 leads. The middle page of the
    // second case has no results, only a "next", and reading must go on past it. A repeated status
    // is not merged.
    const struct {
        const char* name;
        QList<FakeReply> pages;
        QList<qint64> ids;
        int requests;
    } cases[] = {
        {"one page", {FakeReply::json(200, statusesPage({{1, 3}, {2, 1}, {3, 2}}, nullptr))}, {2, 3, 1}, 1},
        {"spread over pages, no position first",
         {FakeReply::json(200, statusesPage({{1, 3}, {2, 1}}, "p2")), FakeReply::json(200, {{"next", 3}}),
          FakeReply::json(200, statusesPage({{3, 2}, {4, std::nullopt}}, nullptr))},
         {4, 2, 3, 1},
         3},
        {"a status on two pages is kept twice",
         {FakeReply::json(200, statusesPage({{1, 1}}, true)), FakeReply::json(200, statusesPage({{1, 1}}, nullptr))},
         {1, 1},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TmsFixture f;
        // The replies are handed out one per request, in list order.
        f.server.onSequence("GET", "/tms/tasks/statuses/", c.pages);

        const auto result = await(f.tasks->getStatuses());

        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(idsOf(result.right()), c.ids);
        // Proves that reading stops at the page whose "next" is null.
        EXPECT_EQ(requestedPages(f).size(), c.requests);
    }
}

TEST(TmsStatuses, AtMostTwentyPagesAreRead) {
    TmsFixture f;
    QList<FakeReply> pages;
    // Each of the 21 pages announces another, so only the limit can end the reading. Positions
    // fall as pages rise: page 1 has position 20, page 20 has 1 and page 21 has 0, so a status
    // from page 21 would show up first in the result.
    for (int page = 1; page <= 21; ++page) pages << FakeReply::json(200, statusesPage({{page, 21 - page}}, page + 1));
    f.server.onSequence("GET", "/tms/tasks/statuses/", pages);

    const auto result = await(f.tasks->getStatuses());

    ASSERT_TRUE(result.isRight());
    QStringList expectedPages;
    QList<qint64> expectedIds;
    for (int page = 1; page <= 20; ++page) {
        expectedPages << QString::number(page);
        // Falling positions reverse the reading order, so the expected ids run from 20 down to 1.
        expectedIds.prepend(page);
    }
    EXPECT_EQ(requestedPages(f), expectedPages);
    EXPECT_EQ(idsOf(result.right()), expectedIds);
}

TEST(TmsStatuses, AFailingThirdPageFailsTheWholeCall) {
    TmsFixture f;
    // Two good pages come before the 502, and their statuses must not be returned as a partial
    // list.
    f.server.onSequence(
        "GET", "/tms/tasks/statuses/",
        {FakeReply::json(200, statusesPage({{1, 1}}, 2)), FakeReply::json(200, statusesPage({{2, 2}}, 3)),
         FakeReply::json(502, {{"detail", "gateway"}})});

    const auto result = await(f.tasks->getStatuses());

    ASSERT_TRUE(result.isLeft());
    // Has to hold before the next line, which calls statusCode() on the converted failure.
    ASSERT_TRUE(result.left()->is<common::ServerFailure>());
    EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), 502);
    // The failing page is asked for once and not tried again.
    EXPECT_EQ(requestedPages(f).size(), 3);
}

TEST(TmsSummary, EveryFieldComesFromItsOwnBlock) {
    // Running timers count only in due_today, so the 9 under overdue and the 5 under scheduled
    // must vanish, as must the "from" under scheduled. Missing or null numbers give 0, an
    // unreadable date gives no day, 7.9 is cut to 7, and a negative weekly change keeps its sign.
    const struct {
        const char* name;
        Json answer;
        MyTasksSummaryEntity expected;
    } cases[] = {
        {"an empty object is all zeros", Json::object(), MyTasksSummaryEntity{}},
        {"overdue without its oldest age", {{"overdue", {{"count", 4}}}}, MyTasksSummaryEntity{.overdue = 4}},
        {"overdue with its oldest age",
         {{"overdue", {{"count", 4}, {"oldest_days", 12}, {"running_timers", 9}}}},
         MyTasksSummaryEntity{.overdue = 4, .overdueOldestDays = 12}},
        {"running timers only from due today",
         {{"due_today", {{"count", 2}, {"running_timers", 1}}}, {"scheduled", {{"running_timers", 5}}}},
         MyTasksSummaryEntity{.dueToday = 2, .runningTimers = 1}},
        {"the week's days are local midnights",
         {{"due_this_week", {{"count", 6}, {"from", "2025-03-03"}, {"to", "2025-03-09"}}},
          {"scheduled", {{"from", "2025-03-03"}}}},
         MyTasksSummaryEntity{.dueThisWeek = 6,
                              .dueThisWeekFrom = DateTime::local(2025, 3, 3),
                              .dueThisWeekTo = DateTime::local(2025, 3, 9)}},
        {"an unreadable from gives no day", {{"due_this_week", {{"from", "monday"}}}}, MyTasksSummaryEntity{}},
        {"done this week with a negative change",
         {{"done_this_week", {{"count", 3}, {"delta_vs_last_week", -2}}}},
         MyTasksSummaryEntity{.doneThisWeek = 3, .doneDeltaVsLastWeek = -2}},
        {"tabs cut toward zero, missing ones 0",
         {{"tabs", {{"assigned", 7.9}, {"done", nullptr}}}},
         MyTasksSummaryEntity{.assigned = 7}},
        {"the remaining counts and texts",
         {{"web_url", "https://tms.quorvel.test/my"},
          {"today", "2025-03-05"},
          {"tabs", {{"created", 1}, {"watching", 2}, {"done", 3}}},
          {"scheduled", {{"count", 5}}},
          {"high_priority", {{"count", 6}}},
          {"no_date", {{"count", 8}}}},
         MyTasksSummaryEntity{.webUrl = "https://tms.quorvel.test/my",
                              .today = DateTime::local(2025, 3, 5),
                              .created = 1,
                              .watching = 2,
                              .done = 3,
                              .scheduled = 5,
                              .highPriority = 6,
                              .noDate = 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TmsFixture f;
        f.server.on("GET", "/tms/tasks/my-tasks/summary/", FakeReply::json(200, c.answer));

        const auto result = await(f.tasks->getMyTasksSummary());

        ASSERT_TRUE(result.isRight());
        // Fields not named in the expected entity hold their defaults, so this also proves that
        // nothing else was filled.
        EXPECT_EQ(result.right(), c.expected);
    }
}

TEST(TmsSummary, AnUnreadableSummaryFails) {
    // A missing block is fine, but one of the wrong type is not: a number for the tabs, the text
    // "4" for a count, or a list for the whole answer fails the call.
    for (const Json& answer : {Json{{"tabs", 3}}, Json{{"overdue", {{"count", "4"}}}}, Json::array()}) {
        SCOPED_TRACE(answer.dump());
        TmsFixture f;
        f.server.on("GET", "/tms/tasks/my-tasks/summary/", FakeReply::json(200, answer));

        const auto result = await(f.tasks->getMyTasksSummary());

        ASSERT_TRUE(result.isLeft());
        // The status was 200, so this is a reading failure and not a ServerFailure.
        EXPECT_TRUE(result.left()->is<common::OtherFailure>());
    }
}
