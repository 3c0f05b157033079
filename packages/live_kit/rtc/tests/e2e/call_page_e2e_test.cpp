// The call page as a person uses it, on our room client (the call media
// module, opened as the program opens it) against a fake chat service and the
// stand-in SFU, with LiveKit's own client holding the call's key: the window
// opens, both tones are heard, the peer's camera fills its tile, the
// microphone button's mute reaches the peer, hanging up by the end button
// tells the service; a transcriber is hidden, our identity joining elsewhere
// ends our call here, and a companion publishes nothing and takes video only.
// The run prints how soon the call window's first frame came.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QUuid>

#include "../../../tests/call_views_support.h"
#include "../devices/test_devices.h"
#include "fake_chat_service.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/calls/widgets/call_controls.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/calls/widgets/call_stage.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "live_kit/routing/calls_app_router.h"
#include "livekit_peer.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/fakes/fake_multi_window.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::rtc::e2e;
using live_kit::testing::closeDesktopWindows;
using live_kit::testing::openDesktopWindows;
using live_kit::testing::screenshotPath;
using testing_support::await;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;

namespace {

bool isEvent(const QJsonObject& event, const char* name) { return event.value("event").toString() == name; }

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

        windows = openDesktopWindows();
    }
    void TearDown() override {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        if (auto call = ActiveCall::current()) call->end();
        testing_support::flushEvents();
        shared::Controllers::reset();
        closeDesktopWindows(windows);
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

    // Opens the page; the milliseconds from the call to the window's first frame.
    qint64 open() {
        PaintWatch watch;
        qApp->installEventFilter(&watch);
        watch.clock.start();
        CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("E2E"), false);
        EXPECT_TRUE(processEventsUntil([&] { return watch.firstPaintMs.has_value(); }, 10s));
        qApp->removeEventFilter(&watch);
        return watch.firstPaintMs.value_or(-1);
    }

    const StandIn standIn = StandIn::fromEnvironment();
    const QString roomName = QStringLiteral("call-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString key = QStringLiteral("e2e-page-key-") + roomName;
    const QString me = QStringLiteral("sso-7");
    const QString leavePath = QStringLiteral("/chat/api/calls/%1/leave/").arg(roomName);
    std::unique_ptr<FakeChatService> chat;
    std::shared_ptr<FakeMultiWindow> windows;
};

TEST_F(CallPageEndToEnd, ThePageCarriesTheCallBothWaysAndHangingUpTellsTheService) {
    testing_support::LogCapture log;
    const auto showLog = qScopeGuard([&] {
        if (HasFailure()) std::printf("the call's log:\n%s\n", qPrintable(log.all()));
    });
    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"), {QStringLiteral("--e2ee-key"), key});
    ASSERT_TRUE(speaksAndShows(peer)) << peer.errors().constData();

    const qint64 firstFrame = open();
    ASSERT_TRUE(page());
    ASSERT_TRUE(processEventsUntil([&] { return controller() && controller()->connected.value(); }, 60s));
    const QString figure =
        QStringLiteral("calls-e2e figures: the call window's first frame %1 ms after openCallPage\n").arg(firstFrame);
    std::fputs(qPrintable(figure), stdout);
    std::fflush(stdout);
    if (const QString path = qEnvironmentVariable("QUORVEL_CALLS_FIGURES"); !path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::Append)) file.write(figure.toUtf8());
    }
    EXPECT_GE(firstFrame, 0);
    EXPECT_LE(firstFrame, 300) << "the call window's first frame is due within 300 ms";

    // The test devices: our microphone's tone and an ear on our speaker.
    CallLiveKitController* call = controller();
    await(call->selectMicrophone({QStringLiteral(QUORVEL_TEST_MICROPHONE),
                                  QStringLiteral("Test microphone"),
                                  QStringLiteral("audioinput"),
                                  {}}));
    await(call->selectSpeaker(
        {QStringLiteral(QUORVEL_TEST_SPEAKER), QStringLiteral("Test speaker"), QStringLiteral("audiooutput"), {}}));
    TestDevices devices = TestDevices::open();
    ASSERT_TRUE(devices.valid());
    // The devices are the process's: the tests after this one find them quiet.
    const auto quiet = qScopeGuard([&] {
        devices.tone(440, 0);
        devices.resetHearing();
    });
    devices.resetHearing();
    devices.tone(440, 1);
    EXPECT_TRUE(processEventsUntil([&] { return std::abs(devices.heard().frequency - 660) < 20; }, 20s))
        << "heard " << devices.heard().frequency << " Hz of the peer";
    const auto heard = peer.waitFor([&](const QJsonObject& e) {
        return isEvent(e, "heard") && e.value("identity").toString() == me &&
               std::abs(e.value("frequency").toDouble() - 440) < 20;
    });
    EXPECT_TRUE(heard) << "the peer did not hear 440 Hz from us";
    const auto subscribed = peer.waitFor(
        [&](const QJsonObject& e) { return isEvent(e, "subscribed") && e.value("identity").toString() == me; });
    ASSERT_TRUE(subscribed);
    EXPECT_EQ(subscribed->value("encryption").toString(), QStringLiteral("GCM"));

    // The microphone button mutes us, as the peer sees it.
    CallControls* controls = page()->controls();
    click(controls->microphone());
    EXPECT_TRUE(peer.waitFor([&](const QJsonObject& e) {
        return isEvent(e, "muted") && e.value("identity").toString() == me && e.value("muted").toBool();
    }));

    // The colleague's camera, decrypted, fills their tile on our stage.
    EXPECT_TRUE(processEventsUntil([&] { return showsCamera(); }, 20s)) << "the peer's camera never reached our stage";
    page()->grab().save(screenshotPath(QStringLiteral("call_e2e_page.png")));

    // The end button, then Enter in the leave dialog when it asks: the
    // service is told, the peer sees us go and the window closes.
    click(controls->end());
    QWidget* dialog = nullptr;
    if (processEventsUntil(
            [&] { return !callWindow() || (dialog = callWindow()->findChild<QWidget*>("leaveCallDialog")); }, 5s) &&
        dialog)
        QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(processEventsUntil([&] { return !callWindow(); }, 20s));
    EXPECT_TRUE(processEventsUntil([&] { return chat->http.requestsTo(leavePath).size() == 1; }, 10s));
    EXPECT_TRUE(
        peer.waitFor([&](const QJsonObject& e) { return isEvent(e, "left") && e.value("identity").toString() == me; }));
    for (const QString& secret : {key, standIn.token(me, roomName)})
        EXPECT_FALSE(log.contains(secret)) << "a log line carries a secret";
}

TEST_F(CallPageEndToEnd, ATranscriberIsHiddenAndOurIdentityJoiningElsewhereEndsTheCallHere) {
    open();
    ASSERT_TRUE(processEventsUntil([&] { return controller() && controller()->connected.value(); }, 60s));
    {
        LiveKitPeer transcriber(standIn, roomName, QStringLiteral("scribe-1"),
                                {QStringLiteral("--e2ee-key"), key, QStringLiteral("--attributes"),
                                 QStringLiteral(R"({"quorvel.role":"transcriber"})")});
        ASSERT_TRUE(transcriber.waitForEvent("connected")) << transcriber.errors().constData();
        EXPECT_TRUE(processEventsUntil([&] { return controller()->transcribing.value(); }, 20s));
        for (const auto& p : controller()->participants.value())
            EXPECT_NE(p.identity, QStringLiteral("scribe-1")) << "a transcriber is not a participant";
    }
    EXPECT_TRUE(processEventsUntil([&] { return !controller()->transcribing.value(); }, 20s));

    // Our identity joins from another device: the call moves there.
    LiveKitPeer elsewhere(standIn, roomName, me, {QStringLiteral("--e2ee-key"), key});
    ASSERT_TRUE(elsewhere.waitForEvent("connected")) << elsewhere.errors().constData();
    EXPECT_TRUE(processEventsUntil([&] { return !callWindow(); }, 20s));
    EXPECT_EQ(ActiveCall::current(), nullptr);
}

// A second device of ours joins as a companion: it publishes nothing and
// takes the others' video only, so the peer's camera fills its tile while
// nothing of its tone is played here.
TEST_F(CallPageEndToEnd, ACompanionPublishesNothingAndTakesVideoOnly) {
    const QString companion = me + QStringLiteral("~desk");
    chat->http.on("POST", QStringLiteral("/chat/api/calls/%1/join/").arg(roomName),
                  testing_support::FakeReply::json(200, FakeChatService::session(standIn, roomName, companion, key)));
    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"), {QStringLiteral("--e2ee-key"), key});
    ASSERT_TRUE(speaksAndShows(peer)) << peer.errors().constData();

    CallsAppRouter::openJoinCallPage(roomName, QStringLiteral("E2E"), true, false);
    ASSERT_TRUE(processEventsUntil([&] { return controller() && controller()->connected.value(); }, 60s));
    ASSERT_TRUE(peer.waitFor(
        [&](const QJsonObject& e) { return isEvent(e, "joined") && e.value("identity").toString() == companion; }));
    await(controller()->selectSpeaker(
        {QStringLiteral(QUORVEL_TEST_SPEAKER), QStringLiteral("Test speaker"), QStringLiteral("audiooutput"), {}}));
    TestDevices devices = TestDevices::open();
    ASSERT_TRUE(devices.valid());
    devices.resetHearing();
    EXPECT_TRUE(processEventsUntil([&] { return showsCamera(); }, 20s))
        << "the peer's camera never reached the companion";
    // Two seconds of the peer's tone: none of it is played here, and the
    // peer takes nothing from us.
    const auto subscribed = peer.waitFor(
        [&](const QJsonObject& e) { return isEvent(e, "subscribed") && e.value("identity").toString() == companion; },
        2s);
    EXPECT_FALSE(subscribed) << "a companion publishes nothing";
    EXPECT_EQ(devices.heard().firstLoudMs, 0) << "a companion plays no audio";
    devices.resetHearing();
}

}  // namespace
