// The call page as a person uses it, on our room client (the call media
// module, opened as the program opens it) against a fake chat service and the
// stand-in SFU, with LiveKit's own client holding the call's key: the window
// opens, both tones are heard, the peer's camera fills its tile, the
// microphone button's mute reaches the peer, hanging up by the end button
// tells the service; a transcriber is hidden, our identity joining elsewhere
// ends our call here, and a companion publishes nothing and takes video only.
// The run prints how soon the call window's first frame came; the bound on
// it is bench/call_page_bench's.
#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>

#include "call_page_e2e_fixture.h"
#include "live_kit/calls/widgets/call_controls.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "testing/log_capture.h"

namespace live_kit::rtc::e2e {
namespace {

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
    // The figure is printed; its bound is bench/call_page_bench's (a timed
    // test fails on a busy machine, not on slow code).
    EXPECT_GE(firstFrame, 0) << "the call window painted no first frame";

    // The test devices: our microphone's tone and an ear on our speaker.
    useTestDevices(*controller());
    ASSERT_TRUE(devices.valid());
    hearEachOther(peer);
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
    devices = TestDevices::open();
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
}

}  // namespace
}  // namespace live_kit::rtc::e2e
