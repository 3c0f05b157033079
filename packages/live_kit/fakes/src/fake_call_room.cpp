/*
 * Simulates a call room in memory, with no network or media behind it. Calls from the code under
 * test are recorded in public lists and change the local participant or the state, while the test
 * plays the server through methods that change the remote list or the state; both sides report
 * through one synchronous event stream. Held steps suspend on a completer until the matching
 * release method or abandon() completes it. A resumed step must check its weak copy of m_alive
 * before it touches the room, which may be destroyed by then.
 */
#include "live_kit/fakes/fake_call_room.h"

namespace live_kit::fakes {

FakeCallRoom::FakeCallRoom(QString localIdentity) {
    m_local.sid = QStringLiteral("PA_local");
    m_local.identity = std::move(localIdentity);
    m_local.name = m_local.identity;
    m_local.isLocal = true;
}

FakeCallRoom::~FakeCallRoom() { abandon(); }

// m_alive is reset before the completers run, so a step they resume already finds its weak pointer
// expired and returns without using the room.
void FakeCallRoom::abandon() {
    m_alive.reset();
    if (m_release) m_release->complete();
    if (m_mediaRelease) m_mediaRelease->complete();
    if (m_bytesRelease) m_bytesRelease->complete();
}

// Setting the current state again emits nothing. The new state is stored before the event goes
// out, so a listener that calls state() already reads it.
void FakeCallRoom::setState(RoomConnectionState state) {
    if (m_state == state) return;
    m_state = state;
    m_events.add(RoomEvent::stateChanged(state));
}

void FakeCallRoom::emitParticipant(RoomEvent::Kind kind, const RoomParticipant& participant) {
    m_events.add(RoomEvent::about(kind, m_state, participant));
}

QCoro::Task<> FakeCallRoom::connect(QString url, QString token, RoomConnectOptions options) {
    // Recorded before the hold and the error check, so connects that fail or stay pending are
    // listed too.
    connects.append({url, token, options});
    setState(RoomConnectionState::Connecting);
    if (holdConnect) {
        m_release = common::Completer<>();
        // This copy lives in the coroutine's frame and outlasts the room, whereas reading m_alive
        // through `this` after the wait could touch a destroyed object.
        std::weak_ptr<bool> alive = m_alive;
        co_await m_release->future();
        if (alive.expired()) co_return;  // the room went meanwhile
    }
    // Read only after the hold, so a test can still choose the outcome while the connect is
    // pending.
    if (connectError) {
        setState(RoomConnectionState::Disconnected);
        throw *connectError;
    }
    setState(RoomConnectionState::Connected);
}

void FakeCallRoom::releaseConnect() {
    if (m_release) m_release->complete();
}

QCoro::Task<> FakeCallRoom::disconnect() {
    ++disconnects;
    // A call on a room already disconnected is counted but emits nothing.
    if (m_state == RoomConnectionState::Disconnected) co_return;
    // The remotes go without ParticipantLeft events. Listeners get the state change first, then
    // the disconnected event with its reason.
    m_remotes.clear();
    m_local.hasMicrophone = false;
    setState(RoomConnectionState::Disconnected);
    m_events.add(RoomEvent::disconnected(RoomDisconnectReason::ClientInitiated));
}

// Empty while disconnected; otherwise the local participant comes first, followed by the remotes
// in joining order.
QList<RoomParticipant> FakeCallRoom::participants() const {
    if (m_state == RoomConnectionState::Disconnected) return {};
    QList<RoomParticipant> all{m_local};
    all += m_remotes;
    return all;
}

// Returns false when the room went during the wait; the caller must then return at once without
// touching a member.
QCoro::Task<bool> FakeCallRoom::waitMedia(bool hold) {
    if (!hold) co_return true;
    m_mediaRelease = common::Completer<>();
    std::weak_ptr<bool> alive = m_alive;
    co_await m_mediaRelease->future();
    co_return !alive.expired();
}

void FakeCallRoom::releaseMedia() {
    if (m_mediaRelease) m_mediaRelease->complete();
}

QCoro::Task<> FakeCallRoom::setMicrophoneEnabled(bool enabled) {
    microphoneSwitches.append(enabled);
    if (!co_await waitMedia(holdMicrophone)) co_return;
    if (microphoneError) throw *microphoneError;
    if (m_state != RoomConnectionState::Connected)
        throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room is not connected"));
    // Switching off mutes the microphone but keeps its track: after setMicrophoneEnabled(false),
    // microphoneEnabled() is false while microphoneTrackSid() still has a value.
    m_local.hasMicrophone = true;
    m_local.microphoneMuted = !enabled;
    emitParticipant(RoomEvent::Kind::ParticipantChanged, m_local);
    co_return;
}

QCoro::Task<> FakeCallRoom::setAttributes(std::map<QString, QString> attributes) {
    // The list keeps the request as it came, empty values included, while the merge turns those
    // into removals.
    attributeUpdates.append(attributes);
    mergeAttributes(m_local.attributes, attributes);
    emitParticipant(RoomEvent::Kind::ParticipantChanged, m_local);
    co_return;
}

QCoro::Task<> FakeCallRoom::subscribe(QString trackSid) {
    if (m_state != RoomConnectionState::Connected)
        throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room is not connected"));
    subscriptions.append(trackSid);
    co_return;
}

QCoro::Task<> FakeCallRoom::sendText(QString text, QString topic) {
    if (m_state != RoomConnectionState::Connected)
        throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room is not connected"));
    if (sendError) throw *sendError;
    // Reached only when the send succeeds, so refused texts leave no record.
    sentTexts.append({topic, text, m_local.identity});
    co_return;
}

QCoro::Task<> FakeCallRoom::sendBytes(QByteArray data, RoomByteStream stream) {
    if (m_state != RoomConnectionState::Connected)
        throw RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room is not connected"));
    if (holdBytes) {
        m_bytesRelease = common::Completer<>();
        std::weak_ptr<bool> alive = m_alive;
        co_await m_bytesRelease->future();
        if (alive.expired()) co_return;
    }
    if (sendError) throw *sendError;
    sentBytes.append({data, stream});
}

void FakeCallRoom::releaseBytes() {
    if (m_bytesRelease) m_bytesRelease->complete();
}

// A capture lives as long as the returned object: its destructor removes the callback, which can
// turn capturing() false. A captureError is thrown before the counter moves, so failed attempts
// are not in capturesMade.
std::unique_ptr<IAudioCapture> FakeCallRoom::captureMicrophone(AudioSamples onSamples) {
    if (captureError) throw *captureError;
    struct Capture : IAudioCapture {
        Capture(std::weak_ptr<std::map<int, AudioSamples>> all, int id) : all(std::move(all)), id(id) {}
        ~Capture() override {
            // The weak pointer lets a capture outlive the room; lock() then gives null and there
            // is nothing to erase.
            if (auto running = all.lock()) running->erase(id);
        }
        int sampleRate() const override { return 48000; }
        int channels() const override { return 1; }
        std::weak_ptr<std::map<int, AudioSamples>> all;
        int id;
    };
    const int id = ++capturesMade;
    (*m_captures)[id] = std::move(onSamples);
    return std::make_unique<Capture>(m_captures, id);
}

void FakeCallRoom::speak(const QByteArray& samples) {
    // Erasing from the map being walked would invalidate the loop's iterator, hence the copy.
    const auto running = *m_captures;  // a callback may end its capture
    for (const auto& [id, onSamples] : running) onSamples(samples);
}

std::optional<QString> FakeCallRoom::microphoneTrackSid() const {
    if (!m_local.hasMicrophone) return std::nullopt;
    return QStringLiteral("TR_microphone");
}

QCoro::Task<> FakeCallRoom::setAudioInput(QString deviceId) {
    m_input = deviceId;
    co_return;
}

QCoro::Task<> FakeCallRoom::setAudioOutput(QString deviceId) {
    m_output = deviceId;
    co_return;
}

// Works in any state: someone added before connect() is announced at once but appears in
// participants() only when the room leaves Disconnected.
void FakeCallRoom::addRemote(RoomParticipant participant) {
    participant.isLocal = false;
    m_remotes.append(participant);
    emitParticipant(RoomEvent::Kind::ParticipantJoined, participant);
}

// Takes the participant out before announcing it, so a listener no longer finds it in
// participants(). An unknown identity emits nothing.
void FakeCallRoom::removeRemote(const QString& identity) {
    for (qsizetype i = 0; i < m_remotes.size(); ++i) {
        if (m_remotes[i].identity != identity) continue;
        const auto gone = m_remotes.takeAt(i);
        emitParticipant(RoomEvent::Kind::ParticipantLeft, gone);
        return;
    }
}

// Replaces the whole record found by identity, so fields the test leaves unset are reset too. An
// unknown identity is ignored.
void FakeCallRoom::updateRemote(RoomParticipant participant) {
    for (auto& remote : m_remotes) {
        if (remote.identity != participant.identity) continue;
        remote = participant;
        emitParticipant(RoomEvent::Kind::ParticipantChanged, participant);
        return;
    }
}

void FakeCallRoom::receiveText(RoomText text) { m_events.add(RoomEvent::received(m_state, std::move(text))); }

// The remotes stay listed while reconnecting, but sends and subscriptions throw NotConnected until
// resumeSignal().
void FakeCallRoom::dropSignal() { setState(RoomConnectionState::Reconnecting); }

void FakeCallRoom::resumeSignal() { setState(RoomConnectionState::Connected); }

void FakeCallRoom::serverDisconnect(RoomDisconnectReason reason) {
    m_remotes.clear();
    setState(RoomConnectionState::Disconnected);
    m_events.add(RoomEvent::disconnected(reason));
}

QCoro::Task<> FakeCallRoom::setCameraEnabled(bool enabled) {
    cameraSwitches.append(enabled);
    if (!co_await waitMedia(holdCamera)) co_return;
    if (cameraError) throw *cameraError;
    m_cameraEnabled = enabled;
}

QCoro::Task<> FakeCallRoom::setScreenShareEnabled(bool enabled, QString desktopSourceId) {
    if (screenShareError) throw *screenShareError;
    // An empty source id becomes "default" because screenShareEnabled() tells sharing from not
    // sharing by whether this string is empty.
    sharedSource = enabled ? (desktopSourceId.isEmpty() ? QStringLiteral("default") : desktopSourceId) : QString();
    co_return;
}

}  // namespace live_kit::fakes
