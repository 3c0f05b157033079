// The call controller's own media: microphone, camera, screen share, the
// loudspeaker preference and the desktop's audio devices.
#include <QMap>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/room/call_rooms.h"

namespace live_kit {

namespace {

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

// Only meaningful inside a catch block, because std::current_exception() is null when no exception
// is being handled.
QString currentError() { return common::exceptionText(std::current_exception()); }

}  // namespace

QCoro::Task<> CallLiveKitController::toggleMicrophone() {
    // For a companion the toggle does nothing at all: neither the room nor micOn changes.
    if (companion) co_return;
    auto alive = common::guard(this);
    const bool wanted = !micOn.value();
    try {
        // With no room, or a disconnected one, the room call is skipped and micOn still flips, so
        // the choice is kept.
        if (const auto room = m_room; room && room->state() != RoomConnectionState::Disconnected)
            co_await room->setMicrophoneEnabled(wanted);
        // The controller can be destroyed while the coroutine is suspended, so members are touched
        // only after this guard has been tested.
        if (!alive) co_return;
        // Set after the room has answered: if the room call throws, micOn keeps its old value.
        micOn.set(wanted);
        // CallKit is told "muted", the inverse of "on": switching the microphone on passes false.
        if (call.value() && !call.value()->id.isEmpty())
            co_await CallKitService::instance().setMuted(call.value()->id, !wanted);
    } catch (...) {
        common::consoleLog(QStringLiteral("Call: microphone ") + onOff(wanted) + QStringLiteral(" failed ") +
                           currentError());
    }
}

QCoro::Task<bool> CallLiveKitController::openMicrophone(std::shared_ptr<ICallRoom> room) {
    auto alive = common::guard(this);
    common::consoleLog(QStringLiteral("Call: opening the microphone"));
    try {
        // The wait is bounded by kTimeout, so a room that does not answer cannot hold up joining.
        co_await withTimeout(room->setMicrophoneEnabled(true), kTimeout, QStringLiteral("opening the microphone"));
        co_return true;
    } catch (...) {
        // Joined muted, as a call without a working microphone is: the
        // others are heard, and the user is told why they are not.
        if (!alive) co_return false;
        common::consoleLog(QStringLiteral("Call: the microphone did not open, joined muted: ") + currentError());
        // CallPage listens to this stream and turns the event into a snack bar.
        m_microphoneUnavailable.add(common::Unit{});
        co_return false;
    }
}

QCoro::Task<> CallLiveKitController::toggleCamera() {
    auto alive = common::guard(this);
    const bool wanted = !cameraEnabled.value();
    // Permission is asked only when switching on. A refusal ends here, with cameraEnabled
    // unchanged.
    if (wanted && !co_await MediaPermissions::current().requestCamera()) co_return;
    if (!alive) co_return;
    const bool switched = co_await setCamera(wanted);
    // cameraEnabled follows the result of setCamera(), so a failed switch leaves the control as it
    // was.
    if (alive && switched) cameraEnabled.set(wanted);
}

QCoro::Task<bool> CallLiveKitController::setCamera(bool on) {
    auto alive = common::guard(this);
    try {
        // Having no connected room is not a failure: the function returns true, and toggleCamera()
        // records the choice.
        if (const auto room = m_room; room && room->state() != RoomConnectionState::Disconnected)
            co_await withTimeout(room->setCameraEnabled(on), kTimeout, QStringLiteral("the camera"));
        co_return true;
    } catch (...) {
        if (!alive) co_return false;
        common::consoleLog(QStringLiteral("Call: camera ") + onOff(on) + QStringLiteral(" failed ") + currentError());
        // Only a failure to switch on is announced to listeners; a failure to switch off is just
        // logged.
        if (on) m_cameraUnavailable.add(common::Unit{});
        co_return false;
    }
}

QCoro::Task<> CallLiveKitController::toggleScreenShare(std::optional<QString> desktopSourceId) {
    auto alive = common::guard(this);
    const bool wanted = !screenSharing.value();
    try {
        if (const auto room = m_room; room && room->state() != RoomConnectionState::Disconnected)
            co_await room->setScreenShareEnabled(wanted, desktopSourceId.value_or(QString()));
    } catch (...) {
        if (alive)
            common::consoleLog(QStringLiteral("Call: screen share ") + onOff(wanted) + QStringLiteral(" failed ") +
                               currentError());
    }
    // Runs after a failure too. This method never sets screenSharing itself.
    if (alive) refreshParticipants();
}

QCoro::Task<> CallLiveKitController::setSpeaker(bool on, bool force) {
    // The desktop plays through the chosen output device; the loudspeaker
    // preference is kept for the controls and changes nothing audible.
    speakerOn.set(on);
    m_speakerWanted = on;
    // Force counts only together with on: setSpeaker(false, true) stores false.
    m_speakerForced = on && force;
    co_return;
}

QCoro::Task<> CallLiveKitController::toggleSpeaker() {
    auto alive = common::guard(this);
    // From here on preferHeadset() stops early, so an automatic choice cannot override the user's.
    m_outputPicked = true;
    // Both arguments are read before setSpeaker() changes the value: from off this is (true,
    // true), from on (false, false).
    co_await setSpeaker(!speakerOn.value(), !speakerOn.value());
    if (alive) co_await refreshAudioRoute();
}

QCoro::Task<> CallLiveKitController::refreshAudioRoute() {
    auto alive = common::guard(this);
    const auto routes = co_await AudioRoute::routes();
    // The guard is tested before isClosed() and m_room, which belong to an object that may be
    // gone.
    if (!routes || !alive || isClosed() || !m_room) co_return;
    audioOutputs.set(routes->outputs);
    audioOutput.set(routes->current);
}

QCoro::Task<> CallLiveKitController::preferHeadset() {
    auto alive = common::guard(this);
    co_await refreshAudioRoute();
    if (!alive || m_outputPicked || m_speakerForced) co_return;
    // A route with a headset would switch to it here; the desktop has no route.
}

QCoro::Task<> CallLiveKitController::refreshDesktopDevices(std::optional<QList<MediaDevice>> devices) {
    auto alive = common::guard(this);
    std::shared_ptr<IMediaDevices> source;
    try {
        source = CallRooms::devices();
        // A list handed in by the caller is used as it is; only without one are the devices
        // enumerated.
        if (!devices) devices = co_await source->enumerate();
    } catch (...) {
        if (alive) common::consoleLog(QStringLiteral("Call: listing audio devices failed ") + currentError());
        co_return;
    }
    if (!alive || isClosed()) co_return;
    QList<MediaDevice> inputs, outputs;
    // Devices of any other kind, such as cameras, end up in neither list.
    for (const auto& device : *devices) {
        if (device.kind == QLatin1String("audioinput")) inputs << device;
        if (device.kind == QLatin1String("audiooutput")) outputs << device;
    }
    const auto room = m_room;
    // The device the room already uses wins over the system default, and pick() then checks that
    // it is still present.
    const auto inputId = pick(inputs, room && room->audioInputId() ? room->audioInputId() : source->defaultInputId());
    const auto outputId =
        pick(outputs, room && room->audioOutputId() ? room->audioOutputId() : source->defaultOutputId());
    // The selected id goes along so that merging equal names cannot drop the selected device from
    // the list.
    microphones.set(distinctByName(inputs, inputId));
    speakers.set(distinctByName(outputs, outputId));
    selectedMicrophoneId.set(inputId);
    selectedSpeakerId.set(outputId);
}

// Returns the id if a listed device has it, else the first device's id, or nothing for an empty
// list. With devices a and b, id b gives b, while an unplugged c gives a.
std::optional<QString> CallLiveKitController::pick(const QList<MediaDevice>& devices,
                                                   const std::optional<QString>& id) {
    if (devices.isEmpty()) return std::nullopt;
    if (id && std::any_of(devices.begin(), devices.end(), [&](const MediaDevice& d) { return d.deviceId == *id; }))
        return id;
    return devices.first().deviceId;
}

QList<MediaDevice> CallLiveKitController::distinctByName(const QList<MediaDevice>& devices,
                                                         const std::optional<QString>& selectedId) {
    QList<MediaDevice> result;
    // Maps each trimmed label to the index of its entry in result.
    QMap<QString, qsizetype> placeOf;
    for (const auto& device : devices) {
        const QString label = device.label.trimmed();
        const auto found = placeOf.constFind(label);
        if (found == placeOf.constEnd()) {
            placeOf.insert(label, result.size());
            result << device;
        } else if (selectedId && device.deviceId == *selectedId && result[*found].deviceId != *selectedId) {
            // The selected device takes over the slot of its namesake, keeping the order. For a
            // "Mic", b "USB", c "Mic" with c selected, the result is c, b; with a selected it is
            // a, b.
            result[*found] = device;
        }
    }
    return result;
}

// The device is taken by value, so the coroutine owns its copy while the room call is suspended.
QCoro::Task<> CallLiveKitController::selectMicrophone(MediaDevice device) {
    auto alive = common::guard(this);
    try {
        // Without a room only the selected id changes, and the next refreshDesktopDevices() works
        // it out from the default input again.
        if (const auto room = m_room) co_await room->setAudioInput(device.deviceId);
        if (alive) selectedMicrophoneId.set(device.deviceId);
    } catch (...) {
        if (alive) common::consoleLog(QStringLiteral("Call: picking the microphone failed ") + currentError());
    }
}

QCoro::Task<> CallLiveKitController::selectSpeaker(MediaDevice device) {
    auto alive = common::guard(this);
    try {
        if (const auto room = m_room) co_await room->setAudioOutput(device.deviceId);
        if (alive) selectedSpeakerId.set(device.deviceId);
    } catch (...) {
        if (alive) common::consoleLog(QStringLiteral("Call: picking the speaker failed ") + currentError());
    }
}

}  // namespace live_kit
