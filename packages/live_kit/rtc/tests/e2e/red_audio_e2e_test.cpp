// Redundant audio (RED, RFC 2198) between our room client and LiveKit's own
// client in the stand-in SFU (inside testing/livekit/in-namespace.sh): our
// microphone goes out as RED, encrypted as one frame per RED payload in an
// encrypted room, and the peer hears it; we hear the peer's RED. The
// stand-in's /state tells what came as RED and who took it.
#include <gtest/gtest.h>

#include <QScopeGuard>

#include "call_room_fixture.h"
#include "stand_in_state.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::rtc::e2e;

TEST_F(CallRoomEndToEnd, RedundantAudioIsHeardBothWaysClearAndEncrypted) {
    struct Case {
        const char* what;
        std::optional<QString> key;
        // LiveKit's client publishes with RED off when it encrypts.
        bool peerSendsRed;
    };
    const Case cases[] = {
        {"clear", std::nullopt, true},
        {"encrypted", QStringLiteral("the call's shared key ✓"), false},
    };
    testing_support::LogCapture log;
    const auto showLog = qScopeGuard([&] {
        if (HasFailure()) std::printf("the room's log:\n%s\n", qPrintable(log.all()));
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = roomName + QString::number(&c - cases);
        QStringList extra;
        if (c.key) extra << QStringLiteral("--e2ee-key") << *c.key;
        const auto speaking = tonesBothWays(name, extra, c.key);
        ASSERT_TRUE(speaking);
        LiveKitPeer& peer = *speaking;

        EXPECT_TRUE(peer.waitFor(
            [&](const QJsonObject& e) {
                return isEvent(e, "heard") && e.value("identity").toString() == identity &&
                       std::abs(e.value("frequency").toDouble() - 440) < 20;
            },
            20s))
            << "the peer did not hear 440 Hz from us";
        EXPECT_TRUE(waitFor([&] { return std::abs(devices.heard().frequency - 660) < 20; }, 20s))
            << "heard " << devices.heard().frequency << " Hz";

        // A second of audio each way through the stand-in.
        const auto packetsPast = [&](const QString& who, const QString& to) {
            return waitFor(
                [&] {
                    const SeenTrack seen = seenTrack(standIn, name, who, QStringLiteral("MICROPHONE"));
                    return seen.down.count(to) && seen.down.at(to).forwarded > 50;
                },
                10s);
        };
        EXPECT_TRUE(packetsPast(identity, QStringLiteral("bea")));
        EXPECT_TRUE(packetsPast(QStringLiteral("bea"), identity));

        // Every packet of ours but the first few (before the answer) is RED,
        // and the peer took it as RED.
        const SeenTrack ours = seenTrack(standIn, name, identity, QStringLiteral("MICROPHONE"));
        EXPECT_GE(ours.redPackets, ours.packets - 5) << ours.redPackets << " of " << ours.packets;
        ASSERT_TRUE(ours.down.count(QStringLiteral("bea")));
        EXPECT_TRUE(ours.down.at(QStringLiteral("bea")).red);

        // We take RED; the peer sends it where it wants it.
        const SeenTrack theirs = seenTrack(standIn, name, QStringLiteral("bea"), QStringLiteral("MICROPHONE"));
        ASSERT_TRUE(theirs.down.count(identity));
        EXPECT_TRUE(theirs.down.at(identity).red);
        if (c.peerSendsRed)
            EXPECT_GE(theirs.redPackets, theirs.packets - 5) << theirs.redPackets << " of " << theirs.packets;
        else
            EXPECT_EQ(theirs.redPackets, 0);
    }
}
