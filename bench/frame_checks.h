#pragma once

#include <QImage>

// Whether a frame a benchmark painted shows rows: their ink, not only the
// page behind them.
inline bool showsRows(const QImage& frame) {
    int dark = 0;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2)
            if (qGray(frame.pixel(x, y)) < 100) ++dark;
    return dark > 200;
}
