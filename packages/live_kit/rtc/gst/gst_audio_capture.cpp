/*
 * Feeds a source element through conversion and resampling into an appsink and hands the resulting
 * PCM to a callback. The constructor builds, links and starts the pipeline. Samples then arrive on
 * a streaming thread, are copied there and posted to m_context's thread. Pipeline errors take the
 * same road to m_log through the bus handler. Both callbacks hold a raw pointer to the capture, so
 * the destructor stops the pipeline before the members go.
 */
#include "gst/gst_audio_capture.h"

#include <QByteArray>

#include "gst/gst_util.h"

namespace live_kit::rtc::gst {

GstAudioCapture::GstAudioCapture(GstElement* source, AudioSamples onSamples, std::function<void(const QString&)> log)
    : m_onSamples(std::move(onSamples)), m_log(std::move(log)) {
    m_pipeline = gst_pipeline_new("microphone-capture");
    try {
        GstElement* convert = makeElement("audioconvert");
        GstElement* resample = makeElement("audioresample");
        GstElement* raw = makeElement("capsfilter");
        GstCaps* caps =
            gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate", G_TYPE_INT, kSampleRate,
                                "channels", G_TYPE_INT, kChannels, "layout", G_TYPE_STRING, "interleaved", nullptr);
        g_object_set(raw, "caps", caps, nullptr);
        gst_caps_unref(caps);
        GstElement* sink = makeElement("appsink");
        // The sink neither waits for the clock before handing a buffer on nor delays the state
        // change until a first buffer arrives.
        g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
        const QList<GstElement*> chain{source, convert, resample, raw, sink};
        // Adding comes before linking: elements link only under a common parent, and the bin takes
        // over each floating reference.
        for (auto* element : chain) gst_bin_add(GST_BIN(m_pipeline), element);
        source = nullptr;  // the pipeline has it
        for (qsizetype i = 0; i + 1 < chain.size(); ++i) linkOrThrow(chain[i], chain[i + 1]);

        onEachSample(
            sink,
            [](GstSample*, const GstMapInfo& map, gpointer data) {
                auto* self = static_cast<GstAudioCapture*>(data);
                // A deep copy, since the mapped memory is valid only until this handler returns
                // and the posted work runs later.
                QByteArray samples(reinterpret_cast<const char*>(map.data), qsizetype(map.size));
                post(self->m_context.get(), [self, samples] { self->m_onSamples(samples); });
            },
            this);
    } catch (...) {
        // Still set only when a throw came before the bin took the source; after that, releasing
        // the pipeline releases it too.
        if (source) gst_object_unref(source);
        gst_object_unref(m_pipeline);
        throw;
    }
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(m_pipeline));
    gst_bus_set_sync_handler(bus, &GstAudioCapture::onBus, this, nullptr);
    gst_object_unref(bus);
    // A failed start is logged, not thrown, so the object exists but may deliver nothing.
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        m_log(QStringLiteral("LiveKit: the microphone capture did not start"));
}

GstAudioCapture::~GstAudioCapture() {
    // Stopping joins the streaming threads: no piece is posted after it, and
    // those posted before go with the context.
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(m_pipeline));
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    gst_object_unref(m_pipeline);
}

GstBusSyncReply GstAudioCapture::onBus(GstBus*, GstMessage* message, gpointer data) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        auto* self = static_cast<GstAudioCapture*>(data);
        GError* error = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        const QString text = QStringLiteral("LiveKit: microphone capture error: ") +
                             (error ? QString::fromUtf8(error->message) : QString());
        if (error) g_error_free(error);
        g_free(debug);
        post(self->m_context.get(), [self, text] { self->m_log(text); });
    }
    // A sync handler that answers GST_BUS_DROP has to release the message itself; dropping also
    // keeps unread messages from piling up on the bus.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

}  // namespace live_kit::rtc::gst
