#pragma once

#include "live_kit/room/video_track.h"

namespace live_kit::fakes {

// A video track whose frames the test pushes; it keeps the painted sizes it
// was told.
class FakeVideoTrack : public IVideoTrack {
public:
    QImage frame() const override { return m_frame; }
    common::Stream<QImage> frames() override { return m_frames.stream(); }
    void setPaintedSize(QSize size) override { paintedSizes.append(size); }

    void push(const QImage& frame) {
        m_frame = frame;
        m_frames.add(frame);
    }
    bool watched() const { return m_frames.hasListener(); }

    QList<QSize> paintedSizes;

private:
    QImage m_frame;
    common::StreamController<QImage> m_frames;
};

}  // namespace live_kit::fakes
