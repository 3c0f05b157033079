/*
 * Runs one voice conversation: connect() starts the playback feeder, opens a channel and then
 * takes in its text frames. Frames are parsed on a thread pool and applied on this object's thread
 * in their order of arrival, audio going to the feeder and texts to the callbacks. A generation
 * number, raised by connect() and stop(), lets waits and posted callbacks of an ended conversation
 * see that they are stale. The second half captures the microphone and delivers base64 pieces,
 * with an epoch number in the same role.
 */
#include "eleven_agent/connection/websocket_connect.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "common/completer.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "eleven_agent/connection/voice_agent_settings.h"
#include "playback_feeder.h"

namespace eleven_agent {

namespace {

constexpr int kRecordingPiece = 4096;

// A frame's kind for the log: the member that decides what it is.
QString frameKind(const common::Json& map) {
    // Payload members are looked for before the type, so a frame holding both "type" and
    // "audio_event" is named audio_event.
    for (const char* kind : {"audio_event", "agent_response_event", "user_transcription_event"}) {
        if (map.contains(kind)) return QString::fromLatin1(kind);
    }
    if (const auto type = map.find("type"); type != map.end() && type->is_string())
        return QString::fromStdString(type->get<std::string>());
    return QStringLiteral("other");
}

// Never lets the credential through to a log line.
QString redacted(QString text) {
    const QString& signature = VoiceAgentSettings::current().signature;
    // An empty signature has to be skipped, because replacing an empty text would insert the mark
    // between all the characters.
    if (!signature.isEmpty()) text.replace(signature, QStringLiteral("…"));
    return text;
}

}  // namespace

// Runs on a pool thread and therefore touches no member of the connection. Text that does not
// parse, or is not a JSON object, gives a frame without a map; handleParsed() ignores it, but it
// still uses up its place in the order.
ParsedFrame parseWsMessage(const QString& text) {
    ParsedFrame parsed;
    try {
        common::Json json = common::parseJson(text.toUtf8());
        if (!json.is_object()) return parsed;
        // The base64 is decoded here too, which keeps that work off the thread that applies the
        // frames.
        if (const auto event = json.find("audio_event"); event != json.end() && event->is_object()) {
            const auto audio = event->find("audio_base_64");
            if (audio != event->end() && audio->is_string())
                parsed.audio = QByteArray::fromBase64(QByteArray::fromStdString(audio->get<std::string>()));
        }
        parsed.map = std::move(json);
    } catch (const std::exception&) {
    }
    return parsed;
}

QString userMessageFrame(const QString& text) {
    const common::Json frame{{"type", "user_message"}, {"text", text.toStdString()}};
    return QString::fromStdString(frame.dump());
}

QString audioChunkFrame(const QString& base64) {
    const common::Json frame{{"user_audio_chunk", base64.toStdString()}};
    return QString::fromStdString(frame.dump());
}

// Counts the pieces from the head that fit into one feed. With a limit of 100 bytes and pieces of
// 60, 30 and 20, the total goes 60, 90, and 110 would be too much, so the result is 2. The first
// piece counts even when it alone exceeds the limit; otherwise it would block the queue for good.
int drainCount(const QList<QByteArray>& queue) {
    if (queue.isEmpty()) return 0;
    int count = 1;
    qsizetype total = queue.first().size();
    while (count < queue.size() && total + queue[count].size() <= WebsocketConnect::kFeedBytes) {
        total += queue[count].size();
        ++count;
    }
    return count;
}

WebsocketConnect::WebsocketConnect(QObject* parent) : QObject(parent) {}

WebsocketConnect::~WebsocketConnect() {
    if (m_channel) {
        // The handlers capture this object, so they are removed before abort() can cause a last
        // event.
        m_channel->setEvents({});
        m_channel->abort();
    }
    // The feeder's destructor still stops and closes m_player on its thread, so it has to run
    // while the player exists.
    m_feeder.reset();
}

QCoro::Task<> WebsocketConnect::initPlayer() {
    if (m_playerReady) co_return;
    if (!m_player) m_player = PcmAudio::createPlayer();
    // The dry callback is posted and may arrive after its conversation has ended. The copied
    // number no longer matches then, and the new conversation is left alone.
    const quint64 generation = m_generation;
    m_feeder = std::make_unique<PlaybackFeeder>(m_player.get(), this, [this, generation] {
        if (generation == m_generation) ranDry();
    });
    m_playerReady = true;
    co_return;
}

void WebsocketConnect::ranDry() {
    // A piece may have been queued between the empty tick and this call; playback then goes on,
    // and a later tick reports the end.
    if (!m_playing || !m_feeder || !m_feeder->queue().isEmpty()) return;
    m_playing = false;
    if (onPlaybackDone) onPlaybackDone();
}

QList<QByteArray> WebsocketConnect::playQueue() const { return m_feeder ? m_feeder->queue() : QList<QByteArray>(); }

bool WebsocketConnect::isFeeding() const { return m_feeder && m_feeder->isTicking(); }

void WebsocketConnect::setFeeding(bool feeding) {
    if (m_feeder) m_feeder->setTicking(feeding);
}

QCoro::Task<> WebsocketConnect::connect(std::optional<QString> initialTextMessage) {
    auto alive = common::guard(this);
    // A running conversation is ended first, so at most one channel belongs to this object.
    if (m_connected) {
        co_await stop();
        if (!alive) co_return;
    }
    m_connected = true;
    const quint64 generation = ++m_generation;
    // Numbering restarts together with the parked results. A leftover counter would make
    // applyReady() wait for an index that never comes.
    m_nextFrame = m_nextToApply = 0;
    m_ready.clear();
    co_await initPlayer();
    // The wait may have seen this object deleted, or a stop() or another connect(); in each case
    // this call has nothing more to do.
    if (!alive || generation != m_generation) co_return;

    const auto& settings = VoiceAgentSettings::current();
    if (!settings.isComplete()) throw std::runtime_error("the voice agent is not set up");
    m_channel = createAgentChannel();
    IAgentChannel* channel = m_channel.get();
    common::Completer<> opened;
    // While the channel opens, its events do no more than settle the wait below, and they hold no
    // pointer to this object. The handlers that do are set after the checks that follow the wait.
    channel->setEvents({
        .connected = [opened]() mutable { opened.complete(); },
        .disconnected =
            [opened]() mutable {
                opened.completeError(
                    std::make_exception_ptr(std::runtime_error("the voice agent closed the connection")));
            },
        .error =
            [opened](QString reason) mutable {
                // The reason may quote the URL, which carries the signature in its query.
                opened.completeError(std::make_exception_ptr(std::runtime_error(redacted(reason).toStdString())));
            },
        .text = {},
    });
    channel->open(settings.conversationUrl());
    try {
        co_await opened.future();
    } catch (...) {
        if (!alive || generation != m_generation) co_return;  // stopped while opening
        throw;
    }
    // After the wait m_channel may be empty or hold another channel; the comparison keeps the
    // local pointer from being used when its channel is gone.
    if (!alive || generation != m_generation || m_channel.get() != channel) co_return;

    channel->sendText(QStringLiteral(R"({"type": "ping"})"));
    if (initialTextMessage) sendTextMessage(*initialTextMessage);
    // From here on the events belong to the conversation. A loss is reported only while this
    // channel is still the current one.
    channel->setEvents({
        .connected = {},
        .disconnected =
            [this, channel] {
                if (channel == m_channel.get()) lost(QStringLiteral("closed"));
            },
        .error =
            [this, channel](QString reason) {
                if (channel == m_channel.get()) lost(redacted(reason));
            },
        .text = [this](QString text) { onFrame(text); },
    });
}

// Reports the loss and changes nothing else: m_connected stays true and the feeder keeps running
// until the owner calls stop().
void WebsocketConnect::lost(const QString& reason) {
    if (!m_connected) return;
    common::consoleLog(QStringLiteral("Voice agent: connection lost (") + reason + u')');
    if (onConnectionLost) onConnectionLost(reason);
}

QCoro::Task<> WebsocketConnect::stop() {
    // The flag and the number change first, so that the callback below and waits that resume
    // already find the conversation over. The body contains no wait, so the teardown is complete
    // when the call returns.
    m_connected = false;
    ++m_generation;
    m_responseAudio.clear();
    m_ready.clear();
    if (m_playing) {
        m_playing = false;
        if (onPlaybackDone) onPlaybackDone();
    }
    m_responseAudioStarted = false;
    // Moving the channel out leaves m_channel empty while close() runs; the channel itself is
    // destroyed at the end of this block.
    if (std::unique_ptr<IAgentChannel> channel = std::move(m_channel)) {
        channel->setEvents({});
        channel->close();
    }
    m_playerReady = false;
    // Joins the feeding thread and drops pieces not yet played. m_player is kept, and the next
    // initPlayer() opens it again.
    m_feeder.reset();
    co_return;
}

void WebsocketConnect::sendTextMessage(const QString& text) {
    common::consoleLog(QStringLiteral("sendTextMessage connected ") +
                       (m_connected ? QStringLiteral("true") : QStringLiteral("false")));
    if (m_connected && m_channel) m_channel->sendText(userMessageFrame(text));
}

void WebsocketConnect::sendMessage(const QString& base64Chunk) {
    if (m_connected && m_channel) m_channel->sendText(audioChunkFrame(base64Chunk));
}

void WebsocketConnect::onFrame(const QString& text) {
    if (!m_connected) return;
    // The number is given on arrival, before the parse goes to the pool, where a short frame can
    // overtake a long one.
    const quint64 index = m_nextFrame++;
    const quint64 generation = m_generation;
    auto* watcher = new QFutureWatcher<ParsedFrame>(this);
    QObject::connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, index, generation] {
        watcher->deleteLater();
        // A parse that finishes after its conversation must not be stored, since its index would
        // collide with one of the next conversation.
        if (generation != m_generation || !m_connected) return;
        m_ready[index] = watcher->result();
        applyReady();
    });
    watcher->setFuture(QtConcurrent::run(&parseWsMessage, text));
}

void WebsocketConnect::applyReady() {
    const quint64 generation = m_generation;
    // Applies results as long as the next number is present. If frame 1 is parsed before frame 0,
    // it stays parked; once 0 is in, the loop applies 0 and then 1.
    for (auto it = m_ready.find(m_nextToApply); it != m_ready.end(); it = m_ready.find(m_nextToApply)) {
        // The frame is taken out and counted before it is handled, because a callback may call
        // stop(), which clears m_ready and would invalidate the iterator.
        const ParsedFrame frame = std::move(it->second);
        m_ready.erase(it);
        ++m_nextToApply;
        handleParsed(frame);
        if (generation != m_generation || !m_connected) return;  // a callback stopped the conversation
    }
}

void WebsocketConnect::handleParsed(const ParsedFrame& frame) {
    if (!frame.map || !m_connected) return;
    const auto& map = *frame.map;
    if (map.contains("audio_event")) {
        if (!frame.audio) return;
        // The feeder's queue drops its oldest pieces beyond kMaxQueue, whereas m_responseAudio
        // keeps them all for a later replay.
        if (m_feeder) m_feeder->push(*frame.audio, kMaxQueue);
        m_responseAudio.append(*frame.audio);
        m_playing = true;
        // The start is announced once per answer; the flag falls again with the answer's text or
        // in stop().
        if (!m_responseAudioStarted) {
            m_responseAudioStarted = true;
            if (onAgentAudioStart) onAgentAudioStart();
        }
        return;
    }
    // What the user said and what the agent answered stay out of the log.
    common::consoleLog(QStringLiteral("Voice agent: frame ") + frameKind(map) + QStringLiteral(", ") +
                       QString::number(map.dump().size()) + QStringLiteral(" bytes"));
    if (const auto event = map.find("agent_response_event"); event != map.end()) {
        if (!event->is_object()) return;
        const auto text = event->find("agent_response");
        if (text == event->end() || !text->is_string()) return;
        // The text gets the audio gathered since the previous answer. It is copied and cleared
        // before the callback runs, so audio arriving afterwards counts towards the next answer.
        QList<QByteArray> audio = m_responseAudio;
        m_responseAudio.clear();
        m_responseAudioStarted = false;
        if (onAgentResponse) onAgentResponse(QString::fromStdString(text->get<std::string>()), audio);
    } else if (const auto user = map.find("user_transcription_event"); user != map.end()) {
        if (!user->is_object()) return;
        const auto text = user->find("user_transcript");
        if (text == user->end() || !text->is_string()) return;
        if (onUserTranscript) onUserTranscript(QString::fromStdString(text->get<std::string>()));
    }
}

// Does one feeding step by hand; with an empty queue it ends the playback at once instead of
// waiting for a tick.
void WebsocketConnect::drainAudioQueue() {
    if (m_feeder && m_feeder->feedOnce()) return;
    if (m_playing) {
        m_playing = false;
        if (onPlaybackDone) onPlaybackDone();
    }
}

// ---- the recorder ----

namespace {

struct Recording {
    std::unique_ptr<IPcmRecorder> recorder;
    // Ends the delivery of the running capture's buffers.
    std::shared_ptr<bool> delivering;
    // A stop moves it on, so that a start still waiting starts nothing.
    quint64 epoch = 0;
};

// The capture of the service locator's wiring; a reset locator has none running.
std::shared_ptr<Recording> recording() { return common::wiringState<Recording>(); }

}  // namespace

// Cuts a buffer into pieces of at most 4096 bytes: 10000 bytes give 4096, 4096 and 1808. An empty
// buffer gives no pieces.
QList<QByteArray> splitRecording(const QByteArray& buffer) {
    QList<QByteArray> pieces;
    for (qsizetype offset = 0; offset < buffer.size(); offset += kRecordingPiece)
        pieces << buffer.mid(offset, kRecordingPiece);
    return pieces;
}

QCoro::Task<> startRealtimeRecording(std::function<void(QString base64Chunk)> onChunk) {
    // Held across the waits: a capture started stays in its wiring.
    const auto held = recording();
    auto& state = *held;
    const quint64 epoch = ++state.epoch;
    const bool granted = co_await PcmAudio::requestMicrophone();
    if (epoch != state.epoch) co_return;  // stopped (or started again) meanwhile
    if (!granted) throw std::runtime_error("the microphone was refused");
    if (state.recorder && (state.recorder->isRecording() || state.recorder->isPaused())) {
        co_await stopRealtimeRecording();
        // The stop has just raised the epoch; setting it back keeps this start the current one.
        state.epoch = epoch;
    }
    // A recorder for each capture: the devices may have changed since the last.
    state.recorder = PcmAudio::createRecorder();
    state.delivering = std::make_shared<bool>(true);
    // The capture holds a weak pointer, so resetting state.delivering silences it. It is tested
    // before each piece, which ends the delivery even in the middle of a buffer.
    std::weak_ptr<bool> delivering = state.delivering;
    state.recorder->open();
    state.recorder->start([delivering, onChunk = std::move(onChunk)](const QByteArray& buffer) {
        for (const auto& piece : splitRecording(buffer)) {
            if (delivering.expired()) return;
            onChunk(QString::fromLatin1(piece.toBase64()));
        }
    });
}

QCoro::Task<> stopRealtimeRecording() {
    const auto held = recording();
    auto& state = *held;
    ++state.epoch;
    // Delivery ends before the device is stopped, so a buffer that still comes in during the stop
    // is not passed on.
    state.delivering.reset();
    if (state.recorder) {
        try {
            state.recorder->stop();
            state.recorder->close();
            // If stop() or close() throws, this line is skipped and the recorder stays in place; a
            // later start that gets this far puts a new one there.
            state.recorder.reset();
        } catch (const std::exception& e) {
            common::consoleLog(QStringLiteral("Voice agent: the microphone did not stop ") +
                               QString::fromUtf8(e.what()));
        }
    }
    co_return;
}

}  // namespace eleven_agent
