#pragma once

#include <memory>

#include "call_data/di/call_data_module.h"
#include "common/completer.h"
#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "fake_chat_sign_in.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/fakes/fake_call_clock.h"
#include "live_kit/fakes/fake_call_room.h"
#include "live_kit/fakes/fake_media_devices.h"
#include "live_kit/room/call_rooms.h"
#include "shared/framework/controller.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_realtime_server.h"
#include "websocket/repositories/realtime_repository.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace live_kit::testing {

using common::Json;
using testing_support::FakeReply;

// The secrets a call carries; no log line may hold one.
inline const char* kLiveKitToken = "lk-secret-token";
inline const char* kE2eeKey = "e2ee-secret-key";
inline const char* kAppToken = "app-secret-token";

// The "meeting" key is present only if an id is given; a call without a meeting has no such key
// rather than a null one.
inline Json callJson(const QString& id, const char* status = "active", std::optional<QString> meetingId = {}) {
    Json call{{"id", id.toStdString()}, {"conversation_id", "conv-1"}, {"status", status}, {"mode", "ring"}};
    if (meetingId) call["meeting"] = Json{{"id", meetingId->toStdString()}};
    return call;
}

// The reply to both starting and joining a call: the call itself, plus what is needed to enter its
// room.
inline Json sessionJson(const QString& id, const char* status = "active", std::optional<QString> meetingId = {}) {
    return Json{{"call", callJson(id, status, meetingId)},
                {"livekit", {{"url", "wss://rooms.test/rtc"}, {"token", kLiveKitToken}, {"e2ee_key", kE2eeKey}}}};
}

// A room the controller owns while the test keeps looking at it.
class SharedRoom : public ICallRoom {
public:
    // Destroying this object drops one reference; the fake room lives on with whoever else holds
    // it.
    explicit SharedRoom(std::shared_ptr<fakes::FakeCallRoom> room) : m_room(std::move(room)) {}
    // Passes on the fake's own task and is no coroutine itself, so a join that is held does not
    // refer to this object, which may be gone by then.
    QCoro::Task<> connect(QString url, QString token, RoomConnectOptions options) override {
        return m_room->connect(url, token, options);
    }
    QCoro::Task<> disconnect() override { return m_room->disconnect(); }
    RoomConnectionState state() const override { return m_room->state(); }
    QList<RoomParticipant> participants() const override { return m_room->participants(); }
    common::Stream<RoomEvent> events() override { return m_room->events(); }
    QCoro::Task<> setMicrophoneEnabled(bool enabled) override { return m_room->setMicrophoneEnabled(enabled); }
    bool microphoneEnabled() const override { return m_room->microphoneEnabled(); }
    QCoro::Task<> setCameraEnabled(bool enabled) override { return m_room->setCameraEnabled(enabled); }
    bool cameraEnabled() const override { return m_room->cameraEnabled(); }
    void setVideoInput(QString deviceId) override { m_room->setVideoInput(deviceId); }
    QCoro::Task<> setScreenShareEnabled(bool enabled, QString source) override {
        return m_room->setScreenShareEnabled(enabled, source);
    }
    bool screenShareEnabled() const override { return m_room->screenShareEnabled(); }
    QCoro::Task<> setAttributes(std::map<QString, QString> attributes) override {
        return m_room->setAttributes(attributes);
    }
    QCoro::Task<> sendText(QString text, QString topic) override { return m_room->sendText(text, topic); }
    QCoro::Task<> sendBytes(QByteArray data, RoomByteStream stream) override { return m_room->sendBytes(data, stream); }
    std::unique_ptr<IAudioCapture> captureMicrophone(AudioSamples onSamples) override {
        return m_room->captureMicrophone(std::move(onSamples));
    }
    std::optional<QString> microphoneTrackSid() const override { return m_room->microphoneTrackSid(); }
    QCoro::Task<> subscribe(QString trackSid) override { return m_room->subscribe(trackSid); }
    std::optional<QString> audioInputId() const override { return m_room->audioInputId(); }
    std::optional<QString> audioOutputId() const override { return m_room->audioOutputId(); }
    QCoro::Task<> setAudioInput(QString deviceId) override { return m_room->setAudioInput(deviceId); }
    QCoro::Task<> setAudioOutput(QString deviceId) override { return m_room->setAudioOutput(deviceId); }

private:
    std::shared_ptr<fakes::FakeCallRoom> m_room;
};

// Answers the permission requests as the test says; `hold` keeps the
// microphone request pending until release().
class FakePermissions : public MediaPermissions {
public:
    QCoro::Task<bool> requestMicrophone() override {
        // Counted before any waiting, so a test can see that a request is pending.
        ++microphoneAsks;
        if (hold) {
            // Each held request gets a completer of its own; release() completes the latest.
            m_release = common::Completer<>();
            co_await m_release->future();
        }
        // Read after the wait, so the answer can still change while the request is pending: set it
        // to false, call release(), and the request yields false.
        co_return microphone;
    }
    QCoro::Task<bool> requestCamera() override {
        ++cameraAsks;
        co_return camera;
    }
    void release() {
        // Does nothing if no request has been held yet.
        if (m_release) m_release->complete();
    }
    bool microphone = true;
    bool camera = true;
    // Applies to the microphone only, and release() leaves it set, so the next microphone request
    // is held again.
    bool hold = false;
    int microphoneAsks = 0;
    int cameraAsks = 0;

private:
    std::optional<common::Completer<>> m_release;
};

// Records what the ringback was told.
struct RingbackLog {
    // Shared between the test and the player, so it can be read after the player is destroyed.
    QStringList loads;
    int plays = 0;
    int stops = 0;
    // The state after the last call, while the counters go up with every call, repeated ones
    // included.
    bool playing = false;
};

class FakeRingback : public RingbackPlayer {
public:
    explicit FakeRingback(std::shared_ptr<RingbackLog> log) : m_log(std::move(log)) {}
    QCoro::Task<> load(QString assetPath) override {
        m_log->loads << assetPath;
        co_return;
    }
    void playLooping() override {
        ++m_log->plays;
        m_log->playing = true;
    }
    void stop() override {
        ++m_log->stops;
        m_log->playing = false;
    }

private:
    std::shared_ptr<RingbackLog> m_log;
};

// A call controller as ActiveCall registers it, against a fake chat service
// (real HTTP on 127.0.0.1), a fake realtime server, fake rooms, devices,
// permissions, ringback and a call clock that moves only when told.
struct CallControllerFixture {
    CallControllerFixture() {
        signInToFakeChat(http, storage);
        auto& locator = common::ServiceLocator::instance();

        // The same token the repository's callback returns below; the two have to match for the
        // connection to be accepted.
        realtimeServer.acceptToken(QStringLiteral("rt-1"));
        realtime = std::make_shared<websocket::RealtimeRepository>(
            realtimeServer.url(), []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("rt-1"); });
        locator.registerSingleton(std::make_shared<websocket::StreamRealtimeEventsUseCase>(realtime));
        testing_support::await(realtime->connect(QStringLiteral("me")));
        // Connecting alone is not enough: a frame published before the channel is subscribed would
        // have no receiver.
        EXPECT_TRUE(testing_support::processEventsUntil(
            [&] { return realtimeServer.subscribedChannels().contains(QStringLiteral("user:me")); }));

        // Each connect gets a fake room of its own, added to the list, so room(0) is the first and
        // room(1) the one after a second connect.
        CallRooms::install(
            [this](const RoomAudioOptions& options) -> std::unique_ptr<ICallRoom> {
                audioOptions = options;
                auto made = std::make_shared<fakes::FakeCallRoom>(QStringLiteral("me"));
                // Runs before the controller receives the room, so a test can set an error or hold
                // in time for the first join.
                if (prepareRoom) prepareRoom(*made);
                rooms << made;
                return std::make_unique<SharedRoom>(made);
            },
            devices);
        CallClock::install(clock);
        MediaPermissions::install(permissions);
        // Captures the log's shared pointer rather than the fixture, so a player keeps the log
        // alive by itself.
        RingbackPlayer::installFactory([log = ringback] { return std::make_unique<FakeRingback>(log); });

        // Starting a call in conv-1 and joining c1 give the same session. A test with another call
        // id needs routes of its own.
        http.on("POST", "/chat/api/conversations/conv-1/calls/", FakeReply::json(201, sessionJson("c1")));
        http.on("POST", "/chat/api/calls/c1/join/", FakeReply::json(200, sessionJson("c1")));
        http.on("POST", "/chat/api/calls/c1/leave/", FakeReply::empty(204));
        // Comes last, once everything the controller may look up is in place. The registry takes
        // ownership.
        controller = shared::Controllers::put(std::make_unique<CallLiveKitController>(), QStringLiteral("call_1"));
    }

    ~CallControllerFixture() {
        // The controller goes first, while the service, the realtime connection and the fakes can
        // still answer whatever its closing sends; the flush lets that run.
        shared::Controllers::reset();
        testing_support::flushEvents();
        // A connect still held holds its room in turn: end it so both go.
        for (const auto& room : rooms) room->abandon();
        // Lets the joins just ended unwind before the realtime connection closes.
        testing_support::flushEvents();
        testing_support::await(realtime->disconnect());
        testing_support::flushEvents();
        // The rooms, clock, permissions and ringback installed go with the wiring.
        common::ServiceLocator::instance().reset();
    }

    template <class T>
    T await(QCoro::Task<T>&& task) {
        // The qualified name is needed: inside this struct await means this member, and an
        // unqualified call would recurse.
        return testing_support::await(std::move(task));
    }

    // The room of the n-th connect.
    fakes::FakeCallRoom& room(int n = 0) { return *rooms.at(n); }
    int requests(const QString& path) const { return int(http.requestsTo(path).size()); }
    // Counts leaves of c1 only, the call that the default routes hand out.
    int leaves() const { return requests(QStringLiteral("/chat/api/calls/c1/leave/")); }

    void publish(const Json& frame) {
        // Goes to the channel whose subscription the constructor waited for.
        realtimeServer.publish(QStringLiteral("user:me"), QByteArray::fromStdString(frame.dump()));
    }
    static Json frame(const char* event, Json data) { return Json{{"event", event}, {"data", std::move(data)}}; }

    // Identity "ana" without a name gives sid "PA_ana" and the name "ana".
    static RoomParticipant person(const QString& identity, const QString& name = {},
                                  std::map<QString, QString> attributes = {}) {
        RoomParticipant p;
        p.sid = QStringLiteral("PA_") + identity;
        p.identity = identity;
        p.name = name.isEmpty() ? identity : name;
        p.attributes = std::move(attributes);
        return p;
    }

    // Members are destroyed in reverse order, so the two servers outlive the repository and the
    // rooms declared after them.
    testing_support::FakeHttpServer http;
    testing_support::FakeRealtimeServer realtimeServer;
    std::shared_ptr<websocket::RealtimeRepository> realtime;
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    std::shared_ptr<fakes::FakeMediaDevices> devices = std::make_shared<fakes::FakeMediaDevices>();
    std::shared_ptr<fakes::FakeCallClock> clock = std::make_shared<fakes::FakeCallClock>();
    std::shared_ptr<FakePermissions> permissions = std::make_shared<FakePermissions>();
    std::shared_ptr<RingbackLog> ringback = std::make_shared<RingbackLog>();
    // Optional: the room factory calls it only if it is set.
    std::function<void(fakes::FakeCallRoom&)> prepareRoom;
    // Keeps each room alive after the controller has dropped it, so its records can still be
    // checked, and lets the destructor end joins that are still held.
    QList<std::shared_ptr<fakes::FakeCallRoom>> rooms;
    std::optional<RoomAudioOptions> audioOptions;
    // Not owned: it is valid until the registry removes or resets the "call_1" registration.
    CallLiveKitController* controller = nullptr;
};

}  // namespace live_kit::testing
