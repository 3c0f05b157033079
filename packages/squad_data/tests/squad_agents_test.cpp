/*
 * Drives the agents repository against a fake HTTP server and a store in a temporary folder, and
 * checks what callers, stream watchers and the store see. Tests set a reply for a route, run one
 * call to its end with await, then compare its result, the lists recorded from the stream or the
 * stored boxes. A sync replaces the stored list as a whole or, on failure, leaves it alone, while
 * reading one agent by id does not touch the store. Deliveries to watchers come through the event
 * loop, so tests wait for them or flush pending events before counting.
 */
#include <gtest/gtest.h>

#include "squad_data/dto/squad_mappers.h"
#include "squad_fixture.h"
#include "store/box.h"
#include "testing/log_capture.h"

using common::Json;
using namespace squad_data;
using squad_domain::AgentEntity;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

Json agent(const char* id, const char* name) { return Json{{"id", id}, {"name", name}, {"model", "gpt"}}; }

QStringList idsOf(const QList<AgentEntity>& agents) {
    QStringList ids;
    for (const auto& a : agents) ids << a.agentId;
    return ids;
}

class SquadAgentsTest : public ::testing::Test, protected SquadFixture {
protected:
    void answerAgents(FakeReply reply) { server.on("GET", "/squad/api/agents/", std::move(reply)); }
};

}  // namespace

TEST_F(SquadAgentsTest, EachSyncGivesWatchersExactlyOneNewListInTheServicesOrder) {
    Recorder recorder(agents->streamAgents());
    ASSERT_TRUE(processEventsUntil([&] { return recorder.values.size() == 1; }));
    EXPECT_TRUE(recorder.values[0].isEmpty());  // before the first sync

    testing_support::LogCapture log;
    answerAgents(FakeReply::json(200, Json::array({agent("c", "Cy"), agent("a", "Ann"), agent("b", "Bo")})));
    ASSERT_TRUE(await(agents->syncAgents()).isRight());
    EXPECT_TRUE(log.contains("syncAgents 3"));
    answerAgents(FakeReply::json(200, Json::array({agent("d", "Dee"), agent("c", "Cy")})));
    ASSERT_TRUE(await(agents->syncAgents()).isRight());
    answerAgents(FakeReply::json(200, Json::array()));
    ASSERT_TRUE(await(agents->syncAgents()).isRight());
    // One list from the start plus one from each of the three syncs makes four. The flush
    // afterwards gives a surplus fifth list the chance to arrive, which the comparison below would
    // then show.
    ASSERT_TRUE(processEventsUntil([&] { return recorder.values.size() == 4; }));
    flushEvents();

    QList<QStringList> lists;
    for (const auto& list : recorder.values) lists << idsOf(list);
    // The second sync moves "c" from first to second place, so a store that kept known agents in
    // their old position would give c, d and fail.
    EXPECT_EQ(lists, (QList<QStringList>{{}, {"c", "a", "b"}, {"d", "c"}, {}}));
    // The empty answer is a valid list of no agents, so it clears the store instead of being
    // ignored.
    EXPECT_EQ(await(store::Box<AgentBox>(store, agentBoxSchema()).count()), 0);
}

TEST_F(SquadAgentsTest, AFailedSyncLeavesTheStoredCopyAsItWas) {
    answerAgents(FakeReply::json(200, Json::array({agent("a", "Ann")})));
    ASSERT_TRUE(await(agents->syncAgents()).isRight());
    // The rows with status 0 arrive with HTTP 200 but a body that cannot be read as an agent list;
    // -1 is the status reported when the connection ends without an answer.
    const struct {
        const char* name;
        FakeReply reply;
        int status;  // 0: an OtherFailure
    } cases[] = {
        {"a numeric id in one agent", FakeReply::json(200, Json::array({agent("b", "Bo"), Json{{"id", 7}}})), 0},
        {"a text skill count", FakeReply::json(200, Json::array({Json{{"skill_count", "2"}}})), 0},
        {"a voice flag that is no bool",
         FakeReply::json(200, Json::array({Json{{"settings", {{"voice", {{"enabled", "yes"}}}}}}})), 0},
        {"an element that is no object", FakeReply::json(200, Json::array({"a"})), 0},
        {"an object instead of a list", FakeReply::json(200, agent("b", "Bo")), 0},
        {"no body", FakeReply::empty(200), 0},
        {"an error answer", FakeReply::json(500, {{"detail", "down"}}), 500},
        {"no answer", FakeReply::dropped(), -1},
    };
    // The cases share one store and do not seed it again, so the record "a" has to survive all of
    // them in turn.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerAgents(c.reply);
        testing_support::LogCapture log;
        const auto failure = failureOf(await(agents->syncAgents()));
        ASSERT_TRUE(failure);
        if (c.status == 0)
            EXPECT_TRUE(failure->is<common::OtherFailure>());
        else
            EXPECT_EQ(serverFailure(failure)->statusCode(), c.status);
        EXPECT_FALSE(log.contains("error on"));  // the agents' operations log no failure
        const auto stored = await(store::Box<AgentBox>(store, agentBoxSchema()).getAll());
        // The first row also holds a readable agent "b" before the broken one. Finding only "a"
        // shows that no part of a bad list is written.
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].agentId, "a");
    }
}

TEST_F(SquadAgentsTest, AgentRecordsMapToEntities) {
    // Absent, null and incomplete settings all end as the entity's defaults; autoplay alone does
    // not turn the voice flag on.
    const struct {
        const char* name;
        Json wire;
        AgentEntity expected;
    } cases[] = {
        {"nothing but an empty object", Json::object(), AgentEntity{}},
        {"every field",
         Json{{"id", "ag-1"},
              {"name", "Scout"},
              {"description", "Finds leads"},
              {"system_prompt", "Be brief"},
              {"avatar_url", "https://a.test/s.png"},
              {"model", "gpt"},
              {"application", "crm"},
              {"skill_count", 4},
              {"settings", {{"voice", {{"enabled", true}, {"autoplay", true}, {"input_enabled", true}}}}},
              {"kind", "voice"}},
         AgentEntity{"ag-1", "Scout", "Finds leads", "Be brief", "https://a.test/s.png", "gpt", "crm", 4, true,
                     "voice"}},
        {"a fractional skill count is cut", Json{{"skill_count", 2.9}}, AgentEntity{.skillCount = 2}},
        {"nulls read as absent", Json{{"id", nullptr}, {"description", nullptr}, {"settings", nullptr}}, AgentEntity{}},
        {"settings without voice", Json{{"settings", Json::object()}}, AgentEntity{}},
        {"voice without enabled", Json{{"settings", {{"voice", {{"autoplay", true}}}}}}, AgentEntity{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toEntity(toBox(AgentApiDto::fromJson(c.wire))), c.expected);
        // The writer gives back what the reader read.
        const AgentApiDto dto = AgentApiDto::fromJson(c.wire);
        EXPECT_EQ(AgentApiDto::fromJson(dto.toJson()), dto);
    }
    // The stored record keeps "absent" apart from 0 and false.
    const AgentBox box = toBox(AgentApiDto::fromJson(Json::object()));
    EXPECT_FALSE(box.skillCount.has_value());
    // An empty optional would not compare equal to false, so missing settings are stored as a
    // definite false while the missing skill count stays empty.
    EXPECT_EQ(box.voiceEnabled, false);
}

TEST_F(SquadAgentsTest, ReadingOneAgentLeavesTheStoreAndTheStreamAlone) {
    answerAgents(FakeReply::json(200, Json::array({agent("a", "Ann")})));
    ASSERT_TRUE(await(agents->syncAgents()).isRight());
    Recorder recorder(agents->streamAgents());
    ASSERT_TRUE(processEventsUntil([&] { return recorder.values.size() == 1; }));
    server.on("GET", "/squad/api/agents/x/y/", FakeReply::json(200, agent("x/y", "Slashed")));

    const auto read = await(agents->getAgent("x/y"));

    ASSERT_TRUE(read.isRight());
    EXPECT_EQ(read.right().title, "Slashed");
    // The slash inside the id must be sent as %2F. Left as it is, it would split the id into two
    // path segments. The route above is set with the decoded path.
    EXPECT_EQ(server.requests().last().encodedPath, "/squad/api/agents/x%2Fy/");
    flushEvents();
    EXPECT_EQ(recorder.values.size(), 1);
    EXPECT_EQ(await(store::Box<AgentBox>(store, agentBoxSchema()).count()), 1);

    // Ids that would name another resource are refused before sending.
    server.clearRequests();
    for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        const auto refused = await(agents->getAgent(id));
        EXPECT_TRUE(otherMessage(failureOf(refused))) << id.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
    // An ordinary id does reach the service, and its 404 comes back as a server failure, unlike
    // the 404 for the default agent, which counts as success.
    server.on("GET", "/squad/api/agents/gone/", FakeReply::json(404, {{"detail", "Not found."}}));
    EXPECT_EQ(serverFailure(failureOf(await(agents->getAgent("gone"))))->statusCode(), 404);
}

TEST_F(SquadAgentsTest, TheDefaultAgent) {
    // No default agent is a normal result: a 404 and a 200 without the "agent" key both give an
    // empty optional on the success side. For the 500 row the expected value is not compared.
    const struct {
        const char* name;
        FakeReply reply;
        std::optional<squad_domain::DefaultAgentEntity> expected;
        int failureStatus;  // 0: success
    } cases[] = {
        {"an answer with an agent",
         FakeReply::json(200, {{"agent", agent("a", "Ann")},
                               {"source", "workspace"},
                               {"workspace_agent_id", "a"},
                               {"personal_agent_id", nullptr}}),
         squad_domain::DefaultAgentEntity{{.agentId = "a", .title = "Ann", .model = "gpt"}, "workspace", "a", {}}, 0},
        {"an answer without an agent", FakeReply::json(200, {{"source", "none"}}), std::nullopt, 0},
        {"404", FakeReply::json(404, {{"detail", "No default agent."}}), std::nullopt, 0},
        {"500", FakeReply::json(500, {{"detail", "down"}}), std::nullopt, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "/squad/api/agents/default/", c.reply);
        const auto result = await(agents->getDefaultAgent());
        if (c.failureStatus) {
            EXPECT_EQ(serverFailure(failureOf(result))->statusCode(), c.failureStatus);
        } else {
            ASSERT_TRUE(result.isRight());
            EXPECT_EQ(result.right(), c.expected);
        }
    }
}
