/*
 * Drives the candidate and task repositories of HrmFixture into error answers, dropped
 * connections, missing tokens and unreadable bodies, and checks both the failure returned and the
 * error lines logged. The first two tests run each row of one table of operations, so a new row
 * there is covered by both. Each run follows the same path: build a fixture, script a reply if one
 * is needed, start capturing the log, call the repository, then inspect the result. The last test
 * leaves the server aside and checks how the HR clients, services and repositories are registered
 * in a service locator.
 */
#include <gtest/gtest.h>

#include "common/storage/secure_storage.h"
#include "hrm_domain/usecases/get_tasks_use_case.h"
#include "hrm_fixture.h"
#include "testing/log_capture.h"
#include "testing/test_environment.h"

using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using namespace hrm_domain;

namespace {

// Goes in as refusal comment, task search, task title and task description. The first test then
// requires that it appears nowhere in the log, so it must stay a text that no log prefix or
// scripted body contains by itself.
const QString kSecret = QStringLiteral("Confidential offer for Mara");

// Ties a repository call to the route the fake server has to answer and to the start of the line
// the call logs when it fails. The fixture is a parameter, so the same row can run against a new
// server for each reply.
struct Operation {
    // The closing space ends the operation's name, so a line about a longer name with the same
    // beginning does not match.
    const char* prefix;  // of the one log line
    QByteArray method;
    QString path;
    std::function<common::FailurePtr(HrmFixture&)> run;  // the failure, or null on success
};

// Ids stand both in the path and in the call, for example 31 in the two application rows. Change
// them together, or the scripted reply no longer belongs to the route that the call uses.
const QList<Operation> kOperations = {
    {"error on getCandidate ", "GET", "/hrm/candidates/17",
     [](HrmFixture& f) { return failureOf(await(f.candidates->getCandidate(17))); }},
    {"error on advanceApplication ", "POST", "/hrm/applications/31/advance",
     [](HrmFixture& f) { return failureOf(await(f.candidates->advanceApplication(31))); }},
    {"error on refuseApplication ", "POST", "/hrm/applications/31/refuse",
     [](HrmFixture& f) { return failureOf(await(f.candidates->refuseApplication(31, 4, kSecret))); }},
    {"error on getTasks ", "GET", "/hrm/tasks",
     [](HrmFixture& f) {
         // A search travels in the query, not in a body, so this row checks that the address of a
         // failed request does not carry the user's text into the log.
         HrmTasksFilter filter;
         filter.search = kSecret;
         return failureOf(await(f.tasks->getTasks(filter, std::nullopt)));
     }},
    {"error on createTask ", "POST", "/hrm/tasks",
     [](HrmFixture& f) {
         // The text is both title and description, with type 1 and candidate 7. The empty braces
         // leave owner, priority and deadline absent.
         return failureOf(await(f.tasks->createTask({kSecret, 1, 7, kSecret, {}, {}, {}})));
     }},
    {"error on getOptions HrmOptionKind.users ", "GET", "/hrm/users/list",
     [](HrmFixture& f) { return failureOf(await(f.tasks->getOptions(HrmOptionKind::users))); }},
    {"error on getOptions HrmOptionKind.taskTypes ", "GET", "/hrm/task-types/list",
     [](HrmFixture& f) { return failureOf(await(f.tasks->getOptions(HrmOptionKind::taskTypes))); }},
    {"error on getOptions HrmOptionKind.priorities ", "GET", "/hrm/task-priorities/list",
     [](HrmFixture& f) { return failureOf(await(f.tasks->getOptions(HrmOptionKind::priorities))); }},
    {"error on getOptions HrmOptionKind.refusalReasons ", "GET", "/hrm/refusal-reasons/list",
     [](HrmFixture& f) { return failureOf(await(f.tasks->getOptions(HrmOptionKind::refusalReasons))); }},
};

// Matches the text anywhere in a line. Other log output of the client is left out, so the tests
// can count error lines exactly.
QStringList errorLines(const testing_support::LogCapture& log) {
    return log.lines().filter(QStringLiteral("error on "));
}

}  // namespace

// Crosses nine operations with four replies, 36 runs in all. Whatever the status or the operation,
// the caller gets a ServerFailure with the status and the parsed body, and the log gets one line
// without the user's text.
TEST(HrmFailures, AnErrorAnswerOrNoneBecomesAServerFailureAndOneLogLineWithoutTheBody) {
    const struct {
        const char* name;
        FakeReply reply;
        // With no answer there is no HTTP status, and the failure carries -1.
        int status;
        // An absent body is nullopt, not a JSON null. A list is passed on as it came, not only an
        // object.
        std::optional<Json> body;
    } cases[] = {
        {"status 500 with a body", FakeReply::json(500, {{"detail", "broken"}}), 500, Json{{"detail", "broken"}}},
        {"status 404 without a body", FakeReply::empty(404), 404, std::nullopt},
        {"status 400 with a list", FakeReply::json(400, Json::array({"title is required"})), 400,
         Json::array({"title is required"})},
        {"no answer at all", FakeReply::dropped(), -1, std::nullopt},
    };
    for (const auto& op : kOperations) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(op.prefix) + c.name);
            // A new fixture for each run keeps scripted replies and recorded requests apart, and
            // its constructor points the HR host at its own server.
            HrmFixture f;
            f.server.on(op.method, op.path, c.reply);
            // Created after the fixture, so the count below is about the call and not about the
            // set-up.
            testing_support::LogCapture log;

            const common::FailurePtr failure = op.run(f);

            // A null pointer means that the call succeeded. This has to be an ASSERT because the
            // next lines dereference the pointer; it also ends the whole test, so later rows do
            // not run after it fails.
            ASSERT_TRUE(failure);
            ASSERT_TRUE(failure->is<common::ServerFailure>()) << failure->toString().toStdString();
            EXPECT_EQ(failure->as<common::ServerFailure>()->statusCode(), c.status);
            EXPECT_EQ(failure->as<common::ServerFailure>()->errorObject(), c.body);
            const QStringList lines = errorLines(log);
            ASSERT_EQ(lines.size(), 1) << log.all().toStdString();
            EXPECT_TRUE(lines.first().startsWith(QString::fromLatin1(op.prefix))) << lines.first().toStdString();
            // Searches the complete log and not just the error lines, so a request or response
            // line that quotes the text fails the test too.
            EXPECT_FALSE(log.contains(kSecret)) << log.all().toStdString();
        }
    }
}

// No reply is scripted because no request may reach the server: the 401 is produced on the
// client's side, and the operation still logs its one error line.
TEST(HrmFailures, WithoutTokensNothingIsSentAndEveryCallFailsWith401WithoutABody) {
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.prefix);
        HrmFixture f;
        // The fixture's constructor has stored tokens and built the clients already. Removing them
        // here works because the clients were given this same token store.
        await(f.parts.tokens->removeTokens());
        testing_support::LogCapture log;

        const common::FailurePtr failure = op.run(f);

        ASSERT_TRUE(failure && failure->is<common::ServerFailure>());
        EXPECT_EQ(failure->as<common::ServerFailure>()->statusCode(), 401);
        EXPECT_EQ(failure->as<common::ServerFailure>()->errorObject(), std::nullopt);
        EXPECT_TRUE(f.server.requests().isEmpty());
        const QStringList lines = errorLines(log);
        ASSERT_EQ(lines.size(), 1) << log.all().toStdString();
        EXPECT_TRUE(lines.first().startsWith(QString::fromLatin1(op.prefix)));
    }
}

// A refused connection must look to the caller just like a dropped one: status -1 and no body.
TEST(HrmFailures, AClosedPortGivesAServerFailureWithoutAStatus) {
    // Needed for its tokens, session and client parts. Its own repositories already hold the fake
    // server's address, so the test builds another one below.
    HrmFixture f;
    // Changes a copy, so the other hosts keep their values. The setting outlives this test, and
    // the next HrmFixture sets the hosts again in its constructor.
    common::ApiHosts hosts = common::ApiUrl::hosts();
    hosts.hrm = QStringLiteral("http://127.0.0.1:%1/hrm/").arg(testing_support::kClosedPort);
    common::ApiUrl::setHosts(hosts);
    // A client built now takes the closed address.
    hrm_data::TasksRepositoryImpl tasks(
        std::make_shared<hrm_data::TasksApiService>(hrm_data::HrmDataModule::getHrmDio(f.parts)));

    const auto failure = failureOf(await(tasks.getTasks({}, std::nullopt)));

    ASSERT_TRUE(failure && failure->is<common::ServerFailure>());
    EXPECT_EQ(failure->as<common::ServerFailure>()->statusCode(), -1);
    EXPECT_EQ(failure->as<common::ServerFailure>()->errorObject(), std::nullopt);
}

// The status is a success here but the body cannot be used, so the result is an OtherFailure
// instead of a ServerFailure. The rows also fix a difference in logging: getCandidate logs no
// error line, while getTasks and getOptions log one each.
TEST(HrmFailures, AnswersOfAnotherShape) {
    const struct {
        const char* name;
        QByteArray method;
        QString path;
        FakeReply reply;
        std::function<common::FailurePtr(HrmFixture&)> run;
        const char* logPrefix;  // none: nothing is logged
    } cases[] = {
        {"a candidate that is a list", "GET", "/hrm/candidates/3", FakeReply::json(200, Json::array({1, "two"})),
         [](HrmFixture& f) { return failureOf(await(f.candidates->getCandidate(3))); }, nullptr},
        {"a candidate that is empty", "GET", "/hrm/candidates/3", FakeReply::empty(200),
         [](HrmFixture& f) { return failureOf(await(f.candidates->getCandidate(3))); }, nullptr},
        {"a task page that is empty", "GET", "/hrm/tasks", FakeReply::empty(200),
         [](HrmFixture& f) { return failureOf(await(f.tasks->getTasks({}, std::nullopt))); }, "error on getTasks "},
        {"a task page whose next is an address", "GET", "/hrm/tasks",
         FakeReply::json(200, {{"count", 1}, {"next", "http://hr.test/tasks?page=2"}, {"results", Json::array()}}),
         [](HrmFixture& f) { return failureOf(await(f.tasks->getTasks({}, std::nullopt))); }, "error on getTasks "},
        {"an option list that is a list", "GET", "/hrm/users/list", FakeReply::json(200, Json::array()),
         [](HrmFixture& f) { return failureOf(await(f.tasks->getOptions(HrmOptionKind::users))); },
         "error on getOptions HrmOptionKind.users "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HrmFixture f;
        f.server.on(c.method, c.path, c.reply);
        testing_support::LogCapture log;

        const common::FailurePtr failure = c.run(f);

        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->is<common::OtherFailure>()) << failure->toString().toStdString();
        const QStringList lines = errorLines(log);
        if (!c.logPrefix) {
            EXPECT_TRUE(lines.isEmpty()) << log.all().toStdString();
        } else {
            ASSERT_EQ(lines.size(), 1) << log.all().toStdString();
            EXPECT_TRUE(lines.first().startsWith(QString::fromLatin1(c.logPrefix)));
        }
    }
    // Repeats the first row to look at the message, which is the received body as text with its
    // strings unquoted: [1, "two"] becomes [1, two].
    HrmFixture f;
    f.server.on("GET", "/hrm/candidates/3", FakeReply::json(200, Json::array({1, "two"})));
    const auto list = failureOf(await(f.candidates->getCandidate(3)));
    ASSERT_TRUE(list && list->is<common::OtherFailure>());
    EXPECT_EQ(list->as<common::OtherFailure>()->message(), QStringLiteral("[1, two]"));
}

// Once the server answers with a success status, createTask succeeds even if the body is no
// readable task; the optional inside is then empty. An id of 88 gives a task, while the text "88",
// or a valid id beside an owner whose id is the number 5, gives none.
TEST(HrmFailures, ACreatedTaskWithoutAReadableAnswerIsASuccessWithoutATask) {
    const struct {
        const char* name;
        FakeReply reply;
        bool task;
    } cases[] = {
        {"the task", FakeReply::json(201, {{"id", 88}, {"title", "Call back"}}), true},
        {"no id", FakeReply::json(201, {{"title", "Call back"}}), false},
        {"a null id", FakeReply::json(201, {{"id", nullptr}}), false},
        {"a text id", FakeReply::json(201, {{"id", "88"}, {"title", "Call back"}}), false},
        {"an owner with a numeric id", FakeReply::json(201, {{"id", 88}, {"owner", {{"id", 5}}}}), false},
        {"a list", FakeReply::json(201, Json::array({88})), false},
        {"no body", FakeReply::empty(204), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HrmFixture f;
        f.server.on("POST", "/hrm/tasks", c.reply);
        testing_support::LogCapture log;

        const auto created = await(f.tasks->createTask({"Call back", 1, 7, "", {}, {}, {}}));

        ASSERT_TRUE(created.isRight());
        EXPECT_EQ(created.right().has_value(), c.task);
        if (c.task) EXPECT_EQ(created.right()->id, 88);
        // An unreadable answer leaves no error line here, unlike an unreadable task page.
        EXPECT_TRUE(errorLines(log).isEmpty()) << log.all().toStdString();
    }
}

TEST(HrmRegistration, WiringBuildsNothingUntilTheFirstLookupAndEveryLookupOfTheClientIsNew) {
    common::ServiceLocator locator;
    // Nothing the clients need is registered yet: wiring must not reach for it.
    hrm_data::initHrmDi(locator);
    // The lookup runs the client's factory, which needs network parts that are not registered yet.
    // Only the lookup throws; the wiring before it went through.
    EXPECT_THROW(locator.get<common::HttpClient>(hrm_data::kHrmDio), std::exception);

    // Registered after the HR wiring on purpose: the same lookup now works because the factory
    // finds its parts when it is called.
    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    const auto first = locator.get<common::HttpClient>(hrm_data::kHrmDio);
    const auto second = locator.get<common::HttpClient>(hrm_data::kHrmDio);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->interceptors().size(), 4);
    EXPECT_EQ(first->options().connectTimeout, std::chrono::seconds(60));
    EXPECT_EQ(first->options().receiveTimeout, std::chrono::seconds(120));
    EXPECT_EQ(first->options().sendTimeout, std::chrono::seconds(60));
    // Compared with the current hosts and not with a literal, since fixtures of earlier tests in
    // the same process may have changed them.
    EXPECT_EQ(first->options().baseUrl, common::ApiUrl::hosts().hrm);

    // Unlike the client, services, repositories and the use case are shared: two lookups return
    // the same instance.
    EXPECT_EQ(locator.get<hrm_data::CandidatesApiService>(), locator.get<hrm_data::CandidatesApiService>());
    EXPECT_EQ(locator.get<hrm_data::TasksApiService>(), locator.get<hrm_data::TasksApiService>());
    EXPECT_EQ(locator.get<CandidatesRepository>(), locator.get<CandidatesRepository>());
    EXPECT_EQ(locator.get<TasksRepository>(), locator.get<TasksRepository>());
    EXPECT_EQ(locator.get<GetTasksUseCase>(), locator.get<GetTasksUseCase>());
}
