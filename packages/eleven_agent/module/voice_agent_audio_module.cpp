// The voice agent's audio module (data/modules/voice_agent_audio.so): raw
// PCM playback and capture through Qt Multimedia, which loads with this
// module when the voice agent first plays or records.
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <stdexcept>

#include "eleven_agent/connection/pcm_audio.h"

namespace {

// Mono signed 16-bit samples at kSampleRate, so one sample is 2 bytes; playback and capture both
// take their format from here and cannot drift apart.
QAudioFormat pcmFormat() {
    QAudioFormat format;
    format.setSampleRate(eleven_agent::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

class SinkPlayer : public eleven_agent::IPcmPlayer {
public:
    // The default output is looked up here and the sink stays bound to it. A missing device throws
    // before m_sink is touched.
    void open() override {
        const auto device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) throw std::runtime_error("no audio output");
        m_sink = std::make_unique<QAudioSink>(device, pcmFormat());
        // Qt honours the size only when it is set before start(); 8192 bytes hold 4096 samples.
        m_sink->setBufferSize(8192);
    }
    void start() override {
        if (!m_sink) throw std::runtime_error("the player is not open");
        // Started without a device of its own, the sink returns a stream to write into, or null
        // when it could not start.
        m_stream = m_sink->start();
        if (!m_stream) throw std::runtime_error("the audio output did not start");
    }
    void feed(const QByteArray& pcm) override {
        // Before start() and after stop() there is no stream, and the data is dropped without an
        // error.
        if (m_stream) m_stream->write(pcm);
    }
    void stop() override {
        if (m_sink) m_sink->stop();
        m_stream = nullptr;
    }
    void close() override {
        stop();
        m_sink.reset();
    }

private:
    std::unique_ptr<QAudioSink> m_sink;
    // The sink owns the stream, so this pointer turns null by itself when the sink deletes it.
    QPointer<QIODevice> m_stream;
};

class SourceRecorder : public eleven_agent::IPcmRecorder {
public:
    void open() override {
        const auto device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) throw std::runtime_error("no microphone");
        m_source = std::make_unique<QAudioSource>(device, pcmFormat());
        m_source->setBufferSize(4096);
    }
    void start(std::function<void(const QByteArray&)> onBuffer) override {
        if (!m_source) throw std::runtime_error("the recorder is not open");
        QIODevice* stream = m_source->start();
        if (!stream) throw std::runtime_error("the microphone did not start");
        // The stream is sender and context at once, so the connection ends with it. The callback
        // is moved into the lambda because it has to outlive this call.
        QObject::connect(stream, &QIODevice::readyRead, stream, [stream, onBuffer = std::move(onBuffer)] {
            const QByteArray data = stream->readAll();
            if (!data.isEmpty()) onBuffer(data);
        });
    }
    bool isRecording() const override { return m_source && m_source->state() == QAudio::ActiveState; }
    bool isPaused() const override { return m_source && m_source->state() == QAudio::SuspendedState; }
    void stop() override {
        if (m_source) m_source->stop();
    }
    void close() override {
        stop();
        m_source.reset();
    }

private:
    std::unique_ptr<QAudioSource> m_source;
};

}  // namespace

// C linkage keeps the name unmangled, so that it can be looked up as a string at run time. The
// caller takes ownership of the object.
extern "C" Q_DECL_EXPORT eleven_agent::IPcmPlayer* quorvel_create_pcm_player() { return new SinkPlayer; }
extern "C" Q_DECL_EXPORT eleven_agent::IPcmRecorder* quorvel_create_pcm_recorder() { return new SourceRecorder; }
