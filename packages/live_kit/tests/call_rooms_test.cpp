/*
 * Checks how call code gets its rooms and audio devices, and how the fake room behaves in a
 * server's place. The first test installs a room factory and a device list, then reads both back
 * through CallRooms; the others drive a fake room directly, once through a whole connection and
 * once through a connect that is held and then refused. What is installed outlives a test body, so
 * the fixture clears it after each one.
 */
#include <gtest/gtest.h>

#include "live_kit/fakes/fake_call_room.h"
#include "live_kit/fakes/fake_media_devices.h"
#include "live_kit/room/call_rooms.h"
#include "testing/await.h"

using namespace live_kit;
using testing_support::await;

namespace {

struct InstalledFakes : ::testing::Test {
    // The first test's factory writes to that test's locals, so it must not stay installed once
    // they are gone.
    void TearDown() override { CallRooms::install({}, {}); }
};

}  // namespace

TEST_F(InstalledFakes, RoomsAndDevicesComeFromWhatIsInstalled) {
    auto devices = std::make_shared<fakes::FakeMediaDevices>(QList<MediaDevice>{
        {"out-1", "Speakers", "audiooutput", "g1"},
        {"in-1", "Headset", "audioinput", "g2"},
    });
    // Empty until the factory runs, which tells "never called" apart from "called with default
    // options".
    std::optional<RoomAudioOptions> asked;
    CallRooms::install(
        [&](const RoomAudioOptions& audio) {
            asked = audio;
            return std::make_unique<fakes::FakeCallRoom>();
        },
        devices);

    RoomAudioOptions audio;
    audio.dtx = false;
    auto room = CallRooms::create(audio);
    ASSERT_TRUE(room);
    ASSERT_TRUE(asked);
    EXPECT_FALSE(asked->dtx);
    // Only dtx was changed above, so this line and the next pin two defaults: true and false.
    EXPECT_TRUE(asked->echoCancellation);
    EXPECT_FALSE(asked->highPassFilter);
    EXPECT_EQ(CallRooms::devices(), devices);
    EXPECT_EQ(CallRooms::devices()->defaultInputId(), std::optional<QString>("in-1"));
    EXPECT_EQ(CallRooms::devices()->defaultOutputId(), std::optional<QString>("out-1"));
}

TEST_F(InstalledFakes, TheFakeRoomPlaysTheServersPart) {
    fakes::FakeCallRoom room(QStringLiteral("sso-1~laptop"));
    QList<RoomEvent> events;
    auto subscription = room.events().listen([&](const RoomEvent& event) { events.append(event); });

    await(room.connect(QStringLiteral("wss://rooms.test"), QStringLiteral("tok"), {}));
    room.addRemote({.sid = "PA_2", .identity = "sso-2", .name = "Bea"});
    await(room.setMicrophoneEnabled(false));
    room.receiveText({"lk.chat", "hi", "sso-2"});
    room.serverDisconnect(RoomDisconnectReason::DuplicateIdentity);

    QList<RoomEvent::Kind> kinds;
    for (const auto& event : events) kinds.append(event.kind);
    using K = RoomEvent::Kind;
    EXPECT_EQ(kinds, (QList<K>{K::StateChanged, K::StateChanged, K::ParticipantJoined, K::ParticipantChanged,
                               K::TextReceived, K::StateChanged, K::Disconnected}));
    EXPECT_EQ(events.last().reason, RoomDisconnectReason::DuplicateIdentity);
    EXPECT_TRUE(room.participants().isEmpty());
    EXPECT_EQ(room.microphoneSwitches, QList<bool>{false});
}

TEST_F(InstalledFakes, AHeldConnectWaitsForItsRelease) {
    fakes::FakeCallRoom room;
    room.holdConnect = true;
    room.connectError = RoomError(RoomError::Kind::Refused, QStringLiteral("refused"));
    bool threw = false;
    auto task = [&]() -> QCoro::Task<> {
        try {
            co_await room.connect(QStringLiteral("wss://rooms.test"), QStringLiteral("tok"), {});
        } catch (const RoomError& error) {
            threw = error.kind() == RoomError::Kind::Refused;
        }
    };
    // The coroutine reaches its captures through the closure, so `task` has to outlive `running`.
    // Awaiting before releaseConnect() would wait on a connect that is still held.
    auto running = task();
    testing_support::flushEvents();
    EXPECT_EQ(room.state(), RoomConnectionState::Connecting);
    room.releaseConnect();
    await(std::move(running));
    EXPECT_TRUE(threw);
    EXPECT_EQ(room.state(), RoomConnectionState::Disconnected);
}
