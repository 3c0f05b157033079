/*
 * Drives a CallLiveKitController through whole calls, with the HTTP service, rooms, permissions,
 * devices, ringback and clock replaced by the fakes that a fixture holds. Each test sets replies
 * and room hooks first, starts a call by conversation or call id, then reads the controller's
 * observable values and what the fakes recorded. Replies and hooks have to be in place before the
 * step that uses them, because a room is created in the middle of a start. f.await runs a task to
 * its end; run() leaves one going, so a test can hold a step, move the fake clock or abandon the
 * call meanwhile.
 */
#include <gtest/gtest.h>

#include "call_controller_fixture.h"
#include "shared/framework/translations.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::testing;
using call_domain::CallStatus;
using testing_support::processEventsUntil;

namespace {

// A task that runs on while the test plays the other side.
template <class T>
struct Running {
    // On the heap and shared with keepResult, so the coroutine can still write its result after a
    // failed ASSERT has ended the test and destroyed this handle.
    std::shared_ptr<std::optional<T>> result = std::make_shared<std::optional<T>>();
    bool done() const { return result->has_value(); }
    // Call it only once done() is true: it dereferences the optional without checking, and an
    // empty one is undefined behaviour.
    T value() const { return **result; }
};

// Both parameters are taken by value, so they live in the coroutine frame. References would dangle
// as soon as run() returned, while the task may still be suspended in co_await.
template <class T>
QCoro::Task<> keepResult(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> into) {
    *into = co_await std::move(task);
}

// Starts a task without waiting for it. QCoro tasks run eagerly, so the code up to the first
// suspension has already run when this returns; whatever a test wants held must be set beforehand.
template <class T>
Running<T> run(QCoro::Task<T>&& task) {
    Running<T> running;
    // The returned Task is dropped on purpose: in QCoro that does not cancel a suspended
    // coroutine, which goes on and fills running.result later.
    keepResult(std::move(task), running.result);
    return running;
}

using Fixture = CallControllerFixture;

// Follows an audio call from the request to the hang-up: what the service answered must reach the
// room, and the controller's flags must match what the room was told.
TEST(CallController, StartConnectsToTheRoomTheServiceNamesWithItsKey) {
    Fixture f;
    auto& c = *f.controller;
    EXPECT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("Ana"), false)));

    // ASSERT rather than EXPECT for these two counts, since the lines below index the first room
    // and its first connect.
    ASSERT_EQ(f.rooms.size(), 1);
    ASSERT_EQ(f.room().connects.size(), 1);
    const auto& connect = f.room().connects[0];
    // start() is given none of these three values, so url, token and key can only come from the
    // service's answer.
    EXPECT_EQ(connect.url, "wss://rooms.test/rtc");
    EXPECT_EQ(connect.token, kLiveKitToken);
    EXPECT_EQ(connect.options.e2eeKey, QString::fromLatin1(kE2eeKey));
    EXPECT_TRUE(connect.options.autoSubscribe);
    EXPECT_TRUE(connect.options.adaptiveStream);
    EXPECT_TRUE(connect.options.dynacast);
    ASSERT_TRUE(f.audioOptions);
    EXPECT_TRUE(f.audioOptions->echoCancellation && f.audioOptions->noiseSuppression &&
                f.audioOptions->autoGainControl);
    // The one voice filter that is expected off; the row of processing options around it is
    // expected on.
    EXPECT_FALSE(f.audioOptions->highPassFilter);
    EXPECT_TRUE(f.audioOptions->dtx && f.audioOptions->red);

    // An audio call still sends the video field, as false, rather than leaving it out.
    EXPECT_EQ(f.http.requestsTo(QStringLiteral("/chat/api/conversations/conv-1/calls/"))[0].json(),
              Json({{"video", false}}));
    EXPECT_TRUE(c.connected.value());
    EXPECT_FALSE(c.connecting.value());
    EXPECT_TRUE(c.micOn.value());
    EXPECT_FALSE(c.cameraEnabled.value());
    EXPECT_FALSE(c.speakerOn.value());  // the loudspeaker is preferred for video calls only
    // The list records each switch in order, so this equality means one switch on and no others,
    // not merely that the microphone ended up on.
    EXPECT_EQ(f.room().microphoneSwitches, QList<bool>{true});
    ASSERT_TRUE(c.call.value());
    EXPECT_EQ(c.call.value()->id, "c1");
    // With no remote in the room the list still holds one entry, the local person.
    ASSERT_EQ(c.participants.value().size(), 1);
    EXPECT_TRUE(c.participants.value()[0].isLocal);

    // Leaves are counted directly after this await, so the leave request has to be out by the time
    // hangUp is finished, along with the single room disconnect.
    f.await(c.hangUp());
    EXPECT_FALSE(c.connected.value());
    EXPECT_EQ(f.leaves(), 1);
    EXPECT_EQ(f.room().disconnects, 1);
    EXPECT_EQ(c.call.value()->id, "c1");  // the call keeps its last record
}

// The one video flag given to start() has to show in four places: the camera, the loudspeaker, the
// room's switch and the request body.
TEST(CallController, AVideoCallOpensTheCameraAndPrefersTheLoudspeaker) {
    Fixture f;
    auto& c = *f.controller;
    EXPECT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("Ana"), true)));
    EXPECT_TRUE(c.cameraEnabled.value());
    EXPECT_TRUE(c.speakerOn.value());
    EXPECT_EQ(f.room().cameraSwitches, QList<bool>{true});
    EXPECT_EQ(f.http.requestsTo(QStringLiteral("/chat/api/conversations/conv-1/calls/"))[0].json(),
              Json({{"video", true}}));
}

// Each row asks for a video call. Without the microphone the attempt stops before anything is
// requested; without the camera it goes on as an audio call. For example, "join, camera refused"
// passes video as true, still returns true and connects, and ends with cameraEnabled false.
TEST(CallController, PermissionsDecideWhetherAndHowTheCallGoesOn) {
    // The three entries to a call: start() takes a conversation id, join() a call id, and
    // connectTo() a callback that fetches the session itself.
    enum class Way { start, join, room };
    const struct {
        const char* name;
        Way way;
        bool microphone;
        bool camera;
        // Expected twice: as the method's return value and as c.connected afterwards.
        bool connects;
        bool cameraOn;
    } cases[] = {
        {"start, microphone refused", Way::start, false, true, false, false},
        {"join, microphone refused", Way::join, false, true, false, false},
        {"room, microphone refused", Way::room, false, true, false, false},
        {"start, camera refused", Way::start, true, false, true, false},
        {"join, camera refused", Way::join, true, false, true, false},
        {"room, camera refused", Way::room, true, false, true, false},
        {"room, both granted", Way::room, true, true, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        auto& c = *f.controller;
        f.permissions->microphone = k.microphone;
        f.permissions->camera = k.camera;
        // Stays empty if the callback is never run, which tells "not asked for a session" apart
        // from "asked for one without video".
        std::optional<bool> roomVideo;
        bool result = false;
        switch (k.way) {
            case Way::start: result = f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), true)); break;
            case Way::join:
                result = f.await(c.join(QStringLiteral("c1"), std::nullopt, QStringLiteral("t"), true));
                break;
            case Way::room:
                // The callback receives the video flag as it stands after the permissions, not as
                // passed in: with the camera refused, true goes in and false arrives. It writes to
                // roomVideo by reference, which is sound because f.await finishes the whole
                // attempt within this statement.
                result = f.await(c.connectTo(
                    [&](bool video) -> QCoro::Task<common::Result<call_domain::CallSessionEntity>> {
                        roomVideo = video;
                        co_return common::Right<call_domain::CallSessionEntity>{call_domain::CallSessionEntity{
                            call_domain::CallEntity{.id = QStringLiteral("c1"), .status = CallStatus::active},
                            {QStringLiteral("wss://rooms.test/rtc"), kLiveKitToken, kE2eeKey}}};
                    },
                    nullptr, QStringLiteral("t"), true));
                break;
        }
        EXPECT_EQ(result, k.connects);
        EXPECT_EQ(c.connected.value(), k.connects);
        EXPECT_EQ(c.cameraEnabled.value(), k.cameraOn);
        // A refused permission is not reported as a service error, so no row leaves a code.
        EXPECT_EQ(c.errorCode.value(), std::nullopt);
        // The microphone is asked for first and its refusal ends the attempt: no request, no room,
        // and the camera is not even asked for. The callback row sends no HTTP of its own, so
        // there the empty roomVideo is the evidence.
        if (!k.microphone) {
            EXPECT_TRUE(f.http.requests().isEmpty());
            EXPECT_TRUE(f.rooms.isEmpty());
            EXPECT_FALSE(roomVideo);
            EXPECT_EQ(f.permissions->cameraAsks, 0);
        } else if (k.way == Way::room) {
            // An empty optional never equals a bool, so this also proves that the callback ran.
            EXPECT_EQ(roomVideo, k.camera);
        }
    }
}

// The 409 carries the running call, and its id leads to the join. The counts show one attempt to
// create, one join of c1 and a single room, so the refused attempt leaves no room behind.
TEST(CallController, StartingInAConversationWithARunningCallJoinsThatCall) {
    Fixture f;
    f.http.on("POST", "/chat/api/conversations/conv-1/calls/",
              FakeReply::json(409, Json{{"code", "call_already_active"}, {"call", callJson("c1")}}));
    auto& c = *f.controller;
    EXPECT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
    EXPECT_EQ(f.requests(QStringLiteral("/chat/api/conversations/conv-1/calls/")), 1);
    EXPECT_EQ(f.requests(QStringLiteral("/chat/api/calls/c1/join/")), 1);
    EXPECT_EQ(f.rooms.size(), 1);
    EXPECT_TRUE(c.connected.value());
}

// Only a code found in the reply's body is kept. The 403 turns "earlier" into "not_a_member"; the
// empty 500 and the dropped connection have no code to give and turn it into nullopt.
TEST(CallController, AFailedRequestLeavesItsCode) {
    const struct {
        const char* name;
        FakeReply reply;
        std::optional<QString> code;
    } cases[] = {
        {"a refusal with a code", FakeReply::json(403, Json{{"code", "not_a_member"}}), QStringLiteral("not_a_member")},
        {"a failure without a body", FakeReply::empty(500), std::nullopt},
        {"a dropped connection", FakeReply::dropped(), std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        testing_support::LogCapture log;
        f.http.on("POST", "/chat/api/calls/c1/join/", k.reply);
        auto& c = *f.controller;
        // A leftover code is planted so the nullopt rows show that a new attempt clears it, and
        // not just that nothing was ever set.
        c.errorCode.set(QStringLiteral("earlier"));
        EXPECT_FALSE(f.await(c.join(QStringLiteral("c1"), std::nullopt, QStringLiteral("t"), false)));
        EXPECT_EQ(c.errorCode.value(), k.code);
        // A room is created only after the service has answered with a session, so a failed
        // request leaves none to clean up.
        EXPECT_TRUE(f.rooms.isEmpty());
        EXPECT_FALSE(c.connecting.value());
        EXPECT_TRUE(log.contains(QStringLiteral("Call: request failed")));
    }
}

// Each row stops start() at one of its waits, abandons the call there, and only then lets the held
// step answer. The late answer must not bring the call back to life, and a call the service
// already knows must be left.
TEST(CallController, AbandoningAtEveryCheckPointEndsWithoutAConnection) {
    // In the order in which start() reaches them.
    enum class Point { permission, request, roomConnect, microphone };
    const struct {
        const char* name;
        Point point;
        // False only for the permission row, where no request has gone out and there is no call to
        // leave.
        bool leaves;   // the service had answered: the call is left
        bool givenUp;  // the connect step noticed
    } cases[] = {
        {"while the microphone is asked for", Point::permission, false, false},
        {"while the service answers", Point::request, true, false},
        {"while the room connects", Point::roomConnect, true, true},
        {"while the microphone opens", Point::microphone, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        testing_support::LogCapture log;
        auto& c = *f.controller;
        bool everConnected = false;
        // Watches every change, because a connection that came up and was taken down again would
        // be missed by looking at the final value alone.
        auto watch = c.connected.listen([&](const bool& on) { everConnected |= on; });
        // Set before run(), since the task asks for the microphone as soon as it starts.
        f.permissions->hold = k.point == Point::permission;
        // The delay keeps the answer outstanding while the test sees the request arrive and
        // abandons the call, so the session comes in after the abandon.
        if (k.point == Point::request)
            f.http.on("POST", "/chat/api/conversations/conv-1/calls/",
                      FakeReply::json(201, sessionJson("c1")).after(std::chrono::milliseconds(200)));
        // Runs on the new room before it is used. The room does not exist until start() is well
        // under way, so its holds cannot be set from out here.
        f.prepareRoom = [&](fakes::FakeCallRoom& room) {
            room.holdConnect = k.point == Point::roomConnect;
            room.holdMicrophone = k.point == Point::microphone;
        };
        auto started = run(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false));
        // Waits until the task really stands at the chosen point. Abandoning sooner would test an
        // earlier point than the row names.
        switch (k.point) {
            case Point::permission:
                ASSERT_TRUE(processEventsUntil([&] { return f.permissions->microphoneAsks == 1; }));
                break;
            case Point::request:
                ASSERT_TRUE(
                    processEventsUntil([&] { return f.requests("/chat/api/conversations/conv-1/calls/") == 1; }));
                break;
            case Point::roomConnect:
                // The list is checked first because f.room() needs a room to return; the order of
                // the && matters here and in the microphone case.
                ASSERT_TRUE(processEventsUntil([&] { return !f.rooms.isEmpty() && !f.room().connects.isEmpty(); }));
                break;
            case Point::microphone:
                ASSERT_TRUE(
                    processEventsUntil([&] { return !f.rooms.isEmpty() && !f.room().microphoneSwitches.isEmpty(); }));
                break;
        }
        // Awaited while the step is still held, so abandon() has to finish on its own and cannot
        // rely on the pending step to answer.
        f.await(c.abandon());
        // From here the held steps may answer. All releases are made in each row, whichever step
        // was held, and only the ones on a room need the check that one exists.
        f.permissions->release();
        if (!f.rooms.isEmpty()) {
            f.room().releaseConnect();
            f.room().releaseMedia();
        }
        ASSERT_TRUE(processEventsUntil([&] { return started.done(); }));
        EXPECT_FALSE(started.value());
        EXPECT_FALSE(everConnected);
        EXPECT_FALSE(c.connecting.value());
        // Polled, because the leave can come after start() has ended. In the request row it cannot
        // come sooner than the delayed answer, which is what brings the call's id.
        EXPECT_TRUE(processEventsUntil([&] { return f.leaves() == (k.leaves ? 1 : 0); }));
        EXPECT_EQ(log.contains(QStringLiteral("Call: given up while connecting")), k.givenUp);
        // The session that arrived after the abandon must not be used to open a room.
        if (k.point == Point::request) EXPECT_TRUE(f.rooms.isEmpty());
        if (!f.rooms.isEmpty()) EXPECT_EQ(f.room().state(), RoomConnectionState::Disconnected);
    }
}

// A microphone that takes as long joins the call muted instead
// (AMicrophoneThatCannotOpenJoinsTheCallMuted).
TEST(CallController, TheRoomHasTwentySeconds) {
    // The table has one row: a held connect. The deadline is checked to the millisecond on the
    // fake clock, so the test takes no real twenty seconds.
    const struct {
        const char* name;
        bool holdConnect;
        bool holdMicrophone;
    } cases[] = {
        {"the room connect", true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        testing_support::LogCapture log;
        auto& c = *f.controller;
        f.prepareRoom = [&](fakes::FakeCallRoom& room) {
            room.holdConnect = k.holdConnect;
            room.holdMicrophone = k.holdMicrophone;
        };
        auto started = run(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false));
        // The deadline has to be armed before the clock moves. Time advanced earlier would not
        // count towards it, and the limits below would be off.
        ASSERT_TRUE(processEventsUntil([&] { return f.clock->pending() > 0; }));
        EXPECT_TRUE(c.connecting.value());
        // One millisecond short of the limit: 19999 must leave the task waiting, and 1 more makes
        // 20000 and ends it.
        f.clock->advance(std::chrono::milliseconds(19999));
        EXPECT_FALSE(started.done());
        f.clock->advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(processEventsUntil([&] { return started.done(); }));
        EXPECT_FALSE(started.value());
        EXPECT_FALSE(c.connecting.value());
        EXPECT_FALSE(c.connected.value());
        // A room that times out is logged but leaves no code; codes come from the service's
        // replies.
        EXPECT_EQ(c.errorCode.value(), std::nullopt);
        EXPECT_TRUE(log.contains(QStringLiteral("Call: connection error")));
        // The service had already handed out the session, so the failed attempt still has to leave
        // the call.
        EXPECT_TRUE(processEventsUntil([&] { return f.leaves() == 1; }));
        // At least one disconnect is required; the exact number is left open.
        EXPECT_GE(f.room().disconnects, 1);
    }
}

// The camera is optional: whether it never answers or fails outright, start() still returns true,
// the call stays connected, and the listener is told exactly once.
TEST(CallController, ACameraThatFailsLeavesTheCallAudioOnly) {
    const struct {
        const char* name;
        bool hold;
        bool fail;
    } cases[] = {{"a camera that times out", true, false}, {"a camera that fails", false, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        auto& c = *f.controller;
        int unavailable = 0;
        auto sub = c.cameraUnavailable().listen([&](const common::Unit&) { ++unavailable; });
        f.prepareRoom = [&](fakes::FakeCallRoom& room) {
            room.holdCamera = k.hold;
            if (k.fail) room.cameraError = RoomError(RoomError::Kind::Media, QStringLiteral("no camera"));
        };
        auto started = run(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), true));
        if (k.hold) {
            // Waiting for the camera switch makes sure the connect is over. Advancing the clock
            // sooner could run out the room's own deadline and fail the whole call instead.
            ASSERT_TRUE(processEventsUntil([&] { return !f.rooms.isEmpty() && !f.room().cameraSwitches.isEmpty(); }));
            f.clock->advance(CallLiveKitController::kTimeout);
        }
        ASSERT_TRUE(processEventsUntil([&] { return started.done(); }));
        EXPECT_TRUE(started.value());
        EXPECT_TRUE(c.connected.value());
        EXPECT_FALSE(c.cameraEnabled.value());
        // Delivers whatever is still queued before counting, so a second notice would be seen as
        // well as a missing one.
        testing_support::flushEvents();
        EXPECT_EQ(unavailable, 1);
    }
}

// A microphone that cannot open (no device, a device another program holds,
// one that never answers) leaves the call connected and muted, and says so.
TEST(CallController, AMicrophoneThatCannotOpenJoinsTheCallMuted) {
    // The same two failures as for the camera: one row never answers and needs the clock, the
    // other reports a media error and ends by itself.
    const struct {
        const char* name;
        bool hold;
        bool fail;
    } cases[] = {{"a microphone that times out", true, false}, {"a microphone that fails", false, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        auto& c = *f.controller;
        int unavailable = 0;
        auto sub = c.microphoneUnavailable().listen([&](const common::Unit&) { ++unavailable; });
        f.prepareRoom = [&](fakes::FakeCallRoom& room) {
            room.holdMicrophone = k.hold;
            if (k.fail) room.microphoneError = RoomError(RoomError::Kind::Media, QStringLiteral("no microphone"));
        };
        auto started = run(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false));
        if (k.hold) {
            // The switch has been asked of the room by then, so the time that passes next is the
            // microphone's and not the connect's.
            ASSERT_TRUE(
                processEventsUntil([&] { return !f.rooms.isEmpty() && !f.room().microphoneSwitches.isEmpty(); }));
            f.clock->advance(CallLiveKitController::kTimeout);
        }
        ASSERT_TRUE(processEventsUntil([&] { return started.done(); }));
        EXPECT_TRUE(started.value()) << "the call goes on";
        EXPECT_TRUE(c.connected.value());
        EXPECT_FALSE(c.micOn.value()) << "joined muted";
        // The missing microphone is told through microphoneUnavailable() alone; no error code is
        // left for a call that goes on.
        EXPECT_EQ(c.errorCode.value(), std::nullopt);
        testing_support::flushEvents();
        EXPECT_EQ(unavailable, 1);
        // Unmuting tries the microphone again.
        f.room().microphoneError.reset();
        // One row held the microphone and the other made it fail, so both obstacles are lifted and
        // the same retry serves either row.
        f.room().holdMicrophone = false;
        f.await(c.toggleMicrophone());
        EXPECT_TRUE(c.micOn.value());
    }
}

// The flags show what the room ended up doing, not what was asked: a switch that fails leaves its
// flag as it was, in either direction.
TEST(CallController, CameraAndScreenShareSwitchesFollowTheRoom) {
    Fixture f;
    auto& c = *f.controller;
    ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), true)));
    // Listening starts after the call is up, so only the switches below are counted. The total
    // must stay 0: neither a failed switch off nor a refused permission counts as an unavailable
    // camera.
    int unavailable = 0;
    auto sub = c.cameraUnavailable().listen([&](const common::Unit&) { ++unavailable; });

    // Failing to switch the camera off leaves it on and tells nothing.
    f.room().cameraError = RoomError(RoomError::Kind::Media, QStringLiteral("stuck"));
    f.await(c.toggleCamera());
    EXPECT_TRUE(c.cameraEnabled.value());
    f.room().cameraError.reset();
    // The second try, with the error gone, still means "off", because the failed one did not flip
    // the flag.
    f.await(c.toggleCamera());
    EXPECT_FALSE(c.cameraEnabled.value());
    // A refused permission leaves the camera off without asking the room.
    f.permissions->camera = false;
    // Taken before the toggle; an unchanged size afterwards shows that the refusal stopped it
    // before the room was asked.
    const auto switches = f.room().cameraSwitches.size();
    f.await(c.toggleCamera());
    EXPECT_FALSE(c.cameraEnabled.value());
    EXPECT_EQ(f.room().cameraSwitches.size(), switches);
    testing_support::flushEvents();
    EXPECT_EQ(unavailable, 0);

    // A start names the source to share. The calls without an argument further down are made while
    // sharing is on, and mean stop.
    f.await(c.toggleScreenShare(QStringLiteral("screen:1")));
    EXPECT_TRUE(c.screenSharing.value());
    EXPECT_EQ(f.room().sharedSource, "screen:1");
    f.room().screenShareError = RoomError(RoomError::Kind::Media, QStringLiteral("gone"));
    f.await(c.toggleScreenShare());
    EXPECT_TRUE(c.screenSharing.value());  // the room still shares
    f.room().screenShareError.reset();
    f.await(c.toggleScreenShare());
    EXPECT_FALSE(c.screenSharing.value());
    // A start the desktop refuses (its portal's picker cancelled) leaves it off.
    f.room().screenShareError =
        RoomError(RoomError::Kind::Media, QStringLiteral("the screen share was cancelled in the desktop's picker"));
    f.await(c.toggleScreenShare(QStringLiteral("portal:screen")));
    EXPECT_FALSE(c.screenSharing.value());
    EXPECT_TRUE(f.room().sharedSource.isEmpty());
    f.room().screenShareError.reset();

    f.await(c.toggleMicrophone());
    EXPECT_FALSE(c.micOn.value());
    EXPECT_FALSE(f.room().microphoneEnabled());
    // The microphone is off at this point, so this failure hits the switch back on and the flag
    // has to stay false.
    f.room().microphoneError = RoomError(RoomError::Kind::Media, QStringLiteral("busy"));
    f.await(c.toggleMicrophone());
    EXPECT_FALSE(c.micOn.value());  // a failed switch keeps the flag
}

// The last argument of join() makes it a companion. Video is passed as true here, yet no camera or
// microphone is asked for or opened, and hanging up sends no leave.
TEST(CallController, ACompanionAsksNothingPublishesNothingAndNeverLeaves) {
    Fixture f;
    // The call is ringing on purpose: otherwise the check for a silent ringback would pass without
    // meaning anything.
    f.http.on("POST", "/chat/api/calls/c1/join/", FakeReply::json(200, sessionJson("c1", "ringing")));
    // Builds a remote person with a full list of publications. An update passes the whole list
    // again, including those already known.
    auto withVideo = [](const QString& identity, QList<RoomVideoPublication> publications) {
        auto p = Fixture::person(identity);
        p.videoPublications = std::move(publications);
        return p;
    };
    // One camera is there before the connect; the companion takes only video.
    f.prepareRoom = [&](fakes::FakeCallRoom& room) {
        room.addRemote(
            withVideo(QStringLiteral("bo"), {{QStringLiteral("TR_bo_cam"), VideoSource::Camera, false, {}}}));
    };
    auto& c = *f.controller;
    EXPECT_TRUE(f.await(c.join(QStringLiteral("c1"), std::nullopt, QStringLiteral("t"), true, true)));
    EXPECT_EQ(f.permissions->microphoneAsks + f.permissions->cameraAsks, 0);
    // The body holds the companion flag alone; the video flag given to join() is not sent.
    EXPECT_EQ(f.http.requestsTo(QStringLiteral("/chat/api/calls/c1/join/"))[0].json(), Json({{"companion", true}}));
    // With automatic subscription off, the room delivers nothing by itself and the controller has
    // to subscribe to each video publication.
    EXPECT_FALSE(f.room().connects[0].options.autoSubscribe);
    EXPECT_TRUE(f.room().microphoneSwitches.isEmpty());
    EXPECT_TRUE(f.room().cameraSwitches.isEmpty());
    EXPECT_FALSE(c.micOn.value());
    EXPECT_FALSE(c.cameraEnabled.value());
    EXPECT_TRUE(c.connected.value());
    // A screen published later is taken too, each publication once.
    f.room().updateRemote(
        withVideo(QStringLiteral("bo"), {{QStringLiteral("TR_bo_cam"), VideoSource::Camera, false, {}},
                                         {QStringLiteral("TR_bo_screen"), VideoSource::ScreenShare, false, {}}}));
    testing_support::flushEvents();
    // The update lists TR_bo_cam a second time. Exact equality shows that it was subscribed once
    // and that only the new screen was added.
    EXPECT_EQ(f.room().subscriptions, (QList<QString>{"TR_bo_cam", "TR_bo_screen"}));
    EXPECT_EQ(f.ringback->plays, 0);  // the call rings, but a companion plays no ringback
    // Even an explicit toggle does not open a companion's microphone.
    f.await(c.toggleMicrophone());
    EXPECT_FALSE(c.micOn.value());
    f.await(c.hangUp());
    EXPECT_FALSE(c.connected.value());
    // Lets a queued leave request go out before the zero is checked.
    testing_support::flushEvents();
    EXPECT_EQ(f.leaves(), 0);
}

// A camera that comes while the companion still connects is taken once the
// connect is done: the room refuses subscriptions until then.
TEST(CallController, ACompanionTakesACameraThatCameWhileItConnected) {
    Fixture f;
    f.http.on("POST", "/chat/api/calls/c1/join/", FakeReply::json(200, sessionJson("c1")));
    f.prepareRoom = [](fakes::FakeCallRoom& room) { room.holdConnect = true; };
    auto& c = *f.controller;
    // Already running although nothing awaits it yet, as QCoro tasks start eagerly. It is kept so
    // that its result can be awaited after the connect is released.
    auto joined = c.join(QStringLiteral("c1"), std::nullopt, QStringLiteral("t"), false, true);
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return !f.rooms.isEmpty() && !f.room().connects.isEmpty(); }));
    auto bo = Fixture::person(QStringLiteral("bo"));
    bo.videoPublications = {{QStringLiteral("TR_bo_cam"), VideoSource::Camera, false, {}}};
    f.room().addRemote(bo);
    testing_support::flushEvents();
    // Asking now would be refused by the room and the camera lost, so nothing may have been asked
    // yet.
    EXPECT_TRUE(f.room().subscriptions.isEmpty());
    f.room().releaseConnect();
    EXPECT_TRUE(f.await(std::move(joined)));
    testing_support::flushEvents();
    // Picked up without a new event from bo: completing the connect has to go through the
    // publications that are already there.
    EXPECT_EQ(f.room().subscriptions, (QList<QString>{"TR_bo_cam"}));
}

// The ringback needs both a connected room and a ringing call, so each row takes one of these away
// in its own way and the sound must stop.
TEST(CallController, TheRingbackPlaysWhileTheConnectedCallRings) {
    const struct {
        const char* name;
        // Acts on the fixture after the ringback has started; it is given the fixture because each
        // row builds its own.
        std::function<void(Fixture&)> end;
    } cases[] = {
        {"answered",
         [](Fixture& f) {
             f.publish(Fixture::frame("call.updated", {{"call", callJson("c1")}}));
         }},
        {"room disconnected", [](Fixture& f) { f.room().serverDisconnect(RoomDisconnectReason::ServerShutdown); }},
        {"hung up", [](Fixture& f) { f.await(f.controller->hangUp()); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        f.http.on("POST", "/chat/api/conversations/conv-1/calls/", FakeReply::json(201, sessionJson("c1", "ringing")));
        auto& c = *f.controller;
        ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
        ASSERT_TRUE(processEventsUntil([&] { return f.ringback->playing; }));
        // One entry means the asset was loaded a single time.
        EXPECT_EQ(f.ringback->loads, QStringList{QString::fromLatin1(kRingbackAsset)});
        k.end(f);
        EXPECT_TRUE(processEventsUntil([&] { return !f.ringback->playing; }));
        // Still one after the end: neither the update nor the disconnect may start the sound
        // again.
        EXPECT_EQ(f.ringback->plays, 1);
    }
}

// Updates are matched by call id. "c2 ended" leaves this call connected and active, while "c1
// ended" disconnects it and stores the new status. No row sends a leave: the service itself has
// ended the call.
TEST(CallController, RealtimeUpdatesOfTheCallApplyOnlyToItsOwnCall) {
    const struct {
        const char* name;
        Json call;
        bool stillConnected;
        std::optional<CallStatus> status;
    } cases[] = {
        {"another call ends", callJson("c2", "ended"), true, CallStatus::active},
        {"this call ends", callJson("c1", "ended"), false, CallStatus::ended},
        {"this call is missed", callJson("c1", "missed"), false, CallStatus::missed},
        {"this call stays active", callJson("c1", "active"), true, CallStatus::active},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        auto& c = *f.controller;
        ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
        f.publish(Fixture::frame("call.updated", {{"call", k.call}}));
        // A frame for the lobby after it shows the update has been read.
        f.publish(Fixture::frame("meeting.lobby", {{"call_id", "none"}}));
        if (k.stillConnected) {
            // The condition is never true, so this spends the full 100 ms. There is no change to
            // wait for, and a wrong disconnect needs time to show.
            processEventsUntil([&] { return false; }, std::chrono::milliseconds(100));
        } else {
            ASSERT_TRUE(processEventsUntil([&] { return !c.connected.value(); }));
        }
        EXPECT_EQ(c.connected.value(), k.stillConnected);
        // The record outlives the connection: after the disconnect it still tells whether the call
        // ended or was missed.
        EXPECT_EQ(c.call.value()->status, k.status);
        EXPECT_EQ(f.leaves(), 0);
    }
}

// The same user is in the call on the other device, so this one only drops its connection. A leave
// request here would speak for a user who is still taking part.
TEST(CallController, AJoinFromAnotherDeviceEndsThisOneWithoutLeaving) {
    Fixture f;
    testing_support::LogCapture log;
    auto& c = *f.controller;
    ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
    f.room().serverDisconnect(RoomDisconnectReason::DuplicateIdentity);
    ASSERT_TRUE(processEventsUntil([&] { return !c.connected.value(); }));
    EXPECT_TRUE(log.contains(QStringLiteral("Call: room disconnected")));
    // The connected flag can fall before later work has run, so queued events are delivered before
    // the leaves are counted.
    testing_support::flushEvents();
    EXPECT_EQ(f.leaves(), 0);
}

// Devices with the same trimmed label are shown once, and the one in use stands for the name. With
// " Desk " as m1, "Desk" as m2 and m2 in use, the list is m2, m3. If the device in use is gone,
// the first one listed is selected; with no devices nothing is. Cameras appear in neither list.
TEST(CallController, DeviceListsShowEachNameOnceWithTheOneInUse) {
    auto device = [](const char* id, const char* label, const char* kind) {
        return MediaDevice{QString::fromLatin1(id), QString::fromLatin1(label), QString::fromLatin1(kind), {}};
    };
    const auto in = "audioinput";
    const auto out = "audiooutput";
    const struct {
        const char* name;
        QList<MediaDevice> devices;
        // Empty when the room has chosen no input, in which case the first microphone counts as
        // selected.
        std::optional<QString> roomInput;
        QStringList microphones;
        std::optional<QString> selectedMicrophone;
        QStringList speakers;
        std::optional<QString> selectedSpeaker;
    } cases[] = {
        {"the defaults when the room chose none",
         {device("m1", "Desk", in), device("m2", "Head", in), device("s1", "Spk", out),
          device("c", "Cam", "videoinput")},
         std::nullopt,
         {"m1", "m2"},
         QStringLiteral("m1"),
         {"s1"},
         QStringLiteral("s1")},
        {"one name twice, the second in use",
         {device("m1", " Desk ", in), device("m2", "Desk", in), device("m3", "Head", in)},
         QStringLiteral("m2"),
         {"m2", "m3"},
         QStringLiteral("m2"),
         {},
         std::nullopt},
        {"one name twice, the first in use",
         {device("m1", "Desk", in), device("m2", "Desk", in)},
         QStringLiteral("m1"),
         {"m1"},
         QStringLiteral("m1"),
         {},
         std::nullopt},
        {"the device in use is gone",
         {device("m3", "Head", in), device("m4", "Usb", in)},
         QStringLiteral("m2"),
         {"m3", "m4"},
         QStringLiteral("m3"),
         {},
         std::nullopt},
        {"no devices", {}, QStringLiteral("m2"), {}, std::nullopt, {}, std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        auto& c = *f.controller;
        ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
        // Set before the devices arrive, because the change is what rebuilds the list and its
        // selection. In two rows the id is one that the new devices do not contain.
        if (k.roomInput) f.await(f.room().setAudioInput(*k.roomInput));
        f.devices->setDevices(k.devices);  // the change stream delivers it
        testing_support::flushEvents();
        QStringList microphones, speakers;
        // Ids are compared in list order, so the order shown to the user is checked too.
        for (const auto& d : c.microphones.value()) microphones << d.deviceId;
        for (const auto& d : c.speakers.value()) speakers << d.deviceId;
        EXPECT_EQ(microphones, k.microphones);
        EXPECT_EQ(c.selectedMicrophoneId.value(), k.selectedMicrophone);
        EXPECT_EQ(speakers, k.speakers);
        EXPECT_EQ(c.selectedSpeakerId.value(), k.selectedSpeaker);
    }
}

TEST(CallController, PickingADeviceSwitchesTheRoom) {
    Fixture f;
    // In place before the call starts, so the lists come from the first enumeration and not from a
    // change event; the count of 1 below confirms it.
    f.devices->setDevices(
        {{"m1", "Desk", "audioinput", {}}, {"s1", "Spk", "audiooutput", {}}, {"s2", "Phones", "audiooutput", {}}});
    auto& c = *f.controller;
    ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
    ASSERT_TRUE(processEventsUntil([&] { return c.speakers.value().size() == 2; }));
    EXPECT_EQ(f.devices->enumerations, 1);
    // Index 1 is s2, which is not the one selected by default, so the change is visible both in
    // the room and in the controller.
    f.await(c.selectSpeaker(c.speakers.value()[1]));
    EXPECT_EQ(f.room().audioOutputId(), QStringLiteral("s2"));
    EXPECT_EQ(c.selectedSpeakerId.value(), QStringLiteral("s2"));
    f.await(c.selectMicrophone(c.microphones.value()[0]));
    EXPECT_EQ(f.room().audioInputId(), QStringLiteral("m1"));
}

// Two sources are put together: the service's record of who was called, with names and states, and
// the room's people, whose identity may carry a device after a "~". Transcribers are kept out of
// the list and only set the transcribing flag.
TEST(CallController, PeopleAreListedWithoutTranscribersAndCountedOncePerUser) {
    Fixture f;
    // One person for each state that matters: bo has joined, cy is still ringing and di has left.
    f.http.on(
        "POST", "/chat/api/conversations/conv-1/calls/",
        FakeReply::json(
            201, Json{{"call",
                       {{"id", "c1"},
                        {"conversation_id", "conv-1"},
                        {"status", "active"},
                        {"participants",
                         Json::array({{{"user", {{"sso_id", "bo"}, {"display_name", "Bo Lind"}}}, {"state", "joined"}},
                                      {{"user", {{"sso_id", "cy"}, {"display_name", "Cy"}}}, {"state", "ringing"}},
                                      {{"user", {{"sso_id", "di"}, {"display_name", "Di"}}}, {"state", "left"}}})}}},
                      {"livekit", {{"url", "wss://r"}, {"token", "t"}, {"e2ee_key", "k"}}}}));
    auto& c = *f.controller;
    ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
    // The room's own name for bo differs from the service's, which makes it visible below which of
    // the two is used.
    auto bo = Fixture::person(QStringLiteral("bo~phone"), QStringLiteral("bo-lk"));
    bo.audioLevel = 0.4;
    f.room().addRemote(bo);
    f.room().addRemote(Fixture::person(QStringLiteral("me~laptop"), QStringLiteral("Me")));
    // Two transcribers, recognised differently: this one by its role attribute, the next by an
    // identity that begins with "agent-".
    f.room().addRemote(
        Fixture::person(QStringLiteral("rec"), {}, {{QStringLiteral("quorvel.role"), QStringLiteral("transcriber")}}));
    f.room().addRemote(Fixture::person(QStringLiteral("agent-7")));

    QStringList identities;
    for (const auto& p : c.participants.value()) identities << p.identity;
    // The local person comes first, then the others in the order they were added, without rec and
    // agent-7.
    EXPECT_EQ(identities, QStringList({"me", "bo~phone", "me~laptop"}));
    EXPECT_TRUE(c.transcribing.value());
    // Counted by the part before "~": me and me~laptop are one user and bo~phone another, so three
    // entries make 2.
    EXPECT_EQ(c.peopleCount(), 2);
    // Bo's is the only level set here, and it comes through whole rather than averaged over the
    // people listed.
    EXPECT_DOUBLE_EQ(c.voiceLevel(), 0.4);
    // "bo~phone" is looked up as bo in the call's record, whose display name wins over the room's
    // "bo-lk".
    EXPECT_EQ(c.nameOf(c.participants.value()[1]), "Bo Lind");
    EXPECT_EQ(c.nameOf(c.participants.value()[2]), shared::tr(QStringLiteral("call_you_other_device")));
    QStringList ringing;
    for (const auto& p : c.ringingParticipants()) ringing << p.user.ssoId;
    EXPECT_EQ(ringing, QStringList{"cy"});
    // Taken from the service's record: joined and ringing both count, left does not. So di is
    // missing and could be invited again.
    EXPECT_EQ(c.inCallSsoIds(), (QSet<QString>{"bo", "cy"}));

    // Either a role or the start of the identity marks a scribe. In the last row "agent-" comes
    // only after the "~" and the role is another one, so neither rule applies.
    const struct {
        const char* identity;
        std::map<QString, QString> attributes;
        bool scribe;
    } scribes[] = {{"x", {{QStringLiteral("quorvel.role"), QStringLiteral("scribe")}}, true},
                   {"transcriber-1", {}, true},
                   {"agent-2", {}, true},
                   {"x~agent-", {{QStringLiteral("quorvel.role"), QStringLiteral("host")}}, false}};
    for (const auto& s : scribes)
        EXPECT_EQ(CallLiveKitController::isScribe(Fixture::person(QString::fromLatin1(s.identity), {}, s.attributes)),
                  s.scribe)
            << s.identity;
    // Cut at the first "~": the result is "a", not "a~b".
    EXPECT_EQ(CallLiveKitController::ssoIdOf(QStringLiteral("a~b~c")), "a");
}

// The participant's state is ringing just like cy's in the test above, but there the call was
// active. While the call's own status is ringing, the list of ringing people stays empty.
TEST(CallController, NoOneRingsWhileTheCallItselfStillRings) {
    Fixture f;
    f.http.on("POST", "/chat/api/conversations/conv-1/calls/",
              FakeReply::json(
                  201, Json{{"call",
                             {{"id", "c1"},
                              {"conversation_id", "conv-1"},
                              {"status", "ringing"},
                              {"participants", Json::array({{{"user", {{"sso_id", "cy"}}}, {"state", "ringing"}}})}}},
                            {"livekit", {{"url", "wss://r"}, {"token", "t"}, {"e2ee_key", "k"}}}}));
    auto& c = *f.controller;
    ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
    EXPECT_TRUE(c.ringingParticipants().isEmpty());
}

// Between a successful switch and the transcriber's coming or going, the controller answers with
// what was wished for. That wish is dropped after 20 s, and from then on the presence of a
// transcriber in the room decides.
TEST(CallController, TheTranscriptionWishHoldsUntilTheRoomAgreesOrTwentySecondsPass) {
    Fixture f;
    f.http.on("POST", "/chat/api/calls/c1/transcription/", FakeReply::empty(204));
    auto& c = *f.controller;
    ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
    EXPECT_FALSE(c.transcriptionOn());
    EXPECT_TRUE(c.canToggleTranscription());

    // Switched on: believed at once, for 20 s.
    EXPECT_TRUE(f.await(c.toggleTranscription()));
    EXPECT_EQ(f.http.requestsTo(QStringLiteral("/chat/api/calls/c1/transcription/"))[0].json(),
              Json({{"enabled", true}}));
    EXPECT_TRUE(c.transcriptionOn());
    EXPECT_TRUE(c.canToggleTranscription());
    // Both sides of the limit: at 19999 ms the wish still holds, and at 20000 ms it is gone.
    f.clock->advance(std::chrono::milliseconds(19999));
    EXPECT_TRUE(c.transcriptionOn());
    f.clock->advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(c.transcriptionOn());  // no transcriber came

    // Switched on again, the transcriber comes: the room rules from then on.
    EXPECT_TRUE(f.await(c.toggleTranscription()));
    f.room().addRemote(Fixture::person(QStringLiteral("transcriber")));
    // The whole period passes again, but this time the flag stays on because the transcriber is in
    // the room.
    f.clock->advance(CallLiveKitController::kTranscriptionWish);
    EXPECT_TRUE(c.transcriptionOn());
    EXPECT_TRUE(c.canToggleTranscription());  // it is mine
    EXPECT_TRUE(f.await(c.toggleTranscription()));
    // The transcriber is still in the room here, so the wish works in this direction too: off is
    // believed before the room agrees.
    EXPECT_FALSE(c.transcriptionOn());
    f.room().removeRemote(QStringLiteral("transcriber"));

    // Someone else's transcription cannot be switched off here.
    f.room().addRemote(Fixture::person(QStringLiteral("transcriber")));
    // Nothing has been wished for since the last one left, so the transcriber's presence alone
    // turns this on, and it is not ours to stop.
    EXPECT_TRUE(c.transcriptionOn());
    EXPECT_FALSE(c.canToggleTranscription());
    // Compared after the toggle to show that it is turned down locally, without a request.
    const auto sent = f.requests(QStringLiteral("/chat/api/calls/c1/transcription/"));
    EXPECT_FALSE(f.await(c.toggleTranscription()));
    EXPECT_EQ(f.requests(QStringLiteral("/chat/api/calls/c1/transcription/")), sent);

    // A refused switch changes nothing.
    f.room().removeRemote(QStringLiteral("transcriber"));
    f.http.on("POST", "/chat/api/calls/c1/transcription/", FakeReply::json(403, Json{{"code", "forbidden"}}));
    EXPECT_FALSE(f.await(c.toggleTranscription()));
    // The wish is taken up only when the service accepts; a refusal must not show transcription as
    // on even for a moment.
    EXPECT_FALSE(c.transcriptionOn());
    // The busy flag has to fall on failure as well, and the refusal's code is not passed on to
    // errorCode.
    EXPECT_FALSE(c.transcriptionBusy.value());
    EXPECT_EQ(c.errorCode.value(), std::nullopt);
}

// The lobby belongs to a call with a meeting: it is loaded once the call is up, replaced by
// realtime frames and changed by the answers given to guests.
TEST(CallController, TheLobbyLoadsFollowsFramesAndTakesAnswers) {
    Fixture f;
    const Json guests =
        Json{{"waiting", Json::array({{{"id", "g1"}, {"name", "Guest"}}, {{"id", "g2"}, {"name", "Two"}}})}};
    // The third argument gives the call its meeting id, m-1, which is the id in the lobby's paths.
    // Both replies are set before start(), which sets off the loading.
    f.http.on("POST", "/chat/api/conversations/conv-1/calls/",
              FakeReply::json(201, sessionJson("c1", "active", "m-1")));
    f.http.on("GET", "/chat/api/meetings/m-1/lobby/", FakeReply::json(200, guests));
    auto& c = *f.controller;
    ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
    // Polled because the lobby's own request may be answered after start() has returned.
    ASSERT_TRUE(processEventsUntil([&] { return c.lobbyGuests.value().size() == 2; }));

    // Frames of another call are not ours; ours replace the list.
    f.publish(Fixture::frame("meeting.lobby", {{"meeting_id", "m-9"}, {"call_id", "c9"}, {"waiting", Json::array()}}));
    f.publish(Fixture::frame("meeting.lobby", {{"meeting_id", "m-1"},
                                               {"call_id", "c1"},
                                               {"waiting", Json::array({{{"id", "g1"}, {"name", "Guest"}},
                                                                        {{"id", "g2"}, {"name", "Two"}},
                                                                        {{"id", "g3"}, {"name", "Three"}}})}}));
    ASSERT_TRUE(processEventsUntil([&] { return c.lobbyGuests.value().size() == 3; }));

    // The rows run in order on one call, each starting from the list the last one left: g1, g2, g3
    // becomes g2, g3 from the reply's list; the 404 brings no list, so g2 is removed locally; the
    // 403 changes nothing and g3 stays.
    const struct {
        const char* name;
        const char* guest;
        FakeReply reply;
        // A guest whom someone else has already answered counts as success, since they are no
        // longer waiting, and leaves no code.
        bool result;
        QStringList left;
        std::optional<QString> code;
    } cases[] = {
        {"admitted",
         "g1",
         FakeReply::json(
             200, Json{{"waiting", Json::array({{{"id", "g2"}, {"name", "Two"}}, {{"id", "g3"}, {"name", "Three"}}})}}),
         true,
         {"g2", "g3"},
         std::nullopt},
        {"already answered elsewhere",
         "g2",
         FakeReply::json(404, Json{{"code", "guest_not_in_lobby"}}),
         true,
         {"g3"},
         std::nullopt},
        {"refused", "g3", FakeReply::json(403, Json{{"code", "not_host"}}), false, {"g3"}, QStringLiteral("not_host")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        f.http.on("POST", QStringLiteral("/chat/api/meetings/m-1/lobby/%1/admit/").arg(k.guest), k.reply);
        // Only the id is filled in, which is enough to name the guest in the path; the true stands
        // for admitting.
        EXPECT_EQ(f.await(c.answerLobbyGuest({QString::fromLatin1(k.guest), {}, {}}, true)), k.result);
        QStringList left;
        for (const auto& g : c.lobbyGuests.value()) left << g.id;
        EXPECT_EQ(left, k.left);
        EXPECT_EQ(c.errorCode.value(), k.code);
    }

    f.await(c.hangUp());
    // g3 was still waiting, so this shows that hanging up clears the list.
    EXPECT_TRUE(c.lobbyGuests.value().isEmpty());
}

TEST(CallController, InvitationsUpdateTheCallOrLeaveTheirCode) {
    Fixture f;
    auto& c = *f.controller;
    ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
    // The call as it stands after the invitation: bo has been added and rings, while cy is
    // reported only as busy.
    Json invited = callJson("c1");
    invited["participants"] = Json::array({{{"user", {{"sso_id", "bo"}}}, {"state", "ringing"}}});
    f.http.on("POST", "/chat/api/calls/c1/invite/", FakeReply::json(200, Json{{"call", invited}, {"busy", {"cy"}}}));
    const auto answer = f.await(c.invite({QStringLiteral("bo"), QStringLiteral("cy")}));
    // ASSERT, because the answer is dereferenced next and is empty after a failed invitation.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->busy, QList<QString>{"cy"});
    // The controller takes over the call from the reply. Busy cy is not among its participants and
    // so does not count as being in the call.
    EXPECT_EQ(c.inCallSsoIds(), QSet<QString>{"bo"});
    EXPECT_EQ(f.http.requestsTo(QStringLiteral("/chat/api/calls/c1/invite/"))[0].json(),
              Json({{"sso_ids", {"bo", "cy"}}}));

    f.http.on("POST", "/chat/api/calls/c1/invite/", FakeReply::json(400, Json{{"code", "too_many"}}));
    // A refusal yields an empty answer and, unlike a refused transcription switch, leaves its code
    // in errorCode.
    EXPECT_FALSE(f.await(c.invite({QStringLiteral("di")})));
    EXPECT_EQ(c.errorCode.value(), QStringLiteral("too_many"));
}

// Goes through the paths that handle the room token, the encryption key and the application token,
// failures included, since an error message is where such a value could most easily slip into a
// log line.
TEST(CallController, NoLogLineCarriesATokenOrTheKey) {
    Fixture f;
    testing_support::LogCapture log;
    auto& c = *f.controller;
    f.http.on("POST", "/chat/api/calls/c1/join/", FakeReply::json(200, sessionJson("c1", "ringing")));
    // A whole call: joined with an application token, a dropped signal,
    // muted, left.
    ASSERT_TRUE(f.await(c.join(QStringLiteral("c1"), QString::fromLatin1(kAppToken), QStringLiteral("t"), false)));
    f.room().dropSignal();
    f.room().resumeSignal();
    f.await(c.toggleMicrophone());
    f.await(c.hangUp());
    // A connect that fails, one that times out and a refused leave.
    f.prepareRoom = [](fakes::FakeCallRoom& room) {
        // Set through the hook because each attempt gets a new room; the one from the first call
        // is of no use here.
        room.connectError = RoomError(RoomError::Kind::Refused, QStringLiteral("401 from the server"));
    };
    EXPECT_FALSE(f.await(c.join(QStringLiteral("c1"), QString::fromLatin1(kAppToken), QStringLiteral("t"), false)));
    // Replaced before the attempt that times out, so that the leave it sends is the one that fails
    // and gets logged.
    f.http.on("POST", "/chat/api/calls/c1/leave/", FakeReply::json(500, Json{{"detail", "no"}}));
    f.prepareRoom = [](fakes::FakeCallRoom& room) { room.holdConnect = true; };
    auto timedOut = run(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false));
    // The deadline must be armed before the clock is advanced by its full length.
    ASSERT_TRUE(processEventsUntil([&] { return f.clock->pending() > 0; }));
    f.clock->advance(CallLiveKitController::kTimeout);
    ASSERT_TRUE(processEventsUntil([&] { return timedOut.done(); }));
    // Logged after start() may already have ended, hence the wait. Without it the next call could
    // begin before this line is captured.
    ASSERT_TRUE(processEventsUntil([&] { return log.contains(QStringLiteral("Call: leave failed")); }));
    // The room's own disconnect.
    f.prepareRoom = nullptr;
    ASSERT_TRUE(f.await(c.start(QStringLiteral("conv-1"), QStringLiteral("t"), false)));
    // Each attempt above opened its own room, so the last one in the list belongs to the running
    // call.
    f.rooms.last()->serverDisconnect(RoomDisconnectReason::DuplicateIdentity);
    ASSERT_TRUE(processEventsUntil([&] { return !c.connected.value(); }));

    // These two show that the capture really holds lines from a success and from a failure; on an
    // empty log the checks below would pass for nothing.
    ASSERT_TRUE(log.contains(QStringLiteral("Call: connected")));
    ASSERT_TRUE(log.contains(QStringLiteral("Call: connection error")));
    for (const char* secret : {kLiveKitToken, kE2eeKey, kAppToken})
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret << "\n" << log.all().toStdString();
}

}  // namespace
