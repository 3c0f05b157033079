#include <gtest/gtest.h>

#include "squad_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using namespace squad_data;
using squad_domain::AgentRunEntity;
using squad_domain::ResumeAgentRunParams;
using squad_domain::StartAgentRunParams;
using testing_support::await;
using testing_support::FakeReply;

namespace {

const FakeReply kRunAnswer = FakeReply::json(200, {{"run_id", "r1"}, {"thread_id", "t1"}, {"status", "queued"}});

class SquadRunsTest : public ::testing::Test, protected SquadFixture {};

}  // namespace

TEST_F(SquadRunsTest, StartBodiesGoOutByteForByte) {
    const struct {
        const char* name;
        StartAgentRunParams params;
        QByteArray body;
    } cases[] = {
        {"a new conversation has no thread id",
         {"ag-1", std::nullopt, "Hi", "en", "Europe/Bucharest", {}},
         R"({"agent_id":"ag-1","message":"Hi","language":"en","timezone":"Europe/Bucharest","file_ids":[],"stream":false})"},
        {"a conversation goes on with its thread and files",
         {"ag-1", "th-9", "Next \"step\"", "ro", "", {"f1", "f2"}},
         R"({"agent_id":"ag-1","thread_id":"th-9","message":"Next \"step\"","language":"ro","timezone":"",)"
         R"("file_ids":["f1","f2"],"stream":false})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.on("POST", "/squad/api/chat/", kRunAnswer);
        const auto run = await(chat->startRun(c.params));
        ASSERT_TRUE(run.isRight());
        EXPECT_EQ(run.right(), (AgentRunEntity{"r1", "t1"}));
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].body, c.body);
        EXPECT_EQ(server.requests()[0].header("SAAS-APP-TOKEN"), "app-squad");
    }
}

TEST_F(SquadRunsTest, ResumeBodiesGoOutByteForByte) {
    const struct {
        const char* name;
        ResumeAgentRunParams params;
        QByteArray body;
    } cases[] = {
        {"an answer to a question carries the chosen options",
         {"ap-1", std::nullopt, {"Tuesday"}, "en", "UTC"},
         R"({"approval_id":"ap-1","action":"answer","overrides":{"selected":["Tuesday"],"other":""},)"
         R"("language":"en","timezone":"UTC","stream":false})"},
        {"an action answer has no overrides",
         {"ap-2", "accept_always", {}, "en", "UTC"},
         R"({"approval_id":"ap-2","action":"accept_always","language":"en","timezone":"UTC","stream":false})"},
        {"an approval without an id",
         {"", "reject", {}, "de", "Europe/Berlin"},
         R"({"approval_id":"","action":"reject","language":"de","timezone":"Europe/Berlin","stream":false})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.on("POST", "/squad/api/chat/resume/", kRunAnswer);
        ASSERT_TRUE(await(chat->resumeRun(c.params)).isRight());
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].body, c.body);
    }
}

TEST_F(SquadRunsTest, TheAnswerNamesTheRunOrTheCallFails) {
    const struct {
        const char* name;
        FakeReply reply;
        std::optional<AgentRunEntity> run;
        std::optional<QString> other;  // the OtherFailure's message
        int status;                    // of a ServerFailure
        std::optional<Json> errorBody;
        bool logged;
    } cases[] = {
        {"numbers read as their digits",
         FakeReply::json(201, {{"run_id", 42}, {"thread_id", 7}}),
         AgentRunEntity{"42", "7"},
         {},
         0,
         {},
         false},
        {"no thread id", FakeReply::json(200, {{"run_id", "r1"}}), {}, "{run_id: r1}", 0, {}, false},
        {"an empty thread id",
         FakeReply::json(200, {{"run_id", "r1"}, {"thread_id", ""}}),
         {},
         "{run_id: r1, thread_id: }",
         0,
         {},
         false},
        {"a null run id",
         FakeReply::json(200, {{"run_id", nullptr}, {"thread_id", "t"}}),
         {},
         "{run_id: null, thread_id: t}",
         0,
         {},
         false},
        {"a list", FakeReply::json(200, Json::array({"r1", "t1"})), {}, "[r1, t1]", 0, {}, false},
        {"a text", FakeReply::text(200, "queued"), {}, "queued", 0, {}, false},
        {"an error answer",
         FakeReply::json(429, {{"detail", "slow down"}}),
         {},
         {},
         429,
         Json{{"detail", "slow down"}},
         true},
        {"no answer", FakeReply::dropped(), {}, {}, -1, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", "/squad/api/chat/", c.reply);
        testing_support::LogCapture log;
        const auto result = await(chat->startRun({"ag-1", std::nullopt, "secret plan", "en", "UTC", {}}));
        if (c.run) {
            ASSERT_TRUE(result.isRight());
            EXPECT_EQ(result.right(), *c.run);
        } else if (c.other) {
            EXPECT_EQ(otherMessage(failureOf(result)), c.other);
        } else {
            ASSERT_TRUE(serverFailure(failureOf(result)));
            EXPECT_EQ(serverFailure(failureOf(result))->statusCode(), c.status);
            EXPECT_EQ(serverFailure(failureOf(result))->errorObject(), c.errorBody);
        }
        EXPECT_EQ(log.lines().filter("error on agent run ").size(), c.logged ? 1 : 0);
        EXPECT_FALSE(log.contains("secret plan"));
    }
}

TEST_F(SquadRunsTest, ACancelPostsWithoutABodyAndSucceedsWhateverTheAnswerHolds) {
    server.on("POST", "/squad/api/runs/42/cancel/", FakeReply::text(200, "not json"));
    // Routes match the decoded path; the request went out with one encoded segment.
    server.on("POST", "/squad/api/runs/a/b/cancel/", FakeReply::empty(204));
    EXPECT_EQ(await(chat->cancelRun("42")).right(), true);
    EXPECT_EQ(await(chat->cancelRun("a/b")).right(), true);
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(server.requests()[0].body.isEmpty());
    EXPECT_EQ(server.requests()[1].encodedPath, "/squad/api/runs/a%2Fb/cancel/");

    testing_support::LogCapture log;
    server.on("POST", "/squad/api/runs/9/cancel/", FakeReply::json(409, {{"detail", "finished"}}));
    EXPECT_EQ(serverFailure(failureOf(await(chat->cancelRun("9"))))->statusCode(), 409);
    EXPECT_EQ(log.lines().filter("error on cancelRun ").size(), 1);

    server.clearRequests();
    for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")})
        EXPECT_TRUE(otherMessage(failureOf(await(chat->cancelRun(id))))) << id.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}
