#pragma once

#include <QImage>
#include <QSize>

// A frame to paint into, white to begin with: a paint that draws nothing
// leaves no rows for `showsRows` to find.
inline QImage blankFrame(QSize size) {
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    return frame;
}

// Whether a frame a benchmark painted shows rows: their ink, not only the
// page behind them.
inline bool showsRows(const QImage& frame) {
    int dark = 0;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2)
            if (qGray(frame.pixel(x, y)) < 100) ++dark;
    return dark > 200;
}
