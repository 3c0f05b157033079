#pragma once

#include <memory>

#include <QImage>
#include <QSize>
#include <QString>

#include "common/stream.h"

namespace live_kit {

// Where a video track comes from.
enum class VideoSource { Camera, ScreenShare };

// The text key of a decoded frame (QImage::text) that holds when the
// decoder gave it, in microseconds of the monotonic clock; for measuring how
// soon a frame is painted.
inline constexpr char kFrameDecodedAtKey[] = "decodedAtUs";

// A video track of the room, local or remote: its decoded frames for the
// views, and the size it is shown at (adaptive stream: a remote track is
// sent at about the size painted, and paused when nothing shows it).
class IVideoTrack {
public:
    virtual ~IVideoTrack() = default;
    // The latest frame; null before the first.
    virtual QImage frame() const = 0;
    // Each new frame, on the room's thread.
    virtual common::Stream<QImage> frames() = 0;
    // The size the views paint the track at; empty when none shows it.
    virtual void setPaintedSize(QSize size) = 0;
};

// A published video track as a participant shows it.
struct RoomVideoPublication {
    QString sid;
    VideoSource source = VideoSource::Camera;
    bool muted = false;
    // None until subscribed (a remote one) or captured (a local one).
    std::shared_ptr<IVideoTrack> track;

    bool operator==(const RoomVideoPublication&) const = default;
};

}  // namespace live_kit
