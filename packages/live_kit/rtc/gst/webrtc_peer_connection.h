#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>
#include <QObject>

#include "crypto/frame_cryptor.h"
#include "live_kit/room/room_types.h"
#include "session/peer_connection.h"
#include "session/pending.h"

namespace live_kit::rtc {
class ScreenCastSession;
}

namespace live_kit::rtc::gst {

class GstMediaDevices;

// What a peer connection's audio needs to know.
struct MediaSettings {
    RoomAudioOptions options;
    GstMediaDevices* devices = nullptr;
    QString inputId;
    QString outputId;
    // The camera; empty for the default one.
    QString cameraId;
    // The echo probe on the playback path that the microphone's echo
    // canceller listens to; one per room.
    QString echoProbeName;
    // webrtcbin's jitter buffer, in milliseconds.
    int latencyMs = 30;
    // The room's frame keys: every frame sent is encrypted and every frame
    // received decrypted with them; none in a room without encryption.
    std::shared_ptr<const FrameKeyRing> keys;
};

// A peer connection on GStreamer's webrtcbin, in a pipeline of its own. The
// publisher captures the microphone (echo cancellation, noise suppression
// and gain control in webrtcdsp, then Opus with DTX and in-band FEC, with
// the RFC 6464 audio level in every packet, as RED with the frame before
// each when the room's options want it and the answer takes it); the
// subscriber mixes every remote audio track, plain Opus or RED, into the
// chosen output, through the echo probe.
class WebrtcPeerConnection : public QObject, public PeerConnection {
    Q_OBJECT
public:
    using LogFunction = std::function<void(const QString& line)>;

    WebrtcPeerConnection(MediaEngine::Role role, const QList<IceServer>& iceServers, MediaSettings audio,
                         LogFunction log);
    ~WebrtcPeerConnection() override;

    void setEvents(Events events) override { m_events = std::move(events); }
    State state() const override { return m_state; }
    QCoro::Task<QString> createOffer() override;
    QCoro::Task<> acceptAnswer(QString sdp) override;
    QCoro::Task<QString> answerOffer(QString sdp) override;
    void addRemoteCandidate(const QString& candidateInit) override;
    std::shared_ptr<DataChannel> createDataChannel(const QString& label, bool ordered) override;
    QCoro::Task<> addMicrophone(QString trackId) override;
    void setMicrophoneMuted(bool muted) override;
    QCoro::Task<> addCamera(QString trackId) override;
    void setCameraMuted(bool muted) override;
    QCoro::Task<> prepareScreenShare(QString desktopSourceId) override;
    QCoro::Task<> addScreenShare(QString trackId, QString desktopSourceId) override;
    void setScreenShareMuted(bool muted) override;
    void setVideoWanted(VideoSource source, bool wanted) override;
    std::shared_ptr<IVideoTrack> localVideo(VideoSource source) const override;
    void close() override;

    // Switches the microphone or the playback to another device.
    void setInput(const QString& deviceId);
    void setOutput(const QString& deviceId);

private:
    using Reply = std::shared_ptr<GstStructure>;
    using ReplyHandler = std::function<void(const Reply& reply)>;

    void emitWithPromise(const char* signal, GstWebRTCSessionDescription* description, ReplyHandler done);
    void emitWithPromise(const char* signal, ReplyHandler done);
    void setDescription(const char* signal, GstWebRTCSessionDescription* description, Pending<QString> result,
                        std::function<void()> then);
    void buildPlayback();
    void linkRemoteAudio(GstPad* pad);
    void linkRemoteVideo(GstPad* pad);
    struct VideoProfile {
        int width;  // 0: the source's own size
        int height;
        int fps;
        int bitrate;
    };
    // Encodes `source` (taken) into VP8 and sends it on a new transceiver.
    QCoro::Task<> sendVideo(QString trackId, GstElement* source, VideoProfile profile, QString what);
    // Links `out` (taken) to a new send-only transceiver for `trackId`; done
    // once its caps reach webrtcbin.
    Pending<QString> sendOnNewTransceiver(GstPad* out, const QString& trackId, const QString& what);
    // The track id the remote description gives the media line `mid`.
    QString remoteTrackOf(const QString& mid) const;
    // Ends the local tracks of the camera and the screen (the capture stops).
    void endLocalVideo();
    // Puts `replacement` in the microphone's place.
    void replaceSource(GstElement* replacement);
    // Puts `replacement` in the speaker's place without a push into nothing.
    void replaceSink(GstElement* replacement);
    QString midOf(int mlineIndex) const;
    void track(const Pending<QString>& pending);
    static void onIceCandidate(GstElement* webrtc, guint mline, gchar* candidate, gpointer self);
    static void onStateNotify(GstElement* webrtc, GParamSpec* spec, gpointer self);
    static void onDataChannel(GstElement* webrtc, GObject* channel, gpointer self);
    static void onPadAdded(GstElement* webrtc, GstPad* pad, gpointer self);
    static GstBusSyncReply onBus(GstBus* bus, GstMessage* message, gpointer self);

    MediaEngine::Role m_role;
    MediaSettings m_audio;
    LogFunction m_log;
    Events m_events;
    State m_state = State::New;
    GstElement* m_pipeline = nullptr;
    GstElement* m_webrtc = nullptr;
    // Publisher: the microphone's source and its mute.
    GstElement* m_source = nullptr;
    GstElement* m_sourceConvert = nullptr;
    GstElement* m_mute = nullptr;
    // Subscriber: the mixer of the remote tracks and the output.
    GstElement* m_mixer = nullptr;
    GstElement* m_sinkConvert = nullptr;
    GstElement* m_sink = nullptr;
    // Publisher: the camera and the shared screen.
    std::shared_ptr<struct VideoSender> m_camera;
    std::shared_ptr<struct VideoSender> m_screen;
    // Publisher: the portal's screen cast, started and not yet sent.
    std::shared_ptr<ScreenCastSession> m_portalScreen;
    // Subscriber: the remote video tracks being decoded.
    QList<std::shared_ptr<class GstVideoTrack>> m_videoTracks;
    QString m_localSdp;
    QString m_remoteSdp;
    QList<Pending<QString>> m_outstanding;
    // Publisher: the microphone sends RED (the answer took it).
    std::shared_ptr<std::atomic<bool>> m_redOn = std::make_shared<std::atomic<bool>>(false);
    bool m_closed = false;
};

}  // namespace live_kit::rtc::gst
