/*
 * Checks how the repository operations fail, against a fake server. The first test runs every
 * operation in kOperations with every bad answer and expects a ServerFailure, one log line and no
 * trace of the sent data in the log. The second removes the tokens and expects a 401 without any
 * request being made. Both work through Operation::run, which reduces results of different types
 * to a plain failure pointer.
 */
#include <gtest/gtest.h>

#include "testing/bad_answers.h"
#include "testing/log_capture.h"
#include "tms_fixture.h"

using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using namespace tms_domain;

namespace {

// One repository call together with the request it makes. Method and path tell the fake server
// which request to answer with the bad reply, so they must match what the API service really
// sends.
struct Operation {
    // Ends with a space, so that the check matches the full operation name and not just the start
    // of a longer one.
    const char* prefix;
    QByteArray method;
    QString path;
    std::function<common::FailurePtr(TmsFixture&)> run;  // the failure, or null on success
};

// Drops the value type of the result, so that operations returning different entities fit into one
// table.
template <class T>
common::FailurePtr failureOf(const common::Result<T>& result) {
    return result.isLeft() ? result.left() : nullptr;
}

// Sent as a project name by createProject; the test then looks for it in the log.
const QString kSecret = QStringLiteral("Project Nightjar");

// The second test picks its entry by index, so a row added before getTasks would change which
// operation it runs. The id 424242 in updateTask is chosen to be easy to find, and the log is
// searched for it too.
const QList<Operation> kOperations = {
    {"error on getProjects ", "GET", "/tms/projects/projects/",
     [](TmsFixture& f) { return failureOf(await(f.projects->getProjects(1))); }},
    {"error on createProject ", "POST", "/tms/projects/projects/",
     [](TmsFixture& f) { return failureOf(await(f.projects->createProject({.name = kSecret, .key = "nj"}))); }},
    {"error on getUsers ", "GET", "/tms/users/users/",
     [](TmsFixture& f) { return failureOf(await(f.users->getUsers(1, ""))); }},
    {"error on getTasks ", "GET", "/tms/tasks/tasks/",
     [](TmsFixture& f) { return failureOf(await(f.tasks->getTasks(1, 2))); }},
    {"error on updateTask ", "PATCH", "/tms/tasks/tasks/5/",
     [](TmsFixture& f) { return failureOf(await(f.tasks->updateTask(5, QList<qint64>{424242}, {}, {}))); }},
    {"error on getStatuses ", "GET", "/tms/tasks/statuses/",
     [](TmsFixture& f) { return failureOf(await(f.tasks->getStatuses())); }},
    {"error on getMyTasksSummary ", "GET", "/tms/tasks/my-tasks/summary/",
     [](TmsFixture& f) { return failureOf(await(f.tasks->getMyTasksSummary())); }},
};

}  // namespace

// Seven operations times five answers give 35 runs. A case's status of -1 stands for a failure
// without a usable answer, and its body is what errorObject must return, or nullopt.
TEST(TmsFailures, AnAnswerOrItsAbsenceBecomesAServerFailureAndOneLogLine) {
    const struct {
        const char* name;
        FakeReply reply;
        int status;
        std::optional<Json> body;
    } cases[] = {
        {"status 500 with a body", FakeReply::json(500, {{"detail", "broken"}}), 500, Json{{"detail", "broken"}}},
        {"status 404 without a body", FakeReply::empty(404), 404, std::nullopt},
        {"no answer at all", FakeReply::dropped(), -1, std::nullopt},
        // Answers a service should never send: read as failures, not as a crash or a stall.
        {"100,000 nested lists", testing_support::jsonText(testing_support::nestedLists(100'000)), -1, std::nullopt},
        {"longer than an answer may be", testing_support::jsonText(testing_support::longerThanTheLimit()), -1,
         std::nullopt},
    };
    for (const auto& op : kOperations) {
        for (const auto& c : cases) {
            // Names the operation and the case in a failure message, as the assertions below are
            // shared by all runs.
            SCOPED_TRACE(std::string(op.prefix) + c.name);
            // A new fixture for each run keeps replies and tokens of one case from affecting the
            // next.
            TmsFixture f;
            f.server.on(op.method, op.path, c.reply);
            // Created before the call, so that the line logged while the operation runs is
            // captured.
            testing_support::LogCapture log;

            const common::FailurePtr failure = op.run(f);

            // The pointer is used below, so this must be an ASSERT. A failed ASSERT ends the whole
            // test, and the remaining combinations are then not run.
            ASSERT_TRUE(failure);
            ASSERT_TRUE(failure->is<common::ServerFailure>());
            EXPECT_EQ(failure->as<common::ServerFailure>()->statusCode(), c.status);
            EXPECT_EQ(failure->as<common::ServerFailure>()->errorObject(), c.body);
            const QStringList lines = log.lines().filter(QStringLiteral("error on "));
            // Exactly one line is expected: none would hide the failure, and two would mean that
            // it was reported twice. The check also guards the call to first() below.
            ASSERT_EQ(lines.size(), 1) << log.all().toStdString();
            EXPECT_TRUE(lines.first().startsWith(QString::fromLatin1(op.prefix))) << lines.first().toStdString();
            // What was sent stays out of the log.
            EXPECT_FALSE(log.contains(kSecret));
            // Both searches are made for every operation, though the name is sent only by
            // createProject and the id only by updateTask.
            EXPECT_FALSE(log.contains(QStringLiteral("424242")));
        }
    }
}

TEST(TmsFailures, WithoutTokensNothingIsSentAndTheCallFailsWith401) {
    TmsFixture f;
    // Has to be done before the call, since the fixture is expected to start with tokens in place.
    await(f.parts.tokens->removeTokens());

    // Index 3 is getTasks, counting from 0.
    const common::FailurePtr failure = kOperations[3].run(f);

    ASSERT_TRUE(failure && failure->is<common::ServerFailure>());
    EXPECT_EQ(failure->as<common::ServerFailure>()->statusCode(), 401);
    // With no request seen by the server, the 401 checked above must have been produced on the
    // client's side.
    EXPECT_TRUE(f.server.requests().isEmpty());
}
