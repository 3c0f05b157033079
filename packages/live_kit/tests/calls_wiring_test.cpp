#include <gtest/gtest.h>

#include "call_controller_fixture.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/answered_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/calls/incoming/incoming_call_page.h"
#include "live_kit/calls/widgets/call_floating_panel.h"
#include "live_kit/fakes/fake_call_clock.h"
#include "live_kit/fakes/fake_call_room.h"
#include "live_kit/fakes/fake_media_devices.h"
#include "live_kit/room/call_rooms.h"
#include "shared/framework/controller.h"
#include "testing/await.h"

using namespace live_kit;
using namespace live_kit::testing;
using namespace std::chrono_literals;

namespace {

// What one wiring installs: a clock, permissions that refuse, players and
// controllers of its own, rooms and devices.
struct FirstWiring {
    std::shared_ptr<fakes::FakeCallClock> clock = std::make_shared<fakes::FakeCallClock>();
    std::shared_ptr<FakePermissions> permissions = std::make_shared<FakePermissions>();
    std::shared_ptr<RingbackLog> log = std::make_shared<RingbackLog>();
    std::shared_ptr<fakes::FakeMediaDevices> devices = std::make_shared<fakes::FakeMediaDevices>(QList<MediaDevice>{});
    int rooms = 0;

    FirstWiring() {
        permissions->microphone = false;
        permissions->camera = false;
        CallClock::install(clock);
        MediaPermissions::install(permissions);
        RingbackPlayer::installFactory([log = log] { return std::make_unique<FakeRingback>(log); });
        IncomingRing::installFactory([log = log] { return std::make_unique<FakeRingback>(log); });
        CallLiveKitController::installFactory([] { return std::make_unique<CallLiveKitController>(); });
        CallRooms::install(
            [this](const RoomAudioOptions&) {
                ++rooms;
                return std::make_unique<fakes::FakeCallRoom>();
            },
            devices);
    }
};

}  // namespace

// The calls package keeps what a wiring installed in that wiring's service
// locator: the next wiring (a reset locator) is back on the desktop's clock,
// permissions, players and controllers.
TEST(CallsWiring, AResetLocatorForgetsWhatTheLastWiringInstalled) {
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    FirstWiring first;
    EXPECT_EQ(&CallClock::current(), first.clock.get());
    EXPECT_FALSE(testing_support::await(MediaPermissions::current().requestMicrophone()));
    EXPECT_NE(dynamic_cast<FakeRingback*>(RingbackPlayer::create().get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeRingback*>(IncomingRing::createPlayer().get()), nullptr);
    EXPECT_TRUE(CallLiveKitController::hasFactory());
    EXPECT_EQ(CallRooms::devices(), first.devices);
    EXPECT_TRUE(CallRooms::create());
    EXPECT_EQ(first.rooms, 1);

    locator.reset();
    EXPECT_NE(&CallClock::current(), first.clock.get());
    bool fired = false;
    const auto wait = CallClock::current().after(0ms, [&] { fired = true; });
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return fired; }));
    EXPECT_EQ(first.clock->pending(), 0);
    EXPECT_TRUE(testing_support::await(MediaPermissions::current().requestMicrophone()));
    EXPECT_TRUE(testing_support::await(MediaPermissions::current().requestCamera()));
    EXPECT_EQ(first.permissions->microphoneAsks, 1);
    EXPECT_EQ(dynamic_cast<FakeRingback*>(RingbackPlayer::create().get()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeRingback*>(IncomingRing::createPlayer().get()), nullptr);
    EXPECT_FALSE(CallLiveKitController::hasFactory());
    EXPECT_TRUE(first.log->loads.isEmpty());
}

// The running call, its panel, the kept corner, the people picker and the
// shown incoming call are the wiring's: a reset locator has none of them, and
// what it begins does not reach the last wiring's.
TEST(CallsWiring, AResetLocatorHasNoCallPanelCornerOrPicker) {
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    shared::Controllers::reset();
    CallLiveKitController::installFactory([] { return std::make_unique<CallLiveKitController>(); });
    const auto first = ActiveCall::begin(QStringLiteral("Design review"));
    ActiveCall::setMinimized(true);
    testing_support::flushEvents();
    ASSERT_EQ(ActiveCall::panel().value(), first);
    CallFloatingPanel::offset() = QPoint(40, 60);
    CallPage::callPeoplePicker() = [](QSet<QString>) -> QCoro::Task<std::optional<QList<QString>>> {
        co_return QList<QString>{QStringLiteral("sso-2")};
    };

    locator.reset();
    testing_support::flushEvents();
    EXPECT_EQ(ActiveCall::current(), nullptr);
    EXPECT_FALSE(ActiveCall::minimized());
    EXPECT_EQ(ActiveCall::panel().value(), nullptr);
    EXPECT_EQ(CallFloatingPanel::offset(), std::nullopt);
    EXPECT_FALSE(CallPage::callPeoplePicker());
    EXPECT_FALSE(CallPage::isShowing());
    EXPECT_EQ(IncomingCallPage::shownCallId(), std::nullopt);

    // A call of the new wiring leaves the first one running.
    const auto second = ActiveCall::begin(QStringLiteral("Stand-up"));
    EXPECT_NE(second->tag(), first->tag());
    EXPECT_NE(first->controller(), nullptr);
    second->end();
    first->end();
    EXPECT_NE(first->controller(), nullptr);
    shared::Controllers::reset();
    testing_support::flushEvents();
}

// The bridge from the call UI's answers is the wiring's: a reset locator has
// started none, and starting it there leaves nothing of the last one.
TEST(CallsWiring, AResetLocatorHasNotStartedTheAnsweredCallBridge) {
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    AnsweredCall::start();
    EXPECT_TRUE(AnsweredCall::isStarted());
    locator.reset();
    EXPECT_FALSE(AnsweredCall::isStarted());
    AnsweredCall::start();
    EXPECT_TRUE(AnsweredCall::isStarted());
    AnsweredCall::stop();
    testing_support::flushEvents();
    locator.reset();
}
