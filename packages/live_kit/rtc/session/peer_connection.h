#pragma once

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QString>

#include "crypto/frame_cryptor.h"
#include "live_kit/room/room_streams.h"
#include "live_kit/room/room_types.h"
#include "live_kit/room/video_track.h"

namespace live_kit::rtc {

// A data channel of a peer connection. Its events come on the room's thread.
class DataChannel {
public:
    virtual ~DataChannel() = default;
    virtual QString label() const = 0;
    virtual bool isOpen() const = 0;
    virtual void send(const QByteArray& message) = 0;

    std::function<void()> onOpen;
    std::function<void(const QByteArray& message)> onMessage;
};

struct IceServer {
    QList<QString> urls;
    QString username;
    QString credential;
};

// One WebRTC peer connection: the publisher (we offer) or the subscriber
// (the server offers). Its events come on the room's thread. A peer
// connection negotiates one description at a time; the room makes sure of it.
class PeerConnection {
public:
    enum class State { New, Connecting, Connected, Failed, Closed };

    struct Events {
        // A local ICE candidate as RTCIceCandidateInit's JSON text.
        std::function<void(const QString& candidateInit)> localCandidate;
        std::function<void(State state)> stateChanged;
        // A data channel the other side opened.
        std::function<void(std::shared_ptr<DataChannel> channel)> remoteDataChannel;
        // Subscriber: a remote video track (by the track sid the server
        // gave its media line) whose frames now come.
        std::function<void(const QString& trackSid, std::shared_ptr<IVideoTrack> track)> remoteVideo;
    };

    virtual ~PeerConnection() = default;
    virtual void setEvents(Events events) = 0;
    virtual State state() const = 0;

    // Makes an offer, sets it as the local description and gives its SDP.
    virtual QCoro::Task<QString> createOffer() = 0;
    // Sets the remote answer to our last offer.
    virtual QCoro::Task<> acceptAnswer(QString sdp) = 0;
    // Sets the remote offer, makes the answer, sets it and gives its SDP.
    virtual QCoro::Task<QString> answerOffer(QString sdp) = 0;
    // Adds a remote candidate; the remote description must be set.
    virtual void addRemoteCandidate(const QString& candidateInit) = 0;

    virtual std::shared_ptr<DataChannel> createDataChannel(const QString& label, bool ordered) = 0;

    // Publisher only: sends the microphone on a new audio transceiver whose
    // track id is `trackId` (the id the server knows the track by); done once
    // the stream's format is known, so that the next offer describes it
    // whole (its SSRC included: servers route packets by it).
    virtual QCoro::Task<> addMicrophone(QString trackId) = 0;
    virtual void setMicrophoneMuted(bool muted) = 0;
    // Publisher only: sends the camera on a new video transceiver, as
    // addMicrophone does the microphone.
    virtual QCoro::Task<> addCamera(QString trackId) = 0;
    virtual void setCameraMuted(bool muted) = 0;
    // Publisher only: makes the desktop source ready before its track is
    // announced. A desktop that asks the user first (the portal's picker)
    // asks here, and a refusal throws before anything is published.
    virtual QCoro::Task<> prepareScreenShare(QString) { co_return; }
    // Publisher only: sends the desktop source (a screen or a window) on a new
    // video transceiver.
    virtual QCoro::Task<> addScreenShare(QString trackId, QString desktopSourceId) = 0;
    virtual void setScreenShareMuted(bool muted) = 0;
    // Publisher only: whether any subscriber wants the camera's or the
    // screen's video (dynacast). Unwanted video is not encoded; wanted again,
    // it starts with a key frame.
    virtual void setVideoWanted(VideoSource source, bool wanted) = 0;
    // Publisher only: the camera's or the screen's captured frames for our
    // own views (none before it is added). It ends while the camera or the
    // share is muted, and with the connection.
    virtual std::shared_ptr<IVideoTrack> localVideo(VideoSource source) const = 0;
    virtual void close() = 0;
};

// Makes the peer connections of a room and owns their media.
class MediaEngine {
public:
    enum class Role { Publisher, Subscriber };
    virtual ~MediaEngine() = default;
    virtual std::unique_ptr<PeerConnection> createPeerConnection(Role role, const QList<IceServer>& iceServers) = 0;
    // The devices to capture from and play to; empty for the default.
    virtual void setAudioInput(const QString& deviceId) = 0;
    virtual void setAudioOutput(const QString& deviceId) = 0;
    virtual void setVideoInput(const QString& deviceId) = 0;
    // The frame keys of the peer connections made from now on; none for a
    // room in the clear.
    virtual void setFrameKeys(std::shared_ptr<const FrameKeyRing> keys) = 0;
    // Captures the audio input as raw audio, with no peer connection.
    virtual std::unique_ptr<IAudioCapture> captureMicrophone(AudioSamples onSamples) = 0;
};

}  // namespace live_kit::rtc
