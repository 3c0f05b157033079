#pragma once

// The call page's end-to-end runs: the program's call window on the desktop
// windows, a fake chat service that starts the call in a fresh room of the
// stand-in SFU, and helpers for LiveKit's own client in that room.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QUuid>

#include "../../../tests/call_views_support.h"
#include "fake_chat_service.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/calls/widgets/call_stage.h"
#include "live_kit/routing/calls_app_router.h"
#include "livekit_peer.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/fakes/fake_multi_window.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"

namespace live_kit::rtc::e2e {

using live_kit::testing::screenshotPath;
using testing_support::await;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;

inline bool isEvent(const QJsonObject& event, const char* name) { return event.value("event").toString() == name; }

// When the first paint of a call page's window came.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !firstPaintMs)
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window()->findChild<CallPage*>())
                firstPaintMs = clock.elapsed();
        return QObject::eventFilter(watched, event);
    }
    QElapsedTimer clock;
    std::optional<qint64> firstPaintMs;
};

class CallPageEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standIn.valid()) << "the calls tests run inside testing/livekit/in-namespace.sh (scripts/test)";
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        chat = std::make_unique<FakeChatService>();
        auto& http = chat->http;
        const common::Json session = FakeChatService::session(standIn, roomName, me, key);
        http.on("POST", QStringLiteral("/chat/api/conversations/conv-1/calls/"),
                testing_support::FakeReply::json(201, session));
        http.on("POST", leavePath, testing_support::FakeReply::empty(204));

        windows = live_kit::testing::openDesktopWindows();
    }
    void TearDown() override {
        // The devices are the process's: the tests after this one find them quiet.
        if (devices.valid()) {
            devices.tone(440, 0);
            devices.resetHearing();
        }
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        if (auto call = ActiveCall::current()) call->end();
        testing_support::flushEvents();
        shared::Controllers::reset();
        live_kit::testing::closeDesktopWindows(windows);
        common::ServiceLocator::instance().reset();
    }

    QWidget* callWindow() const {
        const auto id = shared::DesktopWindows::windowIdOf(QStringLiteral("call"));
        auto* window = id ? windows->window(*id) : nullptr;
        return window ? window->widget.data() : nullptr;
    }
    CallPage* page() const {
        QWidget* window = callWindow();
        return window ? window->findChild<CallPage*>() : nullptr;
    }
    CallLiveKitController* controller() const {
        const auto call = ActiveCall::current();
        return call ? call->controller() : nullptr;
    }
    // The peer joins, publishes its camera and a 660 Hz tone, and speaks.
    static bool speaksAndShows(LiveKitPeer& peer) {
        if (!peer.waitForEvent("connected")) return false;
        peer.send({{"cmd", "publish"}, {"frequency", 660}});
        peer.send({{"cmd", "camera"}, {"width", 640}, {"height", 360}});
        if (!peer.waitForEvent("camera_published")) return false;
        peer.send({{"cmd", "tone"}, {"on", true}});
        return true;
    }
    // A tile of the stage shows a camera (ours is off: the peer's).
    bool showsCamera() const {
        for (auto* tile : page()->stage()->participantTiles())
            if (tile->shownTrack() && !tile->showsScreen() && !tile->showsInitials()) return true;
        return false;
    }
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // The call takes the tests' microphone and speaker (GStreamer's test
    // plug-in) and our microphone sounds 440 Hz.
    void useTestDevices(CallLiveKitController& call) {
        testing_support::await(call.selectMicrophone({QStringLiteral(QUORVEL_TEST_MICROPHONE),
                                                      QStringLiteral("Test microphone"),
                                                      QStringLiteral("audioinput"),
                                                      {}}));
        testing_support::await(call.selectSpeaker(
            {QStringLiteral(QUORVEL_TEST_SPEAKER), QStringLiteral("Test speaker"), QStringLiteral("audiooutput"), {}}));
        devices = TestDevices::open();
        ASSERT_TRUE(devices.valid());
        devices.resetHearing();
        devices.tone(440, 1);
    }
    // We hear the peer's 660 Hz and the peer hears our 440 Hz.
    void hearEachOther(LiveKitPeer& peer) const {
        EXPECT_TRUE(
            testing_support::processEventsUntil([&] { return std::abs(devices.heard().frequency - 660) < 20; }, 20s))
            << "heard " << devices.heard().frequency << " Hz of the peer";
        const auto heard = peer.waitFor([&](const QJsonObject& e) {
            return isEvent(e, "heard") && e.value("identity").toString() == me &&
                   std::abs(e.value("frequency").toDouble() - 440) < 20;
        });
        EXPECT_TRUE(heard) << "the peer did not hear 440 Hz from us";
    }

    // Opens the page; the milliseconds from the call to the window's first frame.
    qint64 open() {
        PaintWatch watch;
        qApp->installEventFilter(&watch);
        watch.clock.start();
        CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("E2E"), false);
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return watch.firstPaintMs.has_value(); }, 10s));
        qApp->removeEventFilter(&watch);
        return watch.firstPaintMs.value_or(-1);
    }
    // Opens the page and waits for the call to connect.
    bool openConnected() {
        open();
        return page() && testing_support::processEventsUntil(
                             [&] { return controller() && controller()->connected.value(); }, 60s);
    }

    static QString freshRoom(const QString& prefix) {
        return prefix + QUuid::createUuid().toString(QUuid::Id128).left(8);
    }

    const StandIn standIn = StandIn::fromEnvironment();
    const QString roomName = freshRoom(QStringLiteral("call-"));
    const QString key = QStringLiteral("e2e-page-key-") + roomName;
    const QString me = QStringLiteral("sso-7");
    const QString leavePath = QStringLiteral("/chat/api/calls/%1/leave/").arg(roomName);
    std::unique_ptr<FakeChatService> chat;
    std::shared_ptr<FakeMultiWindow> windows;
    // Our microphone and speaker once a test takes them.
    TestDevices devices;
};

}  // namespace live_kit::rtc::e2e
