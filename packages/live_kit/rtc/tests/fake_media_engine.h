/*
 * Stands in for the media layer with objects that open no device and no connection: calls leave a
 * trace the test can read, and flags decide which of them fail or wait. The test and
 * FakeMediaEngine share one Made. Each createPeerConnection() adds a FakePeerConnection to it and
 * gives the room a SharedPeerConnection that forwards to that fake. The test finds the fake with
 * last(), drives it with setState() or releaseAnswer(), and reads its log. A flag has to be set
 * before the call it steers.
 */
#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "live_kit/fakes/fake_video_track.h"
#include "session/peer_connection.h"
#include "session/pending.h"

namespace live_kit::rtc::testing {

// A channel that starts closed and opens only when the test calls openNow(). Messages are kept in
// `sent` in sending order, whether or not the channel is open, so a test can also notice one sent
// too early.
class FakeDataChannel : public DataChannel {
public:
    explicit FakeDataChannel(QString label) : m_label(std::move(label)) {}
    QString label() const override { return m_label; }
    bool isOpen() const override { return open; }
    void send(const QByteArray& message) override { sent.append(message); }
    void openNow() {
        // Set before the callback runs, so a handler that asks isOpen() or sends at once already
        // finds the channel open.
        open = true;
        if (onOpen) onOpen();
    }
    bool open = false;
    QList<QByteArray> sent;

private:
    QString m_label;
};

// A peer connection that records what the room asks of it. Answers to server
// offers can be held (`holdAnswers`) until releaseAnswer().
class FakePeerConnection : public PeerConnection {
public:
    explicit FakePeerConnection(MediaEngine::Role role) : role(role) {}

    void setEvents(Events value) override { events = std::move(value); }
    State state() const override { return m_state; }
    void setState(State state) {
        // Stored first: a handler that reads state() during the callback gets the new state. With
        // no handler set, only the stored state changes.
        m_state = state;
        if (events.stateChanged) events.stateChanged(state);
    }

    QCoro::Task<QString> createOffer() override {
        ++offersMade;
        // Numbered from 1, so a test can tell a renegotiation from the first offer: the second
        // call gives "offer-2".
        co_return QStringLiteral("offer-%1").arg(offersMade);
    }
    QCoro::Task<> acceptAnswer(QString sdp) override {
        log.append(QStringLiteral("answer:") + sdp);
        // From here on a candidate counts as being in time; answerOffer() sets the same flag for
        // the other direction.
        remoteSet = true;
        co_return;
    }
    // Answers at once, or with `holdAnswers` suspends until releaseAnswer() completes the answer
    // or close() fails it. The offer is logged and `remoteSet` is set before the wait, so
    // candidates that come while the answer is held are not marked early.
    QCoro::Task<QString> answerOffer(QString sdp) override {
        log.append(QStringLiteral("offer:") + sdp);
        remoteSet = true;
        if (holdAnswers) {
            Pending<QString> held;
            // The list's entry is the test's way to reach this wait while the coroutine is
            // suspended.
            m_held.append(held);
            co_return co_await held.wait();
        }
        co_return QStringLiteral("answer-to-") + sdp;
    }
    // Completes the answer held longest; without one it does nothing. The text comes from the
    // newest log entry, with the six characters of "offer:" cut off: "offer:abc" gives
    // "answer-to-abc". The offer must therefore still be the last thing logged when this is
    // called.
    void releaseAnswer() {
        if (m_held.isEmpty()) return;
        auto held = m_held.takeFirst();
        held.complete(QStringLiteral("answer-to-") + log.last().mid(6));
    }
    int heldAnswers() const { return int(m_held.size()); }
    // Marks a candidate that comes before any remote description, for example "candidate:x
    // (early!)", so that a test comparing log entries catches the wrong order.
    void addRemoteCandidate(const QString& candidate) override {
        log.append(QStringLiteral("candidate:") + candidate + (remoteSet ? QString() : QStringLiteral(" (early!)")));
    }
    // The ordering argument is ignored. The channel is kept in `channels` too, where the test can
    // open it and read what was sent.
    std::shared_ptr<DataChannel> createDataChannel(const QString& label, bool) override {
        auto channel = std::make_shared<FakeDataChannel>(label);
        channels.append(channel);
        return channel;
    }
    QCoro::Task<> addMicrophone(QString trackId) override {
        log.append(QStringLiteral("microphone:") + trackId);
        co_return;
    }
    void setMicrophoneMuted(bool muted) override {
        log.append(muted ? QStringLiteral("muted") : QStringLiteral("unmuted"));
    }
    QCoro::Task<> addCamera(QString trackId) override {
        log.append(QStringLiteral("camera:") + trackId);
        // Thrown after logging, so the attempt still shows in the log, and before the track is
        // made, so a failed first attempt leaves localVideo() null for the camera.
        if (failCamera) throw RoomError(RoomError::Kind::Media, QStringLiteral("the camera could not be opened"));
        localCamera = std::make_shared<fakes::FakeVideoTrack>();
        co_return;
    }
    void setCameraMuted(bool muted) override {
        log.append(muted ? QStringLiteral("camera muted") : QStringLiteral("camera unmuted"));
    }
    QCoro::Task<> prepareScreenShare(QString sourceId) override {
        log.append(QStringLiteral("prepare screen:") + sourceId);
        // The refusal comes at the prepare step; addScreenShare() does not look at the flag.
        if (refuseScreen) throw RoomError(RoomError::Kind::Media, QStringLiteral("the screen share was cancelled"));
        co_return;
    }
    QCoro::Task<> addScreenShare(QString trackId, QString sourceId) override {
        log.append(QStringLiteral("screen:") + trackId + QLatin1Char(' ') + sourceId);
        localScreen = std::make_shared<fakes::FakeVideoTrack>();
        co_return;
    }
    void setScreenShareMuted(bool muted) override {
        log.append(muted ? QStringLiteral("screen muted") : QStringLiteral("screen unmuted"));
    }
    // Logs "camera wanted" or "screen unwanted" and the like; any source other than the camera is
    // written as the screen.
    void setVideoWanted(VideoSource source, bool wanted) override {
        log.append(QStringLiteral("%1 %2").arg(source == VideoSource::Camera ? "camera" : "screen",
                                               wanted ? "wanted" : "unwanted"));
    }
    // Null until addCamera() or addScreenShare() has made the track. Muting and close() leave it
    // in place.
    std::shared_ptr<IVideoTrack> localVideo(VideoSource source) const override {
        if (source == VideoSource::Camera) return localCamera;
        return localScreen;
    }
    void close() override {
        closed = true;
        // Whoever still awaits a held answer gets an exception instead of waiting forever. The
        // list is emptied afterwards, so a later releaseAnswer() finds nothing to complete.
        for (auto& held : m_held) held.fail(std::make_exception_ptr(std::runtime_error("closed")));
        m_held.clear();
    }

    MediaEngine::Role role;
    Events events;
    bool holdAnswers = false;
    // The desktop refuses the screen (its picker was cancelled).
    bool refuseScreen = false;
    // Makes addCamera() throw a media error.
    bool failCamera = false;
    bool remoteSet = false;
    bool closed = false;
    int offersMade = 0;
    // The calls in the order they came, as short texts; tests can check the order across different
    // methods. Offers made and data channels created are not in it: see `offersMade` and
    // `channels`.
    QList<QString> log;
    QList<std::shared_ptr<FakeDataChannel>> channels;
    // The captured frames of the camera and the screen, once added.
    std::shared_ptr<fakes::FakeVideoTrack> localCamera;
    std::shared_ptr<fakes::FakeVideoTrack> localScreen;

private:
    State m_state = State::New;
    QList<Pending<QString>> m_held;
};

// What the room owns: a handle on a fake that the test keeps too, so the
// test can look at a connection after the room let it go.
class SharedPeerConnection : public PeerConnection {
public:
    explicit SharedPeerConnection(std::shared_ptr<FakePeerConnection> fake) : m_fake(std::move(fake)) {}
    void setEvents(Events events) override { m_fake->setEvents(std::move(events)); }
    State state() const override { return m_fake->state(); }
    QCoro::Task<QString> createOffer() override { return m_fake->createOffer(); }
    QCoro::Task<> acceptAnswer(QString sdp) override { return m_fake->acceptAnswer(std::move(sdp)); }
    QCoro::Task<QString> answerOffer(QString sdp) override { return m_fake->answerOffer(std::move(sdp)); }
    void addRemoteCandidate(const QString& candidate) override { m_fake->addRemoteCandidate(candidate); }
    std::shared_ptr<DataChannel> createDataChannel(const QString& label, bool ordered) override {
        return m_fake->createDataChannel(label, ordered);
    }
    QCoro::Task<> addMicrophone(QString trackId) override { return m_fake->addMicrophone(std::move(trackId)); }
    void setMicrophoneMuted(bool muted) override { m_fake->setMicrophoneMuted(muted); }
    QCoro::Task<> addCamera(QString trackId) override { return m_fake->addCamera(std::move(trackId)); }
    void setCameraMuted(bool muted) override { m_fake->setCameraMuted(muted); }
    QCoro::Task<> prepareScreenShare(QString sourceId) override {
        return m_fake->prepareScreenShare(std::move(sourceId));
    }
    QCoro::Task<> addScreenShare(QString trackId, QString sourceId) override {
        return m_fake->addScreenShare(std::move(trackId), std::move(sourceId));
    }
    void setScreenShareMuted(bool muted) override { m_fake->setScreenShareMuted(muted); }
    void setVideoWanted(VideoSource source, bool wanted) override { m_fake->setVideoWanted(source, wanted); }
    std::shared_ptr<IVideoTrack> localVideo(VideoSource source) const override { return m_fake->localVideo(source); }
    void close() override { m_fake->close(); }
    // The fake can outlive the room's handle. Without its callbacks, a setState() from the test
    // afterwards no longer reaches handlers that belong to a room already gone.
    ~SharedPeerConnection() override { m_fake->events = {}; }

private:
    std::shared_ptr<FakePeerConnection> m_fake;
};

// Hands out fake peer connections and keeps a look at them.
class FakeMediaEngine : public MediaEngine {
public:
    // The state shared by the test and the engine: the connections made so far, the last value
    // given to each setter and the microphone callbacks. It outlives the engine as long as the
    // test holds its pointer.
    struct Made {
        QList<std::shared_ptr<FakePeerConnection>> connections;
        // Copied into each connection as it is created; for one that exists already, set the
        // connection's own flag.
        bool holdAnswers = false;
        QString input;
        QString output;
        std::shared_ptr<const FrameKeyRing> keys;
        QString camera;
        QList<AudioSamples> captures;
        // Searches from the newest, so after a reconnect it gives the current connection of that
        // role, or null if there was none. The pointer is not owning: it holds while `connections`
        // keeps the fake.
        FakePeerConnection* last(Role role) const {
            for (auto it = connections.rbegin(); it != connections.rend(); ++it)
                if ((*it)->role == role) return it->get();
            return nullptr;
        }
    };
    explicit FakeMediaEngine(std::shared_ptr<Made> made) : m_made(std::move(made)) {}

    std::unique_ptr<PeerConnection> createPeerConnection(Role role, const QList<IceServer>&) override {
        auto connection = std::make_shared<FakePeerConnection>(role);
        connection->holdAnswers = m_made->holdAnswers;
        m_made->connections.append(connection);
        return std::make_unique<SharedPeerConnection>(connection);
    }
    void setAudioInput(const QString& id) override { m_made->input = id; }
    void setAudioOutput(const QString& id) override { m_made->output = id; }
    void setVideoInput(const QString& id) override { m_made->camera = id; }
    void setFrameKeys(std::shared_ptr<const FrameKeyRing> keys) override { m_made->keys = std::move(keys); }
    // Keeps the callback in `captures` and returns an object that only reports its format, 48000
    // Hz mono. Destroying that object does not remove the callback from the list.
    std::unique_ptr<IAudioCapture> captureMicrophone(AudioSamples onSamples) override {
        struct Capture : IAudioCapture {
            int sampleRate() const override { return 48000; }
            int channels() const override { return 1; }
        };
        m_made->captures.append(std::move(onSamples));
        return std::make_unique<Capture>();
    }

private:
    std::shared_ptr<Made> m_made;
};

}  // namespace live_kit::rtc::testing
