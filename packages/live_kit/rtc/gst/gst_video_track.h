#pragma once

#include <memory>

#include <QObject>
#include <QSize>

#include "live_kit/room/video_track.h"

namespace live_kit::rtc::gst {

// A video track whose frames a GStreamer thread decodes: each frame is
// handed to the thread of `context` (the room's) and kept there.
class GstVideoTrack : public IVideoTrack, public std::enable_shared_from_this<GstVideoTrack> {
public:
    explicit GstVideoTrack(QObject* context) : m_context(context) {}

    QImage frame() const override { return m_frame; }
    common::Stream<QImage> frames() override { return m_frames.stream(); }
    void setPaintedSize(QSize size) override { m_paintedSize = size; }
    QSize paintedSize() const { return m_paintedSize; }

    // From any thread: a newly decoded frame.
    void deliver(QImage frame);

private:
    QObject* m_context;
    QImage m_frame;
    QSize m_paintedSize;
    common::StreamController<QImage> m_frames;
};

}  // namespace live_kit::rtc::gst
