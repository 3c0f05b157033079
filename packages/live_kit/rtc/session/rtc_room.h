#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "live_kit/room/call_room.h"
#include "session/adaptive_stream.h"
#include "session/peer_connection.h"
#include "session/pending.h"
#include "signal/signal_client.h"

namespace live_kit::rtc {

// LiveKit's room client in the two-connection mode: the signal connection,
// a publisher peer connection that we offer (our microphone and the
// "_reliable" data channel) and a subscriber peer connection that the server
// offers (everyone else's tracks and the server's data channels). Media is
// the engine's; this class holds the room's state and the protocol.
//
// Each peer connection negotiates one description at a time: a server offer
// that comes while the last is being answered waits, and a publisher offer
// asked for while ours is unanswered goes out after the answer. Candidates
// that come before their connection's remote description wait for it.
//
// A dropped signal connection resumes with our participant id, keeping both
// peer connections: the state goes reconnecting, then connected again.
class RtcRoom : public QObject, public ICallRoom {
    Q_OBJECT
public:
    using LogFunction = std::function<void(const QString& line)>;

    RtcRoom(std::unique_ptr<MediaEngine> engine, RoomAudioOptions audio, LogFunction log);
    ~RtcRoom() override;

    QCoro::Task<> connect(QString url, QString token, RoomConnectOptions options) override;
    QCoro::Task<> disconnect() override;
    RoomConnectionState state() const override { return m_state; }
    QList<RoomParticipant> participants() const override;
    common::Stream<RoomEvent> events() override { return m_events.stream(); }
    QCoro::Task<> setMicrophoneEnabled(bool enabled) override;
    bool microphoneEnabled() const override { return m_local.hasMicrophone && !m_local.microphoneMuted; }
    QCoro::Task<> setCameraEnabled(bool enabled) override;
    bool cameraEnabled() const override { return videoEnabled(VideoSource::Camera); }
    QCoro::Task<> setScreenShareEnabled(bool enabled, QString desktopSourceId) override;
    bool screenShareEnabled() const override { return videoEnabled(VideoSource::ScreenShare); }
    void setVideoInput(QString deviceId) override { m_engine->setVideoInput(deviceId); }
    QCoro::Task<> setAttributes(std::map<QString, QString> attributes) override;
    QCoro::Task<> subscribe(QString trackSid) override;
    QCoro::Task<> sendText(QString text, QString topic) override;
    QCoro::Task<> sendBytes(QByteArray data, RoomByteStream stream) override;
    std::unique_ptr<IAudioCapture> captureMicrophone(AudioSamples onSamples) override;
    std::optional<QString> microphoneTrackSid() const override;
    std::optional<QString> audioInputId() const override { return m_input; }
    std::optional<QString> audioOutputId() const override { return m_output; }
    QCoro::Task<> setAudioInput(QString deviceId) override;
    QCoro::Task<> setAudioOutput(QString deviceId) override;

    // How long a resume keeps trying before the room gives up.
    static constexpr std::chrono::milliseconds kResumeWindow{15000};
    // How long a publish or an attribute change waits for the server.
    static constexpr std::chrono::milliseconds kRequestTimeout{10000};
    // The largest piece of a text stream in one data packet.
    static constexpr int kChunkBytes = 15000;

private:
    struct PeerSide {
        std::unique_ptr<PeerConnection> connection;
        bool remoteDescriptionSet = false;
        QList<QString> pendingCandidates;
        bool negotiating = false;
        bool negotiateAgain = false;
        QList<QString> pendingOffers;  // subscriber: server offers waiting their turn
    };
    struct IncomingText {
        QString topic;
        QString sender;
        QByteArray content;
        std::map<QString, QString> attributes;
    };

    void onSignal(const livekit::SignalResponse& response);
    void onJoin(const livekit::JoinResponse& join);
    void onParticipantUpdate(const livekit::ParticipantUpdate& update);
    void onSpeakers(const livekit::SpeakersChanged& speakers);
    void onLeave(const livekit::LeaveRequest& leave);
    void onTrickle(const livekit::TrickleRequest& trickle);
    void onDataPacket(const QByteArray& bytes);
    void onSignalLost(const QString& why);
    void onRefused(int status, const QString& message);
    void onPeerState(MediaEngine::Role role, PeerConnection::State state);

    void makePeerConnections(const QList<IceServer>& iceServers);
    QCoro::Task<> negotiatePublisher();
    QCoro::Task<> answerSubscriberOffers();
    QCoro::Task<> acceptPublisherAnswer(QString sdp);
    void flushCandidates(PeerSide& side);
    void checkJoined();
    void resume();
    void finish(RoomDisconnectReason reason, const QString& why);
    void tearDown();
    void setState(RoomConnectionState state);
    void emitParticipant(RoomEvent::Kind kind, const RoomParticipant& participant);
    void sendData(const livekit::DataPacket& packet);
    // Done once the "_reliable" data channel is open; throws when the room is
    // not connected or the channel does not open in time.
    QCoro::Task<> reliableOpen();
    // Sends a data stream: `header` (its id, time and length filled in here),
    // `content` in pieces of at most kChunkBytes (cut between UTF-8
    // characters for a text stream), then the trailer.
    void sendStream(livekit::DataPacket header, const QByteArray& content);
    void send(const livekit::SignalRequest& request);
    RoomParticipant participantFrom(const livekit::ParticipantInfo& info, bool local) const;
    void onRemoteVideo(const QString& trackSid, std::shared_ptr<IVideoTrack> track);
    void onSubscribedQuality(const livekit::SubscribedQualityUpdate& update);
    void sendMute(const QString& trackSid, bool muted);
    QCoro::Task<> setVideoEnabled(VideoSource source, bool enabled, QString desktopSourceId);
    bool videoEnabled(VideoSource source) const;
    RoomVideoPublication* localVideo(VideoSource source);
    // Pauses or resumes one of our videos: its capture for the subscribers
    // and the track our own views paint.
    void muteLocalVideo(RoomVideoPublication& publication, bool muted);
    // Asks the server to take a track; done with its sid once it has.
    QCoro::Task<QString> publish(livekit::SignalRequest request, QString cid, QString what);

    std::unique_ptr<MediaEngine> m_engine;
    RoomAudioOptions m_audio;
    LogFunction m_log;
    SignalClient m_signal;
    SignalClient::Join m_join;
    RoomConnectOptions m_options;

    RoomConnectionState m_state = RoomConnectionState::Disconnected;
    RoomParticipant m_local;
    QList<RoomParticipant> m_remotes;
    PeerSide m_publisher;
    PeerSide m_subscriber;
    std::shared_ptr<DataChannel> m_reliable;
    std::shared_ptr<DataChannel> m_lossy;
    QList<std::shared_ptr<DataChannel>> m_remoteChannels;
    QHash<QString, IncomingText> m_incoming;

    std::optional<Pending<Done>> m_joined;  // the connect under way
    bool m_joinResponseSeen = false;
    std::optional<Pending<QString>> m_publishAnswer;
    QHash<QString, Pending<QString>> m_pendingTracks;  // cid -> track sid
    QHash<quint32, Pending<Done>> m_pendingRequests;   // request id -> done
    QList<Pending<Done>> m_openWaiters;                // sends waiting for the "_reliable" channel
    quint32 m_nextRequestId = 1;
    QString m_microphoneSid;
    QString m_microphoneCid;

    AdaptiveStream m_adaptiveStream;
    // The remote video tracks being received, by track sid.
    QHash<QString, std::shared_ptr<IVideoTrack>> m_remoteVideo;
    QTimer m_resumeRetry;
    qint64 m_resumeStartedMs = 0;
    std::optional<QString> m_input;
    std::optional<QString> m_output;
    common::StreamController<RoomEvent> m_events;
    // Expires when the room is destroyed; coroutines check it after each wait.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace live_kit::rtc
