/*
 * Feeds lifecycle answers to the repository through the fake server and checks the tree of
 * domains, pipelines and stages that comes out: which domains stay, how each level is sorted, and
 * what stands in for missing names, colours and numbers. Most tests go through domainsOf, which
 * makes one request on a fresh fixture. Others build the entity or the wire records directly, to
 * test the default pipeline and writing back without a server. Missing keys are mostly forgiven,
 * while a wrong kind anywhere makes the whole answer a failure.
 */
#include <gtest/gtest.h>

#include "crm_data/models/crm_lifecycle_api_dto.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using crm_domain::CrmLifecycleDomainEntity;
using crm_domain::CrmStageKind;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// On a failed request this records a test failure and returns an empty list, so a caller should
// assert the size before it indexes. It also holds the request to its form: exactly one, with no
// query.
QList<CrmLifecycleDomainEntity> domainsOf(const char* text) {
    CrmFixture f;
    f.server.on("GET", "/crm/lifecycle/domains", FakeReply::json(200, common::parseJson(text)));
    const auto result = await(f.lifecycle->getDomains());
    EXPECT_TRUE(result.isRight()) << text;
    EXPECT_EQ(f.server.requests().size(), 1);
    EXPECT_TRUE(f.server.requests().first().query.isEmpty());
    return result.isRight() ? result.right() : QList<CrmLifecycleDomainEntity>();
}

TEST(CrmLifecycle, DomainsAreTheEnabledOnesByPosition) {
    EXPECT_TRUE(domainsOf("[]").isEmpty());
    // Domain 2 is dropped because enabled is false, while a missing or null enabled keeps a
    // domain. The positions of the rest are 2, 0 and 1, which gives the order 3, 4, 1.
    const auto domains = domainsOf(R"([
        {"id": 1, "position": 2, "enabled": true, "key": "b"},
        {"id": 2, "enabled": false, "position": 0},
        {"id": 3, "key": "a"},
        {"id": 4, "position": 1, "enabled": null}])");
    ASSERT_EQ(domains.size(), 3);
    EXPECT_EQ(domains[0].id, 3);  // no position counts as 0
    EXPECT_EQ(domains[1].id, 4);
    EXPECT_EQ(domains[2].id, 1);
}

TEST(CrmLifecycle, NamesColoursAndTheLeadDomain) {
    // The positions follow the ids, so sorting leaves the order alone and domains[n] is the record
    // with id n + 1.
    const auto domains = domainsOf(R"([
        {"id": 1, "position": 1},
        {"id": 2, "position": 2, "key": "deals", "color": ""},
        {"id": 3, "position": 3, "key": "k", "label": "Leads", "record_name": "Lead", "color": " ",
         "engagement_types": [{"system_kind": "DEAL"}, {"system_kind": "LEAD"}]},
        {"id": 4, "position": 4, "engagement_types": [{"system_kind": "lead"}, {}]},
        {"id": 5, "position": 5, "engagement_types": [], "color": "#12AB34"}])");
    ASSERT_EQ(domains.size(), 5);
    EXPECT_EQ(domains[0].toString(),
              "CrmLifecycleDomainEntity(id: 1, key: , label: , recordName: , recordNamePlural: , color: null, "
              "position: 1, isLead: false, pipelines: [])");
    // The key stands in for all three names when neither label nor record_name is given.
    EXPECT_EQ(domains[1].label, "deals");
    EXPECT_EQ(domains[1].recordName, "deals");
    EXPECT_EQ(domains[1].recordNamePlural, "deals");
    // An empty colour counts as none, but the single blank of domain 3 is kept as it is: the text
    // is not trimmed.
    EXPECT_EQ(domains[1].color, std::nullopt);
    EXPECT_EQ(domains[2].label, "Leads");
    EXPECT_EQ(domains[2].recordName, "Lead");
    // The plural comes from the label "Leads", not from the record name "Lead".
    EXPECT_EQ(domains[2].recordNamePlural, "Leads");
    EXPECT_EQ(domains[2].color, " ");
    // One matching engagement type is enough, even in second place after "DEAL". The match is
    // exact, so the "lead" of domain 4 does not count.
    EXPECT_TRUE(domains[2].isLead);
    EXPECT_FALSE(domains[3].isLead);
    EXPECT_FALSE(domains[4].isLead);
    EXPECT_EQ(domains[4].color, "#12AB34");
}

TEST(CrmLifecycle, PipelinesAndStagesInNumericOrder) {
    // The order values are texts but must sort as numbers. Sorted as texts, the pipelines "10",
    // "2", "1" would come out as 12, 10, 11 instead of 12, 11, 10, and stage 2 with "10" would
    // land before stage 1 with "2".
    const auto domains = domainsOf(R"([{"id": 1, "pipelines": [
        {"id": 10, "code": "c", "order": "10", "is_default": true, "stages": [
            {"id": 1, "order": "2", "kind": "WON", "probability": " 25.50 ", "name": "Two"},
            {"id": 2, "order": "10", "kind": "won", "probability": "", "code": "ten"},
            {"id": 3, "order": "1.5", "kind": "CONVERTED", "probability": "abc"},
            {"id": 4, "order": "3", "kind": "LOST"},
            {"id": 5, "order": "4", "kind": "OPEN", "is_default": true}]},
        {"id": 11, "name": "B", "order": "2", "is_default": true, "requires_outcome_reason": true,
         "handoff_pipeline": 10, "handoff_stage": 7.9},
        {"id": 12, "name": "A", "order": "1"}]}])");
    ASSERT_EQ(domains.size(), 1);
    const auto& pipelines = domains[0].pipelines;
    ASSERT_EQ(pipelines.size(), 3);
    EXPECT_EQ(pipelines[0].id, 12);
    EXPECT_EQ(pipelines[1].id, 11);
    EXPECT_EQ(pipelines[2].id, 10);
    EXPECT_EQ(pipelines[2].name, "c");  // named by its code
    EXPECT_TRUE(pipelines[0].stages.isEmpty());
    EXPECT_TRUE(pipelines[1].requiresOutcomeReason);
    EXPECT_EQ(pipelines[1].handoffPipelineId, 10);
    // The fraction is cut off, not rounded: 7.9 gives 7.
    EXPECT_EQ(pipelines[1].handoffStageId, 7);
    // Pipeline 10 is marked as default too and comes first in the answer, but its order 10 sorts
    // behind the 2 of pipeline 11.
    EXPECT_EQ(domains[0].defaultPipeline()->id, 11);  // the first default after sorting
    const auto& stages = pipelines[2].stages;
    ASSERT_EQ(stages.size(), 5);
    // The orders are 1.5, 2, 3, 4 and 10, the fraction included; a reader for whole numbers only
    // would misplace stage 3.
    EXPECT_EQ((QList<qint64>{stages[0].id, stages[1].id, stages[2].id, stages[3].id, stages[4].id}),
              (QList<qint64>{3, 1, 4, 5, 2}));
    EXPECT_EQ(stages[0].kind, CrmStageKind::converted);
    // The text "abc" is no number and counts as 0 without failing the tree.
    EXPECT_EQ(stages[0].probability, 0);
    EXPECT_EQ(stages[1].kind, CrmStageKind::won);
    // Blanks around the number are allowed: " 25.50 " reads as 25.5.
    EXPECT_EQ(stages[1].probability, 25.5);
    EXPECT_EQ(stages[2].kind, CrmStageKind::lost);
    EXPECT_EQ(stages[3].kind, CrmStageKind::open);
    EXPECT_EQ(stages[4].kind, CrmStageKind::open);  // "won" in lower case
    EXPECT_EQ(stages[4].name, "ten");
    EXPECT_EQ(stages[1].toString(),
              "CrmStageEntity(id: 1, name: Two, code: , color: null, kind: CrmStageKind.won, probability: 25.5, "
              "order: 2, isDefault: false)");
}

TEST(CrmLifecycle, TheDefaultPipeline) {
    // Three cases in turn: no pipelines give none, pipelines without a mark give the first, and of
    // several marked ones the first marked wins over the unmarked one before it.
    CrmLifecycleDomainEntity domain;
    EXPECT_EQ(domain.defaultPipeline(), std::nullopt);
    domain.pipelines = {{.id = 1}, {.id = 2}};
    EXPECT_EQ(domain.defaultPipeline()->id, 1);
    domain.pipelines = {{.id = 1}, {.id = 2, .isDefault = true}, {.id = 3, .isDefault = true}};
    EXPECT_EQ(domain.defaultPipeline()->id, 2);
}

// A number where the service writes texts, a missing id or an element of
// the wrong kind fails the whole tree.
TEST(CrmLifecycle, AWrongKindAnywhereFailsTheTree) {
    // Each answer has one thing wrong, so a row that passes by mistake points to one rule. A good
    // neighbour does not save the list: in [{"id": 1}, 2] the first domain is lost as well. The
    // last two rows have the wrong kind at the top, an object and a null where a list is needed.
    const char* answers[] = {
        R"([{"id": 1, "pipelines": [{"id": 2, "stages": [{"id": 3, "probability": 25.5}]}]}])",
        R"([{"id": 1, "pipelines": [{"id": 2, "stages": [{"id": 3, "order": 1}]}]}])",
        R"([{"id": 1, "pipelines": [{"id": 2, "order": 1}]}])",
        R"([{"id": 1, "pipelines": [{"id": 2, "stages": [{"name": "no id"}]}]}])",
        R"([{"id": 1, "pipelines": [{"name": "no id"}]}])",
        R"([{"key": "no id"}])",
        R"([{"id": null}])",
        R"([{"id": 1}, 2])",
        R"([{"id": 1, "enabled": "yes"}])",
        R"({"results": []})",
        R"(null)",
    };
    for (const char* answer : answers) {
        CrmFixture f;
        f.server.on("GET", "/crm/lifecycle/domains", FakeReply::json(200, common::parseJson(answer)));
        testing_support::LogCapture log;
        const auto result = await(f.lifecycle->getDomains());
        ASSERT_TRUE(result.isLeft()) << answer;
        EXPECT_TRUE(result.left()->is<common::OtherFailure>()) << answer;
        // The failure is logged once for the whole request, however deep in the tree the wrong
        // value sits.
        EXPECT_EQ(log.lines().filter("error on getDomains ").size(), 1) << answer;
    }
}

TEST(CrmLifecycle, WireRecordsWriteEveryKeyInOrderAndReadBackEqual) {
    const Json stage = common::parseJson(R"({"id": 3, "name": "Won", "kind": "WON", "extra": 1})");
    // The unknown key "extra" is dropped on reading, and keys that were absent are written as
    // null, in the fixed order of the record and not that of the input.
    const auto dto = crm_data::CrmStageApiDto::fromJson(stage);
    EXPECT_EQ(
        dto.toJson().dump(),
        R"({"id":3,"name":"Won","code":null,"color":null,"kind":"WON","probability":null,"order":null,"is_default":null})");
    const Json domain = common::parseJson(
        R"({"id": 1, "pipelines": [{"id": 2, "stages": [{"id": 3}]}], "engagement_types": [{"system_kind": "LEAD"}]})");
    const auto read = crm_data::CrmLifecycleDomainApiDto::fromJson(domain);
    // Writing turns absent keys into nulls, so equality here also shows that null and absent read
    // as the same thing, down to the nested stage.
    EXPECT_EQ(crm_data::CrmLifecycleDomainApiDto::fromJson(read.toJson()), read);
    EXPECT_EQ(qHash(crm_data::CrmLifecycleDomainApiDto::fromJson(read.toJson())), qHash(read));
    auto other = read;
    // The copy differs only in one stage's isDefault, unset before and false now. The two must
    // count as different, and the comparison has to reach through both nested lists to see it.
    other.pipelines->first().stages->first().isDefault = false;
    EXPECT_NE(other, read);
    EXPECT_TRUE(read.toString().startsWith("CrmLifecycleDomainApiDto(id: 1, key: null,"));
}

}  // namespace
