/*
 * Drives a real pipelines controller against a fake HTTP server and checks both the rows it shows
 * and the requests it sends. The fixture fills the service locator, queues the server's answers
 * and creates the controller, which loads the domains and its first page unprompted. Answers are
 * therefore registered before the controller exists, and the tests wait on its observable state
 * before they look at rows. Several tests delay the older of two answers by 400 ms, so that an
 * overtaken result arrives last. The closing test stands apart and checks a colour parser from a
 * table.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm_domain/di/crm_domain_module.h"
#include "crm_pipeline_server.h"
#include "shared/framework/controller.h"

namespace crm {
namespace {

using namespace std::chrono_literals;
using crm_domain::CrmOpportunityEntity;
using crm_screens::CrmPipelineServer;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using Json = common::Json;

// An absent key gives an empty string here, just like a key sent without a value, so tests that a
// parameter was left out use hasQueryItem instead. Full decoding turns percent escapes back into
// plain text before the comparison.
QString queryValue(const RecordedRequest& request, const char* key) {
    return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// Keeps the order of the rows, so comparing the result checks the position of each card as well as
// its presence.
QStringList namesOf(const QList<CrmOpportunityEntity>& rows) {
    QStringList names;
    for (const auto& o : rows) names << o.name;
    return names;
}

// The controller pointer does not own anything: Controllers holds the object under a key, and the
// pointer is stale once TearDown has reset Controllers. Each test sets it again through start or
// by its own put.
class CrmPipelinesControllerTest : public ::testing::Test {
protected:
    // The order matters: resetting the locator after registering would throw the repositories
    // away. The domains answer must also be in place before a controller is put, because the
    // controller asks for it without being told to.
    void SetUp() override {
        auto& locator = common::ServiceLocator::instance();
        locator.reset();
        api.registerIn(locator);
        crm_domain::configureCrmDomainDependencies(locator);
        api.server.on("GET", "/crm/lifecycle/domains", FakeReply::json(200, CrmPipelineServer::domains()));
    }
    // Goes from the users to what they use: controllers first, then the events still queued, and
    // the locator last, so that the registrations outlast the controllers.
    void TearDown() override {
        shared::Controllers::reset();
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
    }

    // A controller on its first pipeline, whose first page is `rows`.
    CrmPipelinesController* start(const Json& rows = Json::array(), bool leads = false) {
        // The count equals the number of rows and no next page is given, so the list is complete
        // after one page. The same answer serves every pipeline, since the pipeline parameter is
        // not looked at.
        api.server.on("GET", "/crm/opportunities", FakeReply::json(200, CrmPipelineServer::page(rows, rows.size())));
        controller = shared::Controllers::put(std::make_unique<CrmPipelinesController>(leads), QStringLiteral("t"));
        // The id is tested first because the two later lines dereference it. An entry that is not
        // loading may also be one that was never asked for, hence the additional look at
        // requested.
        until([&] {
            return controller->pipelineId.value() &&
                   !controller->recordsOf(*controller->pipelineId.value()).loading.value() &&
                   controller->recordsOf(*controller->pipelineId.value()).requested;
        });
        return controller;
    }
    // ASSERT_TRUE needs a function returning void, and it leaves only this helper. After a timeout
    // the test is marked as failed but carries on with its next line.
    static void until(const std::function<bool()>& done) {
        ASSERT_TRUE(testing_support::processEventsUntil(done)) << "the awaited condition did not hold in time";
    }
    QStringList shown(qint64 pipeline = 10) { return namesOf(controller->visible(pipeline)); }

    CrmPipelineServer api;
    CrmPipelinesController* controller = nullptr;
};

// The first request names its pipeline and page size and leaves out page, search and ordering
// altogether, rather than sending them empty.
TEST_F(CrmPipelinesControllerTest, ChoosesTheFirstPipelineOfItsKindAndAsksForItsFirstPage) {
    start(Json::array({CrmPipelineServer::row(1, "Alpha", 101)}));
    EXPECT_EQ(controller->pipelineId.value(), 10);  // the default of the sales domain
    EXPECT_EQ(controller->selectedDomain()->recordNamePlural, "Opportunities");
    // Taken before the second controller exists, so the size of one counts only the requests of
    // the first.
    const auto asked = api.listRequests();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(queryValue(asked[0], "pipeline"), "10");
    EXPECT_EQ(queryValue(asked[0], "per_page"), "50");
    EXPECT_FALSE(asked[0].query.hasQueryItem(QStringLiteral("page")));
    EXPECT_FALSE(asked[0].query.hasQueryItem(QStringLiteral("search")));
    EXPECT_FALSE(asked[0].query.hasQueryItem(QStringLiteral("ordering")));
    EXPECT_EQ(shown(), QStringList{"Alpha"});
    EXPECT_EQ(controller->recordsOf(10).count.value(), 1);

    // The lead page takes the lead pipeline.
    auto* leads = shared::Controllers::put(std::make_unique<CrmPipelinesController>(true), QStringLiteral("l"));
    // Waits for the choice alone and not for rows. Pipeline 13 belongs to the second domain of the
    // answer, so the flag passed to the constructor decides here and not the position in the list.
    until([&] { return leads->pipelineId.value().has_value(); });
    EXPECT_EQ(leads->pipelineId.value(), 13);
}

TEST_F(CrmPipelinesControllerTest, FirstPagesAnsweredInReverseOrderLeaveTheLastOneAsked) {
    start();
    // The first request gets "Old" after 400 ms, the second gets "New" at once, so the answers
    // come in the reverse order of the asking.
    api.server.onSequence(
        "GET", "/crm/opportunities",
        {FakeReply::json(200, CrmPipelineServer::page(Json::array({CrmPipelineServer::row(1, "Old", 101)}), 1))
             .after(400ms),
         FakeReply::json(200, CrmPipelineServer::page(Json::array({CrmPipelineServer::row(2, "New", 101)}), 1))});
    // Neither call is awaited yet: both requests have to be under way together for one to overtake
    // the other.
    auto first = controller->loadRecords(10);
    auto second = controller->loadRecords(10);
    until([&] { return shown() == QStringList{"New"}; });
    // The older answer is still on its way: the entry keeps loading only for the newest.
    EXPECT_FALSE(controller->recordsOf(10).loading.value());
    // The newer call finishes first. Awaiting the older one afterwards makes sure its answer has
    // had its chance to overwrite the rows before they are checked again.
    testing_support::await(std::move(second));
    testing_support::await(std::move(first));  // the older answer has come and been let go
    EXPECT_EQ(shown(), QStringList{"New"});
}

TEST_F(CrmPipelinesControllerTest, NextPagesAddNewIdsAndOneOvertakenByARefreshIsDropped) {
    Json first = Json::array();
    for (int i = 1; i <= 3; ++i) first.push_back(CrmPipelineServer::row(i, ("Deal " + std::to_string(i)).c_str(), 101));
    // The answers form a chain: the first page holds rows 1 to 3 and points to 2, page 2 points to
    // 3, and page 3 comes 400 ms late and ends the list.
    api.server.on("GET", "/crm/opportunities", [first](const RecordedRequest& r) {
        if (queryValue(r, "page") == "2")
            return FakeReply::json(200, CrmPipelineServer::page(Json::array({CrmPipelineServer::row(3, "Deal 3", 101),
                                                                             CrmPipelineServer::row(4, "Deal 4", 101)}),
                                                                5, 3));
        if (queryValue(r, "page") == "3")
            return FakeReply::json(200,
                                   CrmPipelineServer::page(Json::array({CrmPipelineServer::row(9, "Late", 101)}), 5))
                .after(400ms);
        return FakeReply::json(200, CrmPipelineServer::page(first, 5, 2));
    });
    // Put by hand rather than through start, which would replace the paged answers with a single
    // page.
    controller = shared::Controllers::put(std::make_unique<CrmPipelinesController>(false), QStringLiteral("t"));
    until([&] { return controller->visible(10).size() == 3; });
    // Page 2 repeats row 3 (shifted on the server): only row 4 comes in.
    EXPECT_EQ(await(controller->loadMoreRecords(10)), CrmLoadMore::success);
    EXPECT_EQ(shown(), (QStringList{"Deal 1", "Deal 2", "Deal 3", "Deal 4"}));
    // Page 3 comes after a pull to refresh: dropped, the footer told success.
    auto more = controller->loadMoreRecords(10);
    // Detached so that the refresh runs while page 3 is still pending. It fetches the first page
    // anew and so makes the pending page outdated.
    common::detach(controller->loadRecords(10), QStringLiteral("refresh"));
    EXPECT_EQ(await(std::move(more)), CrmLoadMore::success);
    until([&] { return !controller->recordsOf(10).loading.value(); });
    EXPECT_FALSE(shown().contains("Late"));
    // The refreshed first page points to 2. Had the late page 3 been applied, there would be no
    // next page, and row 9 would stand in the list.
    EXPECT_EQ(controller->recordsOf(10).nextPage.value(), 2);
}

// The ids a page is looked up among follow the cards put in by hand: a card
// created here and one moved in from another cache are not listed twice
// when a later page brings them.
TEST_F(CrmPipelinesControllerTest, APageAfterANewCardOrAMoveListsThemOnce) {
    // Page 2 brings 7 and 8, which the test puts in by hand beforehand, and 3, which is new. It
    // names no next page, so loading it ends the list.
    api.server.on("GET", "/crm/opportunities", [](const RecordedRequest& r) {
        if (queryValue(r, "page") == "2")
            return FakeReply::json(200, CrmPipelineServer::page(Json::array({CrmPipelineServer::row(7, "Created", 101),
                                                                             CrmPipelineServer::row(8, "Moved", 103),
                                                                             CrmPipelineServer::row(3, "Deal 3", 101)}),
                                                                5));
        return FakeReply::json(200, CrmPipelineServer::page(Json::array({CrmPipelineServer::row(1, "Deal 1", 101),
                                                                         CrmPipelineServer::row(2, "Deal 2", 102)}),
                                                            5, 2));
    });
    controller = shared::Controllers::put(std::make_unique<CrmPipelinesController>(false), QStringLiteral("t"));
    until([&] { return controller->visible(10).size() == 2; });
    CrmOpportunityEntity created;
    created.id = 7;
    created.name = QStringLiteral("Created");
    created.pipelineId = 10;
    // The new card goes to the front, ahead of the rows that came from the server.
    controller->addCreated(created, 10);
    CrmOpportunityEntity moved;
    moved.id = 8;
    moved.name = QStringLiteral("Moved");
    moved.pipelineId = 10;
    // Card 8 is in no cache yet, so the move has to insert it. It lands in front of the card just
    // created, which gives Moved, Created, Deal 1, Deal 2.
    controller->moveLocally(moved, 103);
    EXPECT_EQ(shown(), (QStringList{"Moved", "Created", "Deal 1", "Deal 2"}));
    // The result is noMore although the page did add a row: it tells that nothing follows, not
    // that nothing came.
    EXPECT_EQ(await(controller->loadMoreRecords(10)), CrmLoadMore::noMore);
    EXPECT_EQ(shown(), (QStringList{"Moved", "Created", "Deal 1", "Deal 2", "Deal 3"}));
    // Rows put in without the controller are looked up too.
    controller->recordsOf(10).items.assignAll({controller->visible(10)[4]});
    // The page loaded before left no next page, so it is set back to 2 to have that page asked for
    // again.
    controller->recordsOf(10).nextPage.set(2);
    EXPECT_EQ(await(controller->loadMoreRecords(10)), CrmLoadMore::noMore);
    // Only Deal 3 was left in the list, so it is skipped while 7 and 8 come in again, in the
    // server's order. Ids remembered from the earlier rows would have kept them out.
    EXPECT_EQ(shown(), (QStringList{"Deal 3", "Created", "Moved"}));
}

TEST_F(CrmPipelinesControllerTest, TheSearchWaitsForTheTypingAndClearingItBringsThePlainRowsBack) {
    start(Json::array({CrmPipelineServer::row(1, "Alpha", 101), CrmPipelineServer::row(2, "Beta", 102)}));
    // Forgets the request made by start, so the counts below cover the search alone.
    api.server.clearRequests();
    api.server.on("GET", "/crm/opportunities", [](const RecordedRequest&) {
        return FakeReply::json(200, CrmPipelineServer::page(Json::array({CrmPipelineServer::row(3, "Abc studio", 101),
                                                                         CrmPipelineServer::row(4, "Other", 101)}),
                                                            2));
    });
    controller->search(QStringLiteral("ab"));
    // A pause shorter than the typing delay: the next text replaces "ab" before it is sent.
    QTest::qWait(150);
    controller->search(QStringLiteral(" abc "));
    until([&] { return controller->query.value() == "abc" && !controller->recordsOf(10).loading.value(); });
    // Long enough for a delayed request for "ab" to show up as well, so the count of one proves
    // that it was dropped. The text sent has lost its surrounding spaces.
    QTest::qWait(450);
    ASSERT_EQ(api.listRequests().size(), 1);
    EXPECT_EQ(queryValue(api.listRequests()[0], "search"), "abc");
    // The server's match in another field is not shown.
    EXPECT_EQ(shown(), QStringList{"Abc studio"});
    // The same text again asks nothing.
    controller->search(QStringLiteral("abc"));
    QTest::qWait(450);
    EXPECT_EQ(api.listRequests().size(), 1);

    // Clearing does not wait for the typing delay; the query and the rows are checked with no wait
    // in between.
    controller->search(QString());
    EXPECT_EQ(controller->query.value(), "");
    // The server would now answer with "Abc studio" and "Other", so these names can only come from
    // the plain rows kept from before the search.
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Beta"}));
    QTest::qWait(450);
    EXPECT_EQ(api.listRequests().size(), 1);
}

// Search rows and plain rows are kept apart. Pipeline 11 is first opened during a search, so it
// has no plain rows to fall back on when the search ends.
TEST_F(CrmPipelinesControllerTest, ClearingTheSearchAsksForPlainRowsNeverAskedFor) {
    start(Json::array({CrmPipelineServer::row(1, "Alpha", 101)}));
    controller->search(QStringLiteral("al"));
    until([&] { return controller->query.value() == "al" && !controller->recordsOf(10).loading.value(); });
    // Another pipeline chosen during the search: only its search rows are asked for.
    controller->select(controller->domains.value()[0].pipelines[1]);
    until([&] { return controller->recordsOf(11).requested && !controller->recordsOf(11).loading.value(); });
    // Remembers the total so far, so the wait below looks for exactly one further request,
    // whatever number the search took.
    const qsizetype asked = api.listRequests().size();
    EXPECT_EQ(queryValue(api.listRequests().last(), "search"), "al");
    controller->search(QString());
    until([&] { return api.listRequests().size() == asked + 1; });
    EXPECT_FALSE(api.listRequests().last().query.hasQueryItem(QStringLiteral("search")));
    EXPECT_EQ(queryValue(api.listRequests().last(), "pipeline"), "11");
    until([&] { return !controller->recordsOf(11).loading.value(); });
}

// Each request is counted, so a repeated setting that reloaded would show as an extra one.
TEST_F(CrmPipelinesControllerTest, SortingAndFilteringReloadOnlyOnAChange) {
    start(Json::array({CrmPipelineServer::row(1, "beta", 101), CrmPipelineServer::row(2, "Alpha", 102)}));
    api.server.clearRequests();
    // True stands for descending, which reaches the server as a minus sign before the field:
    // "-name".
    controller->sortBy(CrmOpportunitySort::title, true);
    until([&] { return api.listRequests().size() == 1 && !controller->recordsOf(10).loading.value(); });
    EXPECT_EQ(queryValue(api.listRequests()[0], "ordering"), "-name");
    EXPECT_EQ(shown(), (QStringList{"beta", "Alpha"}));
    controller->sortBy(CrmOpportunitySort::title, true);
    QTest::qWait(100);
    EXPECT_EQ(api.listRequests().size(), 1);
    // No sort: ascending again, whatever was asked.
    controller->sortBy(std::nullopt, true);
    // Checked right after the call: without a sort the direction falls back to ascending, although
    // true was passed.
    EXPECT_FALSE(controller->descending.value());
    until([&] { return api.listRequests().size() == 2 && !controller->recordsOf(10).loading.value(); });
    EXPECT_FALSE(api.listRequests()[1].query.hasQueryItem(QStringLiteral("ordering")));

    // The stage filter acts locally at once and on the server.
    controller->filterBy(CrmOpportunityFilter::make({.stageIds = {102}}));
    until([&] { return api.listRequests().size() == 3 && !controller->recordsOf(10).loading.value(); });
    // The stage ids travel in the parameter named status. The fake server ignores it and still
    // returns both rows, so showing Alpha alone, the row in stage 102, is the work of the local
    // filter.
    EXPECT_EQ(queryValue(api.listRequests()[2], "status"), "102");
    EXPECT_EQ(shown(), QStringList{"Alpha"});
}

TEST_F(CrmPipelinesControllerTest, AnotherPipelineDropsTheStageIdsAndTheCachesOnlyThen) {
    start(Json::array({CrmPipelineServer::row(1, "Alpha", 101)}));
    // A copy of the list: index 0 is pipeline 10 and index 1 is pipeline 11.
    const auto pipelines = controller->domains.value()[0].pipelines;
    controller->select(pipelines[1]);  // Renewals, without stage filters: the caches stay
    until([&] { return controller->recordsOf(11).requested && !controller->recordsOf(11).loading.value(); });
    const qsizetype asked = api.listRequests().size();
    controller->select(pipelines[0]);
    // No wait before this check: the rows are there at once from the cache, and the unchanged
    // request count confirms it.
    EXPECT_EQ(shown(), QStringList{"Alpha"});
    EXPECT_EQ(api.listRequests().size(), asked);

    // Stage 101 exists only in pipeline 10, while tag 3 is not tied to a pipeline. The switch
    // below must drop the first and keep the second.
    controller->filterBy(CrmOpportunityFilter::make({.stageIds = {101}, .tagIds = {3}}));
    until([&] { return !controller->recordsOf(10).loading.value(); });
    const CrmOpportunityFilterPtr before = controller->filter.value();
    controller->select(pipelines[1]);
    // The controller holds a different filter after the switch.
    EXPECT_NE(controller->filter.value(), before);
    EXPECT_TRUE(controller->filter.value()->stageIds().isEmpty());
    EXPECT_EQ(controller->filter.value()->fields().tagIds, (QList<qint64>{3}));
    until([&] { return !controller->recordsOf(11).loading.value() && controller->recordsOf(11).requested; });
    EXPECT_FALSE(api.listRequests().last().query.hasQueryItem(QStringLiteral("status")));
    // Back on the first: its rows were dropped with the caches, so asked for again.
    controller->select(pipelines[0]);
    EXPECT_TRUE(controller->recordsOf(10).requested);
    until([&] { return !controller->recordsOf(10).loading.value(); });
}

TEST_F(CrmPipelinesControllerTest, StagesComeFromTheServerOnceElseFromThePipeline) {
    start();
    const auto pipeline = controller->selectedPipeline().value();
    // The first call meets a 500 and the second gets one stage. A third request would have no
    // answer of its own in this sequence.
    api.server.onSequence(
        "GET", "/crm/opportunities-statuses/list",
        {FakeReply::json(500, Json{{"detail", "down"}}),
         FakeReply::json(200, Json{{"results", Json::array({CrmPipelineServer::stage(201, "Fresh")})}})});
    const auto fallback = await(controller->loadStatuses(pipeline));
    // The four stages of "New business" from the domains answer: 101, 102, 103 and the lost 105.
    ASSERT_EQ(fallback.size(), 4);
    EXPECT_EQ(fallback[0].name, "Qualified");
    // The fallback is returned but not stored. That is what lets the next call ask the server
    // again instead of settling for it.
    EXPECT_TRUE(controller->statuses.value().isEmpty());
    const auto fetched = await(controller->loadStatuses(pipeline));
    ASSERT_EQ(fetched.size(), 1);
    EXPECT_EQ(fetched[0].name, "Fresh");
    // The third call is served from the stored stages, so the total stays at two requests: one
    // failed, one answered.
    await(controller->loadStatuses(pipeline));
    EXPECT_EQ(api.server.requestsTo(QStringLiteral("/crm/opportunities-statuses/list")).size(), 2);
}

TEST_F(CrmPipelinesControllerTest, AMoveChangesBothCachesWhereTheCardIs) {
    start(Json::array({CrmPipelineServer::row(1, "Alpha", 101), CrmPipelineServer::row(2, "Alpine", 102)}));
    // The search answer has the rows in the opposite order to the plain ones, so Alpha stands
    // second here and its way to the front can be seen.
    api.server.on("GET", "/crm/opportunities", [](const RecordedRequest&) {
        return FakeReply::json(
            200,
            CrmPipelineServer::page(
                Json::array({CrmPipelineServer::row(2, "Alpine", 102), CrmPipelineServer::row(1, "Alpha", 101)}), 2));
    });
    controller->search(QStringLiteral("alp"));
    until([&] { return controller->query.value() == "alp" && !controller->recordsOf(10).loading.value(); });
    // A copy taken before the move, which keeps the old entry time for the comparison below.
    const CrmOpportunityEntity alpha = controller->visible(10)[1];
    controller->moveLocally(alpha, 103);
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Alpine"}));
    EXPECT_EQ(controller->visible(10)[0].stageId, 103);
    // A local move changes the stage but leaves the time of entering it alone.
    EXPECT_EQ(controller->visible(10)[0].stageEnteredAt, alpha.stageEnteredAt);
    controller->search(QString());
    // Alpha was already first among the plain rows, so the order proves little here; the stage
    // checked next shows that this cache was changed too.
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Alpine"}));
    EXPECT_EQ(controller->visible(10)[0].stageId, 103);
    // A move within one pipeline leaves its count as it was.
    EXPECT_EQ(controller->recordsOf(10).count.value(), 2);
}

// The drops of a card of "New business" or "Renewals" and what the service said.
TEST_F(CrmPipelinesControllerTest, DropsAreSavedOrPutBack) {
    using Kind = CrmMoveOutcome::Kind;
    // One row per drop: the service's answers to the move and to reading the card back, then the
    // expected outcome, the card's final stage and the number of move requests. The case that
    // needs a reason expects none, since it must stop before anything is sent.
    const struct {
        const char* name;
        qint64 pipeline;
        qint64 to;
        FakeReply move;
        FakeReply readBack;
        Kind kind;
        std::optional<QString> message;
        qint64 stageAfter;
        int movesSent;
    } cases[] = {
        {"saved", 10, 103, FakeReply::json(200, Json{{"detail", "Moved."}}),
         FakeReply::json(200, Json{{"id", 1}, {"status_since", "2024-05-01T08:00:00Z"}}), Kind::saved, std::nullopt,
         103, 1},
        {"refused with the server's text", 10, 103, FakeReply::json(400, Json{{"detail", "This renewal is locked."}}),
         FakeReply::empty(500), Kind::refused, QStringLiteral("This renewal is locked."), 101, 1},
        {"refused without a text", 10, 103, FakeReply::empty(500), FakeReply::empty(500), Kind::refused,
         QStringLiteral("Couldn't move it"), 101, 1},
        {"taken but not read back", 10, 103, FakeReply::json(200, Json{{"detail", "Moved."}}), FakeReply::empty(503),
         Kind::saved, std::nullopt, 103, 1},
        {"a lost stage that needs a reason", 11, 113, FakeReply::empty(500), FakeReply::empty(500), Kind::needsReason,
         std::nullopt, 111, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Renews the locator and the controller for each case. The framework's own SetUp before
        // the loop and TearDown after it keep the calls paired.
        TearDown();
        SetUp();
        // The fake server lives as long as the test, so without this the moves of earlier cases
        // would be counted again.
        api.server.clearRequests();
        const qint64 from = c.pipeline == 10 ? 101 : 111;
        // The card stands in the middle on purpose: a move takes it to index 0 and a rollback
        // returns it to index 1, so neither can be mistaken for the other or for the end of the
        // list.
        start(Json::array({CrmPipelineServer::row(7, "First", from, c.pipeline),
                           CrmPipelineServer::row(1, "Moved", from, c.pipeline),
                           CrmPipelineServer::row(8, "Last", from, c.pipeline)}));
        if (c.pipeline == 11) {
            // Start ends on pipeline 10, so pipeline 11 has to be chosen and loaded before one of
            // its cards can be dropped.
            controller->select(controller->domains.value()[0].pipelines[1]);
            until([&] { return controller->recordsOf(11).requested && !controller->recordsOf(11).loading.value(); });
        }
        api.server.on("POST", "/crm/opportunities/1/move", c.move);
        api.server.on("GET", "/crm/opportunities/1", c.readBack);
        const CrmOpportunityEntity card = controller->visible(c.pipeline)[1];
        // Not awaited yet, so the checks that follow see the list while the move is still open.
        auto dropped = controller->drop(card, c.to);
        if (c.kind != Kind::needsReason) {
            // Moved at once, before the service answers.
            EXPECT_EQ(controller->visible(c.pipeline)[0].id, 1);
            EXPECT_EQ(controller->visible(c.pipeline)[0].stageId, c.to);
        }
        const CrmMoveOutcome outcome = await(std::move(dropped));
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.message, c.message);
        const auto moves = api.server.requestsTo(QStringLiteral("/crm/opportunities/1/move"));
        ASSERT_EQ(moves.size(), c.movesSent);
        // Compares the exact bytes, for example {"status":103}: the stage goes out as a number and
        // nothing else is sent.
        if (c.movesSent) EXPECT_EQ(moves[0].body, QByteArray(R"({"status":)") + QByteArray::number(c.to) + '}');
        const QList<CrmOpportunityEntity> rows = controller->visible(c.pipeline);
        const auto at = std::find_if(rows.begin(), rows.end(), [](const auto& o) { return o.id == 1; });
        ASSERT_NE(at, rows.end());
        EXPECT_EQ(at->stageId, c.stageAfter);
        if (c.stageAfter == from) EXPECT_EQ(at - rows.begin(), 1) << "back where it stood";
        // Applies to the first case alone, where the entry time read back replaces the one the row
        // started with. A failed read-back still counts as saved, because the move itself was
        // taken.
        if (c.kind == Kind::saved && c.readBack.status == 200)
            EXPECT_EQ(at->stageEnteredAt->microsecondsSinceEpoch(),
                      common::DateTime::tryParse(u"2024-05-01T08:00:00Z")->microsecondsSinceEpoch());
    }
}

TEST_F(CrmPipelinesControllerTest, OnlyACardsLatestMoveRollsBack) {
    start(Json::array({CrmPipelineServer::row(1, "Moved", 101), CrmPipelineServer::row(8, "Other", 101)}));
    // The first move is refused after 400 ms, the second accepted at once, so the refusal arrives
    // when the card has already moved on.
    api.server.onSequence("POST", "/crm/opportunities/1/move",
                          {FakeReply::json(400, Json{{"detail", "Busy."}}).after(400ms),
                           FakeReply::json(200, Json{{"detail", "Moved."}})});
    api.server.on("GET", "/crm/opportunities/1", FakeReply::json(200, Json{{"id", 1}}));
    const CrmOpportunityEntity card = controller->visible(10)[0];
    auto first = controller->drop(card, 102);
    // Read from the list again, so the second drop starts from stage 102 and not from the stale
    // copy in 101.
    CrmOpportunityEntity moved = controller->visible(10)[0];
    auto second = controller->drop(moved, 103);
    EXPECT_EQ(await(std::move(second)).kind, CrmMoveOutcome::Kind::saved);
    const CrmMoveOutcome late = await(std::move(first));
    // The late refusal neither restores stage 101 nor passes on its text "Busy.": a newer move of
    // the same card has taken over.
    EXPECT_EQ(late.kind, CrmMoveOutcome::Kind::superseded);
    EXPECT_EQ(late.message, std::nullopt);
    EXPECT_EQ(controller->visible(10)[0].id, 1);
    EXPECT_EQ(controller->visible(10)[0].stageId, 103);
}

// Upper and lower case digits are both read, and one hash is tolerated even in the middle. Two
// hashes, the three-digit short form, letters beyond F, an empty text and no text at all give no
// colour.
TEST(CrmHexColor, ReadsSixDigitsWithOrWithoutAHash) {
    const struct {
        std::optional<QString> text;
        std::optional<QColor> color;
    } cases[] = {
        {QStringLiteral("#3366FF"), QColor(0x33, 0x66, 0xFF)},
        {QStringLiteral("3366ff"), QColor(0x33, 0x66, 0xFF)},
        {QStringLiteral("33#66FF"), QColor(0x33, 0x66, 0xFF)},
        {QStringLiteral("#36F"), std::nullopt},
        {QStringLiteral("#33GG00"), std::nullopt},
        {QStringLiteral("##3366FF"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crmHexColor(c.text), c.color) << c.text.value_or("none").toStdString();
        // Six digits carry no transparency, so the colour must come out fully opaque.
        if (c.color) EXPECT_EQ(crmHexColor(c.text)->alpha(), 255);
    }
}

}  // namespace
}  // namespace crm
