/*
 * Checks what goes over the wire for each repository operation: method, path, query and the
 * headers added by the client's interceptors. A table of calls supplies the expected request
 * together with a function that runs the operation, and the test compares it with what the fake
 * server recorded. A second test covers how the user search text is cleaned and encoded.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tms_fixture.h"

using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using namespace tms_domain;

namespace {

using Query = QList<QPair<QString, QString>>;

// One body answers every call in the table. It has no id, so creating a project and updating a
// task succeed without a record in the answer, and its null "next" stops the statuses after one
// page.
const Json kEmptyPage = {{"count", 0}, {"next", nullptr}, {"results", Json::array()}};

struct Call {
    const char* name;
    QByteArray method;
    QString path;
    // In the order sent, since the comparison is between lists.
    Query query;
    std::function<bool(TmsFixture&)> run;  // true when the operation succeeded
};

// Argument order and query order can differ: getTasks(2, 7) takes the page first but sends
// project=7 before page=2. The search " ana " is expected trimmed, and getStatuses, which takes no
// page, still sends page=1.
QList<Call> everyCall() {
    return {
        {"projects",
         "GET",
         "/tms/projects/projects/",
         {{"page", "3"}},
         [](TmsFixture& f) { return await(f.projects->getProjects(3)).isRight(); }},
        {"create project",
         "POST",
         "/tms/projects/projects/",
         {},
         [](TmsFixture& f) { return await(f.projects->createProject({.name = "n", .key = "k"})).isRight(); }},
        {"users",
         "GET",
         "/tms/users/users/",
         {{"page", "2"}, {"search", "ana"}},
         [](TmsFixture& f) { return await(f.users->getUsers(2, " ana ")).isRight(); }},
        {"tasks",
         "GET",
         "/tms/tasks/tasks/",
         {{"project", "7"}, {"page", "2"}},
         [](TmsFixture& f) { return await(f.tasks->getTasks(2, 7)).isRight(); }},
        {"update task",
         "PATCH",
         "/tms/tasks/tasks/41/",
         {},
         [](TmsFixture& f) { return await(f.tasks->updateTask(41, {}, {}, {})).isRight(); }},
        {"statuses",
         "GET",
         "/tms/tasks/statuses/",
         {{"page", "1"}},
         [](TmsFixture& f) { return await(f.tasks->getStatuses()).isRight(); }},
        {"summary",
         "GET",
         "/tms/tasks/my-tasks/summary/",
         {},
         [](TmsFixture& f) { return await(f.tasks->getMyTasksSummary()).isRight(); }},
    };
}

}  // namespace

TEST(TmsRequests, EveryOperationSendsItsPathQueryAndTheChainsHeaders) {
    for (const bool withTmsApp : {true, false}) {
        for (const Call& call : everyCall()) {
            SCOPED_TRACE(std::string(call.name) + (withTmsApp ? " with" : " without") + " the tms application");
            TmsFixture f;
            // The clients already exist at this point, so the missing header below shows that the
            // application token is looked up in the session for each request and not fixed when
            // the client is built.
            if (!withTmsApp) f.session->setApps({{QStringLiteral("crm"), QStringLiteral("app-crm")}});
            f.server.on(call.method, call.path, FakeReply::json(200, kEmptyPage));

            EXPECT_TRUE(call.run(f));

            // Exactly one request means no repeat and no further page; it also guards the call to
            // first() below.
            ASSERT_EQ(f.server.requests().size(), 1);
            const auto request = f.server.requests().first();
            EXPECT_EQ(request.method, call.method);
            EXPECT_EQ(request.path, call.path);
            EXPECT_EQ(queryOf(request), call.query);
            EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer acc-t"));
            EXPECT_EQ(request.headerCount("app-platform"), 1);
            // Without a tms application the header is left out altogether; the crm token must not
            // be sent in its place.
            if (withTmsApp)
                EXPECT_EQ(request.header("SAAS-APP-TOKEN"), QByteArray("app-tms"));
            else
                EXPECT_EQ(request.headerCount("SAAS-APP-TOKEN"), 0);
        }
    }
}

TEST(TmsRequests, TheSearchIsTrimmedAndLeftOutWhenBlank) {
    // Spaces and tabs are trimmed at the ends only, so "Ana Petrescu" keeps its inner space, and a
    // blank search drops the key. In the last case "&", "=" and "+" must be escaped when sent,
    // otherwise the server would see search=a and a separate item b.
    const struct {
        const char* search;
        Query query;
    } cases[] = {
        {"", {{"page", "1"}}},
        {" \t ", {{"page", "1"}}},
        {"  Ana Petrescu ", {{"page", "1"}, {"search", "Ana Petrescu"}}},
        {"a&b=c+d", {{"page", "1"}, {"search", "a&b=c+d"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        TmsFixture f;
        f.server.on("GET", "/tms/users/users/", FakeReply::json(200, kEmptyPage));

        ASSERT_TRUE(await(f.users->getUsers(1, QString::fromUtf8(c.search))).isRight());

        EXPECT_EQ(queryOf(f.server.requests().first()), c.query);
    }
}
