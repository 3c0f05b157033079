/*
 * Drives the two write calls, createProject and updateTask, against the fixture's fake server, and
 * checks both directions: the exact body text that goes out and what an answer is turned into.
 * Each test walks a table of cases. A case builds its own fixture, registers a reply for the
 * method and path, and then awaits the call, so the first request on record is that case's own.
 */
#include <gtest/gtest.h>

#include "tms_data/dto/tms_mappers.h"
#include "tms_fixture.h"

using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using namespace tms_domain;

TEST(TmsWrites, ANewProjectIsSentKeyByKeyInOrder) {
    const struct {
        const char* name;
        // Filled by position, so the values follow the field order of NewProject. The key is
        // upper-cased as well as trimmed: "  ab-1 " goes out as "AB-1".
        NewProject project;
        const char* body;
    } cases[] = {
        {"name, key and visibility only",
         {"Launch", "lch", "", std::nullopt, std::nullopt, std::nullopt, ProjectVisibility::public_},
         R"({"name":"Launch","key":"LCH","visibility":"public"})"},
        {"trimmed texts, a blank description left out",
         {"   ", "  ab-1 ", " \n ", std::nullopt, std::nullopt, std::nullopt, ProjectVisibility::private_},
         R"({"name":"","key":"AB-1","visibility":"private"})"},
        {"everything, days from the date's own fields",
         {" Site ", "st", " Rebuild it ", QDate(2025, 3, 7), QDate(987, 12, 31), 90, ProjectVisibility::public_},
         R"({"name":"Site","key":"ST","description":"Rebuild it","start_date":"2025-03-07",)"
         R"("due_date":"0987-12-31","hours_budget_minutes":90,"visibility":"public"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TmsFixture f;
        f.server.on("POST", "/tms/projects/projects/", FakeReply::empty(201));

        // The body is read only after the awaited call has succeeded; a failure here ends the
        // whole test, not just this case.
        ASSERT_TRUE(await(f.projects->createProject(c.project)).isRight());

        // Compared as text, so the key order counts too.
        EXPECT_EQ(f.server.requests().first().body.toStdString(), c.body);
    }
}

TEST(TmsWrites, ATaskUpdateSendsOnlyWhatIsGiven) {
    const struct {
        const char* name;
        // Absent and empty differ: std::nullopt leaves the key out, while an empty list is sent as
        // "assignees":[].
        std::optional<QList<qint64>> assignees;
        std::optional<TaskPriorityLevel> priority;
        std::optional<qint64> status;
        const char* body;
    } cases[] = {
        {"priority alone", std::nullopt, TaskPriorityLevel::high, std::nullopt, R"({"priority":"high"})"},
        {"status and no assignees", QList<qint64>{}, std::nullopt, 12, R"({"status":12,"assignees":[]})"},
        {"all three in order", QList<qint64>{3, 1}, TaskPriorityLevel::normal, 4,
         R"({"status":4,"priority":"normal","assignees":[3,1]})"},
        {"nothing still sends an object", std::nullopt, std::nullopt, std::nullopt, "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TmsFixture f;
        f.server.on("PATCH", "/tms/tasks/tasks/9/", FakeReply::empty(200));

        // The arguments run assignees, priority, status, but the body is expected as status,
        // priority, assignees.
        ASSERT_TRUE(await(f.tasks->updateTask(9, c.assignees, c.priority, c.status)).isRight());

        EXPECT_EQ(f.server.requests().first().body.toStdString(), c.body);
    }
}

TEST(TmsWrites, AWriteSucceedsWithARecordOnlyWhenTheAnswerHasOne) {
    const struct {
        const char* name;
        FakeReply reply;
        // std::nullopt expects a success that carries no record, not a failure.
        std::optional<qint64> id;
    } cases[] = {
        {"a stored record", FakeReply::json(201, {{"id", 31}, {"name", "Stored"}}), 31},
        {"an object without id", FakeReply::json(201, {{"name", "Stored"}}), std::nullopt},
        {"an id of null", FakeReply::json(200, {{"id", nullptr}}), std::nullopt},
        {"an empty object", FakeReply::json(200, Json::object()), std::nullopt},
        {"a list", FakeReply::json(200, Json::array({{{"id", 31}}})), std::nullopt},
        {"an empty body", FakeReply::empty(204), std::nullopt},
        {"an unreadable record", FakeReply::json(200, {{"id", "thirty-one"}}), std::nullopt},
        {"a record with a broken field", FakeReply::json(200, {{"id", 31}, {"owner", 5}, {"status", 5}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TmsFixture f;
        // One reply serves both calls. In the last case, 5 stands where a project has its owner
        // record and a task its status record, so neither can be read despite the good id.
        f.server.on("POST", "/tms/projects/projects/", c.reply);
        f.server.on("PATCH", "/tms/tasks/tasks/31/", c.reply);

        const auto project = await(f.projects->createProject({.name = "n", .key = "k"}));
        const auto task = await(f.tasks->updateTask(31, std::nullopt, std::nullopt, 2));

        ASSERT_TRUE(project.isRight());
        ASSERT_TRUE(task.isRight());
        // Two layers are opened here: right() gives an optional record, and its id is taken only
        // if there is one.
        EXPECT_EQ(project.right() ? std::optional(project.right()->id) : std::nullopt, c.id);
        EXPECT_EQ(task.right() ? std::optional(task.right()->id) : std::nullopt, c.id);
    }
}
