/*
 * Helpers shared by the GStreamer code: one-time start-up, element creation and linking that throw
 * instead of returning null or false, and the passage from streaming threads to a Qt thread.
 * onEachSample and post are usually paired, the first receiving data on a streaming thread and the
 * second carrying it over.
 */
#include "gst/gst_util.h"

#include <mutex>

#include <gst/app/gstappsink.h>

#include <QMetaObject>

#include "live_kit/room/room_types.h"

namespace live_kit::rtc::gst {

bool ensureInitialised(QString* error) {
    static std::once_flag once;
    static bool ok = false;
    static QString reason;
    // A failure is remembered too: later calls do not try again but return false with the same
    // reason.
    std::call_once(once, [] {
        GError* failure = nullptr;
        ok = gst_init_check(nullptr, nullptr, &failure);
        if (!ok) {
            reason = failure ? QString::fromUtf8(failure->message) : QStringLiteral("unknown reason");
            if (failure) g_error_free(failure);
        }
    });
    if (!ok && error) *error = reason;
    return ok;
}

void post(QObject* context, std::function<void()> work) {
    // Queued even when the caller is already on the context's thread, so the work never runs
    // inside this call.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

GstElement* makeElement(const char* factory, const char* name) {
    GstElement* element = gst_element_factory_make(factory, name);
    if (!element)
        throw RoomError(RoomError::Kind::Media,
                        QStringLiteral("the GStreamer element %1 is not installed").arg(QLatin1String(factory)));
    return element;
}

// Takes ownership of `text` and frees it with g_free, so pass only strings the caller owns; null
// gives an empty string.
QString takeString(gchar* text) {
    QString result = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return result;
}

RoomError mediaError(const QString& message) { return RoomError(RoomError::Kind::Media, message); }

void linkOrThrow(GstElement* from, GstElement* to) {
    if (!gst_element_link(from, to))
        throw mediaError(QStringLiteral("cannot link %1 to %2")
                             .arg(takeString(gst_element_get_name(from)), takeString(gst_element_get_name(to))));
}

void onEachSample(GstElement* appSink, SampleHandler handle, gpointer data) {
    struct Target {
        SampleHandler handle;
        gpointer data;
    };
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* sink, gpointer user) -> GstFlowReturn {
        const auto* target = static_cast<const Target*>(user);
        GstSample* sample = gst_app_sink_pull_sample(sink);
        // Null means the stream ended or the sink is stopping, which is no error for the flow.
        if (!sample) return GST_FLOW_OK;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            // The sample and its mapping are released right after this call, so the handler must
            // copy what it keeps.
            target->handle(sample, map, target->data);
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    };
    // The appsink copies the callback table, so a local one is enough. The Target lives on the
    // heap until the sink drops its callbacks; `data` itself is not freed.
    gst_app_sink_set_callbacks(GST_APP_SINK(appSink), &callbacks, new Target{handle, data},
                               [](gpointer user) { delete static_cast<Target*>(user); });
}

}  // namespace live_kit::rtc::gst
