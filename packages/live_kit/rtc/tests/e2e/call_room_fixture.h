#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QJsonObject>
#include <QUuid>

#include "live_kit/room/call_rooms.h"
#include "livekit_peer.h"

namespace live_kit::rtc::e2e {

using namespace std::chrono_literals;
using testing_support::await;
using testing_support::processEventsUntil;

inline bool isEvent(const QJsonObject& event, const char* name) { return event.value("event").toString() == name; }

// Our room (made as the program makes it, with the test plug-in's audio
// devices) and the stand-in's address, for one test in a room of its own.
class CallRoomEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standIn.valid()) << "the calls tests run inside testing/livekit/in-namespace.sh (scripts/test)";
        room = CallRooms::create();
        ASSERT_TRUE(room);
        subscription = room->events().listen([this](const RoomEvent& event) { events.append(event); });
        await(room->setAudioInput(QStringLiteral(QUORVEL_TEST_MICROPHONE)));
        await(room->setAudioOutput(QStringLiteral(QUORVEL_TEST_SPEAKER)));
        devices = TestDevices::open();
        ASSERT_TRUE(devices.valid()) << "the test devices plug-in is not loaded";
        devices.tone(440, 0);
    }
    void TearDown() override {
        if (room) await(room->disconnect());
        room.reset();
    }

    void connect(RoomConnectOptions options = {}) {
        await(room->connect(standIn.url, standIn.token(identity, roomName), options), 40s);
    }

    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline = 30s) {
        return processEventsUntil(done, deadline);
    }

    bool sawEvent(RoomEvent::Kind kind, const std::function<bool(const RoomEvent&)>& match) {
        return waitFor([&] {
            for (const auto& event : events)
                if (event.kind == kind && match(event)) return true;
            return false;
        });
    }

    struct MouthToEar {
        qint64 in = 0;             // their tone's onset to our speaker
        qint64 out = 0;            // our tone's onset to their ear; 0 when they heard nothing
        qsizetype peerEvents = 0;  // the peer's events before our tone
    };

    // With the peer's tone on and the room connected: their tone's onset to
    // our ear, then our tone, published with our microphone's processing, to
    // theirs. Our microphone is on afterwards, with the tone.
    MouthToEar measureMouthToEar(LiveKitPeer& peer) {
        MouthToEar figures;
        peer.send({{"cmd", "tone"}, {"on", false}});
        EXPECT_TRUE(waitFor([&] { return devices.heard().rms < 300; }, 10s));
        devices.resetHearing();
        const qsizetype toneEvents = peer.events.size();
        peer.send({{"cmd", "tone"}, {"on", true}});
        const auto theirOnset = peer.waitFor([](const QJsonObject& e) { return isEvent(e, "tone"); }, 10s, toneEvents);
        EXPECT_TRUE(theirOnset);
        EXPECT_TRUE(waitFor([&] { return devices.heard().firstLoudMs > 0; }, 10s)) << "we heard nothing of the peer";
        if (theirOnset) figures.in = devices.heard().firstLoudMs - qint64(theirOnset->value("atMs").toDouble());

        await(room->setMicrophoneEnabled(true));
        EXPECT_TRUE(peer.waitFor([&](const QJsonObject& e) { return isEvent(e, "joined"); }, 10s));
        const auto early = peer.waitFor(
            [&](const QJsonObject& e) { return isEvent(e, "heard") && e.value("identity").toString() == identity; },
            1s);
        EXPECT_FALSE(early) << "our microphone is silent until the tone starts";
        figures.peerEvents = peer.events.size();
        const qint64 ourOnset = devices.tone(440, 1);
        const auto onset = peer.waitFor(
            [&](const QJsonObject& e) { return isEvent(e, "onset") && e.value("identity").toString() == identity; },
            20s, figures.peerEvents);
        if (onset) figures.out = qint64(onset->value("atMs").toDouble()) - ourOnset;
        return figures;
    }

    // The peer "bea" (started with `peerArguments`) in the room `name` with
    // its 660 Hz tone on, and our room made anew there (encrypted with
    // `key`), our microphone on with its 440 Hz tone; null, with a failure,
    // when the peer did not come.
    std::unique_ptr<LiveKitPeer> tonesBothWays(const QString& name, const QStringList& peerArguments,
                                               const std::optional<QString>& key) {
        auto peer = std::make_unique<LiveKitPeer>(standIn, name, QStringLiteral("bea"), peerArguments);
        if (!peer->waitForEvent("connected")) {
            ADD_FAILURE() << "the peer did not connect: " << peer->errors().constData();
            return nullptr;
        }
        peer->send({{"cmd", "publish"}, {"frequency", 660}});
        if (!peer->waitForEvent("published")) {
            ADD_FAILURE() << "the peer did not publish";
            return nullptr;
        }
        peer->send({{"cmd", "tone"}, {"on", true}});

        if (room) await(room->disconnect());
        room = CallRooms::create();
        await(room->setAudioInput(QStringLiteral(QUORVEL_TEST_MICROPHONE)));
        await(room->setAudioOutput(QStringLiteral(QUORVEL_TEST_SPEAKER)));
        devices.resetHearing();
        RoomConnectOptions options;
        options.e2eeKey = key;
        await(room->connect(standIn.url, standIn.token(identity, name), options), 40s);
        await(room->setMicrophoneEnabled(true));
        devices.tone(440, 1);
        return peer;
    }

    const StandIn standIn = StandIn::fromEnvironment();
    const QString roomName = QStringLiteral("call-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString identity = QStringLiteral("sso-1~laptop");
    std::unique_ptr<ICallRoom> room;
    QList<RoomEvent> events;
    common::Subscription subscription;
    TestDevices devices;
};

}  // namespace live_kit::rtc::e2e
