#pragma once

#include <QSize>

#include "live_kit/room/video_track.h"

class QWidget;

namespace live_kit {

// Tells `track` that `view` paints it at `size` (empty: no longer). Several
// views may paint one track: it hears the largest size, and that nothing
// paints it only once no view does, so a view made again for a new role
// shows the track before the old one goes.
void reportPainted(IVideoTrack& track, const QWidget* view, QSize size);

}  // namespace live_kit
