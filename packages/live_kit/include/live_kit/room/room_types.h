#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <QList>
#include <QString>

#include "live_kit/room/video_track.h"

namespace live_kit {

// Where a room's connection stands.
enum class RoomConnectionState { Disconnected, Connecting, Reconnecting, Connected };

// Why the server ended the room for us; the values are LiveKit's wire values.
enum class RoomDisconnectReason {
    Unknown = 0,
    ClientInitiated = 1,
    // The same identity joined the room again, from another device.
    DuplicateIdentity = 2,
    ServerShutdown = 3,
    ParticipantRemoved = 4,
    RoomDeleted = 5,
    StateMismatch = 6,
    JoinFailure = 7,
    Migration = 8,
    SignalClose = 9,
    RoomClosed = 10,
    UserUnavailable = 11,
    UserRejected = 12,
    SipTrunkFailure = 13,
    ConnectionTimeout = 14,
    MediaFailure = 15,
};

// LiveKit's kinds of participant, with their wire values.
enum class ParticipantKind { Standard = 0, Ingress = 1, Egress = 2, Sip = 3, Agent = 4 };

// One person (or agent) in the room as the room last described it.
struct RoomParticipant {
    QString sid;
    // "<ssoId>" or "<ssoId>~<device suffix>" in a call room.
    QString identity;
    QString name;
    ParticipantKind kind = ParticipantKind::Standard;
    std::map<QString, QString> attributes;
    bool isLocal = false;
    // Publishes a microphone track, and whether it is muted.
    bool hasMicrophone = false;
    bool microphoneMuted = true;
    // 0..1, from the server's speaker updates (the local one's own level too).
    double audioLevel = 0;
    bool speaking = false;
    // The camera and screen-share tracks, in the order published.
    QList<RoomVideoPublication> videoPublications;

    bool operator==(const RoomParticipant&) const = default;
};

// A text stream received whole: its topic ("lk.chat"), the text, the
// identity of the participant who sent it, as the server stamped it, and the
// stream's attributes ("lk.segment_id" on a transcript).
struct RoomText {
    QString topic;
    QString text;
    QString senderIdentity;
    std::map<QString, QString> attributes = {};

    bool operator==(const RoomText&) const = default;
};

// What happened in a room. Participant changes carry the participant as it
// now is (as it was last, for one who left).
struct RoomEvent {
    enum class Kind {
        StateChanged,
        ParticipantJoined,
        ParticipantLeft,
        ParticipantChanged,  // name, attributes, kind, microphone or mute
        SpeakersChanged,
        TextReceived,
        Disconnected,
    };
    Kind kind = Kind::StateChanged;
    RoomConnectionState state = RoomConnectionState::Disconnected;
    std::optional<RoomParticipant> participant;
    std::optional<RoomText> text;
    // Disconnected: why; ClientInitiated when we left ourselves.
    RoomDisconnectReason reason = RoomDisconnectReason::Unknown;

    static RoomEvent stateChanged(RoomConnectionState state) { return {Kind::StateChanged, state, {}, {}, {}}; }
    static RoomEvent about(Kind kind, RoomConnectionState state, const RoomParticipant& participant) {
        return {kind, state, participant, {}, {}};
    }
    static RoomEvent received(RoomConnectionState state, RoomText text) {
        return {Kind::TextReceived, state, {}, std::move(text), {}};
    }
    static RoomEvent disconnected(RoomDisconnectReason reason) {
        return {Kind::Disconnected, RoomConnectionState::Disconnected, {}, {}, reason};
    }
};

// A room operation that failed. The message never holds a token or a key.
// (Visible from the media module, so that what it throws is caught here.)
class __attribute__((visibility("default"))) RoomError : public std::runtime_error {
public:
    enum class Kind {
        // The operation did not finish in time (connect, publish).
        Timeout,
        // The server refused the join (an HTTP status, a bad token).
        Refused,
        // The signal connection failed or closed.
        Signal,
        // The media stack failed (no device, a pipeline that will not start).
        Media,
        // The room is not connected.
        NotConnected,
    };
    RoomError(Kind kind, const QString& message) : std::runtime_error(message.toStdString()), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// How a room connects.
struct RoomConnectOptions {
    // Subscribe every remote track as it is published (off for a companion).
    bool autoSubscribe = true;
    // The client's own time-out for the join, the peer connections included.
    std::chrono::milliseconds timeout{10000};
    // The call's shared encryption key: every frame we send is encrypted end
    // to end with a key derived from it, and every frame we receive must be.
    // None for a room in the clear (the agent's room). Never logged.
    std::optional<QString> e2eeKey;
    // Adaptive stream: remote video is asked for at the size the views paint
    // it, and not at all while none shows it.
    bool adaptiveStream = false;
    // Dynacast: our video is not encoded while no subscriber wants it.
    bool dynacast = false;
};

// The local microphone's processing and encoding.
struct RoomAudioOptions {
    bool echoCancellation = true;
    bool noiseSuppression = true;
    bool autoGainControl = true;
    bool highPassFilter = false;
    // Opus discontinuous transmission, and redundant audio when the server offers it.
    bool dtx = true;
    bool red = true;
};

// Applies attribute changes as LiveKit does: an empty value removes the key.
void mergeAttributes(std::map<QString, QString>& attributes, const std::map<QString, QString>& changes);

// The text form of a state and a reason, for log lines.
QString toString(RoomConnectionState state);
QString toString(RoomDisconnectReason reason);

// The address of a room for a log line: its host and path, nothing of its query.
QString roomAddressForLog(const QString& url);

}  // namespace live_kit
