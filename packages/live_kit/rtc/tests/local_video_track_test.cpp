// Our own shared screen as our views get it, on a publisher connection of
// the real engine: the frames of a private X server's screen (a red left half
// and a blue right half), teed off before the encoder, painted by a
// participant tile, and gone once the share is paused.
#include <gtest/gtest.h>

#include <QDir>

#include "e2e/shared_desktop.h"
#include "gst/gst_util.h"
#include "gst/webrtc_peer_connection.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "testing/await.h"

using namespace live_kit;
using namespace live_kit::rtc;
using namespace std::chrono_literals;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

bool reddish(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
bool bluish(QRgb pixel) { return qBlue(pixel) > 180 && qRed(pixel) < 80 && qGreen(pixel) < 80; }

struct LocalScreenTrack : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(gst::ensureInitialised());
        ASSERT_TRUE(desktop.start(kWidth, kHeight));
        ASSERT_TRUE(desktop.showHalves(0xFF0000, 0x0000FF));
        connection = std::make_unique<gst::WebrtcPeerConnection>(MediaEngine::Role::Publisher, QList<IceServer>{},
                                                                 gst::MediaSettings{}, [](const QString&) {});
    }
    // The capture stops before its X server does.
    void TearDown() override { connection.reset(); }

    e2e::SharedDesktop desktop;
    std::unique_ptr<gst::WebrtcPeerConnection> connection;
};

}  // namespace

TEST_F(LocalScreenTrack, CarriesTheScreenAtItsSizeAndATilePaintsItUnmirroredScaledToTheTile) {
    await(connection->addScreenShare(QStringLiteral("TR_screen"), QStringLiteral("screen:0")), 20s);
    const auto track = connection->localVideo(VideoSource::ScreenShare);
    ASSERT_TRUE(track);
    EXPECT_FALSE(connection->localVideo(VideoSource::Camera));

    // Painted larger than the screen: the screen's own size, never enlarged.
    track->setPaintedSize({1920, 1080});
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const QImage frame = track->frame();
            return !frame.isNull() && reddish(frame.pixel(kWidth / 4, kHeight / 2));
        },
        20s))
        << "no frame of the screen came";
    EXPECT_EQ(track->frame().size(), QSize(kWidth, kHeight));
    EXPECT_TRUE(bluish(track->frame().pixel(kWidth * 3 / 4, kHeight / 2)));
    track->setPaintedSize({});

    // Our own participant's tile, as the stage shows our share.
    RoomParticipant me;
    me.sid = QStringLiteral("PA_me");
    me.isLocal = true;
    me.videoPublications = {{QStringLiteral("TR_screen"), VideoSource::ScreenShare, false, track}};
    CallParticipantTile tile({me, QStringLiteral("You"), false, [] {}});
    tile.resize(320, 180);
    tile.show();
    ASSERT_TRUE(tile.showsScreen());
    // The frames shrink to the tile (the screen's shape kept), and the tile
    // paints them: red on the left, blue on the right, not mirrored.
    EXPECT_TRUE(processEventsUntil([&] { return track->frame().size() == QSize(320, 180); }, 20s))
        << "frames of " << track->frame().width() << "x" << track->frame().height();
    QImage painted;
    EXPECT_TRUE(processEventsUntil(
        [&] {
            painted = tile.grab().toImage();
            return reddish(painted.pixel(80, 90)) && bluish(painted.pixel(240, 90));
        },
        10s))
        << "the tile does not paint the screen";
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + "/screenshots");
    QDir().mkpath(folder);
    painted.save(folder + "/call_tile_own_screen_share.png");

    // Paused: the track ends at once, and no frame on its way brings it back.
    connection->setScreenShareMuted(true);
    EXPECT_TRUE(track->frame().isNull());
    testing_support::flushEvents();
    EXPECT_TRUE(track->frame().isNull());
    // Resumed: frames come again while the tile paints it.
    connection->setScreenShareMuted(false);
    EXPECT_TRUE(processEventsUntil([&] { return !track->frame().isNull(); }, 20s));
}

TEST_F(LocalScreenTrack, DeliversNothingWhileNoViewPaintsIt) {
    await(connection->addScreenShare(QStringLiteral("TR_screen"), QStringLiteral("screen:0")), 20s);
    const auto hidden = connection->localVideo(VideoSource::ScreenShare);
    ASSERT_TRUE(hidden);
    int delivered = 0;
    auto counting = hidden->frames().listen([&](const QImage&) { ++delivered; });
    // A second share of the same screen, painted, is the clock: while it
    // delivers a second of frames, the track nobody paints delivers none.
    gst::WebrtcPeerConnection other(MediaEngine::Role::Publisher, {}, gst::MediaSettings{}, [](const QString&) {});
    await(other.addScreenShare(QStringLiteral("TR_clock"), QStringLiteral("screen:0")), 20s);
    const auto clock = other.localVideo(VideoSource::ScreenShare);
    int ticks = 0;
    auto ticking = clock->frames().listen([&](const QImage&) { ++ticks; });
    clock->setPaintedSize({kWidth, kHeight});
    ASSERT_TRUE(processEventsUntil([&] { return ticks >= 15; }, 20s));
    EXPECT_EQ(delivered, 0);
    EXPECT_TRUE(hidden->frame().isNull());

    // Painted, then no longer: its frames stop with the clock going on.
    hidden->setPaintedSize({kWidth, kHeight});
    ASSERT_TRUE(processEventsUntil([&] { return delivered >= 3; }, 20s));
    hidden->setPaintedSize({});
    testing_support::flushEvents();
    const int whenHidden = delivered;
    ticks = 0;
    ASSERT_TRUE(processEventsUntil([&] { return ticks >= 15; }, 20s));
    EXPECT_LE(delivered, whenHidden + 1) << "frames came while nothing painted the track";
}
