#pragma once

#include <functional>
#include <memory>

#include <gst/gst.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include "live_kit/room/room_types.h"

namespace live_kit::rtc::gst {

// GStreamer started once for the process; false (with the reason) when it
// cannot start.
bool ensureInitialised(QString* error = nullptr);

// Runs `work` on the thread of `context` (the room's thread), unless the
// context is gone by then. Callable from GStreamer's threads.
void post(QObject* context, std::function<void()> work);

// A GStreamer object reference that unrefs itself.
template <class T>
struct GstRef {
    struct Unref {
        void operator()(T* object) const {
            if (object) gst_object_unref(object);
        }
    };
    using Ptr = std::unique_ptr<T, Unref>;
};
using ElementPtr = GstRef<GstElement>::Ptr;

// A new element of `factory`; throws RoomError (kind Media) when the factory
// is not installed.
GstElement* makeElement(const char* factory, const char* name = nullptr);

QString takeString(gchar* text);

// A media failure of the room, as the room reports it.
RoomError mediaError(const QString& message);

// Links two elements; throws a media failure when they do not link.
void linkOrThrow(GstElement* from, GstElement* to);

// Calls `handle` on the streaming thread with each sample an appsink takes
// and its buffer mapped for reading (valid while the call lasts); `data`
// must outlive the pipeline.
using SampleHandler = void (*)(GstSample* sample, const GstMapInfo& map, gpointer data);
void onEachSample(GstElement* appSink, SampleHandler handle, gpointer data);

}  // namespace live_kit::rtc::gst
