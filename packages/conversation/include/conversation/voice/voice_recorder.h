#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "conversation/voice/voice_level.h"
#include "shared/framework/rx.h"

namespace conversation {

class VoiceCapture;

// A finished recording: its file and how long it ran.
struct VoiceRecording {
    QString path;
    std::chrono::milliseconds duration{0};

    bool operator==(const VoiceRecording&) const = default;
};

// Records the microphone into a file of the program's private temporary
// folder ("voice_<ms since the epoch>.m4a", AAC-LC in MPEG-4) and shows the
// time recorded so far and a live level for the recording bar, both every
// 100 ms. A recording shorter than 500 ms is deleted when it stops. The
// platform's recorder (and with it Qt Multimedia) is made at the first start.
class VoiceRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTick{100};
    static constexpr std::chrono::milliseconds kShortest{500};
    // A platform recorder that has recorded nothing this long after its start
    // is replaced by a new one.
    static constexpr std::chrono::milliseconds kBeginWithin{1500};

    // What the recorder asks of the platform; each empty one has its default.
    struct Platform {
        // Whether the user lets the program use the microphone. Linux desktops
        // ask no such question: by default the program may record when the
        // machine has an audio input.
        std::function<bool()> permission;
        // Where a platform recorder comes from: the voice notes module by default.
        std::function<std::unique_ptr<VoiceCapture>()> makeCapture;
    };

    explicit VoiceRecorder(Platform platform = {}, QObject* parent = nullptr);
    ~VoiceRecorder() override;

    std::optional<QString> path;  // the file of the current or last recording
    shared::Rx<bool> isRecording{false};
    shared::Rx<std::chrono::milliseconds> elapsed{std::chrono::milliseconds(0)};
    shared::Rx<double> level{0.0};

    // True when recording (also when it already was); false when the
    // microphone cannot be used.
    QCoro::Task<bool> start();
    // The finished recording, or none when nothing recorded or it was too
    // short (its file is then deleted).
    QCoro::Task<std::optional<VoiceRecording>> stop();
    // Stops and deletes the file.
    QCoro::Task<> cancel();
    // Cancels and lets go of the platform's recorder; called when the owner
    // closes.
    QCoro::Task<> dispose();

private:
    QCoro::Task<> _finish();
    std::unique_ptr<VoiceCapture> _makeCapture();
    QString _startCapture();
    void _restartCapture();
    void _deleteFile();

    Platform m_platform;
    std::unique_ptr<VoiceCapture> m_capture;
    VoiceLevelMeter m_meter;
    QTimer m_ticker;
    QElapsedTimer m_clock;  // since the platform recorder's start
    bool m_starting = false;
    bool m_finishing = false;
    int m_generation = 0;
};

}  // namespace conversation
