/*
 * Drives the task use cases, and the repository beneath them, against a fake HTTP server and
 * checks both ends: the query or body that goes out, and the entity or failure that comes back. A
 * test registers replies on f.server, awaits a call and then reads f.server.requests(), so a reply
 * has to be in place before its call. Results have two sides: right holds the value and left holds
 * the failure. Where the right side may itself be empty, success and content are checked
 * separately. The paging and board rules are tested without a server, by feeding JSON straight to
 * the wire records.
 */
#include <gtest/gtest.h>

#include "crm_data/modules/tasks/tasks_repository_impl.h"
#include "crm_domain/modules/tasks/usecases/add_task_checklist_item_use_case.h"
#include "crm_domain/modules/tasks/usecases/create_task_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_task_board_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_task_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_tasks_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_owner_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_priority_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_status_use_case.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using crm_data::TaskBoardApiDto;
using crm_data::TasksPageApiDto;
using crm_domain::CrmNewTask;
using crm_domain::GetTasksUseCaseParams;
using crm_domain::TaskBoardColumnEntity;
using crm_domain::TaskEntity;
using testing_support::await;
using testing_support::FakeReply;
using Query = QList<QPair<QString, QString>>;

namespace {

// The repository is built by a default member initializer that reads `parts` from the base class,
// which works because a base is constructed before the members of the derived struct. It is held
// by shared_ptr because that is the form handed to the use cases.
struct TasksFixture : CrmFixture {
    std::shared_ptr<crm_data::TasksRepositoryImpl> repository = std::make_shared<crm_data::TasksRepositoryImpl>(
        std::make_shared<crm_data::TasksApiService>(crm_data::CrmDataModule::getCrmDio(parts)));
};

// Shared reply for several tests, which compare against its id 12, its title and its status name,
// so changing a value here means changing those expectations. The id must stay an integer, or a
// creation would give no task.
const Json kTask = {{"id", 12}, {"title", "Call back"}, {"status", {{"id", 3}, {"name", "Open"}}}};

// The rows fill the params by position: page, owner, opportunity, contact, company, lead. The
// expected query is a list of pairs and not a map, so the order of the parameters is checked as
// well as their values. A parameter that was not given must be absent, not sent empty.
TEST(CrmTasks, AListAsksOnlyForWhatIsGivenInOrder) {
    const struct {
        const char* name;
        GetTasksUseCaseParams params;
        Query query;
    } cases[] = {
        {"nothing", {}, {}},
        {"a company page",
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 601, std::nullopt},
         {{"company", "601"}}},
        {"the overview's page of the user's",
         {2, "sso-demo-1", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         {{"page", "2"}, {"owner", "sso-demo-1"}}},
        {"everything",
         {3, "u", 101, 501, 601, 701},
         {{"page", "3"},
          {"owner", "u"},
          {"opportunity", "101"},
          {"contact", "501"},
          {"company", "601"},
          {"lead", "701"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row starts with no recorded requests, which is what lets the
        // count below be exactly 1.
        TasksFixture f;
        // The count arrives as 12.0 and is still read as 12, so a page accepts a whole number
        // written with a point. The id in a creation's answer is stricter.
        f.server.on("GET", "/crm/tasks",
                    FakeReply::json(200, Json{{"count", 12.0}, {"next", 2}, {"results", {kTask}}}));
        const auto page = await(crm_domain::GetTasksUseCase(f.repository).call(c.params));
        // ASSERT leaves the test on failure, so right() below is not read from a failed result.
        ASSERT_TRUE(page.isRight());
        EXPECT_EQ(page.right().count, 12);
        EXPECT_EQ(page.right().next, 2);
        ASSERT_EQ(page.right().tasks.size(), 1);
        EXPECT_EQ(page.right().tasks.first().status->name, "Open");
        // One request although the answer names a next page: the use case reports `next` and does
        // not follow it.
        ASSERT_EQ(f.server.requests().size(), 1);
        EXPECT_EQ(queryOf(f.server.requests()[0]), c.query);
    }
}

// Absent fields fall back to a default, while fields of the wrong type throw. Both halves are
// pinned here, so loosening one reader to accept a wrong type fails the second half.
TEST(CrmTasks, PagesAndBoardColumnsFallBackByTheirRules) {
    const auto bare = TasksPageApiDto::fromJson(Json::object()).toEntity();
    EXPECT_EQ(bare.count, 0);
    EXPECT_TRUE(bare.tasks.isEmpty());
    EXPECT_FALSE(bare.next);

    // A column key may be a number or a text and becomes a text in the entity: 7 gives "7", and
    // 4.0 gives "4.0" with its point kept. An empty colour counts as none, and an empty column
    // record is kept as a column with an empty key and label.
    const auto board = TaskBoardApiDto::fromJson(common::parseJson(R"({"columns": [
        {"key": 7, "label": "To do", "code": "todo", "color": "#FF0000", "cards": [{"id": 1}, {"id": 2}],
         "has_more": true},
        {"key": "done", "color": ""},
        {},
        {"key": 4.0, "label": "Waiting", "cards": []}]})"))
                           .toEntity();
    // Filled by position: key, label, code, colour, tasks, and whether there are more.
    const QList<TaskBoardColumnEntity> expected = {
        {"7", "To do", "todo", "#FF0000", {TaskEntity{.id = 1}, TaskEntity{.id = 2}}, true},
        {"done", "", std::nullopt, std::nullopt, {}, false},
        {"", "", std::nullopt, std::nullopt, {}, false},
        {"4.0", "Waiting", std::nullopt, std::nullopt, {}, false},
    };
    // The sizes must match before the loop, because `expected` is indexed by the length of
    // `board`.
    ASSERT_EQ(board.size(), expected.size());
    for (qsizetype i = 0; i < board.size(); ++i) EXPECT_EQ(board[i], expected[i]) << board[i].toString().toStdString();
    EXPECT_TRUE(TaskBoardApiDto::fromJson(Json::object()).toEntity().isEmpty());

    // The wire records read back what they write, the column's key as it came.
    const auto dto = TaskBoardApiDto::fromJson(common::parseJson(R"({"columns": [{"key": 7}, {"key": "7"}]})"));
    // Both columns would have the key "7" as entities. The wire records keep the JSON value
    // itself, so the number 7 and the text "7" stay different.
    EXPECT_NE(dto.columns->at(0), dto.columns->at(1));
    EXPECT_EQ(TaskBoardApiDto::fromJson(dto.toJson()), dto);
    // There are two ways to serialise, writeJson and toJson().dump(). They must give the same
    // characters, so a field added to one has to be added to the other in the same position.
    std::string text;
    dto.writeJson(text);
    EXPECT_EQ(text, dto.toJson().dump());
    // Equal values must hash alike for hashed containers to find them, so a copy is compared with
    // its source.
    EXPECT_EQ(qHash(expected[0]), qHash(TaskBoardColumnEntity(expected[0])));
    // These two columns differ in nothing but the key, "done" against an empty text, so this fails
    // if the key is left out of the hash.
    EXPECT_NE(qHash(expected[1]), qHash(expected[2]));
    // An absent code prints as null while an empty label prints as nothing, which keeps the two
    // apart in logs.
    EXPECT_TRUE(expected[1].toString().startsWith("TaskBoardColumnEntity(key: done, label: , code: null"));

    // Well-formed JSON with one bad field each: a count as text, results that are no list, a next
    // page given as a link instead of a number, and a task without its id.
    for (const char* wrong : {R"({"count": "3"})", R"({"results": {}})", R"({"next": "https://crm/tasks?page=2"})",
                              R"({"results": [{"title": "no id"}]})"})
        EXPECT_THROW(TasksPageApiDto::fromJson(common::parseJson(wrong)), common::TypeError) << wrong;
    // There is no coercion inside a column either: a numeric label, 1 in place of true, and a card
    // that is not a record are all refused.
    for (const char* wrong : {R"({"columns": {}})", R"({"columns": [{"label": 3}]})",
                              R"({"columns": [{"has_more": 1}]})", R"({"columns": [{"cards": [5]}]})"})
        EXPECT_THROW(TaskBoardApiDto::fromJson(common::parseJson(wrong)), common::TypeError) << wrong;
}

TEST(CrmTasks, ANewTaskSendsWhatItHasAndReadsOnlyAnAnswerWithAnIntegerId) {
    // The first row has a local deadline of 12:30 on 5 March, when Bucharest is two hours ahead of
    // UTC, so the body must say 10:30Z. Without a fixed zone the result would depend on the
    // machine.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    const struct {
        const char* name;
        // Filled by position: title, description, deadline, owner, lead, opportunity, contact,
        // company. The lead comes before the opportunity here, unlike in the list params, and the
        // ids are plain numbers, so a swap would compile.
        CrmNewTask task;
        // Compared as raw text, which fixes the field order and the absence of fields without a
        // value. A blank description is left out, but an empty title is still sent. The deadline
        // has three fraction digits, or six when there are microseconds: 1 ms and 2 µs give
        // .001002.
        const char* body;
    } bodies[] = {
        {"every field",
         {"  Call Mara  ", " About the renewal ", DateTime::local(2024, 3, 5, 12, 30), "sso-demo-1", 701, 101, 501,
          601},
         R"({"title":"Call Mara","description":"About the renewal","deadline":"2024-03-05T10:30:00.000Z","owner":"sso-demo-1","lead":701,"opportunity":101,"contact":501,"company":601})"},
        {"a blank description and microseconds",
         {"", "   ", DateTime::utc(2024, 3, 5, 10, 0, 0, 1, 2), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt},
         R"({"title":"","deadline":"2024-03-05T10:00:00.001002Z"})"},
        {"a lead and a contact both",
         {"Visit", std::nullopt, std::nullopt, std::nullopt, 701, std::nullopt, 501, std::nullopt},
         R"({"title":"Visit","lead":701,"contact":501})"},
    };
    for (const auto& c : bodies) {
        SCOPED_TRACE(c.name);
        TasksFixture f;
        f.server.on("POST", "/crm/tasks", FakeReply::json(201, kTask));
        const auto created = await(crm_domain::CreateTaskUseCase(f.repository).call(c.task));
        ASSERT_TRUE(created.isRight());
        // A successful creation may still carry no task, so the content is checked apart from the
        // success before it is dereferenced.
        ASSERT_TRUE(created.right());
        EXPECT_EQ(created.right()->id, 12);
        ASSERT_EQ(f.server.requests().size(), 1);
        EXPECT_EQ(f.server.requests()[0].body.toStdString(), c.body);
    }

    // Answers with a success status that hold no usable task. The result stays on the right side
    // and is empty, so callers must check for a task even after a success. An id of 12.0 does not
    // count as an integer here, and a good id does not help when another field fails to read.
    const struct {
        const char* name;
        FakeReply reply;
    } noTask[] = {
        {"an id that is a text", FakeReply::json(201, Json{{"id", "12"}, {"title", "x"}})},
        {"an id with a point", FakeReply::json(201, Json{{"id", 12.0}})},
        {"a list", FakeReply::json(201, Json::array({kTask}))},
        {"no body", FakeReply::empty(204)},
        {"a task that does not read", FakeReply::json(201, Json{{"id", 12}, {"title", 5}})},
    };
    for (const auto& c : noTask) {
        SCOPED_TRACE(c.name);
        TasksFixture f;
        f.server.on("POST", "/crm/tasks", c.reply);
        // Calls the repository directly, so the outcome belongs to its own reading of the answer.
        const auto created = await(f.repository->createTask(CrmNewTask{.title = "Call"}));
        ASSERT_TRUE(created.isRight());
        EXPECT_FALSE(created.right());
    }
}

// The calls share one fixture and their requests are compared by index, so the order of the calls
// must match the order of `bodies`.
TEST(CrmTasks, ChecklistOwnerPriorityAndStatusBodies) {
    TasksFixture f;
    f.server.on("POST", "/crm/tasks/12/checklist-items",
                FakeReply::json(201, Json{{"id", 40}, {"name", "Send offer"}, {"is_completed", false}}));
    f.server.on("PATCH", "/crm/tasks/12", FakeReply::json(200, kTask));
    // The name goes out with its leading space, unlike a new task's title, which is trimmed. The
    // position 3 is sent as a fixed-point text and not as a number.
    const auto item = await(crm_domain::AddTaskChecklistItemUseCase(f.repository).call({12, " Send offer", 3}));
    ASSERT_TRUE(item.isRight());
    EXPECT_EQ(item.right(), (crm_domain::TaskChecklistItemEntity{40, "Send offer", false}));
    ASSERT_TRUE(await(crm_domain::UpdateTaskOwnerUseCase(f.repository).call({12, "sso-demo-2"})).right());
    // No owner is sent as an explicit null. Leaving the field out, as a creation does, would give
    // a body that does not mention the owner at all.
    ASSERT_TRUE(await(crm_domain::UpdateTaskOwnerUseCase(f.repository).call({12, std::nullopt})).right());
    ASSERT_TRUE(await(crm_domain::UpdateTaskPriorityUseCase(f.repository).call({12, 2})).right());
    ASSERT_TRUE(await(crm_domain::UpdateTaskStatusUseCase(f.repository).call({12, 7})).right());
    const auto moved = await(crm_domain::UpdateTaskStatusUseCase(f.repository).call({12, std::nullopt}));
    ASSERT_TRUE(moved.isRight());
    EXPECT_EQ(moved.right()->title, "Call back");
    const QStringList bodies = {
        R"({"name":" Send offer","is_completed":false,"order":"3.00000000000000000000"})",
        R"({"owner":"sso-demo-2"})",
        R"({"owner":null})",
        R"({"priority":2})",
        R"({"status":7})",
        R"({"status":null})",
    };
    // Checked before the loop, so that no request is read past the end of the list.
    ASSERT_EQ(f.server.requests().size(), bodies.size());
    for (qsizetype i = 0; i < bodies.size(); ++i) EXPECT_EQ(QString::fromUtf8(f.server.requests()[i].body), bodies[i]);
    EXPECT_EQ(crm_data::TasksRepositoryImpl::checklistItemBody("a", 1)["order"], "1.00000000000000000000");

    // An answer that is not a record is a success without one.
    f.server.on("PATCH", "/crm/tasks/13", FakeReply::json(200, Json{{"detail", "ok"}}));
    const auto none = await(f.repository->updatePriority(13, 1));
    ASSERT_TRUE(none.isRight());
    EXPECT_FALSE(none.right());
}

TEST(CrmTasks, OneTaskAndTheBoardAreRead) {
    TasksFixture f;
    f.server.on("GET", "/crm/tasks/12", FakeReply::json(200, kTask));
    // The one column is wrapped with Json::array so that `columns` is a list. Its numeric key 3
    // must come back as the text "3".
    f.server.on(
        "GET", "/crm/v2/tasks/board",
        FakeReply::json(200, Json{{"columns", Json::array({{{"key", 3}, {"label", "Open"}, {"cards", {kTask}}}})}}));
    const auto task = await(crm_domain::GetTaskUseCase(f.repository).call(12));
    ASSERT_TRUE(task.isRight());
    EXPECT_EQ(task.right().title, "Call back");
    const auto board = await(crm_domain::GetTaskBoardUseCase(f.repository).call());
    ASSERT_TRUE(board.isRight());
    ASSERT_EQ(board.right().size(), 1);
    EXPECT_EQ(board.right()[0].key, "3");
    EXPECT_EQ(board.right()[0].tasks.first().id, 12);
    // Index 1 is the board, since the single task was asked for first. The board takes no
    // parameters, so its query must be empty.
    EXPECT_TRUE(f.server.requests()[1].query.isEmpty());
}

// The operations run against the same 400 answer, so differences in what they log come from the
// repository and not from the server.
TEST(CrmTasks, EachFailureIsOneLineAndOnlyACreationShowsTheBody) {
    TasksFixture f;
    // The detail text is a marker: finding it in a log line shows that the response body was
    // logged.
    const Json error = {{"detail", "body-text"}};
    for (const char* path : {"/crm/tasks", "/crm/tasks/12", "/crm/v2/tasks/board"})
        f.server.on("GET", path, FakeReply::json(400, error));
    f.server.on("POST", "/crm/tasks", FakeReply::json(400, error));
    f.server.on("POST", "/crm/tasks/12/checklist-items", FakeReply::json(400, error));
    f.server.on("PATCH", "/crm/tasks/12", FakeReply::json(400, error));
    const struct {
        // The trailing space matters: without it the prefix for getTask would also match a line
        // logged by getTasks.
        const char* prefix;
        bool withBody;
        // The call is wrapped in a function so that it starts inside the loop, after the log
        // capture exists. The lambdas capture the fixture by reference and run while it is still
        // alive.
        std::function<common::FailurePtr()> run;
    } operations[] = {
        {"error on getTasks ", false,
         [&] {
             return failureOf(await(f.repository->getTasks(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                           std::nullopt, std::nullopt)));
         }},
        {"error on getTask ", false, [&] { return failureOf(await(f.repository->getTask(12))); }},
        {"error on getBoard ", false, [&] { return failureOf(await(f.repository->getBoard())); }},
        {"error on createTask ", true,
         [&] { return failureOf(await(f.repository->createTask(CrmNewTask{.title = "x"}))); }},
        {"error on addChecklistItem ", false,
         [&] { return failureOf(await(f.repository->addChecklistItem(12, "x", 1))); }},
        {"error on updateOwner ", false, [&] { return failureOf(await(f.repository->updateOwner(12, "u"))); }},
        {"error on updatePriority ", false, [&] { return failureOf(await(f.repository->updatePriority(12, 1))); }},
        {"error on updateStatus ", false, [&] { return failureOf(await(f.repository->updateStatus(12, 1))); }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.prefix);
        // A new capture for each operation keeps earlier lines out of the count below.
        testing_support::LogCapture log;
        const common::FailurePtr failure = op.run();
        ASSERT_TRUE(failure);
        ASSERT_TRUE(failure->is<common::ServerFailure>());
        EXPECT_EQ(failure->as<common::ServerFailure>()->statusCode(), 400);
        const QStringList lines = log.lines().filter("error on ");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().startsWith(op.prefix)) << lines.first().toStdString();
        // Compared with the flag in both directions: the marker must appear for createTask and
        // must be missing for the others.
        EXPECT_EQ(lines.first().contains("body-text"), op.withBody) << lines.first().toStdString();
    }
    // A read of the wrong shape is an OtherFailure.
    f.server.on("GET", "/crm/tasks/13", FakeReply::json(200, Json{{"id", "13"}}));
    // The status is 200, so the failure comes from reading the text id "13" and not from the
    // server. Unlike a creation, a read does not turn this into an empty success.
    const auto wrong = await(f.repository->getTask(13));
    ASSERT_TRUE(wrong.isLeft());
    EXPECT_TRUE(wrong.left()->is<common::OtherFailure>());
}

}  // namespace
