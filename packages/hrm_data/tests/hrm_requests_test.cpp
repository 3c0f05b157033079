/*
 * Checks what the HR repositories put on the wire: route, query, body and headers. Each case gets
 * a new HrmFixture, whose fake server answers with a success and records the request for
 * comparison. The first test covers the repository operations with and without the HR application
 * in the session; the other two look closely at the task filter's query and at the bodies of
 * refusing and creating. Query pairs and body keys are compared in order, so a reordering in the
 * mappers fails here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "hrm_fixture.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using namespace hrm_domain;

namespace {

// Answers every operation of the first test, not only the lists. It has no id, which is still
// enough for getCandidate to succeed and for createTask to succeed without a task.
const Json kEmptyPage = {{"count", 0}, {"next", nullptr}, {"previous", nullptr}, {"results", Json::array()}};

// One operation with the request it must produce. The query defaults to no pairs, and a null body
// means that nothing at all may be sent, not even an empty object.
struct Call {
    const char* name;
    QByteArray method;
    QString path;
    Query query;
    Json body;                             // null: no body
    std::function<bool(HrmFixture&)> run;  // true when the operation succeeded
};

QList<Call> everyCall() {
    // The empty description and the three absent values must leave no key in the expected body.
    // The lambda below captures this task by value, because it runs after this function has
    // returned.
    const HrmNewTask task{"Call back", 4, 7, "", std::nullopt, std::nullopt, std::nullopt};
    return {
        {"candidate",
         "GET",
         "/hrm/candidates/17",
         {},
         nullptr,
         [](HrmFixture& f) { return await(f.candidates->getCandidate(17)).isRight(); }},
        {"advance",
         "POST",
         "/hrm/applications/31/advance",
         {},
         nullptr,
         [](HrmFixture& f) { return await(f.candidates->advanceApplication(31)).isRight(); }},
        {"refuse",
         "POST",
         "/hrm/applications/31/refuse",
         {},
         Json{{"refusal_reason", 2}},
         [](HrmFixture& f) { return await(f.candidates->refuseApplication(31, 2, "")).isRight(); }},
        {"tasks",
         "GET",
         "/hrm/tasks",
         {{"page", "2"}},
         nullptr,
         [](HrmFixture& f) { return await(f.tasks->getTasks({}, 2)).isRight(); }},
        {"create task",
         "POST",
         "/hrm/tasks",
         {},
         Json{{"title", "Call back"}, {"type", 4}, {"candidate", 7}},
         [task](HrmFixture& f) { return await(f.tasks->createTask(task)).isRight(); }},
        {"users",
         "GET",
         "/hrm/users/list",
         {{"per_page", "500"}},
         nullptr,
         [](HrmFixture& f) { return await(f.tasks->getOptions(HrmOptionKind::users)).isRight(); }},
        {"task types",
         "GET",
         "/hrm/task-types/list",
         {{"per_page", "500"}},
         nullptr,
         [](HrmFixture& f) { return await(f.tasks->getOptions(HrmOptionKind::taskTypes)).isRight(); }},
        {"priorities",
         "GET",
         "/hrm/task-priorities/list",
         {{"per_page", "500"}},
         nullptr,
         [](HrmFixture& f) { return await(f.tasks->getOptions(HrmOptionKind::priorities)).isRight(); }},
        {"refusal reasons",
         "GET",
         "/hrm/refusal-reasons/list",
         {{"per_page", "500"}},
         nullptr,
         [](HrmFixture& f) { return await(f.tasks->getOptions(HrmOptionKind::refusalReasons)).isRight(); }},
    };
}

}  // namespace

// Runs nine operations twice, 18 requests in all. The session decides only about SAAS-APP-TOKEN:
// without the HR application the call still goes out and succeeds.
TEST(HrmRequests, EveryOperationSendsItsRouteAndTheChainsHeaders) {
    for (const bool withHrmApp : {true, false}) {
        for (const Call& call : everyCall()) {
            SCOPED_TRACE(std::string(call.name) + (withHrmApp ? " with" : " without") + " the hrm application");
            HrmFixture f;
            // Replaces the fixture's list. The other application stays in, which shows that its
            // token is not sent in place of the missing one.
            if (!withHrmApp) f.session->setApps({{QStringLiteral("tms"), QStringLiteral("app-tms")}});
            f.server.on(call.method, call.path, FakeReply::json(200, kEmptyPage));

            EXPECT_TRUE(call.run(f));

            // Exactly one request, so a repeated or additional call fails. The ASSERT also
            // protects the first() below.
            ASSERT_EQ(f.server.requests().size(), 1);
            const auto request = f.server.requests().first();
            EXPECT_EQ(request.method, call.method);
            EXPECT_EQ(request.path, call.path);
            EXPECT_EQ(queryOf(request), call.query);
            if (call.body.is_null())
                EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
            else
                EXPECT_EQ(request.json(), call.body);
            EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer acc-h"));
            // Checks that the header is there and not doubled; its value is left open.
            EXPECT_EQ(request.headerCount("app-platform"), 1);
            if (withHrmApp)
                EXPECT_EQ(request.header("SAAS-APP-TOKEN"), QByteArray("app-hrm"));
            else
                EXPECT_EQ(request.headerCount("SAAS-APP-TOKEN"), 0);
        }
    }
}

// An absent filter field leaves no key behind, and the keys that remain follow a fixed order that
// starts with the page.
TEST(HrmRequests, TheTaskQueryCarriesTheFiltersKeysInOrderAndLeavesOutTheAbsentOnes) {
    HrmTasksFilter everything;
    everything.completed = true;
    everything.ownerKey = "sso-demo-1";
    everything.createdByKey = "sso-demo-2";
    everything.deadlineFrom = QDate(2025, 3, 3);
    everything.deadlineTo = QDate(2025, 3, 9);
    everything.typeId = 4;
    everything.priorityId = 2;
    everything.candidateId = 7;
    // The outer blanks are trimmed. The inner &, = and + would split or alter the query if sent
    // unescaped, so reading back a&b=c+d proves the encoding.
    everything.search = " a&b=c+d ";
    HrmTasksFilter someOf;
    // False is a value and must be sent as "false"; only an unset field is left out.
    someOf.completed = false;
    someOf.typeId = 4;
    someOf.search = "  word  ";
    HrmTasksFilter blankSearch;
    // Trimming leaves nothing, so the search key is dropped and not sent empty.
    blankSearch.search = " \t ";
    HrmTasksFilter earlyDays;
    // The year 987 must come out as 0987.
    earlyDays.deadlineFrom = QDate(987, 1, 2);
    earlyDays.deadlineTo = QDate(2025, 12, 31);

    const struct {
        const char* name;
        HrmTasksFilter filter;
        // Nothing is sent for an unset page, but page 1 is sent as page=1 even though it is the
        // first one.
        std::optional<qint64> page;
        Query query;
    } cases[] = {
        {"no filter, first page", {}, std::nullopt, {}},
        {"completed false, type 4, a search in blanks",
         someOf,
         std::nullopt,
         {{"completed", "false"}, {"type", "4"}, {"search", "word"}}},
        {"a blank search", blankSearch, 1, {{"page", "1"}}},
        {"days padded to four, two and two digits",
         earlyDays,
         std::nullopt,
         {{"deadline_start", "0987-01-02"}, {"deadline_end", "2025-12-31"}}},
        {"every key, on page 3",
         everything,
         3,
         {{"page", "3"},
          {"completed", "true"},
          {"owner", "sso-demo-1"},
          {"created_by", "sso-demo-2"},
          {"deadline_start", "2025-03-03"},
          {"deadline_end", "2025-03-09"},
          {"type", "4"},
          {"priority", "2"},
          {"candidate", "7"},
          {"search", "a&b=c+d"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HrmFixture f;
        f.server.on("GET", "/hrm/tasks", FakeReply::json(200, kEmptyPage));

        ASSERT_TRUE(await(f.tasks->getTasks(c.filter, c.page)).isRight());

        ASSERT_EQ(f.server.requests().size(), 1);
        EXPECT_EQ(queryOf(f.server.requests().first()), c.query);
        if (c.query.isEmpty()) EXPECT_TRUE(f.server.requests().first().query.isEmpty());
    }
}

// The two bodies treat gaps differently: a refusal without a reason sends refusal_reason as null,
// while a blank comment, a blank description and the unset task fields are left out. Texts are
// trimmed before they are sent.
TEST(HrmRequests, RefuseAndCreateBodiesHoldTheirKeysInOrder) {
    // Fixes the local zone for the deadline row. Bucharest is at UTC+2 on 7 March, so 14:30 local
    // is sent as 12:30 UTC; with the machine's own zone the result would vary.
    const testing_support::TimeZoneScope zone("Europe/Bucharest");
    const struct {
        const char* name;
        QString path;
        std::function<void(HrmFixture&)> run;
        Json body;  // compared with its key order
    } cases[] = {
        {"refused without a reason, a blank comment", "/hrm/applications/5/refuse",
         [](HrmFixture& f) { await(f.candidates->refuseApplication(5, std::nullopt, "  \n ")); },
         Json{{"refusal_reason", nullptr}}},
        {"refused with a reason and a comment in blanks", "/hrm/applications/5/refuse",
         [](HrmFixture& f) { await(f.candidates->refuseApplication(5, 3, "  not now  ")); },
         Json{{"refusal_reason", 3}, {"comment", "not now"}}},
        {"a task with only what the sheet requires", "/hrm/tasks",
         [](HrmFixture& f) {
             await(f.tasks->createTask({"Call back", 4, 7, "  ", {}, {}, {}}));
         },
         Json{{"title", "Call back"}, {"type", 4}, {"candidate", 7}}},
        {"a task with everything", "/hrm/tasks",
         [](HrmFixture& f) {
             await(f.tasks->createTask(
                 {"Send the offer", 2, 9, " Draft first \n", "sso-demo-2", 3, DateTime::local(2025, 3, 7, 14, 30)}));
         },
         Json{{"title", "Send the offer"},
              {"type", 2},
              {"candidate", 9},
              {"description", "Draft first"},
              {"owner", "sso-demo-2"},
              {"priority", 3},
              {"deadline", "2025-03-07T12:30:00.000Z"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HrmFixture f;
        // An empty object is enough, since only the request is checked here and the results of the
        // calls are ignored.
        f.server.on("POST", c.path, FakeReply::json(200, Json::object()));

        c.run(f);

        ASSERT_EQ(f.server.requests().size(), 1);
        const Json sent = f.server.requests().first().json();
        EXPECT_EQ(sent.dump(), c.body.dump());
    }
}
