#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QUrl>

namespace conversation {

// The recording side of voice notes, made by the voice_notes module
// (data/modules/voice_notes.so), which links Qt Multimedia: the default
// audio input recorded to AAC-LC in MPEG-4, and its peak level read from the
// same input every 100 ms.
class VoiceCapture {
public:
    virtual ~VoiceCapture() = default;
    // Whether the machine has an audio input to record from.
    virtual bool hasInput() = 0;
    // Starts recording into `path` (128000 bit/s, 44100 Hz, 2 channels);
    // `onAmplitude` gets the input's peak in dBFS every 100 ms until stop().
    // An empty text when recording, else the reason it cannot.
    virtual QString start(const QString& path, std::function<void(double)> onAmplitude) = 0;
    // How much of the current recording is in the file so far. The platform's
    // recorder can begin some time after start(), and on a busy machine fall
    // behind the wall clock.
    virtual std::chrono::milliseconds recorded() = 0;
    // Ends the recording; `done` runs once the file is complete (at once when
    // nothing records), with the recorder's error text, empty when none.
    virtual void stop(std::function<void(const QString&)> done) = 0;
};

// The playing side: one audio player of the platform. The listener's
// callbacks arrive on the UI thread.
class VoicePlayback {
public:
    struct Listener {
        std::function<void(qint64)> position;            // ms
        std::function<void(qint64)> duration;            // ms
        std::function<void(bool, bool)> playingChanged;  // playing, completed
    };

    virtual ~VoicePlayback() = default;
    virtual void setListener(Listener listener) = 0;
    // Opens `source`; `done` gets an empty text once it can play, else the
    // player's error.
    virtual void load(const QUrl& source, std::function<void(const QString&)> done) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 ms) = 0;
    // The loaded source's duration in ms, when the player knows it.
    virtual std::optional<qint64> duration() = 0;
};

using CreateVoiceCapture = VoiceCapture*();
using CreateVoicePlayback = VoicePlayback*();
inline constexpr const char* kCreateVoiceCapture = "quorvel_create_voice_capture";
inline constexpr const char* kCreateVoicePlayback = "quorvel_create_voice_playback";

// Made by the voice_notes module, which is opened on the first call; throw
// when the module cannot be opened.
std::unique_ptr<VoiceCapture> makeVoiceCapture();
std::unique_ptr<VoicePlayback> makeVoicePlayback();

}  // namespace conversation
