/*
 * Keeps a process-wide table of the size at which each view paints each track, and after every
 * report tells the track the largest by area, or an empty size when no view is left.
 */
#include "calls/widgets/video_painting.h"

#include <QHash>

namespace live_kit {

namespace {

QHash<const IVideoTrack*, QHash<const QWidget*, QSize>>& paintingViews() {
    static QHash<const IVideoTrack*, QHash<const QWidget*, QSize>> views;
    return views;
}

}  // namespace

void reportPainted(IVideoTrack& track, const QWidget* view, QSize size) {
    auto& all = paintingViews();
    auto& sizes = all[&track];
    if (size.isEmpty())
        sizes.remove(view);
    else
        sizes.insert(view, size);
    QSize largest;
    for (const QSize& painted : sizes)
        if (painted.width() * painted.height() > largest.width() * largest.height()) largest = painted;
    // Comes after the loop, because it destroys the hash `sizes` refers to.
    if (sizes.isEmpty()) all.remove(&track);
    track.setPaintedSize(largest);
}

}  // namespace live_kit
