// The voice notes module (data/modules/voice_notes.so): records and plays
// voice notes through Qt Multimedia, which loads with this module the first
// time a note is recorded or played.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include <QAudioInput>
#include <QAudioOutput>
#include <QAudioSource>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include "conversation/voice/voice_level.h"
#include "pending_load.h"
#include "voice/voice_media.h"

namespace {

using conversation::VoiceCapture;
using conversation::VoicePlayback;

// The loudest sample of `bytes` (whole frames of `format`) as a fraction of
// full scale.
float peakOf(const QByteArray& bytes, const QAudioFormat& format) {
    // The step is one sample, not one frame, so every channel counts towards the peak. A format
    // without a sample size gives 0, which would keep the loop below from advancing.
    const int step = format.bytesPerSample();
    if (step <= 0) return 0.0f;
    float peak = 0.0f;
    // A trailing partial sample is left out: 5 bytes of 2-byte samples are read at 0 and 2, and
    // the loop ends at 4 because 6 exceeds 5.
    for (qsizetype at = 0; at + step <= bytes.size(); at += step)
        peak = std::max(peak, std::abs(format.normalizedSampleValue(bytes.constData() + at)));
    return peak;
}

// Reads the microphone twice: m_recorder writes the file while m_levels feeds the level callback
// on a timer. Stopping is asynchronous: the callback given to stop() waits in m_done until the
// recorder reports its stopped state.
class MultimediaVoiceCapture : public VoiceCapture {
public:
    MultimediaVoiceCapture() {
        m_session.setAudioInput(&m_input);
        m_session.setRecorder(&m_recorder);
        QMediaFormat format(QMediaFormat::Mpeg4Audio);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        m_recorder.setMediaFormat(format);
        m_recorder.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
        m_recorder.setAudioBitRate(128000);
        m_recorder.setAudioSampleRate(44100);
        m_recorder.setAudioChannelCount(2);
        m_ticker.setInterval(100);
        QObject::connect(&m_ticker, &QTimer::timeout, &m_context, [this] { readLevel(); });
        QObject::connect(&m_recorder, &QMediaRecorder::errorOccurred, &m_context,
                         [this](QMediaRecorder::Error, const QString& text) { m_error = text; });
        // Also fires when the recorder stops by itself; finishStop() then does nothing unless a
        // stop() is waiting. An empty m_error tells the waiting caller that the recording ended
        // without an error.
        QObject::connect(&m_recorder, &QMediaRecorder::recorderStateChanged, &m_context,
                         [this](QMediaRecorder::RecorderState state) {
                             if (state == QMediaRecorder::StoppedState) finishStop(m_error);
                         });
    }

    ~MultimediaVoiceCapture() override {
        // The recorder is stopped while still connected, so a waiting stop() can get its real
        // result. The finishStop() after it answers only if that did not happen.
        stopLevels();
        m_recorder.stop();
        finishStop(QStringLiteral("the recorder was released"));
        m_recorder.disconnect();
    }

    bool hasInput() override { return !QMediaDevices::defaultAudioInput().isNull(); }

    QString start(const QString& path, std::function<void(double)> onAmplitude) override {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) return QStringLiteral("there is no audio input");
        // Cleared before record(), because an error raised during that call is read right after it
        // and must not be mixed up with one from an earlier recording.
        m_error.clear();
        m_done = nullptr;
        // Qt Multimedia has no switches for gain control, echo cancellation
        // or noise suppression: none is turned on here.
        m_input.setDevice(device);
        m_recorder.setOutputLocation(QUrl::fromLocalFile(path));
        m_recorder.record();
        // A recorder not in the recording state when record() returns counts as a failed start,
        // and the level reader is never opened. An empty text, returned at the end, means success.
        if (m_recorder.recorderState() != QMediaRecorder::RecordingState)
            return m_error.isEmpty() ? QStringLiteral("the recorder did not start") : m_error;

        // The recorder reports no level: a second reader of the same input
        // gives the peak of each 100 ms.
        QAudioFormat levelFormat;
        levelFormat.setSampleRate(44100);
        levelFormat.setChannelCount(1);
        levelFormat.setSampleFormat(QAudioFormat::Int16);
        // The fallback may have another sample type or several channels, so the format in use is
        // kept in m_levelFormat for readLevel() to decode the bytes with.
        if (!device.isFormatSupported(levelFormat)) levelFormat = device.preferredFormat();
        m_levelFormat = levelFormat;
        m_levels = std::make_unique<QAudioSource>(device, levelFormat);
        // The returned device belongs to the QAudioSource, so m_levelData is valid only as long as
        // m_levels is running.
        m_levelData = m_levels->start();
        m_onAmplitude = std::move(onAmplitude);
        m_ticker.start();
        return QString();
    }

    std::chrono::milliseconds recorded() override { return std::chrono::milliseconds(m_recorder.duration()); }

    void stop(std::function<void(const QString&)> done) override {
        stopLevels();
        // A recorder that has already stopped sends no further state change, so the answer is
        // given at once, with the last error if there was one.
        if (m_recorder.recorderState() == QMediaRecorder::StoppedState) {
            if (done) done(m_error);
            return;
        }
        // Stored before stop(), since the state change may arrive within that call and would find
        // nobody to answer.
        m_done = std::move(done);
        m_recorder.stop();
    }

private:
    void readLevel() {
        if (!m_levelData || !m_onAmplitude) return;
        // readAll() empties the buffer, so each reading covers the sound since the previous tick.
        // A peak of 0.5 gives about -6 dBFS; an empty read gives a peak of 0 and counts as
        // silence.
        m_onAmplitude(conversation::dbfsOfPeak(peakOf(m_levelData->readAll(), m_levelFormat)));
    }

    void stopLevels() {
        // The timer, callback and device pointer are let go of along with the source that owns the
        // device, so no later tick reads from a deleted one. Calling this again, or before any
        // start, does no harm.
        m_ticker.stop();
        m_onAmplitude = nullptr;
        if (m_levels) m_levels->stop();
        m_levelData = nullptr;
        m_levels.reset();
    }

    void finishStop(const QString& error) {
        if (!m_done) return;
        // Moved out and cleared before the call, so each stop is answered once and the callback
        // may itself start or stop a recording without its new state being wiped.
        auto done = std::move(m_done);
        m_done = nullptr;
        done(error);
    }

    QObject m_context;
    QMediaCaptureSession m_session;
    QAudioInput m_input;
    QMediaRecorder m_recorder;
    std::unique_ptr<QAudioSource> m_levels;
    QIODevice* m_levelData = nullptr;
    QAudioFormat m_levelFormat;
    QTimer m_ticker;
    std::function<void(double)> m_onAmplitude;
    std::function<void(const QString&)> m_done;
    QString m_error;
};

// Plays one note at a time and reports position, duration and playing state through the listener,
// whose entries may each be empty. Load results go through m_load instead.
class MultimediaVoicePlayback : public VoicePlayback {
public:
    MultimediaVoicePlayback() {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_context, [this](qint64 ms) {
            if (m_listener.position) m_listener.position(ms);
        });
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_context, [this](qint64 ms) {
            // A duration of 0 means it is not known yet, so it is not passed on as a length.
            if (ms > 0 && m_listener.duration) m_listener.duration(ms);
        });
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, &m_context,
                         [this](QMediaPlayer::PlaybackState) { tellPlaying(); });
        m_load.watch(m_player, &m_context);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_context,
                         [this](QMediaPlayer::MediaStatus) { tellPlaying(); });
    }

    ~MultimediaVoicePlayback() override {
        // Disconnected first, so the listener hears nothing more while the object goes; a load
        // still waiting is then answered with a failure.
        m_player.disconnect();
        m_load.finish(QStringLiteral("the player was released"));
    }

    void setListener(Listener listener) override { m_listener = std::move(listener); }

    void load(const QUrl& source, std::function<void(const QString&)> done) override {
        // Answers a load that is still waiting before start() replaces its callback, which would
        // otherwise never be called.
        m_load.finish(QStringLiteral("another note was loaded"));
        m_load.start(std::move(done));
        // Setting the same source again cannot be relied on to bring a new status, so a note that
        // is already loaded is answered here. One played to its end counts too, as it can be
        // played again.
        if (m_player.source() == source) {
            const auto status = m_player.mediaStatus();
            if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
                status == QMediaPlayer::EndOfMedia) {
                m_load.finish(QString());
                return;
            }
            // Reached when the same source is not loaded, for instance after a failure. Emptying
            // it first makes the next call a real change that loads again; the empty status in
            // between does not finish the load.
            m_player.setSource(QUrl());
        }
        m_player.setSource(source);
    }

    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void seek(qint64 ms) override { m_player.setPosition(ms); }
    std::optional<qint64> duration() override {
        const qint64 ms = m_player.duration();
        if (ms <= 0) return std::nullopt;
        return ms;
    }

private:
    void tellPlaying() {
        if (!m_listener.playingChanged) return;
        // The end can show in the media status before the playback state changes, so it overrides
        // a state that still says playing: the listener gets false and true. A pause midway gives
        // false and false.
        const bool completed = m_player.mediaStatus() == QMediaPlayer::EndOfMedia;
        m_listener.playingChanged(m_player.playbackState() == QMediaPlayer::PlayingState && !completed, completed);
    }

    QObject m_context;
    QAudioOutput m_output;
    QMediaPlayer m_player;
    Listener m_listener;
    conversation::PendingLoad m_load;
};

}  // namespace

// As with the playback factory below, nothing here keeps the new object: the caller owns it and
// must delete it.
extern "C" Q_DECL_EXPORT conversation::VoiceCapture* quorvel_create_voice_capture() {
    return new MultimediaVoiceCapture;
}

extern "C" Q_DECL_EXPORT conversation::VoicePlayback* quorvel_create_voice_playback() {
    return new MultimediaVoicePlayback;
}
