/*
 * Plays answers given in the system call UI into AnsweredCall and follows what becomes of them.
 * The bridge either brings up the page of the call that is already running, or hangs that call up
 * and joins the answered one. Results are read from ActiveCall, the call window, the log and the
 * requests the fake service received. Joining goes through coroutines and HTTP, so the tests wait
 * for each state instead of expecting it at once. Two tests remove the navigator to follow a call
 * that has no page.
 */
#include <gtest/gtest.h>

#include "call_screen_fixture.h"
#include "live_kit/calls/answered_call.h"
#include "live_kit/calls/native/call_kit_service.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::testing;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// The answered-call bridge listening in the call screens' world; the system
// call UI's part is played through the bridge's test entry.
struct AnsweredFixture : CallScreenFixture {
    // The base is built before start() and torn down after stop(), so the bridge listens within
    // the lifetime of the call screens' world.
    AnsweredFixture() { AnsweredCall::start(); }
    ~AnsweredFixture() { AnsweredCall::stop(); }

    static void answer(const QString& id, const common::Json& extra) {
        CallKitParams params = CallKitService::params(id, true, QStringLiteral("Lee"), false);
        // Set after params() has built the rest, so the bridge reads exactly the map the test
        // passed.
        params.extra = extra;
        CallKitService::instance().emitEvent({.kind = CallKitEvent::Kind::accepted, .params = params});
    }
    // An active call in call `id`, with no page.
    static std::shared_ptr<ActiveCall> running(const QString& id) {
        auto call = ActiveCall::begin(QStringLiteral("Design review"));
        call_domain::CallEntity entity;
        entity.id = id;
        entity.status = call_domain::CallStatus::active;
        // Sets the call directly instead of joining, so the controller knows its id without any
        // join request having been sent.
        call->controller()->call.set(entity);
        return call;
    }
};

}  // namespace

TEST(AnsweredCall, AnAnswerForTheActiveCallOnlyBringsItsPage) {
    // Declared first and so destroyed last, after the shared pointers to the calls in this test.
    AnsweredFixture f;
    const auto call = AnsweredFixture::running(QStringLiteral("c1"));
    AnsweredFixture::answer(QStringLiteral("c1"), {{"title", "Lee"}, {"video", true}});
    ASSERT_TRUE(processEventsUntil([&] { return f.windowPage() != nullptr; }));
    EXPECT_TRUE(f.windowPage()->args().resumed);
    EXPECT_EQ(f.windowPage()->activeCall(), call);
    EXPECT_EQ(ActiveCall::current(), call);
    // Gives a join sent by mistake the chance to go out before the count is checked for zero.
    flushEvents();
    EXPECT_EQ(f.requests("/chat/api/calls/c1/join/"), 0);
}

TEST(AnsweredCall, AnAnswerForAnotherCallHangsTheActiveOneUpFirst) {
    AnsweredFixture f;
    f.http.on("POST", "/chat/api/calls/c7/leave/", FakeReply::empty(204));
    const auto previous = AnsweredFixture::running(QStringLiteral("c7"));
    testing_support::LogCapture log;
    AnsweredFixture::answer(QStringLiteral("c1"), {{"title", "Lee Moran"}, {"video", true}, {"app_token", "tok-1"}});
    ASSERT_TRUE(processEventsUntil([&] { return f.requests("/chat/api/calls/c1/join/") == 1; }));
    EXPECT_TRUE(log.contains(QStringLiteral("Call: c1 answered during c7, which is hung up")));
    EXPECT_TRUE(log.contains(QStringLiteral("Call: joins c1, answered in the call UI")));
    // The app token travels in the join request's header, as checked below, and must not reach the
    // log.
    EXPECT_FALSE(log.contains(QStringLiteral("tok-1")));
    const auto call = ActiveCall::current();
    ASSERT_NE(call, nullptr);
    EXPECT_NE(call, previous);
    EXPECT_EQ(call->title(), QStringLiteral("Lee Moran"));
    const auto join = f.http.requestsTo(QStringLiteral("/chat/api/calls/c1/join/")).first();
    EXPECT_EQ(join.header("SAAS-APP-TOKEN"), QByteArray("tok-1"));
    // A received join request does not yet mean a connected room, so this is waited for
    // separately.
    ASSERT_TRUE(processEventsUntil([&] { return call->controller() && call->controller()->connected.value(); }));
    EXPECT_TRUE(call->controller()->cameraEnabled.value()) << "the answer asked for video";
    ASSERT_TRUE(processEventsUntil([&] { return f.windowPage() != nullptr; }));
    EXPECT_EQ(f.windowPage()->activeCall(), call);
    // By now the switch from c7 to c1 is over, so no call is marked as its target.
    EXPECT_FALSE(AnsweredCall::switchingTo());
}

TEST(AnsweredCall, AFailedJoinWithoutAPageLeavesNoCall) {
    AnsweredFixture f;
    // Without a navigator no page can open, so the call has to be cleaned up without one.
    shared::AppRouter::setNavigator(nullptr);
    f.http.on("POST", "/chat/api/calls/c3/join/", FakeReply::json(500, Json{{"detail", "boom"}}));
    testing_support::LogCapture log;
    AnsweredFixture::answer(QStringLiteral("c3"), {{"title", "Lee"}});
    // Waits for the request first: current() is also null before the call begins, so waiting for
    // null alone could pass before anything happened.
    ASSERT_TRUE(processEventsUntil([&] { return f.requests("/chat/api/calls/c3/join/") == 1; }));
    ASSERT_TRUE(processEventsUntil([] { return ActiveCall::current() == nullptr; }));
    EXPECT_TRUE(log.contains(QStringLiteral("Call: joining c3 failed")));
    EXPECT_FALSE(f.callWindowOpen());
}

TEST(AnsweredCall, AJoinedCallEndsWhenItsRoomGoesWhileNoPageShowsIt) {
    AnsweredFixture f;
    shared::AppRouter::setNavigator(nullptr);
    AnsweredFixture::answer(QStringLiteral("c1"), {{"title", "Lee"}});
    ASSERT_TRUE(processEventsUntil([] {
        const auto call = ActiveCall::current();
        // The controller is checked too, because an ended call returns null for it.
        return call && call->controller() && call->controller()->connected.value();
    }));
    // The room goes from the server's side, with no hang-up and no page to react, and the call
    // must still end.
    f.room().serverDisconnect(RoomDisconnectReason::ServerShutdown);
    ASSERT_TRUE(processEventsUntil([] { return ActiveCall::current() == nullptr; }));
}
