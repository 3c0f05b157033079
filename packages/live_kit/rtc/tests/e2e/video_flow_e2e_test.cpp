// Video between our room client and LiveKit's own client in the stand-in SFU
// (inside testing/livekit/in-namespace.sh): adaptive stream and dynacast (the
// stand-in's /state shows what it receives and forwards per track), and how
// soon a decoded frame is painted.
#include <gtest/gtest.h>

#include <algorithm>

#include <QScopeGuard>

#include "call_room_fixture.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "stand_in_state.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::rtc::e2e;

namespace {

// A participant tile that notes, after each paint, how long ago the frame
// it painted left the decoder.
class TimedTile : public CallParticipantTile {
public:
    using CallParticipantTile::CallParticipantTile;
    std::shared_ptr<IVideoTrack> track;
    QList<double> latenciesMs;
    qint64 lastDecodedAt = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        CallParticipantTile::paintEvent(event);
        if (!track) return;
        const qint64 decodedAt = track->frame().text(QString::fromLatin1(kFrameDecodedAtKey)).toLongLong();
        if (decodedAt == 0 || decodedAt == lastDecodedAt) return;  // not a new frame
        lastDecodedAt = decodedAt;
        const auto now =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
        latenciesMs.append(double(now.count() - decodedAt) / 1000.0);
    }
};

class VideoFlowEndToEnd : public CallRoomEndToEnd {
protected:
    void SetUp() override {
        CallRoomEndToEnd::SetUp();
        if (room) room->setVideoInput(QStringLiteral(QUORVEL_TEST_CAMERA));
    }

    // Polls the stand-in until `done` holds for the track.
    bool standInShows(const QString& who, const QString& source, const std::function<bool(const SeenTrack&)>& done,
                      std::chrono::milliseconds deadline = 20s) {
        return processEventsUntil(
            [&] {
                const SeenTrack seen = seenTrack(standIn, roomName, who, source);
                return seen.packets >= 0 && done(seen);
            },
            deadline);
    }

    std::shared_ptr<IVideoTrack> cameraOf(const QString& who) const {
        for (const auto& p : room->participants())
            for (const auto& publication : p.videoPublications)
                if (p.identity == who && publication.source == VideoSource::Camera) return publication.track;
        return nullptr;
    }
};

}  // namespace

TEST_F(VideoFlowEndToEnd, AHiddenTileStopsTheForwardingOfItsTrackAndShownAgainItsPictureMoves) {
    testing_support::LogCapture log;
    const auto showLog = qScopeGuard([&] {
        if (HasFailure()) std::printf("the room's log:\n%s\n", qPrintable(log.all()));
    });
    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"));
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    peer.send({{"cmd", "camera"}, {"width", 640}, {"height", 360}});
    ASSERT_TRUE(peer.waitForEvent("camera_published"));

    RoomConnectOptions options;
    options.adaptiveStream = true;
    connect(options);
    ASSERT_TRUE(processEventsUntil([&] { return cameraOf("bea") != nullptr; }, 20s)) << "their camera never came";

    // Nothing shows it yet: the stand-in holds it back.
    ASSERT_TRUE(standInShows(
        "bea", "CAMERA", [&](const SeenTrack& t) { return t.down.count(identity) && t.down.at(identity).disabled; }));

    RoomParticipant bea;
    for (const auto& p : room->participants())
        if (p.identity == "bea") bea = p;
    CallParticipantTile tile({bea, QStringLiteral("Bea Ortiz"), false, nullptr});
    tile.resize(480, 270);
    tile.show();
    ASSERT_TRUE(standInShows("bea", "CAMERA", [&](const SeenTrack& t) {
        return !t.down.at(identity).disabled && t.down.at(identity).width == 480;
    }));
    ASSERT_TRUE(processEventsUntil([&] { return !cameraOf("bea")->frame().isNull(); }, 20s)) << "we decoded nothing";

    tile.hide();
    SeenTrack hidden;
    ASSERT_TRUE(standInShows("bea", "CAMERA", [&](const SeenTrack& t) {
        hidden = t;
        return t.down.at(identity).disabled;
    }));
    // Bea goes on sending; none of it comes to us.
    SeenTrack later;
    ASSERT_TRUE(standInShows("bea", "CAMERA", [&](const SeenTrack& t) {
        later = t;
        return t.packets >= hidden.packets + 60;
    }));
    EXPECT_EQ(later.down.at(identity).forwarded, hidden.down.at(identity).forwarded);

    // Shown again: the stand-in asks Bea for a key frame and the picture moves.
    const QImage before = cameraOf("bea")->frame();
    tile.show();
    ASSERT_TRUE(standInShows("bea", "CAMERA", [&](const SeenTrack& t) { return !t.down.at(identity).disabled; }));
    EXPECT_TRUE(processEventsUntil([&] { return cameraOf("bea")->frame() != before; }, 5s))
        << "the picture stands still";
}

TEST_F(VideoFlowEndToEnd, OurCameraIsPausedWhileNobodyWantsItAndStartsWithAKeyFrameWhenSomeoneDoes) {
    testing_support::LogCapture log;
    const auto showLog = qScopeGuard([&] {
        if (HasFailure()) std::printf("the room's log:\n%s\n", qPrintable(log.all()));
    });
    RoomConnectOptions options;
    options.dynacast = true;
    connect(options);
    // The microphone's packets are the clock that shows the camera stands still.
    await(room->setMicrophoneEnabled(true), 20s);
    devices.tone(440, 1);
    await(room->setCameraEnabled(true), 20s);

    // Alone in the room: nobody wants our camera.
    ASSERT_TRUE(processEventsUntil([&] { return log.contains("camera paused"); }, 20s));
    const auto stillWhileTheMicrophoneGoesOn = [&] {
        const SeenTrack camera = seenTrack(standIn, roomName, identity, "CAMERA");
        const SeenTrack microphone = seenTrack(standIn, roomName, identity, "MICROPHONE");
        EXPECT_TRUE(standInShows(identity, "MICROPHONE",
                                 [&](const SeenTrack& t) { return t.packets >= microphone.packets + 100; }));
        // A packet or two may have been on its way.
        EXPECT_LE(seenTrack(standIn, roomName, identity, "CAMERA").packets, camera.packets + 5);
    };
    stillWhileTheMicrophoneGoesOn();

    // Bea subscribes: our camera is wanted, and she decodes it at once.
    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"));
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    const auto seen = peer.waitFor(
        [&](const QJsonObject& e) {
            return e.value("event").toString() == "video" && e.value("identity").toString() == identity;
        },
        20s);
    ASSERT_TRUE(seen) << "the peer decoded nothing of ours";
    EXPECT_EQ(seen->value("width").toInt(), 1280);
    EXPECT_TRUE(log.contains("camera wanted again"));

    // She disables our camera (as her client's adaptive stream would; the
    // stand-in takes it for her): paused. Enabled again: she decodes anew.
    const QString ourCamera = room->participants().first().videoPublications.first().sid;
    const auto setDisabled = [&](bool disabled) {
        return standIn.control(
            {{"trackSettings", QJsonObject{{"identity", "bea"}, {"trackSid", ourCamera}, {"disabled", disabled}}}});
    };
    ASSERT_TRUE(setDisabled(true));
    ASSERT_TRUE(processEventsUntil([&] { return log.all().count("camera paused") >= 2; }, 20s));
    stillWhileTheMicrophoneGoesOn();
    const qsizetype enabledAt = peer.events.size();
    ASSERT_TRUE(setDisabled(false));
    ASSERT_TRUE(processEventsUntil([&] { return log.all().count("camera wanted again") >= 2; }, 20s));
    // The frames she had decoded before (her count goes on from there).
    int framesBefore = 0;
    for (qsizetype i = 0; i < enabledAt; ++i)
        if (peer.events[i].value("event").toString() == "video") framesBefore = peer.events[i].value("frames").toInt();
    EXPECT_TRUE(peer.waitFor(
        [&](const QJsonObject& e) {
            return e.value("event").toString() == "video" && e.value("identity").toString() == identity &&
                   e.value("frames").toInt() > framesBefore;
        },
        20s, enabledAt))
        << "the peer decoded nothing after the pause";

    // She leaves: paused again.
    peer.send({{"cmd", "leave"}});
    ASSERT_TRUE(processEventsUntil([&] { return log.all().count("camera paused") >= 3; }, 20s));
    stillWhileTheMicrophoneGoesOn();
}

TEST_F(VideoFlowEndToEnd, ADecodedFrameIsPaintedWithin33Ms) {
    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"));
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    peer.send({{"cmd", "camera"}, {"width", 640}, {"height", 360}});
    ASSERT_TRUE(peer.waitForEvent("camera_published"));
    connect();
    ASSERT_TRUE(processEventsUntil([&] { return cameraOf("bea") != nullptr; }, 20s)) << "their camera never came";

    RoomParticipant bea;
    for (const auto& p : room->participants())
        if (p.identity == "bea") bea = p;
    TimedTile tile({bea, QStringLiteral("Bea Ortiz"), false, nullptr});
    tile.track = cameraOf("bea");
    tile.resize(480, 270);
    tile.show();
    // Two seconds of the peer's 15 frames a second.
    ASSERT_TRUE(processEventsUntil([&] { return tile.latenciesMs.size() >= 30; }, 20s))
        << "painted " << tile.latenciesMs.size() << " frames";
    QList<double> sorted = tile.latenciesMs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p95 = sorted[qsizetype(double(sorted.size() - 1) * 0.95)];
    printFigures(QStringLiteral("calls-e2e figures: a decoded frame painted %1 ms later (median), %2 ms (95th "
                                "percentile), over %3 frames")
                     .arg(median, 0, 'f', 1)
                     .arg(p95, 0, 'f', 1)
                     .arg(sorted.size()));
    EXPECT_LE(p95, 33.0);
}
