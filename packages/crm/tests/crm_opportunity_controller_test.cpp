/*
 * Runs a CrmOpportunityController for record 7 against canned HTTP replies and checks both the
 * state it shows and the requests it sends. The fixture registers a fake API with default replies
 * for the record, its pipelines and its custom fields. Most tests call open() to get a controller
 * whose first load is done, then replace the reply for a method and path, make one call, and await
 * it or pump events until a condition holds. A reply has to be replaced before the call that
 * should meet it. The request log shows what was sent and how often.
 */
#include <gtest/gtest.h>

#include "common/detach.h"
#include "crm/pages/opportunity/crm_opportunity_controller.h"
#include "crm_domain/di/crm_domain_module.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "crm_opportunity_server.h"
#include "shared/framework/controller.h"

namespace crm {
namespace {

using crm_domain::CrmFilterOptionKind;
using crm_domain::CrmOpportunityField;
using crm_screens::CrmOpportunityServer;
using testing_support::await;
using testing_support::FakeReply;
using Json = common::Json;

class CrmOpportunityControllerTest : public ::testing::Test {
protected:
    // The locator is emptied before anything is registered, so each test starts from its own fake
    // API and domain services.
    void SetUp() override {
        auto& locator = common::ServiceLocator::instance();
        locator.reset();
        api.registerAll(locator);
        crm_domain::configureCrmDomainDependencies(locator);
        api.server.on("GET", "/crm/lifecycle/domains", FakeReply::json(200, CrmOpportunityServer::domains()));
        api.server.on("GET", "/crm/opportunities/7", FakeReply::json(200, CrmOpportunityServer::deal()));
        // Field 404 marks the answer for the first pipeline. The move test swaps in field 405, so
        // the two answers can be told apart by id.
        api.server.on("GET", "/crm/custom-fields/by-pipeline/",
                      FakeReply::json(200, CrmOpportunityServer::definitions(Json::array(
                                               {CrmOpportunityServer::definition(404, "text", "Ticket")}))));
    }
    // The order matters: controllers go first, then queued events run while the services are still
    // registered, and the locator is emptied last. Emptying it earlier could leave queued work
    // looking up a service that is gone.
    void TearDown() override {
        shared::Controllers::reset();
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
    }

    // Nothing here calls load(): putting the controller is enough to start the first one. The
    // fields come from a request of their own, so the wait covers both lists. A test whose replies
    // leave the stages or the fields empty can't use this helper, because the condition would not
    // come true.
    CrmOpportunityController& open() {
        controller = shared::Controllers::put(std::make_unique<CrmOpportunityController>(7), QStringLiteral("t"));
        waitFor([this] { return !controller->stages().isEmpty() && !controller->fields().isEmpty(); });
        return *controller;
    }
    // ASSERT_TRUE needs a function returning void, and on a timeout it leaves this helper only.
    // The test is marked failed, but its body goes on with the next statement.
    static void waitFor(const std::function<bool()>& condition) {
        ASSERT_TRUE(testing_support::processEventsUntil(condition));
    }
    // The record's path is shared by GET and PATCH, so requests are told apart by method. Each
    // comparison adds 1 or 0 to the sum.
    int count(const char* method, const QString& path) const {
        int n = 0;
        for (const auto& r : api.server.requestsTo(path)) n += r.method == method;
        return n;
    }

    CrmOpportunityServer api;
    // Not an owner: the unique_ptr was handed to Controllers::put. Don't delete it, and don't use
    // it once TearDown has reset the controllers.
    CrmOpportunityController* controller = nullptr;
};

TEST_F(CrmOpportunityControllerTest, LoadsTheRecordItsPipelineStagesAndFieldsAndKeepsThemWhenAReloadFails) {
    auto& c = open();
    ASSERT_TRUE(c.opportunity().has_value());
    EXPECT_EQ(c.opportunity()->name, "Northwind renewal");
    EXPECT_FALSE(c.hasError());
    EXPECT_FALSE(c.isLoading());
    ASSERT_TRUE(c.pipeline().has_value());
    EXPECT_EQ(c.pipeline()->name, "New business");
    // The same domains reply also supplies the stages of "Renewals" in the move test, so these
    // four names show that only the stages of the record's own pipeline are listed, in order.
    QStringList stages;
    for (const auto& s : c.stages()) stages << s.name;
    EXPECT_EQ(stages, (QStringList{"Qualified", "Proposal", "Negotiation", "Lost"}));
    // The three lists of the record (products, tasks, meetings) wait for their tabs.
    EXPECT_FALSE(c.products.loaded);
    EXPECT_EQ(count("GET", "/crm/opportunities/products"), 0);

    // A failed reload keeps the record shown; the pipelines are not asked again.
    api.server.on("GET", "/crm/opportunities/7", FakeReply::json(500, Json{{"detail", "down"}}));
    await(c.load());
    EXPECT_TRUE(c.opportunity().has_value());
    EXPECT_FALSE(c.hasError());
    api.server.on("GET", "/crm/opportunities/7", FakeReply::json(200, CrmOpportunityServer::deal()));
    // With this reload the record has been asked for three times, while the pipelines and the
    // fields were each asked for once. The pipeline did not change, so its fields stay valid.
    await(c.load());
    EXPECT_EQ(count("GET", "/crm/lifecycle/domains"), 1);
    EXPECT_EQ(count("GET", "/crm/custom-fields/by-pipeline/"), 1);
}

TEST_F(CrmOpportunityControllerTest, AFirstLoadThatFailsIsAnErrorUntilTryAgainSucceeds) {
    api.server.on("GET", "/crm/opportunities/7", FakeReply::json(500, Json{{"detail", "down"}}));
    // open() would not do here: without a record no stages arrive and its wait would time out.
    controller = shared::Controllers::put(std::make_unique<CrmOpportunityController>(7), QStringLiteral("t"));
    // True before any event is pumped, so a page built right after put() already finds the
    // controller loading.
    EXPECT_TRUE(controller->isLoading());
    waitFor([this] { return controller->hasError(); });
    EXPECT_FALSE(controller->opportunity().has_value());
    // The pipelines are asked for after the record has arrived, so a failed record leaves this
    // count at 0.
    EXPECT_EQ(count("GET", "/crm/lifecycle/domains"), 0);
    api.server.on("GET", "/crm/opportunities/7", FakeReply::json(200, CrmOpportunityServer::deal()));
    await(controller->load());
    EXPECT_FALSE(controller->hasError());
    EXPECT_TRUE(controller->opportunity().has_value());
}

TEST_F(CrmOpportunityControllerTest, AMoveIntoAnotherPipelineBringsItsStagesAndFields) {
    auto& c = open();
    api.server.on("POST", "/crm/opportunities/7/move", FakeReply::json(200, Json{{"detail", "Moved."}}));
    // After the POST the controller reads the record again, and this reply puts it in pipeline 11.
    // That change of pipeline is what triggers the second request for fields.
    api.server.on("GET", "/crm/opportunities/7",
                  FakeReply::json(200, CrmOpportunityServer::deal(
                                           CrmOpportunityServer::stageRef(111, "Up for renewal", 11, "Renewals"))));
    api.server.on("GET", "/crm/custom-fields/by-pipeline/",
                  FakeReply::json(200, CrmOpportunityServer::definitions(Json::array(
                                           {CrmOpportunityServer::definition(405, "date", "Renewal date")}))));
    // The id is enough for the target: it becomes the "status" of the body. With std::nullopt as
    // the second argument the body has no other key.
    crm_domain::CrmStageEntity target;
    target.id = 111;
    EXPECT_EQ(await(c.move(target, std::nullopt)), std::nullopt);
    const auto moves = api.server.requestsTo(QStringLiteral("/crm/opportunities/7/move"));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].json(), (Json{{"status", 111}}));
    // Already the new stage without a further wait, because the read-back is part of the awaited
    // move.
    EXPECT_EQ(c.opportunity()->stage->name, "Up for renewal");
    QStringList stages;
    for (const auto& s : c.stages()) stages << s.name;
    EXPECT_EQ(stages, (QStringList{"Up for renewal", "Churned"}));
    // The fields are not part of the awaited move. Waiting for id 405, not just for a non-empty
    // list, keeps the old field 404 from ending the wait too early.
    waitFor([&] { return !c.fields().isEmpty() && c.fields().first().id == 405; });
    const auto asked = api.server.requestsTo(QStringLiteral("/crm/custom-fields/by-pipeline/"));
    ASSERT_EQ(asked.size(), 2);
    // The first request belongs to open(), the second to the move.
    EXPECT_EQ(asked[1].query.queryItemValue(QStringLiteral("pipeline")), "11");
}

TEST_F(CrmOpportunityControllerTest, OneMoveAtATimeAndRefusalsAnswerTheServiceOrAFixedText) {
    auto& c = open();
    crm_domain::CrmStageEntity lost;
    lost.id = 113;
    lost.kind = crm_domain::CrmStageKind::lost;
    // The delay of 150 ms keeps the first move running while the second is tried. With an
    // immediate reply the first could end before the second call was checked.
    api.server.on("POST", "/crm/opportunities/7/move",
                  FakeReply::json(400, Json{{"reason", Json::array({"This stage needs a reason."})}})
                      .after(std::chrono::milliseconds(150)));
    auto first = c.move(lost, std::nullopt);
    EXPECT_TRUE(c.moving());
    // A second move while the first runs sends nothing and answers nothing.
    EXPECT_EQ(await(c.move(lost, 2)), std::nullopt);
    // An error under a field name is shown as the name, a colon and the text. The "detail" case
    // below is shown without a name in front.
    EXPECT_EQ(await(std::move(first)), "reason: This stage needs a reason.");
    EXPECT_FALSE(c.moving());
    EXPECT_EQ(count("POST", "/crm/opportunities/7/move"), 1);
    // Nothing changed locally.
    EXPECT_EQ(c.opportunity()->stage->name, "Proposal");

    const struct {
        const char* name;
        FakeReply reply;
        QString message;
    } cases[] = {
        {"no usable body", FakeReply::json(500, Json::object()), CrmOpportunityController::kCouldNotMove},
        {"no answer at all", FakeReply::dropped(), CrmOpportunityController::kCouldNotMove},
        {"a detail", FakeReply::json(400, Json{{"detail", "This renewal is locked."}}), "This renewal is locked."},
    };
    // Each move is awaited to its end before the next starts. Otherwise the one-at-a-time rule
    // would answer std::nullopt without sending, and the expected message would not come.
    for (const auto& k : cases) {
        api.server.on("POST", "/crm/opportunities/7/move", k.reply);
        EXPECT_EQ(await(c.move(lost, 1)), k.message) << k.name;
    }
}

TEST_F(CrmOpportunityControllerTest, AMoveSavedButNotReadBackSaysNothingAndReadsTheRecordOnce) {
    auto& c = open();
    api.server.on("POST", "/crm/opportunities/7/move", FakeReply::json(200, Json{{"detail", "Moved."}}));
    // The 502 meets the read-back that follows the POST, and the 200 meets the reload after it.
    api.server.onSequence("GET", "/crm/opportunities/7",
                          {FakeReply::json(502, Json{{"detail", "gateway"}}),
                           FakeReply::json(200, CrmOpportunityServer::deal(CrmOpportunityServer::stageRef(
                                                    103, "Negotiation", 10, "New business")))});
    // Leaves the GET of the first load out of the difference below.
    const int before = count("GET", "/crm/opportunities/7");
    crm_domain::CrmStageEntity next;
    next.id = 103;
    // The POST succeeded, so the failed read-back is not reported as a failed move.
    EXPECT_EQ(await(c.move(next, std::nullopt)), std::nullopt);
    waitFor([&] { return c.opportunity()->stage->name == "Negotiation"; });
    // Gives a third GET, if one were queued, the chance to reach the log before the count is
    // taken.
    testing_support::flushEvents();
    EXPECT_EQ(count("GET", "/crm/opportunities/7") - before, 2);  // the read-back and one reload
}

TEST_F(CrmOpportunityControllerTest, OptionsThatFailAreAskedAgainAndThenServedFromTheCache) {
    auto& c = open();
    api.server.onSequence(
        "GET", "/crm/users/list",
        {FakeReply::json(500, Json::object()), FakeReply::json(200, CrmOpportunityServer::optionList(Json::array(
                                                                        {{{"key", 42}, {"label", "Ana Petrescu"}}})))});
    // A failed request yields an empty list that is not cached. The second call therefore asks
    // again and gets one option, and the third is answered from the cache: three calls, two
    // requests.
    EXPECT_TRUE(await(c.options(CrmFilterOptionKind::users)).isEmpty());
    EXPECT_EQ(await(c.options(CrmFilterOptionKind::users)).size(), 1);
    EXPECT_EQ(await(c.options(CrmFilterOptionKind::users)).first().label, "Ana Petrescu");
    EXPECT_EQ(count("GET", "/crm/users/list"), 2);
}

TEST_F(CrmOpportunityControllerTest, EachListLoadsOnceWhenItsTabOpensAndMeetingsComeLatestFirst) {
    auto& c = open();
    api.server.on(
        "GET", "/crm/tasks",
        FakeReply::json(200, CrmOpportunityServer::page(Json::array({CrmOpportunityServer::task(1, "Call")}))));
    api.server.on(
        "GET", "/crm/meetings",
        FakeReply::json(
            200, CrmOpportunityServer::page(Json::array(
                     {CrmOpportunityServer::meeting(1, "Early", "2024-03-01T09:00:00Z", "2024-03-01T10:00:00Z"),
                      CrmOpportunityServer::meeting(2, "Latest", "2024-05-01T09:00:00Z", "2024-05-01T10:00:00Z"),
                      CrmOpportunityServer::meeting(3, "Middle", "2024-04-01T09:00:00Z", "2024-04-01T10:00:00Z")}))));
    api.server.on("GET", "/crm/opportunities/products", FakeReply::json(500, Json::object()));
    // The second call comes while the first request is still running and must not send another.
    // The count of one GET below checks this.
    c.open(CrmOpportunityTab::tasks);
    c.open(CrmOpportunityTab::tasks);
    c.open(CrmOpportunityTab::meetings);
    c.open(CrmOpportunityTab::products);
    c.open(CrmOpportunityTab::details);
    EXPECT_EQ(c.tasks.count(), std::nullopt);  // loading: no count yet
    waitFor([&] { return c.tasks.count() && c.meetings.count() && !c.products.isLoading(); });
    EXPECT_EQ(count("GET", "/crm/tasks"), 1);
    const auto asked = api.server.requestsTo(QStringLiteral("/crm/tasks")).first();
    EXPECT_EQ(asked.query.toString(), "opportunity=7");
    // The reply lists March, May and April. The controller reorders them to May, April and March.
    QStringList meetings;
    for (const auto& m : c.meetings.items()) meetings << m.title;
    EXPECT_EQ(meetings, (QStringList{"Latest", "Middle", "Early"}));
    // A first load that fails marks the empty list; "Try again" asks again.
    EXPECT_TRUE(c.products.hasError());
    EXPECT_EQ(c.products.count(), 0);
    api.server.on("GET", "/crm/opportunities/products",
                  FakeReply::json(200, CrmOpportunityServer::page(Json::array(
                                           {CrmOpportunityServer::product(1, "Design", 2, 10.5, nullptr)}))));
    await(c.loadProducts());
    EXPECT_FALSE(c.products.hasError());
    EXPECT_EQ(c.products.count(), 1);
    // A reload that fails keeps the rows and marks nothing.
    api.server.on("GET", "/crm/tasks", FakeReply::json(500, Json::object()));
    await(c.loadTasks());
    EXPECT_EQ(c.tasks.items().size(), 1);
    EXPECT_FALSE(c.tasks.hasError());
    // One request from opening the tab and one from loadTasks(), which asks again even when the
    // list is loaded.
    EXPECT_EQ(count("GET", "/crm/tasks"), 2);
}

TEST_F(CrmOpportunityControllerTest, SavesAFieldAndRefusesANationalPhoneNumberBeforeSending) {
    auto& c = open();
    Json saved = CrmOpportunityServer::deal();
    saved["notes"] = "Signed in May";
    // PATCH and GET both answer with the saved record, so the notes are right whichever reply the
    // controller takes them from.
    api.server.on("PATCH", "/crm/opportunities/7", FakeReply::json(200, saved));
    api.server.on("GET", "/crm/opportunities/7", FakeReply::json(200, saved));
    auto save = c.updateField({.field = CrmOpportunityField::notes, .value = QStringLiteral("Signed in May")},
                              CrmPendingValue(QStringLiteral("Signed in May")));
    // The flag is set before updateField() hands back its pending result, so it can be seen before
    // any event runs.
    EXPECT_TRUE(c.isSaving(crmStandardFieldKey(CrmOpportunityField::notes)));
    EXPECT_EQ(await(std::move(save)), std::nullopt);
    EXPECT_EQ(c.opportunity()->notes, "Signed in May");
    // The log for this path also holds the GET of the first load, so the loop picks out the PATCH
    // and checks that its body carries the changed field alone.
    const auto patches = api.server.requestsTo(QStringLiteral("/crm/opportunities/7"));
    int patched = 0;
    for (const auto& r : patches)
        if (r.method == "PATCH") {
            ++patched;
            EXPECT_EQ(r.json(), (Json{{"notes", "Signed in May"}}));
        }
    EXPECT_EQ(patched, 1);

    // The number is refused locally: the answer is the fixed text, the count of PATCH requests
    // stays at 1, and the phone field is not left marked as saving.
    EXPECT_EQ(await(c.updateField({.field = CrmOpportunityField::phone, .value = QStringLiteral("0721 123 456")},
                                  CrmPendingValue(QStringLiteral("0721 123 456")))),
              crm_domain::CrmPhoneDigits::kMessage);
    EXPECT_EQ(count("PATCH", "/crm/opportunities/7"), 1);
    EXPECT_FALSE(c.isSaving(crmStandardFieldKey(CrmOpportunityField::phone)));
}

}  // namespace
}  // namespace crm
