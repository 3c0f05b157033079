#pragma once

#include <memory>

#include <gst/gst.h>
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

protected:
    // On the context's thread: frames that arrive while this is false are
    // dropped.
    bool m_accepting = true;
    QImage m_frame;
    QSize m_paintedSize;

private:
    QObject* m_context;
    common::StreamController<QImage> m_frames;
};

// Our own camera or screen as our views show it: the captured frames, teed
// off before the encoder through `valve` (shut while no view paints the
// track, so nothing is converted then) and scaled down in `size` (a caps
// filter) to what the views paint. Holds its own references on both, so that
// views may keep it after the capture ended.
class GstLocalVideoTrack : public GstVideoTrack {
public:
    // `coverAspect`: the capture's width over its height when the views crop
    // it to cover their box (a camera); 0 when they fit it whole (a screen).
    GstLocalVideoTrack(QObject* context, GstElement* valve, GstElement* size, double coverAspect);
    ~GstLocalVideoTrack() override;
    GstLocalVideoTrack(const GstLocalVideoTrack&) = delete;
    GstLocalVideoTrack& operator=(const GstLocalVideoTrack&) = delete;

    void setPaintedSize(QSize size) override;
    // Ended (the share or the camera paused or closed): no frame comes and
    // the last one is forgotten, so no view paints a stale picture. Started
    // again, frames come while a view paints the track.
    void setEnded(bool ended);

private:
    void apply();

    GstElement* m_valve;
    GstElement* m_size;
    double m_coverAspect;
    bool m_ended = false;
};

}  // namespace live_kit::rtc::gst
