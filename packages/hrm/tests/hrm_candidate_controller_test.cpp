/*
 * Checks how the candidate controller behaves when answers are late, fail or arrive out of order.
 * A test calls the controller, waits until the request shows up in the fake repository's list,
 * answers it by index and then reads the controller's values. Indexes follow the order in which
 * requests were made, so an extra request shifts the later ones. A returned task is kept and
 * awaited where the test needs the result or the end of a load.
 */
#include <gtest/gtest.h>

#include "fake_hrm_repositories.h"
#include "hrm/controllers/hrm_candidate_controller.h"

using namespace hrm;
using namespace hrm_domain;
using namespace hrm_fakes;
using testing_support::await;

namespace {

// The stage is what tells one answer from another in these tests: candidateAt(202) stands at the
// second of the three stages.
HrmCandidateEntity candidateAt(qint64 stageId, QString status = QStringLiteral("in_progress")) {
    HrmCandidateEntity c;
    c.id = 17;
    c.fullName = "Mara Ionescu";
    HrmApplicationEntity application;
    application.id = 31;
    application.status = std::move(status);
    application.stages = {
        {201, "Applied", std::nullopt}, {202, "Phone screen", std::nullopt}, {203, "Interview", std::nullopt}};
    application.currentStageId = stageId;
    c.application = application;
    return c;
}

// No candidate and no application both give nullopt, so comparing with 201 then fails the
// expectation instead of reading an empty optional.
std::optional<qint64> stageOf(const HrmCandidateController& c) {
    if (!c.candidate.value() || !c.candidate.value()->application) return std::nullopt;
    return c.candidate.value()->application->currentStageId;
}

class HrmCandidateControllerTest : public HrmControllerTest {
protected:
    // The page's controller, registered under its tag; its first load is asked.
    HrmCandidateController* open() {
        // The unique_ptr gives the controller away; the raw pointer serves the test until TearDown
        // resets the controllers.
        auto* c = shared::Controllers::put(std::make_unique<HrmCandidateController>(17),
                                           QStringLiteral("hrm_candidate_test"));
        // Nobody calls load() here: the first request comes from the controller itself once it is
        // registered.
        waitUntil([&] { return candidates->loads.size() == 1; });
        return c;
    }
    HrmCandidateController* loaded(const HrmCandidateEntity& candidate) {
        HrmCandidateController* c = open();
        // The test holds no task for this first load, so the value's arrival is what shows that
        // the answer has been applied.
        candidates->loads[0]->succeed(candidate);
        waitUntil([&] { return c->candidate.value().has_value(); });
        return c;
    }
};

TEST_F(HrmCandidateControllerTest, AFailedFirstLoadIsLeftByALaterSuccess) {
    HrmCandidateController* c = open();
    EXPECT_EQ(candidates->loads[0]->asked, 17);
    EXPECT_FALSE(c->failed.value());
    EXPECT_FALSE(c->candidate.value());

    candidates->loads[0]->fail();
    waitUntil([&] { return c->failed.value(); });
    EXPECT_FALSE(c->candidate.value());

    // The task is kept rather than awaited at once, since the load cannot end before the test has
    // answered it below.
    auto retry = c->load();
    waitUntil([&] { return candidates->loads.size() == 2; });
    candidates->loads[1]->succeed(candidateAt(201));
    await(std::move(retry));
    EXPECT_FALSE(c->failed.value());
    EXPECT_EQ(stageOf(*c), 201);

    // A failed reload keeps the candidate, without the error state.
    auto reload = c->load();
    waitUntil([&] { return candidates->loads.size() == 3; });
    candidates->loads[2]->fail();
    await(std::move(reload));
    // The flag stands for having nothing to show, not for the last load having failed; with a
    // candidate present it stays off.
    EXPECT_FALSE(c->failed.value());
    EXPECT_EQ(stageOf(*c), 201);
}

TEST_F(HrmCandidateControllerTest, OneActionAtATimeAndASuccessReloads) {
    HrmCandidateController* c = loaded(candidateAt(201));

    auto advancing = c->advance(31);
    waitUntil([&] { return candidates->advances.size() == 1; });
    EXPECT_EQ(candidates->advances[0]->asked, 31);
    EXPECT_TRUE(c->busy.value());
    // A refusal while the advance runs sends nothing.
    EXPECT_FALSE(await(c->refuse(31, QStringLiteral("late"), 2)));
    // The rejected calls finish by themselves, with no answer from the test. This one shows that
    // the same action is blocked too, not just the other one.
    EXPECT_FALSE(await(c->advance(31)));
    EXPECT_TRUE(candidates->refusals.isEmpty());
    EXPECT_EQ(candidates->advances.size(), 1);

    candidates->advances[0]->succeed(common::Unit{});
    waitUntil([&] { return candidates->loads.size() == 2; });
    // Busy covers the action's own request, not the reload that follows: the second load is still
    // unanswered here.
    EXPECT_FALSE(c->busy.value());
    EXPECT_FALSE(advancing.isReady());  // it answers after the reload
    candidates->loads[1]->succeed(candidateAt(202));
    EXPECT_TRUE(await(std::move(advancing)));
    EXPECT_EQ(stageOf(*c), 202);

    // A failed action answers false at once, without a reload.
    auto refusing = c->refuse(31, QString(), std::nullopt);
    waitUntil([&] { return candidates->refusals.size() == 1; });
    EXPECT_EQ(candidates->refusals[0]->asked.applicationId, 31);
    EXPECT_EQ(candidates->refusals[0]->asked.reasonId, std::nullopt);
    EXPECT_EQ(candidates->refusals[0]->asked.comment, QString());
    candidates->refusals[0]->fail(409);
    EXPECT_FALSE(await(std::move(refusing)));
    EXPECT_FALSE(c->busy.value());
    // The two loads are the first one and the reload after the advance; the failed refusal added
    // none.
    EXPECT_EQ(candidates->loads.size(), 2);
}

TEST_F(HrmCandidateControllerTest, AnActionWhoseReloadFailsStillSucceedsWithTheOldCandidateShown) {
    HrmCandidateController* c = loaded(candidateAt(202));

    auto refusing = c->refuse(31, QStringLiteral("  found another role "), 4);
    waitUntil([&] { return candidates->refusals.size() == 1; });
    // The comment goes on as typed; the repository trims it.
    EXPECT_EQ(candidates->refusals[0]->asked.comment, "  found another role ");
    EXPECT_EQ(candidates->refusals[0]->asked.reasonId, 4);
    candidates->refusals[0]->succeed(common::Unit{});
    waitUntil([&] { return candidates->loads.size() == 2; });
    candidates->loads[1]->fail();

    // The result says whether the refusal itself went through, so the failed reload does not turn
    // it into false.
    EXPECT_TRUE(await(std::move(refusing)));
    EXPECT_EQ(stageOf(*c), 202);
    EXPECT_EQ(c->candidate.value()->application->status, "in_progress");
    EXPECT_FALSE(c->failed.value());
}

TEST_F(HrmCandidateControllerTest, OnlyTheNewestLoadIsAppliedSoAnOldPullDownCannotUndoAnAdvance) {
    HrmCandidateController* c = loaded(candidateAt(201));

    // A pull-down, then an advance whose reload answers before the pull-down.
    auto pullDown = c->load();
    // Load 0 opened the page, load 1 is this pull-down, and load 2 will be the reload after the
    // advance.
    waitUntil([&] { return candidates->loads.size() == 2; });
    auto advancing = c->advance(31);
    waitUntil([&] { return candidates->advances.size() == 1; });
    candidates->advances[0]->succeed(common::Unit{});
    waitUntil([&] { return candidates->loads.size() == 3; });
    candidates->loads[2]->succeed(candidateAt(202));
    EXPECT_TRUE(await(std::move(advancing)));
    EXPECT_EQ(stageOf(*c), 202);

    // The oldest open request answers last. Applying it would take the shown stage from 202 back
    // to 201.
    candidates->loads[1]->succeed(candidateAt(201));
    await(std::move(pullDown));
    EXPECT_EQ(stageOf(*c), 202);

    // So is an older failure: it does not touch the error state.
    auto first = c->load();
    auto second = c->load();
    waitUntil([&] { return candidates->loads.size() == 5; });
    // Load 4 belongs to the second call and is answered before load 3, so the failure arrives when
    // a newer result is already there.
    candidates->loads[4]->succeed(candidateAt(203));
    candidates->loads[3]->fail();
    await(std::move(second));
    await(std::move(first));
    EXPECT_EQ(stageOf(*c), 203);
    EXPECT_FALSE(c->failed.value());
}

}  // namespace
