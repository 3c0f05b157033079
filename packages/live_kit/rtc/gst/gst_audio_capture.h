#pragma once

#include <functional>
#include <memory>

#include <gst/gst.h>
#include <QObject>

#include "live_kit/room/room_streams.h"

namespace live_kit::rtc::gst {

// The microphone as raw audio, in a pipeline of its own: the source element
// (the room's audio input), then 16-bit samples at 48 kHz, one channel, into
// an app sink. Pieces reach `onSamples` on the thread that made the capture.
class GstAudioCapture : public IAudioCapture {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 1;

    // Takes `source`; throws a media failure when the pipeline cannot be made.
    GstAudioCapture(GstElement* source, AudioSamples onSamples, std::function<void(const QString&)> log);
    ~GstAudioCapture() override;

    int sampleRate() const override { return kSampleRate; }
    int channels() const override { return kChannels; }

private:
    static GstBusSyncReply onBus(GstBus* bus, GstMessage* message, gpointer data);

    AudioSamples m_onSamples;
    std::function<void(const QString&)> m_log;
    // Where the pieces and log lines are delivered; outlives the pipeline.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    GstElement* m_pipeline = nullptr;
};

}  // namespace live_kit::rtc::gst
