#pragma once

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>
#include <QByteArray>

namespace eleven_agent {

// The voice agent's audio: 16-bit signed PCM, mono, 16,000 samples a second.
inline constexpr int kSampleRate = 16000;
// 2560 bytes are 80 ms of it; 32 bytes one millisecond.
inline constexpr int kBytesPerMillisecond = 32;

// A streaming player of raw PCM: fed pieces, it plays them in order.
// Failures throw std::runtime_error.
class IPcmPlayer {
public:
    virtual ~IPcmPlayer() = default;
    virtual void open() = 0;
    // Starts the stream: 16-bit PCM, one channel, 16 kHz, an 8192-byte buffer.
    virtual void start() = 0;
    virtual void feed(const QByteArray& pcm) = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
};

// A microphone recorder that hands over raw PCM buffers as they fill.
class IPcmRecorder {
public:
    virtual ~IPcmRecorder() = default;
    virtual void open() = 0;
    // 16-bit PCM, 16 kHz, mono, 4096-byte buffers, each passed to `onBuffer`
    // on the thread that started it.
    virtual void start(std::function<void(const QByteArray&)> onBuffer) = 0;
    virtual bool isRecording() const = 0;
    virtual bool isPaused() const = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
};

// Where players, the recorder and the microphone's permission come from: Qt
// Multimedia through the voice_agent_audio module unless a test installed
// its own.
class PcmAudio {
public:
    using PlayerFactory = std::function<std::unique_ptr<IPcmPlayer>()>;
    using RecorderFactory = std::function<std::unique_ptr<IPcmRecorder>()>;
    using Permission = std::function<QCoro::Task<bool>()>;

    // Throws std::runtime_error when the module cannot be opened.
    static std::unique_ptr<IPcmPlayer> createPlayer();
    static std::unique_ptr<IPcmRecorder> createRecorder();
    // The operating system's answer to a microphone request (the desktop grants it).
    static QCoro::Task<bool> requestMicrophone();

    static void install(PlayerFactory player, RecorderFactory recorder, Permission permission);
};

// The module's entries (data/modules/voice_agent_audio.so).
using CreatePcmPlayer = IPcmPlayer*();
using CreatePcmRecorder = IPcmRecorder*();
inline constexpr const char* kCreatePcmPlayer = "quorvel_create_pcm_player";
inline constexpr const char* kCreatePcmRecorder = "quorvel_create_pcm_recorder";

}  // namespace eleven_agent
