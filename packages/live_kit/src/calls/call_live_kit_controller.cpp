/*
 * Runs one call from the request to the last clean-up. start(), join() and connectTo() get media
 * permission where needed, obtain a session and hand it to connectSession(), which connects the
 * room and hangs up again if that fails. Changes then arrive from the room, the realtime stream
 * and the system's call UI, and end in the same few values, above all call and connected, whose
 * workers drive the ringback and the answered step. The controller may go during any await, so the
 * coroutines test their guard before touching members again.
 */
#include "live_kit/calls/call_live_kit_controller.h"

#include <stdexcept>

#include "call_domain/usecases/call_use_cases.h"
#include "common/completer.h"
#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/service_locator.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/room/call_rooms.h"
#include "shared/framework/app_router.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace live_kit {

using call_domain::CallSessionEntity;

namespace {

// The factory the service locator's wiring installed; a reset locator has none.
struct InstalledFactory {
    CallLiveKitController::Factory factory;
};

// Returns a reference into the wiring's state, so installFactory() can assign through it.
CallLiveKitController::Factory& controllerFactory() { return common::wiringState<InstalledFactory>()->factory; }

template <class T>
std::shared_ptr<T> useCase() {
    return common::ServiceLocator::instance().get<T>();
}

// Settles `done` with what `task` gives.
QCoro::Task<> settleInto(QCoro::Task<> task, common::Completer<> done) {
    // Nobody awaits this coroutine, so an exception has to travel through `done` to reach the one
    // who waits.
    try {
        co_await std::move(task);
        done.complete();
    } catch (...) {
        done.completeError(std::current_exception());
    }
}

}  // namespace

// ---- making ----

CallLiveKitController::CallLiveKitController() = default;

CallLiveKitController::~CallLiveKitController() = default;

void CallLiveKitController::installFactory(Factory factory) { controllerFactory() = std::move(factory); }

bool CallLiveKitController::hasFactory() { return bool(controllerFactory()); }

std::unique_ptr<CallLiveKitController> CallLiveKitController::create() {
    // An empty factory means the plain controller; an installed one that returns null is an error,
    // so callers can use the result unchecked.
    if (const auto factory = controllerFactory()) {
        auto controller = factory();
        if (!controller) throw std::logic_error("the call controller factory made nothing");
        return controller;
    }
    return std::make_unique<CallLiveKitController>();
}

void CallLiveKitController::onInit() {
    auto& locator = common::ServiceLocator::instance();
    // The realtime stream is optional: without it the call still runs, but gets no updates or
    // lobby guests from there.
    if (locator.isRegistered<websocket::StreamRealtimeEventsUseCase>()) {
        m_realtimeSubscription = locator.get<websocket::StreamRealtimeEventsUseCase>()->call().listen(
            [this](const websocket::RealtimeEvent& event) {
                // The parsers are looked up for each event, so one registered later is still
                // found. The return further down skips just the lobby, since the call update has
                // been handled by then.
                auto& l = common::ServiceLocator::instance();
                if (l.isRegistered<call_domain::ParseCallUpdatedUseCase>())
                    if (const auto updated = l.get<call_domain::ParseCallUpdatedUseCase>()->call(event.payload))
                        onCallUpdated(*updated);
                if (!l.isRegistered<call_domain::ParseMeetingLobbyUseCase>()) return;
                const auto lobby = l.get<call_domain::ParseMeetingLobbyUseCase>()->call(event.payload);
                // Guests count only while connected, and only for the call this controller is in;
                // a late event would otherwise refill a list that disconnectRoom() has cleared.
                if (lobby && connected.value() && call.value() && lobby->callId == call.value()->id)
                    lobbyGuests.set(lobby->waiting);
            },
            this);
    }
    // Both checks need the call's status and the connection, and either may be the last to arrive,
    // so both workers run both checks.
    const auto onCallOrConnected = [this] {
        updateRingback();
        markConnected();
    };
    m_ringbackWorkerCall = shared::ever<std::optional<call_domain::CallEntity>>(
        call, [onCallOrConnected](const auto&) { onCallOrConnected(); }, this);
    m_ringbackWorkerConnected = shared::ever<bool>(
        connected, [onCallOrConnected](const bool&) { onCallOrConnected(); }, this);
    m_callKitSubscription =
        CallKitService::instance().events().listen([this](const CallKitEvent& event) { onCallKitEvent(event); }, this);
}

// The event sources and workers are silenced first, so values changed by abandon() at the end no
// longer start a ringback or an answered step.
void CallLiveKitController::onClose() {
    m_transcriptionTimer.reset();
    m_realtimeSubscription.cancel();
    m_callKitSubscription.cancel();
    m_deviceSubscription.cancel();
    m_ringbackWorkerCall.dispose();
    m_ringbackWorkerConnected.dispose();
    m_connectedWorkerCall.dispose();
    m_connectedWorkerConnected.dispose();
    if (m_ringbackPlayer) m_ringbackPlayer->stop();
    m_ringbackPlayer.reset();
    m_ringbackOn = false;
    common::detach(abandon(), QStringLiteral("Call: abandon"));
}

// ---- starting, joining ----

QCoro::Task<std::optional<bool>> CallLiveKitController::requestMedia(bool video) {
    auto& permissions = MediaPermissions::current();
    // No microphone gives nullopt and stops the start. A refused camera gives false, so the call
    // goes on with audio alone; true means that video was asked for and granted.
    if (!co_await permissions.requestMicrophone()) co_return std::nullopt;
    if (!video) co_return false;
    const bool camera = co_await permissions.requestCamera();
    co_return camera;
}

QCoro::Task<bool> CallLiveKitController::start(QString conversationId, QString title, bool video) {
    auto alive = common::guard(this);
    m_title = title;
    // Forgets an earlier give-up. If abandon() runs while the permission prompt is open, the flag
    // is true again at the check below.
    m_abandoned = false;
    const auto effective = co_await requestMedia(video);
    // The order matters: m_abandoned is a member and may be read only while the guard still holds.
    if (!alive || !effective || m_abandoned) co_return false;
    auto result = co_await useCase<call_domain::StartCallUseCase>()->call({conversationId, *effective});
    if (!alive) co_return false;
    if (result.isLeft()) {
        // A call already active in the conversation is not an error: its id comes with the
        // failure, and it is joined instead.
        if (const auto* active = dynamic_cast<const call_domain::CallAlreadyActiveFailure*>(result.left().get())) {
            const bool joined = co_await joinCall(active->call().id, *effective, std::nullopt, false);
            co_return joined;
        }
        co_return fail(result.left());
    }
    const bool connectedNow = co_await connectSession(result.right(), *effective);
    co_return connectedNow;
}

QCoro::Task<bool> CallLiveKitController::join(QString callId, std::optional<QString> appToken, QString title,
                                              bool video, bool asCompanion) {
    auto alive = common::guard(this);
    m_title = title;
    // Set before any await, because connecting, hanging up and cleaning up all branch on it.
    companion = asCompanion;
    m_abandoned = false;
    // A second device sends neither sound nor picture, so it asks for no permissions.
    if (asCompanion) {
        const bool joined = co_await joinCall(callId, false, appToken, true);
        co_return joined;
    }
    const auto effective = co_await requestMedia(video);
    if (!alive || !effective || m_abandoned) co_return false;
    const bool joined = co_await joinCall(callId, *effective, appToken, false);
    co_return joined;
}

QCoro::Task<bool> CallLiveKitController::joinCall(QString callId, bool video, std::optional<QString> appToken,
                                                  bool asCompanion) {
    auto alive = common::guard(this);
    common::consoleLog(QStringLiteral("Call: joining ") + callId +
                       (asCompanion ? QStringLiteral(" as a second device") : QString()));
    auto result = co_await useCase<call_domain::JoinCallUseCase>()->call({callId, appToken, asCompanion});
    if (!alive) co_return false;
    if (result.isLeft()) co_return fail(result.left());
    const bool connectedNow = co_await connectSession(result.right(), video);
    co_return connectedNow;
}

// Serves calls whose session comes from a request of the caller's own. The step is told whether
// video was granted, not whether it was wanted.
QCoro::Task<bool> CallLiveKitController::connectTo(JoinStep joinStep, ErrorText text, QString title, bool video) {
    auto alive = common::guard(this);
    m_title = title;
    errorText = std::move(text);
    m_abandoned = false;
    const auto effective = co_await requestMedia(video);
    if (!alive || !effective || m_abandoned) co_return false;
    auto result = co_await joinStep(*effective);
    if (!alive) co_return false;
    if (result.isLeft()) co_return fail(result.left());
    const bool connectedNow = co_await connectSession(result.right(), *effective);
    co_return connectedNow;
}

// Returns false so that callers can end with it in one statement. A null failure is logged without
// text.
bool CallLiveKitController::fail(const common::FailurePtr& failure) {
    common::consoleLog(QStringLiteral("Call: request failed ") + (failure ? failure->toString() : QString()));
    errorCode.set(call_domain::callFailureCode(failure));
    return false;
}

// ---- the room ----

QCoro::Task<> CallLiveKitController::withTimeout(QCoro::Task<> task, std::chrono::milliseconds timeout, QString what) {
    // Settled by the task or by the timer; the caller waits on this and not on the task itself.
    common::Completer<> done;
    // The timeout does not cancel the task. For the room connect, the error reaches
    // connectSession(), whose hangUp() then disconnects the room.
    settleInto(std::move(task), done);
    auto timer = CallClock::current().after(timeout, [done, what]() mutable {
        done.completeError(std::make_exception_ptr(
            RoomError(RoomError::Kind::Timeout, what + QStringLiteral(" did not finish in time"))));
    });
    co_await done.future();
}

QCoro::Task<bool> CallLiveKitController::connectSession(CallSessionEntity session, bool video) {
    auto alive = common::guard(this);
    // Stored before the check for a give-up, since hangUp() takes the id to leave from here.
    // Otherwise a call granted after the user gave up would not be left.
    call.set(session.call);
    errorCode.set(std::nullopt);
    if (m_abandoned) {
        co_await hangUp();
        co_return false;
    }
    connecting.set(true);
    // A second device shows no active call in the system's call UI.
    if (!companion)
        co_await CallKitService::instance().showActive(session.call.id, session.call.conversationId, m_title, video);
    if (!alive) co_return false;
    bool result = false;
    // Being given up and a real error differ only in the log; both leave result false, so the
    // hang-up below leaves the room and the call.
    try {
        result = co_await connectRoom(session, video);
    } catch (const Abandoned&) {
        common::consoleLog(QStringLiteral("Call: given up while connecting"));
    } catch (...) {
        common::consoleLog(QStringLiteral("Call: connection error ") + common::exceptionText(std::current_exception()));
    }
    if (!alive) co_return false;
    connecting.set(false);
    if (!result) co_await hangUp();
    co_return result;
}

QCoro::Task<bool> CallLiveKitController::connectRoom(CallSessionEntity session, bool video) {
    auto alive = common::guard(this);
    if (m_abandoned) throw Abandoned{};
    RoomConnectOptions options;
    options.autoSubscribe = !companion;
    options.timeout = std::chrono::milliseconds(10000);
    options.e2eeKey = session.liveKit.e2eeKey;
    options.adaptiveStream = true;
    options.dynacast = true;
    std::shared_ptr<ICallRoom> room = CallRooms::create(RoomAudioOptions{});
    // Stored before the connect, so disconnectRoom() can find a room that is still connecting. The
    // local pointer keeps the room alive over the awaits.
    m_room = room;
    // The sound route stays as it is for a second device. For the others the speaker starts on for
    // a video call and off for an audio one.
    if (!companion) {
        m_outputPicked = false;
        co_await setSpeaker(video);
        if (!alive) co_return false;
        AudioRoute::setChangeHandler([]() -> QCoro::Task<> { co_return; });
        // Follows setSpeaker(), as in onAnswered(), so that its choice is the later one.
        co_await preferHeadset();
        if (!alive) co_return false;
        // Listens once even if this runs again. A failure to list devices is logged and does not
        // stop the call.
        if (!m_deviceSubscription.isActive()) {
            try {
                m_deviceSubscription = CallRooms::devices()->changes().listen(
                    [this](const QList<MediaDevice>& devices) {
                        common::detach(refreshDesktopDevices(devices), QStringLiteral("Call: devices"));
                    },
                    this);
            } catch (...) {
                common::consoleLog(QStringLiteral("Call: listing audio devices failed ") +
                                   common::exceptionText(std::current_exception()));
            }
        }
        common::detach(refreshDesktopDevices(), QStringLiteral("Call: devices"));
    }
    // Attached before the connect, so events that come while connecting are not lost.
    m_roomListener = room->events().listen([this](const RoomEvent& event) { onRoomEvent(event); }, this);
    common::consoleLog(QStringLiteral("Call: connecting to the room") +
                       (companion ? QStringLiteral(" as a second device") : QString()));
    co_await withTimeout(room->connect(session.liveKit.url, session.liveKit.token, options), kTimeout,
                         QStringLiteral("the room connect"));
    if (!alive) co_return false;
    // disconnectRoom() empties m_room, so a difference means that this room was given up during
    // the wait. Without the check an ended call would be reported as connected.
    if (m_abandoned || m_room != room) throw Abandoned{};
    if (companion) {
        // With autoSubscribe off nothing arrives by itself, and subscribeIfVideo() ignored
        // participants reported before the connect was done, so those present are gone through
        // here.
        for (const auto& participant : room->participants())
            if (!participant.isLocal) subscribeIfVideo(participant);
        micOn.set(false);
        cameraEnabled.set(false);
    } else {
        const bool microphone = co_await openMicrophone(room);
        if (!alive) co_return false;
        micOn.set(microphone);
        if (video) {
            // A camera that fails to start leaves cameraEnabled false and the call running.
            const bool camera = co_await setCamera(true);
            if (!alive) co_return false;
            cameraEnabled.set(camera);
        } else {
            cameraEnabled.set(false);
        }
    }
    // Asked again, since opening the microphone and camera gave time for a hang-up.
    if (m_abandoned || m_room != room) throw Abandoned{};
    common::consoleLog(QStringLiteral("Call: connected"));
    // Set after the microphone and camera values, because its worker may start the ringback or the
    // answered step right away.
    connected.set(true);
    refreshParticipants();
    common::detach(loadLobby(), QStringLiteral("Call: lobby"));
    co_return true;
}

QCoro::Task<> CallLiveKitController::hangUp() {
    auto alive = common::guard(this);
    // Copied before the awaits, so the call left below is the one that was current when the
    // hang-up began.
    const std::optional<QString> id = call.value() ? std::optional(call.value()->id) : std::nullopt;
    co_await disconnectRoom();
    // A second device leaves just the room: the call itself goes on for the device that holds it.
    if (!alive || !id || companion) co_return;
    auto left = co_await useCase<call_domain::LeaveCallUseCase>()->call(*id);
    if (left.isLeft())
        common::consoleLog(QStringLiteral("Call: leave failed ") + (left.left() ? left.left()->toString() : QString()));
}

QCoro::Task<> CallLiveKitController::disconnectRoom() {
    auto alive = common::guard(this);
    // Taken out before the first await, so a second run finds no room to disconnect twice, and
    // connectRoom() notices that its room is no longer the current one.
    const std::shared_ptr<ICallRoom> room = std::exchange(m_room, nullptr);
    m_videoAsked.clear();
    connected.set(false);
    screenSharing.set(false);
    transcribing.set(false);
    participants.set({});
    m_transcriptionWish.reset();
    m_transcriptionTimer.reset();
    m_transcriptionMine = false;
    lobbyGuests.set({});
    if (!companion) {
        co_await AudioRoute::stop();
        if (!alive) co_return;
        audioOutputs.set({});
        audioOutput.set(std::nullopt);
    }
    if (call.value() && !call.value()->id.isEmpty()) {
        co_await CallKitService::instance().end(call.value()->id);
        if (!alive) co_return;
    }
    // Cancelled before the disconnect, so this room's farewell does not come back through
    // onRoomEvent().
    m_roomListener.cancel();
    if (room) {
        try {
            co_await room->disconnect();
        } catch (...) {
            common::consoleLog(QStringLiteral("Call: leaving the room failed ") +
                               common::exceptionText(std::current_exception()));
        }
    }
    // The room goes with the last reference, here or when this returns.
}

void CallLiveKitController::onRoomEvent(const RoomEvent& event) {
    // A disconnect asked for by this side is already being cleaned up and is not reported as a
    // loss.
    if (event.kind == RoomEvent::Kind::Disconnected && event.reason != RoomDisconnectReason::ClientInitiated) {
        common::consoleLog(QStringLiteral("Call: room disconnected ") + toString(event.reason));
        if (event.reason == RoomDisconnectReason::DuplicateIdentity && shared::AppRouter::currentContext())
            shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(),
                                            QStringLiteral("call_moved_to_another_device"), false);
        // Cleans up locally without a leave request, unlike hangUp().
        common::detach(disconnectRoom(), QStringLiteral("Call: disconnect"));
        return;
    }
    if (companion && event.participant && !event.participant->isLocal &&
        (event.kind == RoomEvent::Kind::ParticipantJoined || event.kind == RoomEvent::Kind::ParticipantChanged))
        subscribeIfVideo(*event.participant);
    refreshParticipants();
}

void CallLiveKitController::subscribeIfVideo(const RoomParticipant& participant) {
    const auto room = m_room;
    // A room still connecting takes no subscription: who is there by then is
    // subscribed once the connect is done.
    if (!room || room->state() != RoomConnectionState::Connected) return;
    for (const auto& publication : participant.videoPublications) {
        // A publication with a track is already received. m_videoAsked covers the time between
        // request and track, when further events about the same participant would ask again.
        if (publication.track || m_videoAsked.contains(publication.sid)) continue;
        m_videoAsked.insert(publication.sid);
        common::detach(room->subscribe(publication.sid), QStringLiteral("Call: subscribing a video"));
    }
}

// Gives up at whatever stage the call is. Before the connection the flag is enough: the next check
// in the connecting coroutine sees it and cleans up. A connected call is hung up here, and a
// second run does nothing.
QCoro::Task<> CallLiveKitController::abandon() {
    if (m_abandoned) co_return;
    m_abandoned = true;
    if (connected.value()) co_await hangUp();
}

// Updates of other calls are ignored. One that is no longer live needs just the local clean-up,
// with no request to leave.
void CallLiveKitController::onCallUpdated(const call_domain::CallEntity& entity) {
    if (!call.value() || entity.id != call.value()->id) return;
    call.set(entity);
    if (!entity.isLive()) common::detach(disconnectRoom(), QStringLiteral("Call: disconnect"));
}

bool CallLiveKitController::isRinging() const {
    return call.value() && call.value()->status == call_domain::CallStatus::ringing;
}

void CallLiveKitController::onCallKitEvent(const CallKitEvent& event) {
    if (!call.value() || event.id() != call.value()->id) return;
    // The toggle runs only when the two sides disagree: muted true with the microphone on switches
    // it off, while muted true with it already off does nothing. That keeps a mute made here from
    // being undone if it is echoed back.
    if (event.kind == CallKitEvent::Kind::ended)
        common::detach(hangUp(), QStringLiteral("Call: hang up"));
    else if (event.kind == CallKitEvent::Kind::muteToggled && event.muted == micOn.value())
        common::detach(toggleMicrophone(), QStringLiteral("Call: microphone"));
}

// Passes once, when the room is connected and the call is active, in whichever order these come;
// m_answered stops later updates from repeating the step.
void CallLiveKitController::markConnected() {
    if (m_answered || !call.value()) return;
    if (!connected.value() || call.value()->status != call_domain::CallStatus::active) return;
    m_answered = true;
    common::detach(onAnswered(call.value()->id), QStringLiteral("Call: answered"));
}

QCoro::Task<> CallLiveKitController::onAnswered(QString callId) {
    auto alive = common::guard(this);
    co_await CallKitService::instance().setConnected(callId);
    if (!alive) co_return;
    // Applies the remembered speaker choice again after the system's call UI has been told that
    // the call is connected.
    co_await setSpeaker(m_speakerWanted, m_speakerForced);
    if (!alive) co_return;
    co_await preferHeadset();
}

void CallLiveKitController::updateRingback() {
    // Heard by the caller's main device while the other side has not answered; a second device
    // stays silent.
    const bool wanted = connected.value() && isRinging() && !companion;
    // Acts on a change alone, so repeated updates of a ringing call do not start the sound again.
    if (wanted == m_ringbackOn) return;
    m_ringbackOn = wanted;
    if (!wanted) {
        if (m_ringbackPlayer) m_ringbackPlayer->stop();
        return;
    }
    common::detach(startRingback(), QStringLiteral("Call: ringback"));
}

QCoro::Task<> CallLiveKitController::startRingback() {
    auto alive = common::guard(this);
    // The ringback is an extra: a failure to load or play is logged, and the call goes on without
    // it.
    try {
        if (!m_ringbackPlayer) m_ringbackPlayer = RingbackPlayer::create();
        co_await m_ringbackPlayer->load(QString::fromLatin1(kRingbackAsset));
        if (!alive) co_return;
        // The call may have been answered or ended while the sound was loading; m_ringbackOn is
        // then false and nothing is played.
        if (m_ringbackOn && m_ringbackPlayer) m_ringbackPlayer->playLooping();
    } catch (...) {
        if (alive)
            common::consoleLog(QStringLiteral("Call: ringback failed ") +
                               common::exceptionText(std::current_exception()));
    }
}

}  // namespace live_kit
