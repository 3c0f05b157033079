// Our screen share in a room of the stand-in, as our own views get it: the
// local publication's track carries the captured screen at its size while a
// view paints it, and the share stopped, the publication carries no track
// and the track keeps no picture.
#include <gtest/gtest.h>

#include "call_room_fixture.h"
#include "shared_desktop.h"

namespace live_kit::rtc::e2e {
namespace {

bool reddish(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
bool bluish(QRgb pixel) { return qBlue(pixel) > 180 && qRed(pixel) < 80 && qGreen(pixel) < 80; }

std::optional<RoomVideoPublication> ourScreen(const ICallRoom& room) {
    const auto people = room.participants();
    if (people.isEmpty() || !people.first().isLocal) return std::nullopt;
    for (const auto& publication : people.first().videoPublications)
        if (publication.source == VideoSource::ScreenShare) return publication;
    return std::nullopt;
}

TEST_F(CallRoomEndToEnd, OurScreenSharesLocalTrackCarriesTheScreenAtItsSizeUntilTheShareStops) {
    SharedDesktop desktop;
    ASSERT_TRUE(desktop.start(1280, 720));
    ASSERT_TRUE(desktop.showHalves(0xFF0000, 0x0000FF));
    connect();
    await(room->setScreenShareEnabled(true, QStringLiteral("screen:0")), 20s);
    const auto published = ourScreen(*room);
    ASSERT_TRUE(published);
    ASSERT_TRUE(published->track) << "our share carries no track for our views";
    const auto track = published->track;

    track->setPaintedSize({1280, 720});
    ASSERT_TRUE(waitFor([&] { return !track->frame().isNull(); }, 20s)) << "no frame of our screen came";
    const QImage frame = track->frame();
    EXPECT_EQ(frame.size(), QSize(1280, 720));
    EXPECT_TRUE(reddish(frame.pixel(320, 360)));
    EXPECT_TRUE(bluish(frame.pixel(960, 360)));

    await(room->setScreenShareEnabled(false), 20s);
    ASSERT_TRUE(ourScreen(*room));
    EXPECT_TRUE(ourScreen(*room)->muted);
    EXPECT_FALSE(ourScreen(*room)->track) << "a stopped share still carries its track";
    EXPECT_TRUE(track->frame().isNull()) << "the ended track keeps its last picture";
    // The capture ends before its X server does.
    await(room->disconnect(), 20s);
}

}  // namespace
}  // namespace live_kit::rtc::e2e
