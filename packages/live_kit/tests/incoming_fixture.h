#pragma once

#include <memory>
#include <optional>

#include <QDBusConnection>

#include "call_screen_fixture.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/calls/incoming/desktop_incoming_call.h"
#include "live_kit/calls/incoming/incoming_call_page.h"
#include "shared/framework/desktop_notifications.h"
#include "testing/fake_notification_service.h"
#include "testing/session_bus.h"

namespace live_kit::testing {

using testing_support::haveBus;

// What a ringing call looks like on the wire.
struct RingingCall {
    QString id = QStringLiteral("c1");
    const char* status = "ringing";
    bool video = false;
    const char* kind = "dm";
    const char* conversationName = "";
    std::optional<QString> photo;
    // The user's own entry in the call, when they have one.
    const char* myState = "ringing";
};

inline Json callOf(const RingingCall& r) {
    Json call = callJson(r.id, r.status);
    call["started_with_video"] = r.video;
    call["started_by"] = {{"sso_id", "lee"}, {"display_name", "Lee Moran"}};
    Json participants =
        Json::array({Json{{"user", {{"sso_id", "lee"}, {"display_name", "Lee Moran"}}}, {"state", "joined"}}});
    if (r.myState)
        participants.push_back({{"user", {{"sso_id", "me"}, {"display_name", "Ana Petrescu"}}}, {"state", r.myState}});
    call["participants"] = participants;
    return call;
}

inline Json ringingFrame(const RingingCall& r) {
    Json caller{{"sso_id", "lee"}, {"display_name", "Lee Moran"}};
    if (r.photo) caller["photo"] = r.photo->toStdString();
    return CallControllerFixture::frame(
        "call.ringing", {{"call", callOf(r)},
                         {"conversation", {{"id", "conv-1"}, {"kind", r.kind}, {"name", r.conversationName}}},
                         {"caller", caller}});
}

inline Json updatedFrame(const RingingCall& r) {
    return CallControllerFixture::frame("call.updated", {{"call", callOf(r)}});
}

// The call screens' world with the desktop's notification service on the
// private session bus, a recorded ring and the calls' decline route.
struct IncomingFixture : CallScreenFixture {
    IncomingFixture() {
        if (QDBusConnection::sessionBus().isConnected()) {
            notifications = std::make_unique<FakeNotificationService>();
            EXPECT_TRUE(notifications->start());
        }
        IncomingRing::installFactory([log = ring] { return std::make_unique<FakeRingback>(log); });
        http.on("POST", "/chat/api/calls/c1/decline/", FakeReply::empty(204));
        http.on("POST", "/chat/api/calls/c2/decline/", FakeReply::empty(204));
    }
    ~IncomingFixture() {
        // A toast still ringing ends with the test.
        if (const auto id = DesktopIncomingCall::ringingCallId()) {
            clock->advance(DesktopIncomingCall::kRingTime);
            testing_support::flushEvents();
        }
        IncomingRing::installFactory(nullptr);
        testing_support::flushEvents();
    }

    int declines(const QString& id = QStringLiteral("c1")) const {
        return requests(QStringLiteral("/chat/api/calls/") + id + QStringLiteral("/decline/"));
    }
    // The toasts the service was asked to show.
    int toasts() const { return notifications ? int(notifications->shown.size()) : 0; }
    bool waitForToasts(int n) {
        return testing_support::processEventsUntil([&] { return toasts() >= n; });
    }
    // Publishes a frame, then a marker frame that the test's own listener
    // sees after every listener of the first: the first frame has been read.
    void send(const Json& frame) {
        bool seen = false;
        auto& locator = common::ServiceLocator::instance();
        auto marker = locator.get<websocket::StreamRealtimeEventsUseCase>()->call().listen(
            [&](const websocket::RealtimeEvent& event) {
                if (event.payload.value("event", "") == "test.marker") seen = true;
            });
        publish(frame);
        publish(Json{{"event", "test.marker"}});
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return seen; })) << frame.dump();
        testing_support::flushEvents();
    }
    // Clicks the toast's body ("default") or its n-th button.
    void clickToast(int index, const QString& key) {
        ASSERT_NE(notifications, nullptr);
        notifications->click(notifications->shown.at(index).id, key);
    }

    std::unique_ptr<FakeNotificationService> notifications;
    // What the ring was told (the ringback has its own log).
    std::shared_ptr<RingbackLog> ring = std::make_shared<RingbackLog>();
};

}  // namespace live_kit::testing
