#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "common/json.h"
#include "eleven_agent/connection/agent_channel.h"
#include "eleven_agent/connection/pcm_audio.h"

namespace eleven_agent {

class PlaybackFeeder;

// What one received frame came to, decoded on a worker: its JSON object (none
// when it is not one) and, for an audio event, the decoded audio.
struct ParsedFrame {
    std::optional<common::Json> map;
    std::optional<QByteArray> audio;
};
// Decodes a frame's text (pure, for a worker).
ParsedFrame parseWsMessage(const QString& text);
// A typed text's frame: {"type": "user_message", "text": …}, the text escaped.
QString userMessageFrame(const QString& text);
// A microphone chunk's frame: {"user_audio_chunk": …}.
QString audioChunkFrame(const QString& base64);
// The pieces the player is fed in one tick: chunks from the head while their
// sizes add up to at most 2560 bytes, at least one. Gives how many.
int drainCount(const QList<QByteArray>& queue);

// One conversation with the outside voice agent over its websocket: sends the
// microphone and typed texts, plays the agent's audio as it comes (fed at
// playback speed, every 80 ms, from a thread of its own), and hands the answer texts (with their audio)
// and the transcripts of what the user said to its owner.
class WebsocketConnect : public QObject {
    Q_OBJECT
public:
    explicit WebsocketConnect(QObject* parent = nullptr);
    ~WebsocketConnect() override;

    static constexpr int kMaxQueue = 30;
    static constexpr int kFeedBytes = 2560;
    static constexpr int kFeedMs = 80;

    bool isConnected() const { return m_connected; }
    bool isPlayerReady() const { return m_playerReady; }
    bool isPlaying() const { return m_playing; }
    bool isResponseAudioStarted() const { return m_responseAudioStarted; }
    // What waits for the player.
    QList<QByteArray> playQueue() const;
    const QList<QByteArray>& responseAudio() const { return m_responseAudio; }
    bool hasChannel() const { return m_channel != nullptr; }
    // The player is fed every 80 ms from a thread of its own while it is open;
    // a test stops that to feed by hand.
    bool isFeeding() const;
    void setFeeding(bool feeding);

    std::function<void(QString text, QList<QByteArray> audio)> onAgentResponse;
    std::function<void(QString transcript)> onUserTranscript;
    std::function<void()> onPlaybackDone;
    std::function<void()> onAgentAudioStart;
    // The conversation's websocket closed or failed while it was active.
    std::function<void(QString reason)> onConnectionLost;

    // Opens a new conversation (stopping a running one first); sends
    // `initialTextMessage` after the opening ping. Throws when the websocket
    // cannot be opened (the conversation stays active until stop()).
    QCoro::Task<> connect(std::optional<QString> initialTextMessage = std::nullopt);
    // Ends the conversation and releases the player; never fails.
    QCoro::Task<> stop();
    void sendTextMessage(const QString& text);
    void sendMessage(const QString& base64Chunk);

    // One feeding step (the 80 ms timer's), here and now.
    void drainAudioQueue();

private:
    QCoro::Task<> initPlayer();
    void onFrame(const QString& text);
    void applyReady();
    void handleParsed(const ParsedFrame& frame);
    void lost(const QString& reason);
    // The player's queue ran dry after a feed.
    void ranDry();

    std::unique_ptr<IAgentChannel> m_channel;
    bool m_connected = false;
    bool m_playerReady = false;
    bool m_playing = false;
    bool m_responseAudioStarted = false;
    QList<QByteArray> m_responseAudio;
    std::unique_ptr<IPcmPlayer> m_player;
    std::unique_ptr<PlaybackFeeder> m_feeder;
    // Frames decode on workers and apply in arrival order, for this
    // conversation only.
    quint64 m_generation = 0;
    quint64 m_nextFrame = 0;
    quint64 m_nextToApply = 0;
    std::map<quint64, ParsedFrame> m_ready;
};

// The microphone, cut into Base64 chunks of at most 4096 bytes for the agent
// (one capture in the program at a time). Throws when the microphone is
// refused or cannot start.
QCoro::Task<> startRealtimeRecording(std::function<void(QString base64Chunk)> onChunk);
QCoro::Task<> stopRealtimeRecording();
// A raw buffer cut from its start into pieces of 4096 bytes.
QList<QByteArray> splitRecording(const QByteArray& buffer);

}  // namespace eleven_agent
