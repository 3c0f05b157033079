/*
 * Feeds call frames and system call UI events to a started listener and checks which of them ring,
 * which are dropped and which send a decline. Whether a frame rings depends on state outside the
 * listener: the active call, the incoming call page on show and the call that is already ringing.
 * The active call outlives a fixture, so a test that begins one has to end it, or later frames
 * would be dropped because of it. The listener also keeps two sets of call ids, one for calls that
 * rang as waiting and one for calls accepted in the system UI, which decide how later events are
 * taken.
 */
#include <gtest/gtest.h>

#include "incoming_fixture.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/answered_call.h"
#include "live_kit/calls/incoming/incoming_call_listener.h"
#include "live_kit/calls/native/call_kit_service.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::testing;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// The listener started for "me" in the incoming calls' world.
struct ListenerFixture : IncomingFixture {
    ListenerFixture() { listener.start(QStringLiteral("me")); }
    // Some tests stop the listener themselves, so stop() has to put up with a second call here.
    ~ListenerFixture() { listener.stop(); }
    IncomingCallListener listener;
};

// Begins an active call whose controller is in call `id` (none: not yet).
std::shared_ptr<ActiveCall> activeCall(std::optional<QString> id) {
    // begin() makes the call the active one for the whole program, so the caller must end() it.
    // Without an id the controller's call stays unset, which stands for a call that is still being
    // set up.
    auto call = ActiveCall::begin(QStringLiteral("Design review"));
    if (id) {
        call_domain::CallEntity entity;
        entity.id = *id;
        entity.status = call_domain::CallStatus::active;
        call->controller()->call.set(entity);
    }
    return call;
}

}  // namespace

TEST(IncomingCallListener, RingingFramesThatAreDroppedRingNothing) {
    if (!haveBus()) GTEST_SKIP() << "no session bus: run through scripts/test, which starts a private one";
    struct Case {
        const char* name;
        RingingCall call;
        // What is going on when the frame comes.
        std::function<void(ListenerFixture&, std::vector<std::function<void()>>& cleanUp)> before;
    };
    const auto nothing = [](ListenerFixture&, std::vector<std::function<void()>>&) {};
    const QList<Case> cases{
        {"an ended call", {.status = "ended"}, nothing},
        {"a missed call", {.status = "missed"}, nothing},
        {"a declined call", {.status = "declined"}, nothing},
        {"the call the user is in",
         {},
         [](ListenerFixture&, auto& cleanUp) {
             // The lambda's copy of the pointer keeps the call alive until it is ended.
             auto call = activeCall(QStringLiteral("c1"));
             cleanUp.push_back([call] { call->end(); });
         }},
        {"another call is active",
         {},
         [](ListenerFixture&, auto& cleanUp) {
             auto call = activeCall(QStringLiteral("other"));
             cleanUp.push_back([call] { call->end(); });
         }},
        {"an active call that has no call yet",
         {},
         [](ListenerFixture&, auto& cleanUp) {
             auto call = activeCall(std::nullopt);
             cleanUp.push_back([call] { call->end(); });
         }},
        {"an incoming call page shows another call",
         {},
         [](ListenerFixture&, auto& cleanUp) {
             call_domain::CallRingingEntity other;
             other.call.id = QStringLiteral("c9");
             // The page is built directly and gets no parent, so the test has to delete it.
             auto* page = new IncomingCallPage(other, QStringLiteral("me"));
             cleanUp.push_back([page] { delete page; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListenerFixture f;
        std::vector<std::function<void()>> cleanUp;
        c.before(f, cleanUp);
        f.send(ringingFrame(c.call));
        flushEvents();
        EXPECT_FALSE(DesktopIncomingCall::ringingCallId());
        EXPECT_EQ(f.toasts(), 0);
        // Asks for the toast side's own ring and not for f.ring, which an incoming call page plays
        // as well.
        EXPECT_FALSE(DesktopIncomingCall::ringPlaying());
        // Undone before the next case, which would otherwise have its frame dropped because of
        // this one's call or page and pass for the wrong reason.
        for (auto& undo : cleanUp) undo();
        flushEvents();
    }
}

TEST(IncomingCallListener, OneCallRingsAtATimeAndALostCallStaysLost) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    ListenerFixture f;
    f.send(ringingFrame({}));
    ASSERT_TRUE(f.waitForToasts(1));
    EXPECT_EQ(DesktopIncomingCall::ringingCallId(), QStringLiteral("c1"));
    EXPECT_TRUE(f.ring->playing);

    // A second call while the first rings is lost, also once the first ends.
    f.send(ringingFrame({.id = QStringLiteral("c2")}));
    // Ends c1 by running out its full ring time. If c2 had been queued it would ring now, and the
    // toast count would go to 2.
    f.clock->advance(DesktopIncomingCall::kRingTime);
    ASSERT_TRUE(processEventsUntil([&] { return !f.notifications->closed.isEmpty(); }));
    flushEvents();
    EXPECT_EQ(f.toasts(), 1);
    EXPECT_FALSE(DesktopIncomingCall::ringingCallId());
    EXPECT_FALSE(f.ring->playing);
    EXPECT_EQ(f.declines(), 0) << "a missed call sends nothing";
}

TEST(IncomingCallListener, ABusyUserHearsAWaitingCallOncePerListenerLife) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    ListenerFixture f;
    auto call = activeCall(QStringLiteral("c7"));
    const QString waiting = QStringLiteral("Call: c1 rings as a waiting call, the user busy in another");
    testing_support::LogCapture log;

    // A ringing call during a call shows no toast.
    f.send(ringingFrame({}));
    EXPECT_EQ(f.toasts(), 0);
    // Marked busy while it still rings: it rings once as a waiting call, silently here.
    f.send(updatedFrame({.myState = "busy"}));
    f.send(updatedFrame({.myState = "busy"}));
    EXPECT_TRUE(log.contains(QStringLiteral("Call: c1 updated during a call: ringing, the user busy")));
    // count() compares whole lines, so this is the number of times c1 itself was announced: one
    // for two equal updates.
    EXPECT_EQ(log.lines().count(waiting), 1);
    EXPECT_TRUE(f.listener.waitingIds().contains(QStringLiteral("c1")));

    // Stop and start keep what rang as a waiting call.
    f.listener.stop();
    f.listener.start(QStringLiteral("me"));
    f.send(updatedFrame({.myState = "busy"}));
    EXPECT_EQ(log.lines().count(waiting), 1);

    // Updates that do not make a waiting call: another status or state, the active call itself.
    f.send(updatedFrame({.id = QStringLiteral("c2"), .status = "active", .myState = "busy"}));
    f.send(updatedFrame({.id = QStringLiteral("c2"), .myState = "ringing"}));
    f.send(updatedFrame({.id = QStringLiteral("c7"), .myState = "busy"}));
    // filter() matches part of a line, so a waiting call announced for c2 or c7 would be counted
    // here too, while the exact count above would miss it.
    EXPECT_EQ(log.lines().filter(QStringLiteral("rings as a waiting call")).size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Call: c2 updated during a call: active, the user busy")));
    EXPECT_EQ(f.toasts(), 0);
    // Frees the program's active call for the tests that follow.
    call->end();
}

TEST(IncomingCallListener, SystemCallUiEndsDeclineOnlyCallsThatWereNotAccepted) {
    ListenerFixture f;
    f.http.on("POST", "/chat/api/calls/c3/decline/", FakeReply::empty(204));
    auto params = [](const QString& id, std::optional<const char*> token) {
        CallKitParams p = CallKitService::params(id, true, QStringLiteral("Lee"), false);
        // Without a token the entry is left out altogether, so both kinds of parameters are
        // covered.
        if (token) p.extra["app_token"] = *token;
        return p;
    };
    auto& kit = CallKitService::instance();
    testing_support::LogCapture log;

    // Accepted there, then ended: only forgotten.
    kit.emitEvent({.kind = CallKitEvent::Kind::accepted, .params = params(QStringLiteral("c1"), std::nullopt)});
    flushEvents();
    EXPECT_TRUE(f.listener.acceptedIds().contains(QStringLiteral("c1")));
    // An end after an acceptance is the normal end of a call. It removes c1 from the accepted ids
    // and sends no decline.
    kit.emitEvent({.kind = CallKitEvent::Kind::ended, .params = params(QStringLiteral("c1"), std::nullopt)});
    flushEvents();
    EXPECT_FALSE(f.listener.acceptedIds().contains(QStringLiteral("c1")));

    // Never accepted and not the active call: declined with the call's token.
    kit.emitEvent({.kind = CallKitEvent::Kind::ended, .params = params(QStringLiteral("c2"), "app-2")});
    // Declined there.
    kit.emitEvent({.kind = CallKitEvent::Kind::declined, .params = params(QStringLiteral("c3"), std::nullopt)});
    // Timed out: nothing is sent.
    kit.emitEvent({.kind = CallKitEvent::Kind::timedOut, .params = params(QStringLiteral("c1"), std::nullopt)});
    ASSERT_TRUE(processEventsUntil(
        [&] { return f.declines(QStringLiteral("c2")) == 1 && f.declines(QStringLiteral("c3")) == 1; }));
    flushEvents();
    // Checked after the other two declines have arrived and events were flushed, so one for c1
    // would have had time to be sent.
    EXPECT_EQ(f.declines(QStringLiteral("c1")), 0);
    const auto sent = f.http.requestsTo(QStringLiteral("/chat/api/calls/c2/decline/"));
    EXPECT_EQ(sent.first().header("SAAS-APP-TOKEN"), QByteArray("app-2"));
    EXPECT_TRUE(log.contains(QStringLiteral("Call: c2 declined in the call UI, during another call")));
    EXPECT_TRUE(log.contains(QStringLiteral("Call: c3 declined in the call UI")));
    EXPECT_FALSE(log.contains(QStringLiteral("app-2"))) << "no log line carries an application token";
}

TEST(IncomingCallListener, StartStartsTheAnsweredCallBridgeAndStopStopsIt) {
    ListenerFixture f;
    EXPECT_TRUE(f.listener.isStarted());
    EXPECT_TRUE(AnsweredCall::isStarted());
    f.listener.stop();
    EXPECT_FALSE(f.listener.isStarted());
    EXPECT_FALSE(AnsweredCall::isStarted());
    // Frames no longer reach a stopped listener.
    if (!haveBus()) return;
    f.send(ringingFrame({}));
    EXPECT_EQ(f.toasts(), 0);
    EXPECT_FALSE(DesktopIncomingCall::ringingCallId());
}
