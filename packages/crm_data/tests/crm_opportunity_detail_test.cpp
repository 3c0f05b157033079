/*
 * Checks how one opportunity and what hangs on it are read: its detail, custom fields, people,
 * links, stages and product lines. Reading is lenient: an odd value falls back or is dropped by
 * itself, and a detail is refused only when it is no object or has no usable id. Some tests go
 * through the repository and a scripted server, which also covers the query and the log; others
 * hand JSON text straight to the static parsers.
 */
#include <gtest/gtest.h>

#include "crm_data/modules/opportunities/crm_opportunities_repository_impl.h"
#include "crm_data/modules/opportunities/crm_opportunity_detail_parser.h"
#include "crm_data/modules/opportunities/crm_opportunity_status_parser.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using crm_data::CrmOpportunityDetailParser;
using crm_data::CrmOpportunityStatusParser;
using crm_domain::CrmOpportunityDetailEntity;
using crm_domain::CrmStageKind;
using testing_support::await;
using testing_support::FakeReply;
using Query = QList<QPair<QString, QString>>;

namespace {

// Parses text that is expected to be a valid opportunity. On a failed parse it records a test
// failure and returns an empty entity, so callers never dereference an empty optional. ASSERT_TRUE
// cannot be used here because it returns without a value.
CrmOpportunityDetailEntity detailOf(const char* text) {
    const auto detail = CrmOpportunityDetailParser::detail(common::parseJson(text));
    EXPECT_TRUE(detail) << text;
    return detail.value_or(CrmOpportunityDetailEntity{});
}

TEST(CrmOpportunityDetail, AnAnswerThatIsNoOpportunityFails) {
    // An array, a bare string, an id that is no number and a missing id. All come with status 200,
    // so the failure arises in parsing and not from the server.
    for (const char* answer : {R"([{"id": 1}])", R"("opportunity")", R"({"id": "abc"})", R"({"name": "x"})"}) {
        OpportunitiesFixture f;
        f.server.on("GET", "/crm/opportunities/17", FakeReply::json(200, common::parseJson(answer)));
        testing_support::LogCapture log;
        const auto result = await(f.repository.getOpportunity(17));
        ASSERT_TRUE(result.isLeft()) << answer;
        ASSERT_TRUE(result.left()->is<common::OtherFailure>());
        EXPECT_EQ(result.left()->as<common::OtherFailure>()->message(), "Not an opportunity");
        EXPECT_EQ(log.lines().filter("error on getOpportunity Not an opportunity  ").size(), 1) << answer;
    }
    OpportunitiesFixture f;
    // An id written as digits in a string is accepted. With neither a name nor a number to show,
    // the name is made from the id.
    f.server.on("GET", "/crm/opportunities/17", FakeReply::json(200, Json{{"id", "17"}}));
    const auto read = await(f.repository.getOpportunity(17));
    ASSERT_TRUE(read.isRight());
    EXPECT_EQ(read.right().id, 17);
    EXPECT_EQ(read.right().name, "#17");
}

TEST(CrmOpportunityDetail, EveryOddValueFallsBackOnItsOwn) {
    // Each odd value sits beside good ones, so a fallback that spilled over to its neighbours
    // would show in the checks below.
    const auto d = detailOf(R"({"id": 17, "opportunity_number": " OPP-17 ", "value": 1500.0,
        "currency": {"symbol": " ", "name": "Euro"},
        "status": {"id": "5", "color": "#fff", "pipeline": {"id": 10, "name": "New business"}},
        "owner": {"id": 7}, "created_by": {"first_name": "no id"},
        "source": {"id": "9", "name": "Referral"}, "notes": "  ",
        "phone_number": "+40 (721) 123-456", "reason": 4, "close_comment": " Too dear ",
        "close_date": "2024-03-05", "is_tender": "true",
        "tags": [3, {"name": "no id"}, {"id": 3, "name": "VIP"}],
        "contact": {"id": 5, "name": " ", "last_name": "Pop", "phone_numbers": [{"phone": "+40 1"}, "+40 2"]},
        "company": {"id": 6}, "lead": 8, "status_since": null, "stage_entered_at": "2024-03-01T10:00:00Z",
        "probability": "40"})");
    // There is no "name", so the trimmed opportunity number takes its place.
    EXPECT_EQ(d.name, "OPP-17");
    // The amount is kept as text and a JSON number keeps its fraction: 1500.0 does not become
    // "1500".
    EXPECT_EQ(d.value, "1500.0");
    // A blank symbol counts as absent, so the name is used.
    EXPECT_EQ(d.currency, "Euro");
    ASSERT_TRUE(d.stage);
    EXPECT_EQ(d.stage->id, 5);
    // A stage without a name stays empty, unlike the owner below, who becomes "#7". A missing kind
    // reads as "OPEN".
    EXPECT_EQ(d.stage->name, "");
    EXPECT_EQ(d.stage->kind, "OPEN");
    EXPECT_EQ(d.pipelineId, 10);
    EXPECT_EQ(d.pipelineName, "New business");
    EXPECT_EQ(d.owner->name, "#7");
    EXPECT_EQ(d.owner->id, "7");
    // A person without an id is dropped, even when a name is given.
    EXPECT_FALSE(d.createdBy);
    EXPECT_EQ(d.sourceId, 9);
    EXPECT_EQ(d.sourceName, "Referral");
    EXPECT_EQ(d.notes, std::nullopt);
    EXPECT_EQ(d.phone, "+40721123456");
    // A bare number is not enough for a reason, nor for a lead or a tag in this record; they need
    // an object with an id.
    EXPECT_FALSE(d.reason);
    EXPECT_EQ(d.closeComment, "Too dear");
    EXPECT_EQ(d.closeDate, common::DateTime::local(2024, 3, 5));
    // Only a JSON true counts; the string "true" does not.
    EXPECT_FALSE(d.isTender);
    ASSERT_EQ(d.tags.size(), 1);
    EXPECT_EQ(d.tags[0].name, "VIP");
    // The blank name gives way to the last name, and the phone is the first entry of
    // "phone_numbers".
    EXPECT_EQ(d.contact->name, "Pop");
    EXPECT_EQ(d.contact->phone, "+40 1");
    EXPECT_EQ(d.company->name, "#6");
    EXPECT_FALSE(d.lead);
    // "status_since" is null, so "stage_entered_at" supplies the moment. It is given in UTC and
    // compared in local time, so the check holds in whatever zone the test runs.
    EXPECT_EQ(d.stageEnteredAt, common::DateTime::utc(2024, 3, 1, 10).toLocal());
    EXPECT_EQ(d.probability, std::nullopt);

    // "status" is given twice and the later object is the one read, as the kind "won" shows.
    const auto other = detailOf(R"({"id": 1, "currency": "EUR", "status": 5, "source": 9, "phone_number": "n/a",
        "is_tender": true, "tags": {"id": 1}, "probability": 40, "owner": {"id": "u1", "photo": "https://p/a.png"},
        "status": {"id": 2, "kind": {"key": "won"}, "pipeline": 10}})");
    // A bare currency string is not read here, though a row of the opportunity list accepts one.
    EXPECT_EQ(other.currency, std::nullopt);
    EXPECT_EQ(other.stage->kind, "won");
    // The stage's pipeline must be an object with an id; the bare 10 gives nothing.
    EXPECT_EQ(other.pipelineId, std::nullopt);
    // A bare source still gives its id, only without a name, whereas a bare reason or lead is
    // dropped.
    EXPECT_EQ(other.sourceId, 9);
    EXPECT_EQ(other.sourceName, std::nullopt);
    EXPECT_EQ(other.phone, std::nullopt);
    EXPECT_TRUE(other.isTender);
    EXPECT_TRUE(other.tags.isEmpty());
    EXPECT_EQ(other.probability, 40);
    EXPECT_EQ(other.owner->photoUrl, "https://p/a.png");
}

TEST(CrmOpportunityDetail, CustomFieldValuesAsShown) {
    const auto fields = CrmOpportunityDetailParser::customFields(common::parseJson(R"({
        "groups": [
            {"name": " Deal ", "items": [
                {"field_id": 1, "field_type": "boolean", "field_key_ro": "Activ", "field_key_ru": "Актив",
                 "values": [{"value": false}]},
                {"field_id": 2, "field_type": "boolean", "values": [{"value": "TRUE"}]},
                {"field_id": 3, "field_type": "multiselect", "field_key_en": "Channels",
                 "values": [{"label": "Web", "value": "w"}, {"display_value": " Print ", "value": "p"}, "odd"]},
                {"field_id": 4, "values": [{"value": "  "}, {"value": null}]},
                {"field_id": "x", "values": [{"value": 1}]}]},
            {"name": "  ", "items": [{"field_id": 5, "field_type": "file", "values": [{"value": 1, "file": {}}]}]},
            {"items": "none"}, "group"],
        "ungrouped": [{"field_id": 6, "values": [{"value": 12.5}]}, {"field_id": 7, "values": []}]})"));
    // Eight items go in and five come out, grouped ones first. Field 4 has only blank and null
    // values, field "x" has no numeric id and field 7 has no values, so all three are left out.
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0].valueText, "No");
    EXPECT_EQ(fields[0].groupName, "Deal");
    // There is no German label, so the Romanian one is used. Field 2 has no label at all and falls
    // back to "#2".
    EXPECT_EQ(fields[0].labelIn("de"), "Activ");
    EXPECT_EQ(fields[0].labelIn("ru"), "Актив");
    EXPECT_EQ(fields[1].valueText, "Yes");
    EXPECT_EQ(fields[1].labelIn("en"), "#2");
    // The label or display value is shown in preference to the raw "w" and "p". The bare "odd" is
    // skipped, which leaves two values.
    EXPECT_EQ(fields[2].valueText, "Web, Print");
    EXPECT_EQ(fields[2].values.size(), 2);
    EXPECT_EQ(fields[2].type, "multiselect");
    // Index 3 holds field 5 because field 4 was dropped. Its group's name is blank, which counts
    // as no group.
    EXPECT_EQ(fields[3].fieldId, 5);
    EXPECT_EQ(fields[3].valueText, "File");
    EXPECT_EQ(fields[3].groupName, std::nullopt);
    EXPECT_EQ(fields[4].valueText, "12.5");
    // An item without a type is treated as text.
    EXPECT_EQ(fields[4].type, "text");
    EXPECT_TRUE(CrmOpportunityDetailParser::customFields(Json::array()).isEmpty());
}

TEST(CrmOpportunityDetail, PeopleAndLinks) {
    EXPECT_FALSE(CrmOpportunityDetailParser::person(common::parseJson(R"({"name": "no id"})")));
    EXPECT_FALSE(CrmOpportunityDetailParser::person(common::parseJson(R"({"id": null})")));
    EXPECT_EQ(CrmOpportunityDetailParser::person(common::parseJson(R"({"id": 7})"))->name, "#7");
    // The blank last name is left out, so no space trails after "Ana".
    EXPECT_EQ(
        CrmOpportunityDetailParser::person(common::parseJson(R"({"id": "a", "first_name": "Ana", "last_name": " "})"))
            ->name,
        "Ana");
    // A bare id makes no link; an object is needed.
    EXPECT_FALSE(CrmOpportunityDetailParser::link(Json(4)));
    EXPECT_EQ(CrmOpportunityDetailParser::link(common::parseJson(R"({"id": "4", "name": " Acme "})"))->name, "Acme");
}

// Rows 4, 5 and 6 belong to pipeline 11, written as a number, a string and an object, and are
// filtered out. Rows 7 and 8 stay because they name no readable pipeline. Row 12.0 is dropped
// although its pipeline matches, since a fractional number is no id here.
TEST(CrmOpportunityStages, StagesOfOnePipelineByOrder) {
    OpportunitiesFixture f;
    f.server.on("GET", "/crm/opportunities-statuses/list", FakeReply::json(200, common::parseJson(R"({"data": [
        {"id": 1, "pipeline": 10, "order": 3, "kind": "won", "name": " Won "},
        {"id": "2", "pipeline": "10", "position": 1, "code": "qualified"},
        {"id": 3, "pipeline": {"id": 10}, "kind": "archived", "label": "Label"},
        {"id": 4, "pipeline": 11},
        {"id": 5, "pipeline": "11"},
        {"id": 6, "pipeline": {"id": 11}},
        {"id": 12.0, "pipeline": 10},
        {"id": 7, "kind": " lost ", "probability": "25.5", "color": "  ", "is_default": true, "order": "2"},
        {"id": 8, "pipeline": "x", "key": " k ", "order": "abc"},
        "row"]})")));
    const auto result = await(f.repository.getStatuses(10));
    ASSERT_TRUE(result.isRight());
    EXPECT_EQ(queryOf(f.server.requests().first()), (Query{{"pipeline", "10"}}));
    const auto& stages = result.right();
    QStringList shown;
    for (const auto& s : stages) shown << QString::number(s.id) + u':' + s.name + u':' + crm_domain::toString(s.kind);
    // Stages 3 and 8 have no readable order and come first, in the order received; then come
    // position 1, order "2" and order 3. The unknown kind "archived" reads as open, and " lost "
    // is trimmed before matching.
    EXPECT_EQ(shown, (QStringList{"3:Label:CrmStageKind.open", "8:k:CrmStageKind.open", "2:qualified:CrmStageKind.open",
                                  "7:#7:CrmStageKind.lost", "1:Won:CrmStageKind.won"}));
    EXPECT_EQ(stages[3].probability, 25.5);
    EXPECT_EQ(stages[3].color, std::nullopt);
    EXPECT_TRUE(stages[3].isDefault);
    // A stage that names no pipeline is kept whichever pipeline is asked for.
    EXPECT_EQ(CrmOpportunityStatusParser::statuses(common::parseJson(R"([{"id": 1}])"), 3).size(), 1);
    EXPECT_TRUE(CrmOpportunityStatusParser::statuses(common::parseJson(R"({"results": {"id": 1}})"), 3).isEmpty());
}

TEST(CrmOpportunityProducts, ProductLinesOfTheFirstPage) {
    OpportunitiesFixture f;
    f.server.on("GET", "/crm/opportunities/products", FakeReply::json(200, common::parseJson(R"({"results": [
        {"id": 12.9, "product": {"name": " Retainer "}, "quantity": "2", "unit_price": "abc", "custom_price": 50,
         "currency": {"symbol": " ", "name": "Euro"}},
        {"id": 2, "quantity": "abc", "custom_price": "99.5", "currency": "EUR"},
        {"id": "x"}, 3]})")));
    const auto result = await(f.repository.getProducts(101));
    ASSERT_TRUE(result.isRight());
    EXPECT_EQ(queryOf(f.server.requests().first()), (Query{{"opportunity", "101"}, {"per_page", "100"}}));
    const auto& lines = result.right();
    // The row with id "x" and the bare 3 are skipped without failing the others.
    ASSERT_EQ(lines.size(), 2);
    // A fractional id is cut to 12 here, while the stages above drop such a row.
    EXPECT_EQ(lines[0].id, 12);
    EXPECT_EQ(lines[0].productName, "Retainer");
    EXPECT_EQ(lines[0].quantity, 2);
    EXPECT_EQ(lines[0].price, 0);  // "unit_price" wins even when it does not read
    EXPECT_EQ(lines[0].currency, "Euro");
    EXPECT_EQ(lines[1].productName, "Product");
    // An unreadable quantity counts as 1. The price comes from "custom_price" because this line
    // has no "unit_price" at all.
    EXPECT_EQ(lines[1].quantity, 1);
    EXPECT_EQ(lines[1].price, 99.5);
    EXPECT_EQ(lines[1].currency, std::nullopt);
}

}  // namespace
