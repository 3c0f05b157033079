#pragma once

#include <map>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "common/completer.h"
#include "live_kit/room/call_room.h"

namespace live_kit::fakes {

// An ICallRoom for controller tests: it records what it was asked and lets
// the test play the server's part (people joining, text arriving, the
// connection dropping). Connects succeed at once unless `connectError` is
// set, or `holdConnect` keeps them pending until releaseConnect().
class FakeCallRoom : public ICallRoom {
public:
    explicit FakeCallRoom(QString localIdentity = QStringLiteral("me"));
    // Ends the connect and media steps still held: they see the room gone.
    ~FakeCallRoom() override;
    // The same while the room is still held by its caller: a test that ends
    // with a step held lets the step's callers finish.
    void abandon();

    // What the room was asked.
    struct ConnectCall {
        QString url;
        QString token;
        RoomConnectOptions options;
    };
    QList<ConnectCall> connects;
    QList<bool> microphoneSwitches;
    QList<std::map<QString, QString>> attributeUpdates;
    QList<RoomText> sentTexts;
    int disconnects = 0;

    // How it answers.
    std::optional<RoomError> connectError;
    std::optional<RoomError> microphoneError;
    std::optional<RoomError> cameraError;
    std::optional<RoomError> screenShareError;
    std::optional<RoomError> sendError;
    bool holdConnect = false;
    void releaseConnect();
    // Keep the microphone's or the camera's switch pending until released.
    bool holdMicrophone = false;
    bool holdCamera = false;
    void releaseMedia();
    QList<bool> cameraSwitches;

    // The server's part.
    void addRemote(RoomParticipant participant);
    void removeRemote(const QString& identity);
    void updateRemote(RoomParticipant participant);
    void receiveText(RoomText text);
    void dropSignal();
    void resumeSignal();
    void serverDisconnect(RoomDisconnectReason reason);

    QCoro::Task<> connect(QString url, QString token, RoomConnectOptions options) override;
    QCoro::Task<> disconnect() override;
    RoomConnectionState state() const override { return m_state; }
    QList<RoomParticipant> participants() const override;
    common::Stream<RoomEvent> events() override { return m_events.stream(); }
    QCoro::Task<> setMicrophoneEnabled(bool enabled) override;
    bool microphoneEnabled() const override { return m_local.hasMicrophone && !m_local.microphoneMuted; }
    QCoro::Task<> setCameraEnabled(bool enabled) override;
    bool cameraEnabled() const override { return m_cameraEnabled; }
    void setVideoInput(QString deviceId) override { videoInput = std::move(deviceId); }
    QCoro::Task<> setScreenShareEnabled(bool enabled, QString desktopSourceId) override;
    bool screenShareEnabled() const override { return !sharedSource.isEmpty(); }
    QString sharedSource;
    QString videoInput;
    QCoro::Task<> setAttributes(std::map<QString, QString> attributes) override;
    QCoro::Task<> subscribe(QString trackSid) override;
    QList<QString> subscriptions;
    QCoro::Task<> sendText(QString text, QString topic) override;
    QCoro::Task<> sendBytes(QByteArray data, RoomByteStream stream) override;
    struct SentBytes {
        QByteArray data;
        RoomByteStream stream;
    };
    QList<SentBytes> sentBytes;
    // Holds byte streams until releaseBytes(): they count as sent only then.
    bool holdBytes = false;
    void releaseBytes();
    std::unique_ptr<IAudioCapture> captureMicrophone(AudioSamples onSamples) override;
    // The microphone's captures as the test plays them: how many were made,
    // whether one runs, and a piece of audio for the running ones.
    int capturesMade = 0;
    std::optional<RoomError> captureError;
    bool capturing() const { return !m_captures->empty(); }
    void speak(const QByteArray& samples);
    std::optional<QString> microphoneTrackSid() const override;
    std::optional<QString> audioInputId() const override { return m_input; }
    std::optional<QString> audioOutputId() const override { return m_output; }
    QCoro::Task<> setAudioInput(QString deviceId) override;
    QCoro::Task<> setAudioOutput(QString deviceId) override;

private:
    bool m_cameraEnabled = false;
    void setState(RoomConnectionState state);
    void emitParticipant(RoomEvent::Kind kind, const RoomParticipant& participant);

    RoomConnectionState m_state = RoomConnectionState::Disconnected;
    RoomParticipant m_local;
    QList<RoomParticipant> m_remotes;
    std::optional<QString> m_input;
    std::optional<QString> m_output;
    common::StreamController<RoomEvent> m_events{common::StreamDelivery::Sync};
    std::optional<common::Completer<>> m_release;
    std::optional<common::Completer<>> m_mediaRelease;
    QCoro::Task<bool> waitMedia(bool hold);
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<common::Completer<>> m_bytesRelease;
    // The running captures' callbacks (shared with the captures, which
    // remove theirs when destroyed).
    std::shared_ptr<std::map<int, AudioSamples>> m_captures = std::make_shared<std::map<int, AudioSamples>>();
};

}  // namespace live_kit::fakes
