#pragma once

#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/stream.h"
#include "live_kit/room/room_streams.h"
#include "live_kit/room/room_types.h"

namespace live_kit {

// One LiveKit room as a call or an agent conversation uses it: connect with
// an address and a token, publish the microphone, see who is there and what
// they say, send and receive text streams, leave.
//
// Operations that fail throw RoomError. Events come on the thread that made
// the room, never after it is destroyed.
class ICallRoom {
public:
    virtual ~ICallRoom() = default;

    // Joins the room at `url` ("wss://host[:port][/path]") with `token`;
    // done once the room is connected. Throws RoomError (a time-out after
    // `options.timeout`, a refused join, a failed signal connection).
    virtual QCoro::Task<> connect(QString url, QString token, RoomConnectOptions options) = 0;
    // Leaves the room (nothing when not connected); the microphone stops.
    virtual QCoro::Task<> disconnect() = 0;

    virtual RoomConnectionState state() const = 0;
    // The local participant first (once joined), then the remote ones in the
    // order they joined.
    virtual QList<RoomParticipant> participants() const = 0;
    virtual common::Stream<RoomEvent> events() = 0;

    // Publishes the microphone (on first use) or mutes and unmutes it.
    virtual QCoro::Task<> setMicrophoneEnabled(bool enabled) = 0;
    virtual bool microphoneEnabled() const = 0;

    // Publishes the camera (on first use: 1280x720, 30 fps, VP8 in one
    // quality) or mutes and unmutes it.
    virtual QCoro::Task<> setCameraEnabled(bool enabled) = 0;
    virtual bool cameraEnabled() const = 0;
    // The camera to capture from; none means the system's default.
    virtual void setVideoInput(QString deviceId) = 0;
    // Shares the desktop source `desktopSourceId` (a screen or a window of
    // the desktop capturer, at its own size, 15 fps, no audio) on first use,
    // or pauses and resumes the share.
    virtual QCoro::Task<> setScreenShareEnabled(bool enabled, QString desktopSourceId = {}) = 0;
    virtual bool screenShareEnabled() const = 0;

    // Subscribes one remote track publication (for a room joined without
    // automatic subscription); its track comes with a later change.
    virtual QCoro::Task<> subscribe(QString trackSid) = 0;

    // Replaces the given attributes of the local participant (an empty value
    // removes one); done when the server has taken them.
    virtual QCoro::Task<> setAttributes(std::map<QString, QString> attributes) = 0;
    // Sends `text` as a text stream on `topic` to everyone in the room.
    virtual QCoro::Task<> sendText(QString text, QString topic) = 0;
    // Sends `data` as a byte stream (header, pieces, trailer); throws
    // RoomError when the room is not connected.
    virtual QCoro::Task<> sendBytes(QByteArray data, RoomByteStream stream) = 0;

    // Captures the microphone (the audio input below) without publishing it,
    // connected or not; `onSamples` gets each piece. Throws RoomError (kind
    // Media) when the capture cannot be made.
    virtual std::unique_ptr<IAudioCapture> captureMicrophone(AudioSamples onSamples) = 0;
    // The track sid of our microphone's publication, once the server took it.
    virtual std::optional<QString> microphoneTrackSid() const = 0;

    // The devices the room captures from and plays to; none means the
    // system's default. Setting one while connected switches at once.
    virtual std::optional<QString> audioInputId() const = 0;
    virtual std::optional<QString> audioOutputId() const = 0;
    virtual QCoro::Task<> setAudioInput(QString deviceId) = 0;
    virtual QCoro::Task<> setAudioOutput(QString deviceId) = 0;
};

}  // namespace live_kit
