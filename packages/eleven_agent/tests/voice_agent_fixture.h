/*
 * Replaces the audio devices, the microphone permission and the remote service, so that tests can
 * run a whole conversation on one machine. VoiceAgentFixture installs factories in the service
 * locator; the players and recorders they make write into logs held by shared pointer, which the
 * test keeps reading after the devices are gone. The service is a real WebSocket server on the
 * loopback address, so frames arrive only while the test runs its event loop. What a test scripts
 * before a client has connected is dropped.
 */
#pragma once

#include <memory>

#include <QHostAddress>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include "common/completer.h"
#include "common/service_locator.h"
#include "eleven_agent/connection/pcm_audio.h"
#include "eleven_agent/connection/voice_agent_settings.h"
#include "testing/await.h"

namespace eleven_agent::testing {

inline const char* kSignature = "sig0123456789abcdefg";

// What the players did, shared with the test after they are handed over.
// The live player is fed on its own thread.
struct PlayerLog {
    int opens = 0;
    int starts = 0;
    int stops = 0;
    int closes = 0;
    void feed(const QByteArray& pcm) {
        // Both lists grow under one lock, so entry i of each belongs to the same feed.
        QMutexLocker lock(&mutex);
        feeds << pcm;
        threads << QThread::currentThread();
    }
    // The threads the feeds came from.
    QList<QThread*> fedOn() const {
        QMutexLocker lock(&mutex);
        return threads;
    }
    // Returns a copy taken under the lock, so a test can walk it while the feeding thread goes on
    // adding.
    QList<QByteArray> fed() const {
        QMutexLocker lock(&mutex);
        return feeds;
    }
    void clearFeeds() {
        QMutexLocker lock(&mutex);
        feeds.clear();
        threads.clear();
    }

private:
    // Guards the two lists below; mutable so that the const readers can lock it.
    mutable QMutex mutex;
    QList<QByteArray> feeds;
    QList<QThread*> threads;
};

class FakePlayer : public IPcmPlayer {
public:
    explicit FakePlayer(std::shared_ptr<PlayerLog> log) : m_log(std::move(log)) {}
    void open() override { ++m_log->opens; }
    void start() override { ++m_log->starts; }
    void feed(const QByteArray& pcm) override { m_log->feed(pcm); }
    void stop() override { ++m_log->stops; }
    void close() override { ++m_log->closes; }

private:
    std::shared_ptr<PlayerLog> m_log;
};

// The microphone: the test hands it buffers.
struct FakeMicrophone {
    bool recording = false;
    int opens = 0;
    int stops = 0;
    std::function<void(const QByteArray&)> onBuffer;
    // Runs the callback before it returns, so a test can check the outcome on its next line.
    // Buffers outside a recording are dropped, as stop() clears both the flag and the callback.
    void capture(const QByteArray& buffer) {
        if (recording && onBuffer) onBuffer(buffer);
    }
};

class FakeRecorder : public IPcmRecorder {
public:
    explicit FakeRecorder(std::shared_ptr<FakeMicrophone> mic) : m_mic(std::move(mic)) {}
    void open() override { ++m_mic->opens; }
    void start(std::function<void(const QByteArray&)> onBuffer) override {
        m_mic->onBuffer = std::move(onBuffer);
        m_mic->recording = true;
    }
    bool isRecording() const override { return m_mic->recording; }
    bool isPaused() const override { return false; }
    void stop() override {
        ++m_mic->stops;
        m_mic->recording = false;
        // Lets go of whatever the callback captured, although the test still holds this
        // microphone.
        m_mic->onBuffer = nullptr;
    }
    void close() override {}

private:
    std::shared_ptr<FakeMicrophone> m_mic;
};

// The voice agent's service on 127.0.0.1: it records the frames it gets and
// sends what the test scripts.
class FakeVoiceAgentServer : public QObject {
public:
    FakeVoiceAgentServer() : m_server(QStringLiteral("voice-agent"), QWebSocketServer::NonSecureMode) {
        // Port 0 lets the system pick a free port, so address() has a usable port only while the
        // server listens.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (auto* socket = m_server.nextPendingConnection()) {
                // As a child of this object the socket outlives its disconnect and goes with the
                // server object.
                socket->setParent(this);
                ++connections;
                requests << socket->requestUrl();
                // The newest connection is the one that send() and closeClient() act on.
                client = socket;
                QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                                 [this](const QString& text) { received << text; });
                QObject::connect(socket, &QWebSocket::disconnected, this, [this] { ++closes; });
            }
        });
    }
    QString address() const { return QStringLiteral("ws://127.0.0.1:%1").arg(m_server.serverPort()); }
    void send(const QString& frame) {
        // Without a client the frame is lost silently, so wait for `client` before scripting
        // anything.
        if (client) client->sendTextMessage(frame);
    }
    void sendAudio(const QByteArray& pcm) {
        // Base64 holds no quotes or backslashes, so it can go into the JSON text unescaped. 100
        // bytes become 136 characters.
        send(QStringLiteral(R"({"audio_event": {"audio_base_64": "%1", "event_id": 1}})")
                 .arg(QString::fromLatin1(pcm.toBase64())));
    }
    void sendAnswer(const QString& text) {
        // Built through the JSON library so that quotes and line breaks in `text` are escaped.
        send(QString::fromStdString(
            common::Json{{"agent_response_event", {{"agent_response", text.toStdString()}}}}.dump()));
    }
    void sendTranscript(const QString& text) {
        send(QString::fromStdString(
            common::Json{{"user_transcription_event", {{"user_transcript", text.toStdString()}}}}.dump()));
    }
    void closeClient() {
        if (client) client->close();
    }
    void stopListening() { m_server.close(); }

    QStringList received;
    QList<QUrl> requests;
    int connections = 0;
    // Counts finished disconnects, whichever side began them.
    int closes = 0;
    QPointer<QWebSocket> client;

private:
    QWebSocketServer m_server;
};

// The audio devices, the permission and the settings pointing at the fake
// service, in a fresh service locator's wiring that goes with the fixture.
struct VoiceAgentFixture {
    VoiceAgentFixture() {
        // Must come before the installs below: a reset after them would drop the fakes.
        common::ServiceLocator::instance().reset();
        PcmAudio::install([log = players] { return std::make_unique<FakePlayer>(log); },
                          [mic = microphone] { return std::make_unique<FakeRecorder>(mic); },
                          [this]() -> QCoro::Task<bool> {
                              // Counted before any wait, so a test can see that a held request has
                              // arrived.
                              ++permissionAsks;
                              if (holdPermission) {
                                  // Each held request gets a new completer, and
                                  // releasePermission() completes the latest one.
                                  m_permission = common::Completer<>();
                                  co_await m_permission->future();
                              }
                              // Read after the wait, so a test can still change the answer while
                              // the request is held.
                              co_return microphoneGranted;
                          });
        VoiceAgentSettings::setCurrent(
            {server.address(), QStringLiteral("agent0123456789abcdef"), QString::fromLatin1(kSignature)});
    }
    // The installed permission callback points at this fixture, so the wiring has to go before the
    // fixture does.
    ~VoiceAgentFixture() { common::ServiceLocator::instance().reset(); }
    void releasePermission() {
        if (m_permission) m_permission->complete();
    }

    FakeVoiceAgentServer server;
    std::shared_ptr<PlayerLog> players = std::make_shared<PlayerLog>();
    std::shared_ptr<FakeMicrophone> microphone = std::make_shared<FakeMicrophone>();
    bool microphoneGranted = true;
    bool holdPermission = false;
    int permissionAsks = 0;

private:
    std::optional<common::Completer<>> m_permission;
};

}  // namespace eleven_agent::testing
