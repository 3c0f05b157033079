/*
 * Checks how a page of opportunities is asked for and read: the exact query, the mapping of each
 * row, the failure of a malformed page and the row record's round trip through JSON. Rows are read
 * more strictly than a single opportunity's detail: several wrongly typed values fail the whole
 * page instead of falling back. The repository tests script one GET and check the recorded request
 * or the mapped page, while the last test uses the row record alone.
 */
#include <gtest/gtest.h>

#include "crm_data/modules/opportunities/crm_opportunities_repository_impl.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using crm_domain::CrmOpportunityFilters;
using testing_support::await;
using testing_support::FakeReply;
using Query = QList<QPair<QString, QString>>;

namespace {

TEST(CrmOpportunityList, TheQueryKeepsItsOrderAndEachSetsMembersOnce) {
    CrmOpportunityFilters all;
    // The repeated 7 is ignored and keeps its first place, so the statuses go out as 7, then 3.
    for (qint64 id : {7, 3, 7}) CrmOpportunityFilters::addOnce(all.stageIds, id);
    all.sourceIds = {2};
    all.sourceAssetIds = {"ig-2", "1", "ig-2"};  // a repeat added by hand is still sent once
    all.responsibleIds = {12};
    all.lostReasonIds = {4, 5};
    all.tagIds = {1};
    all.productIds = {9, 8};
    all.createdFrom = QDate(2024, 3, 5);
    // A year below 1000 shows the padding: it must go out as "0987".
    all.createdTo = QDate(987, 12, 31);
    // Bounds are sent as decimals, so a whole 1000 becomes "1000.0".
    all.valueMin = 1000;
    all.valueMax = 2.5;
    const struct {
        const char* name;
        CrmOpportunityFilters filters;
        std::optional<QString> ordering;
        std::optional<qint64> page;
        // No value leaves the parameter out, while an empty string is sent as an empty "search".
        std::optional<QString> search;
        // A list of pairs, not a map, because keys such as "status" repeat and the order is part
        // of the check.
        Query query;
    } cases[] = {
        {"nothing but the pipeline",
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {{"pipeline", "10"}, {"per_page", "50"}}},
        {"an empty search is sent",
         {},
         QStringLiteral("-value"),
         3,
         QString(),
         {{"pipeline", "10"}, {"search", ""}, {"ordering", "-value"}, {"page", "3"}, {"per_page", "50"}}},
        {"every filter",
         all,
         std::nullopt,
         std::nullopt,
         QStringLiteral("north & co"),
         {{"pipeline", "10"},
          {"search", "north & co"},
          {"status", "7"},
          {"status", "3"},
          {"source", "2"},
          {"source_asset", "ig-2"},
          {"source_asset", "1"},
          {"owner", "12"},
          {"lost_reason", "4"},
          {"lost_reason", "5"},
          {"tags", "1"},
          {"products", "9"},
          {"products", "8"},
          {"created_at_gte", "2024-03-05"},
          {"created_at_lte", "0987-12-31"},
          {"value_over", "1000.0"},
          {"value_under", "2.5"},
          {"per_page", "50"}}},
    };
    for (const auto& c : cases) {
        OpportunitiesFixture f;
        // An empty object is enough for a successful page, so the answer plays no part in these
        // cases.
        f.server.on("GET", "/crm/opportunities", FakeReply::json(200, Json::object()));
        const auto result = await(f.repository.getOpportunities(c.filters, c.ordering, c.page, 50, 10, c.search));
        ASSERT_TRUE(result.isRight()) << c.name;
        ASSERT_EQ(f.server.requests().size(), 1);
        EXPECT_EQ(queryOf(f.server.requests().first()), c.query) << c.name;
    }
}

TEST(CrmOpportunityList, RowsAreMappedFieldByField) {
    OpportunitiesFixture f;
    f.server.on("GET", "/crm/opportunities", FakeReply::json(200, common::parseJson(R"({"next": 2, "results": [
        {"id": 1, "opportunity_number": "OPP-12", "currency": "EUR", "contact": 5, "lead": 42,
         "stage_entered_at": "2024-03-05T10:00:00Z", "status_since": "2020-01-01"},
        {"id": 2.9, "name": "", "currency": {"symbol": "", "code": "EUR"}, "lead": {"id": 42.5},
         "contact": {"name": "  ", "first_name": "Ana"}, "company": {"name": " Northwind "},
         "status": {"id": 5, "pipeline": {"id": 10}}, "owner": {"id": "u1", "name": " ", "photo": {"file": "p.png"}},
         "probability": 40, "status_since": "2024-03-05", "value": "1500.00", "state": "open"},
        {"id": 3, "currency": 12, "lead": "42", "company": {"first_name": "", "last_name": ""},
         "owner": {"id": "u2", "first_name": "Lee", "last_name": "Moran"}}]})")));
    const auto result = await(f.repository.getOpportunities({}, std::nullopt, std::nullopt, 50, 10, std::nullopt));
    ASSERT_TRUE(result.isRight());
    const auto& page = result.right();
    EXPECT_EQ(page.count, 3);  // counted without "count"
    EXPECT_EQ(page.next, 2);
    ASSERT_EQ(page.opportunities.size(), 3);
    const auto& a = page.opportunities[0];
    // The row has no "name", so its number is shown.
    EXPECT_EQ(a.name, "OPP-12");
    EXPECT_EQ(a.currency, "EUR");
    // A bare contact id gives no name to show, whereas the bare lead next to it is itself the id
    // wanted.
    EXPECT_EQ(a.contactName, std::nullopt);
    EXPECT_EQ(a.leadId, 42);
    EXPECT_EQ(a.probability, 0);
    // Both moments are present and "stage_entered_at" wins over the "status_since" of 2020.
    EXPECT_EQ(a.stageEnteredAt, common::DateTime::utc(2024, 3, 5, 10).toLocal());
    const auto& b = page.opportunities[1];
    // Fractional ids are cut, not rounded: 2.9 gives 2, and the lead's 42.5 gives 42.
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.name, "");
    // The empty symbol is passed over for the code.
    EXPECT_EQ(b.currency, "EUR");
    EXPECT_EQ(b.leadId, 42);
    EXPECT_EQ(b.contactName, "Ana");
    EXPECT_EQ(b.companyName, "Northwind");
    EXPECT_EQ(b.stageId, 5);
    EXPECT_EQ(b.pipelineId, 10);
    // A blank owner name stays empty; the row does not fall back to the id as the detail does.
    EXPECT_EQ(b.owner->name, "");
    EXPECT_EQ(b.owner->photoUrl, "p.png");
    EXPECT_EQ(b.probability, 40);
    // With only a date in "status_since", the moment is local midnight, not midnight UTC.
    EXPECT_EQ(b.stageEnteredAt, common::DateTime::local(2024, 3, 5));
    const auto& c = page.opportunities[2];
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(c.currency, std::nullopt);
    // A bare "42" in a string is dropped quietly, but the same string inside a lead object fails
    // the page, as the next test shows.
    EXPECT_EQ(c.leadId, std::nullopt);
    EXPECT_EQ(c.companyName, std::nullopt);
    EXPECT_EQ(c.owner->name, "Lee Moran");
    EXPECT_TRUE(c.toString().startsWith("CrmOpportunityEntity(id: 3, name: , number: null,"));
}

TEST(CrmOpportunityList, OneBadRowFailsThePage) {
    // In order: a missing id, an id in a string, a numeric owner id, an owner without an id, a
    // lead id in a string, a probability in a string, an amount that is a number and not text, a
    // row that is no object, and an array where the page object should be. The first answer also
    // holds a good row, which is lost with the bad one.
    const char* answers[] = {
        R"({"results": [{"id": 1}, {"name": "no id"}]})",
        R"({"results": [{"id": "1"}]})",
        R"({"results": [{"id": 1, "owner": {"id": 5}}]})",
        R"({"results": [{"id": 1, "owner": {"name": "no id"}}]})",
        R"({"results": [{"id": 1, "lead": {"id": "42"}}]})",
        R"({"results": [{"id": 1, "probability": "40"}]})",
        R"({"results": [{"id": 1, "value": 1500}]})",
        R"({"results": [3]})",
        R"([{"id": 1}])",
    };
    for (const char* answer : answers) {
        OpportunitiesFixture f;
        f.server.on("GET", "/crm/opportunities", FakeReply::json(200, common::parseJson(answer)));
        testing_support::LogCapture log;
        const auto result = await(f.repository.getOpportunities({}, std::nullopt, std::nullopt, 50, 10, std::nullopt));
        ASSERT_TRUE(result.isLeft()) << answer;
        EXPECT_TRUE(result.left()->is<common::OtherFailure>()) << answer;
        const QStringList lines = log.lines().filter("error on getOpportunities ");
        ASSERT_EQ(lines.size(), 1) << answer;
        EXPECT_TRUE(lines.first().endsWith("  ")) << lines.first().toStdString();  // no body, no stack trace
    }
    OpportunitiesFixture f;
    f.server.on("GET", "/crm/opportunities", FakeReply::json(200, Json::object()));
    // A page without "results" is not malformed: it reads as no rows and a count of 0.
    const auto empty = await(f.repository.getOpportunities({}, std::nullopt, std::nullopt, 50, 10, std::nullopt));
    ASSERT_TRUE(empty.isRight());
    EXPECT_EQ(empty.right().count, 0);
    EXPECT_TRUE(empty.right().opportunities.isEmpty());
}

TEST(CrmOpportunityList, TheRowRecordWritesEveryKeyAndReadsBackEqual) {
    // Only a few keys are given, so most of the record is at its defaults when written out.
    const auto row = crm_data::CrmOpportunityApiDto::fromJson(common::parseJson(
        R"({"id": 7, "currency": {"symbol": "€"}, "lead": 4, "owner": {"id": "u", "photo": null}, "probability": 12.5})"));
    const Json written = row.toJson();
    // Unset fields are written too, so this count has to change whenever the record gains or loses
    // a key.
    EXPECT_EQ(written.size(), 18u);
    EXPECT_EQ(written.begin().key(), "id");
    // An absent number is written as null and not left out.
    EXPECT_EQ(written["opportunity_number"], nullptr);
    EXPECT_EQ(crm_data::CrmOpportunityApiDto::fromJson(written), row);
    // Equal rows must hash alike, or lookups in a QHash or QSet would miss them.
    EXPECT_EQ(qHash(crm_data::CrmOpportunityApiDto::fromJson(written)), qHash(row));
}

}  // namespace
