// Sharing a screen from the call page as a person does it: the share button
// of the call controls opens the screen source dialog over the call window,
// the screen of a private X server is picked with the mouse and shared, our
// own tile paints what we share, and LiveKit's own client in the room sees a
// screen share and decodes it at the screen's size; the button again stops
// it, and our tile lets go of it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "call_page_e2e_fixture.h"
#include "live_kit/calls/widgets/call_controls.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/calls/widgets/call_stage.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "live_kit/calls/widgets/screen_source_dialog.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared_desktop.h"

namespace live_kit::rtc::e2e {
namespace {

bool reddish(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
bool bluish(QRgb pixel) { return qBlue(pixel) > 180 && qRed(pixel) < 80 && qGreen(pixel) < 80; }

TEST_F(CallPageEndToEnd, AScreenPickedInTheDialogIsSharedAndThePeerDecodesIt) {
    // The desktop to share; the program's own windows stay offscreen.
    SharedDesktop desktop;
    ASSERT_TRUE(desktop.start(1280, 720));
    ASSERT_TRUE(desktop.showHalves(0xFF0000, 0x0000FF));

    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"), {QStringLiteral("--e2ee-key"), key});
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    ASSERT_TRUE(openConnected());
    CallControls* controls = page()->controls();

    click(controls->screenShare());
    ScreenSourceDialog* dialog = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return callWindow() && (dialog = callWindow()->findChild<ScreenSourceDialog*>()); }, 5s))
        << "the share button opened no source dialog over the call window";
    ASSERT_TRUE(processEventsUntil([&] { return !dialog->loading(); }, 10s));
    const QList<DesktopSource> screens = dialog->ofType(DesktopSourceKind::Screen);
    ASSERT_EQ(screens.size(), 1) << "the private X server has one screen";
    ScreenSourceTile* tile = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (tile = dialog->tileOf(screens.first().id)) && !tile->picture().isNull(); }, 10s))
        << "the screen's thumbnail never came";
    click(tile);
    EXPECT_TRUE(tile->selected());
    callWindow()->grab().save(screenshotPath(QStringLiteral("call_e2e_screen_source_dialog.png")));
    auto* share = dialog->findChild<QPushButton*>(QStringLiteral("screenSourceShare"));
    ASSERT_TRUE(share);
    ASSERT_TRUE(share->isEnabled());
    click(share);

    ASSERT_TRUE(processEventsUntil([&] { return controller()->screenSharing.value(); }, 20s));
    EXPECT_FALSE(callWindow()->findChild<ScreenSourceDialog*>()) << "the dialog stays after sharing";
    const auto subscribed = peer.waitFor([&](const QJsonObject& e) {
        return isEvent(e, "subscribed") && e.value("identity").toString() == me &&
               e.value("kind").toString() == "KIND_VIDEO";
    });
    ASSERT_TRUE(subscribed) << "the peer saw no video of ours";
    EXPECT_EQ(subscribed->value("source").toString(), "SOURCE_SCREENSHARE");
    EXPECT_EQ(subscribed->value("encryption").toString(), "GCM");
    const auto seen = peer.waitFor(
        [&](const QJsonObject& e) { return isEvent(e, "video") && e.value("identity").toString() == me; }, 20s);
    ASSERT_TRUE(seen) << "the peer decoded nothing of our screen";
    EXPECT_EQ(seen->value("width").toInt(), 1280);
    EXPECT_EQ(seen->value("height").toInt(), 720);

    // Our own tile (the picture-in-picture beside Bea) paints our screen,
    // fitted whole: red on the left, blue on the right.
    CallParticipantTile* ours = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (auto* tile : page()->stage()->participantTiles())
                if (tile->showsScreen()) ours = tile;
            if (!ours) return false;
            const QImage painted = ours->grab().toImage();
            const int middle = painted.height() / 2;
            return reddish(painted.pixel(painted.width() / 4, middle)) &&
                   bluish(painted.pixel(painted.width() * 3 / 4, middle));
        },
        20s))
        << "our tile does not paint our shared screen";
    page()->grab().save(screenshotPath(QStringLiteral("call_e2e_screen_shared.png")));

    // The button again stops the share, as the peer sees it: a tap that
    // comes after the first tap's burst, as a person's second click does.
    bool burstOver = false;
    QTimer::singleShot(shared::BouncingWidget::kBurstMs, page(), [&] { burstOver = true; });
    ASSERT_TRUE(processEventsUntil([&] { return burstOver; }, 10s));
    const qsizetype before = peer.events.size();
    click(controls->screenShare());
    EXPECT_TRUE(processEventsUntil([&] { return !controller()->screenSharing.value(); }, 20s));
    EXPECT_TRUE(peer.waitFor(
        [&](const QJsonObject& e) {
            return isEvent(e, "muted") && e.value("identity").toString() == me && e.value("muted").toBool();
        },
        30s, before));
    // Our tile lets go of the ended share: no tile shows a screen any more.
    EXPECT_TRUE(processEventsUntil(
        [&] {
            for (auto* tile : page()->stage()->participantTiles())
                if (tile->showsScreen()) return false;
            return true;
        },
        10s));
    // The capture ends before its X server does.
    await(controller()->hangUp(), 20s);
    EXPECT_TRUE(processEventsUntil([&] { return !callWindow(); }, 20s));
}

}  // namespace
}  // namespace live_kit::rtc::e2e
