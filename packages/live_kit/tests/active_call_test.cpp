/*
 * Runs ActiveCall, which holds one current call for the whole process, with controllers that have
 * no room. A test starts calls through the static begin(); that takes a controller from the
 * factory SetUp installed and registers it under the call's tag. What happened is then read from
 * three sides: ActiveCall's own statics, the shared::Controllers registry and the guarded pointers
 * kept in the fixture. Panel changes wait for the event loop, so a test flushes events before it
 * reads them.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "live_kit/calls/active_call.h"
#include "shared/framework/controller.h"
#include "testing/await.h"

using live_kit::ActiveCall;
using live_kit::CallLiveKitController;
using testing_support::processEventsUntil;

namespace {

// A room-less call controller: tells whether it was closed and whether that
// close hung a connected call up.
class FakeCallController : public CallLiveKitController {
public:
    void onClose() override {
        ++closes;
        // Reads the flag at the moment of closing: a controller that had already dropped its
        // connection counts as closed but leaves hungUp false.
        if (connected.value()) hungUp = true;
    }
    QCoro::Task<> hangUp() override {
        connected.set(false);
        co_return;
    }
    QCoro::Task<> toggleMicrophone() override {
        micOn.set(!micOn.value());
        co_return;
    }
    int closes = 0;
    bool hungUp = false;
};

class ActiveCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared::Controllers::reset();
        CallLiveKitController::installFactory([this] {
            auto controller = std::make_unique<FakeCallController>();
            made.append(controller.get());
            return controller;
        });
    }
    void TearDown() override {
        // The current call is static state and would leak into the next test. It ends while the
        // factory and the registry are still in place, and the flush at the end lets posted work
        // run before the fixture's members go.
        if (auto call = ActiveCall::current()) call->end();
        CallLiveKitController::installFactory(nullptr);
        shared::Controllers::reset();
        testing_support::flushEvents();
    }

    // The panel's value after the event loop has had its turn.
    std::shared_ptr<ActiveCall> settledPanel() {
        testing_support::flushEvents();
        return ActiveCall::panel().value();
    }

    // The registry owns the controllers. A QPointer turns null when its object is destroyed, which
    // is how a test tells a deleted controller from one that was merely closed. Index n is the
    // n-th controller made.
    QList<QPointer<FakeCallController>> made;
};

}  // namespace

TEST_F(ActiveCallTest, ASecondBeginEndsTheFirstAndDeletesItsController) {
    const auto first = ActiveCall::begin(QStringLiteral("Design sync"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(ActiveCall::current(), first);
    EXPECT_EQ(first->title(), "Design sync");
    EXPECT_TRUE(first->tag().startsWith(QLatin1String("call_")));
    EXPECT_EQ(&shared::Controllers::find<CallLiveKitController>(first->tag()), first->controller());
    EXPECT_TRUE(made[0]->isInitialized());
    // onClose() reads this flag, so the close caused by the second begin() is recorded as a
    // hang-up.
    made[0]->connected.set(true);

    const auto second = ActiveCall::begin(QStringLiteral("Ana"));

    EXPECT_EQ(ActiveCall::current(), second);
    EXPECT_NE(second->tag(), first->tag());
    EXPECT_FALSE(shared::Controllers::isRegistered<CallLiveKitController>(first->tag()));
    EXPECT_TRUE(shared::Controllers::isRegistered<CallLiveKitController>(second->tag()));
    EXPECT_EQ(first->controller(), nullptr);
    // Still alive here: begin() has closed the controller already, while its deletion waits for
    // the event loop.
    ASSERT_TRUE(made[0]);
    EXPECT_EQ(made[0]->closes, 1);
    EXPECT_TRUE(made[0]->hungUp);
    // Deleted, not only closed.
    EXPECT_TRUE(processEventsUntil([&] {
        // Plain event processing leaves DeferredDelete events in the queue, so they are sent by
        // hand on each round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return made[0].isNull();
    }));
    EXPECT_FALSE(made[1].isNull());
}

TEST_F(ActiveCallTest, EndOfAFormerCallChangesNothing) {
    const auto first = ActiveCall::begin(QStringLiteral("one"));
    const auto second = ActiveCall::begin(QStringLiteral("two"));
    ActiveCall::setMinimized(true);
    ASSERT_EQ(settledPanel(), second);

    // The second begin() has already ended this call. The shared_ptr held here still allows
    // another end(), which must not touch the static state that now belongs to the second call.
    first->end();

    EXPECT_EQ(ActiveCall::current(), second);
    EXPECT_TRUE(ActiveCall::minimized());
    EXPECT_EQ(settledPanel(), second);
    EXPECT_TRUE(shared::Controllers::isRegistered<CallLiveKitController>(second->tag()));
    EXPECT_EQ(made[1]->closes, 0);
}

TEST_F(ActiveCallTest, APanelChangesOnlyOnTheEventLoopsNextTurnAndSettlesOnTheLastState) {
    const auto call = ActiveCall::begin(QStringLiteral("call"));
    ActiveCall::setMinimized(true);
    EXPECT_EQ(ActiveCall::panel().value(), nullptr);  // not yet
    EXPECT_EQ(settledPanel(), call);

    // Several changes in one turn: the panel ends on the state at its end,
    // and is told once.
    int told = 0;
    auto subscription = ActiveCall::panel().listen([&](const std::shared_ptr<ActiveCall>&) { ++told; });
    // The flag goes false, true, false while the panel still holds the call. At the end of the
    // turn there is one step, from the call to null, so told is 1 and not 3.
    ActiveCall::setMinimized(false);
    ActiveCall::setMinimized(true);
    ActiveCall::setMinimized(false);
    EXPECT_EQ(ActiveCall::panel().value(), call);
    EXPECT_EQ(settledPanel(), nullptr);
    EXPECT_EQ(told, 1);

    ActiveCall::setMinimized(true);
    call->end();
    // end() clears the flag at once; the panel change requested just before it then settles on
    // null.
    EXPECT_FALSE(ActiveCall::minimized());
    EXPECT_EQ(settledPanel(), nullptr);
}

TEST_F(ActiveCallTest, AMinimizedCallEndsWhenItsControllerDisconnects) {
    const auto call = ActiveCall::begin(QStringLiteral("call"));
    QPointer<FakeCallController> controller = made[0];
    controller->connected.set(true);
    ActiveCall::setMinimized(true);
    ASSERT_EQ(settledPanel(), call);

    controller->connected.set(false);

    EXPECT_TRUE(processEventsUntil([] { return !ActiveCall::current(); }));
    EXPECT_EQ(settledPanel(), nullptr);
    EXPECT_FALSE(shared::Controllers::isRegistered<CallLiveKitController>(call->tag()));
    // It was no longer connected, so closing it hung nothing up.
    EXPECT_FALSE(controller && controller->hungUp);
}

TEST_F(ActiveCallTest, ACallWithItsPageKeepsRunningWhenItsControllerDisconnects) {
    const auto call = ActiveCall::begin(QStringLiteral("call"));
    // The same drop as in the test before, but the call was not minimized, so it stays current.
    made[0]->connected.set(true);
    made[0]->connected.set(false);
    testing_support::flushEvents();

    EXPECT_EQ(ActiveCall::current(), call);
    EXPECT_TRUE(shared::Controllers::isRegistered<CallLiveKitController>(call->tag()));
}

TEST_F(ActiveCallTest, WithoutAnInstalledFactoryACallGetsTheRoomController) {
    CallLiveKitController::installFactory(nullptr);
    EXPECT_FALSE(CallLiveKitController::hasFactory());
    const auto call = ActiveCall::begin(QStringLiteral("call"));
    ASSERT_NE(call->controller(), nullptr);
    // typeid on a reference to a polymorphic class gives the object's real type, so a subclass
    // such as FakeCallController would fail the comparison. The name hides the fixture's list.
    const CallLiveKitController& made = *call->controller();
    EXPECT_EQ(typeid(made), typeid(CallLiveKitController));
    EXPECT_FALSE(call->controller()->connected.value());
    EXPECT_EQ(call->controller()->room(), nullptr);
    call->end();
    EXPECT_EQ(ActiveCall::current(), nullptr);
}
