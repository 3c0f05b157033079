#pragma once

#include <chrono>
#include <deque>
#include <memory>

#include <QByteArray>
#include <QString>

#include "live_kit/room/call_room.h"

namespace live_kit {

// What the microphone heard while the agent's room connected, for the agent:
// captured from the session's start into a bounded buffer (the last
// kBufferLength of audio), then sent once, as LiveKit's pre-connect audio
// stream, to the first agent of the room as soon as that agent is active
// (its "lk.agent.state" past initializing) and our microphone is published.
// The buffer goes unsent when it is dropped first (no agent came, the agent
// left, the room ended).
class PreConnectAudio {
public:
    static constexpr std::chrono::seconds kBufferLength{10};

    explicit PreConnectAudio(ICallRoom& room);
    ~PreConnectAudio();

    // Starts capturing into an empty buffer. A capture that cannot be made is
    // logged and leaves nothing to send.
    void start();
    // Sends the buffer when the room is ready for it (see above); only the
    // first such call after start() sends.
    void sendIfReady();
    // Stops capturing and forgets the buffer.
    void drop();

private:
    QByteArray takeBuffer();
    void keep(const QByteArray& samples);

    ICallRoom& m_room;
    std::unique_ptr<IAudioCapture> m_capture;
    std::deque<QByteArray> m_pieces;
    qsizetype m_bytes = 0;
    qsizetype m_limit = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// LiveKit's topic of the pre-connect audio stream, and its attributes.
inline constexpr const char* kPreConnectAudioTopic = "lk.agent.pre-connect-audio-buffer";
inline constexpr const char* kPreConnectSampleRate = "sampleRate";
inline constexpr const char* kPreConnectChannels = "channels";
inline constexpr const char* kPreConnectTrackId = "trackId";

}  // namespace live_kit
