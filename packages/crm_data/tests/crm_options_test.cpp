/*
 * Runs the CRM options repository against a fake HTTP server and checks both what it asks for and
 * what it makes of the answers. A test puts canned replies on its fixture's server, awaits one
 * call, then compares the returned options or failure, the recorded requests and, for failures,
 * the captured log lines. Most kinds read one page and refuse wrongly typed data, while countries
 * are gathered over several pages and skip rows they can't use. Source assets have a call of their
 * own with text ids.
 */
#include <gtest/gtest.h>

#include "crm_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmFilterOptionKind;
using testing_support::await;
using testing_support::FakeReply;
using Query = QList<QPair<QString, QString>>;

namespace {

// Reduces the options to id and label, so that one comparison covers the values, the order and any
// duplicates.
QList<QPair<qint64, QString>> pairs(const QList<CrmFilterOptionEntity>& options) {
    QList<QPair<qint64, QString>> out;
    for (const auto& o : options) out.append({o.id, o.label});
    return out;
}

TEST(CrmOptions, EachListAsksItsRouteForOnePageOf200) {
    const struct {
        CrmFilterOptionKind kind;
        const char* path;
        Query query;
    } cases[] = {
        {CrmFilterOptionKind::sources, "/crm/sources/list", {{"per_page", "200"}}},
        {CrmFilterOptionKind::tags, "/crm/tags/list", {{"per_page", "200"}}},
        {CrmFilterOptionKind::products, "/crm/products/list", {{"per_page", "200"}, {"is_active", "true"}}},
        {CrmFilterOptionKind::users, "/crm/users/list", {{"per_page", "200"}, {"archived", "false"}}},
        {CrmFilterOptionKind::lostReasons,
         "/crm/reasons/list",
         {{"per_page", "200"}, {"closes_opportunity_as", "LOST"}}},
        {CrmFilterOptionKind::industries, "/crm/industries/list", {{"per_page", "200"}}},
        {CrmFilterOptionKind::companySizes, "/crm/company-sizes/list", {{"per_page", "200"}}},
    };
    for (const auto& c : cases) {
        // A new fixture for each kind keeps the request list at one entry, which the size check
        // and first() below depend on.
        CrmFixture f;
        // One answer holds the edge cases of a row: the label is trimmed, the text key "12"
        // becomes 12 and 3.9 is cut to 3. An empty or absent label turns into "#" and the id, as
        // in "#12". Rows whose key is "abc" or absent are dropped without failing the list.
        f.server.on("GET", c.path, FakeReply::json(200, common::parseJson(R"({"next": 2, "results": [
                        {"key": 5, "label": "  Five "}, {"key": "12", "label": ""}, {"key": 3.9},
                        {"key": "abc", "label": "dropped"}, {"label": "no key"}, {"key": 5, "label": "Again"}]})")));
        const auto result = await(f.options->getOptions(c.kind));
        ASSERT_TRUE(result.isRight()) << c.path;
        // The answer's order, duplicates kept, "next" not followed.
        EXPECT_EQ(pairs(result.right()),
                  (QList<QPair<qint64, QString>>{{5, "Five"}, {12, "#12"}, {3, "#3"}, {5, "Again"}}))
            << c.path;
        ASSERT_EQ(f.server.requests().size(), 1) << c.path;
        EXPECT_EQ(queryOf(f.server.requests().first()), c.query) << c.path;
    }
}

TEST(CrmOptions, AWrongKindFailsTheListAndItsLineNamesTheKind) {
    // Each answer breaks the shape in another place: a numeric label, results that are an object,
    // a row that is a number, a bare list, and a "next" that is text. Unlike the key "abc" above,
    // which costs only its row, these fail the whole call.
    const char* answers[] = {R"({"results": [{"key": 1, "label": 7}]})", R"({"results": {"key": 1}})",
                             R"({"results": [1]})", R"([{"key": 1}])", R"({"next": "page 2", "results": []})"};
    for (const char* answer : answers) {
        CrmFixture f;
        f.server.on("GET", "/crm/tags/list", FakeReply::json(200, common::parseJson(answer)));
        // The capture has to exist before the call, as the line is logged while the call runs.
        testing_support::LogCapture log;
        const auto result = await(f.options->getOptions(CrmFilterOptionKind::tags));
        ASSERT_TRUE(result.isLeft()) << answer;
        EXPECT_TRUE(result.left()->is<common::OtherFailure>());
        EXPECT_EQ(log.lines().filter("error on getOptions CrmFilterOptionKind.tags ").size(), 1) << answer;
    }
    CrmFixture f;
    // An object without "results" is an empty list and not a failure.
    f.server.on("GET", "/crm/tags/list", FakeReply::json(200, Json::object()));
    EXPECT_TRUE(await(f.options->getOptions(CrmFilterOptionKind::tags)).right().isEmpty());
}

TEST(CrmOptions, CountriesComeFromEveryPageSortedByLabel) {
    const struct {
        const char* name;
        // Replies in the order of the requests. The case with five requests has a single reply, so
        // it relies on the server repeating the last one.
        QList<FakeReply> pages;
        int requests;
        QList<QPair<qint64, QString>> countries;
    } cases[] = {
        {"three pages",
         {FakeReply::json(200, common::parseJson(R"({"next": "p2", "results": [{"id": 40, "name": "romania"},
                                                     {"id": "7", "name": " Chile "}, {"id": 3, "name": "  "}]})")),
          FakeReply::json(200, common::parseJson(R"({"next": 3, "results": [{"id": "x", "name": "Nowhere"},
                                                     {"id": 12.7, "name": "Brazil"}, "row", {"name": "No id"}]})")),
          FakeReply::json(200, common::parseJson(R"({"next": null, "results": [{"id": 9, "name": 1234}]})"))},
         3,
         {{9, "1234"}, {12, "Brazil"}, {7, "Chile"}, {40, "romania"}}},
        {"a bare list ends the reading",
         {FakeReply::json(200, common::parseJson(R"([{"id": 2, "name": "B"}, {"id": 1, "name": "A"}])")),
          FakeReply::json(200, common::parseJson(R"([{"id": 3, "name": "C"}])"))},
         1,
         {{1, "A"}, {2, "B"}}},
        {"five pages at most",
         {FakeReply::json(200, common::parseJson(R"({"next": 1, "results": [{"id": 1, "name": "Same"}]})"))},
         5,
         {{1, "Same"}, {1, "Same"}, {1, "Same"}, {1, "Same"}, {1, "Same"}}},
        {"no rows", {FakeReply::json(200, common::parseJson(R"({"results": {"id": 1}})"))}, 1, {}},
    };
    // In the three-page case "next" is "p2" and then 3, yet the pages asked for are 1, 2 and 3: it
    // only tells that more follows. Rows with a blank name, no usable id or no object at all are
    // skipped, 12.7 becomes 12 and the numeric name 1234 becomes text. Sorting happens over all
    // pages together, so 9 from the last page comes first.
    for (const auto& c : cases) {
        CrmFixture f;
        f.server.onSequence("GET", "/crm/countries", c.pages);
        const auto result = await(f.options->getOptions(CrmFilterOptionKind::countries));
        ASSERT_TRUE(result.isRight()) << c.name;
        EXPECT_EQ(pairs(result.right()), c.countries) << c.name;
        ASSERT_EQ(f.server.requests().size(), c.requests) << c.name;
        // Page numbers start at 1, and each request repeats the page size.
        for (int i = 0; i < c.requests; ++i)
            EXPECT_EQ(queryOf(f.server.requests()[i]), (Query{{"page", QString::number(i + 1)}, {"per_page", "200"}}));
    }
}

TEST(CrmOptions, CountriesFailingOnPageThreeKeepNothing) {
    CrmFixture f;
    const FakeReply page =
        FakeReply::json(200, common::parseJson(R"({"next": 1, "results": [{"id": 1, "name": "A"}]})"));
    // Two good pages come before the 502. The result must be the failure alone, not the two
    // countries already read.
    f.server.onSequence("GET", "/crm/countries", {page, page, FakeReply::json(502, {{"detail", "Bad gateway"}})});
    testing_support::LogCapture log;
    const auto result = await(f.options->getOptions(CrmFilterOptionKind::countries));
    ASSERT_TRUE(result.isLeft());
    ASSERT_TRUE(result.left()->is<common::ServerFailure>());
    EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), 502);
    EXPECT_EQ(f.server.requests().size(), 3);
    const QStringList lines = log.lines().filter("error on ");
    // One line for the whole call, although three requests were made.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith("error on getOptions CrmFilterOptionKind.countries HttpError ["));
}

TEST(CrmOptions, SourceAssets) {
    CrmFixture f;
    // Ids are kept as text, so 0 is a valid id while an empty or absent one drops the row. The
    // name falls back to the handle and then to the id. The platform may be plain text or an
    // object, where "value" goes before "key": the fifth asset has a null value and takes key 3 as
    // "3".
    f.server.on("GET", "/crm/integrations/source-assets", FakeReply::json(200, common::parseJson(R"({"results": [
        {"id": 0, "name": "  Shop page ", "platform": "facebook"},
        {"id": "a1", "name": " ", "handle": " @north ", "platform": {"key": "instagram"}},
        {"id": 5, "platform": {"value": "TikTok", "key": "tiktok"}},
        {"id": "", "name": "empty id"},
        {"name": "no id"},
        {"id": 6, "platform": {"value": null, "key": 3}},
        {"id": 7, "handle": null}]})")));
    const auto result = await(f.options->getSourceAssets());
    ASSERT_TRUE(result.isRight());
    const auto& assets = result.right();
    // Stops here on a wrong count, since the loop below uses the index of an asset to look into
    // the expected rows.
    ASSERT_EQ(assets.size(), 5);
    const QList<QStringList> expected = {{"0", "Shop page", "facebook"},
                                         {"a1", "@north", "instagram"},
                                         {"5", "5", "TikTok"},
                                         {"6", "6", "3"},
                                         {"7", "7", ""}};
    for (int i = 0; i < assets.size(); ++i)
        EXPECT_EQ((QStringList{assets[i].id, assets[i].name, assets[i].platform}), expected[i]) << i;
    EXPECT_EQ(queryOf(f.server.requests().first()), (Query{{"per_page", "200"}}));
}

}  // namespace
