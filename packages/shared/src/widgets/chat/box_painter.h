#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>

class QPainter;

namespace shared::chat_detail {

// The radii of a box's corners: top-left, top-right, bottom-right, bottom-left.
struct Corners {
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;

    static Corners all(qreal radius) { return {radius, radius, radius, radius}; }
};

// Rounded boxes painted in pieces: the straight parts as rectangles on whole
// device pixels, in bands of at most 64 pixel rows, and each corner as a small
// antialiased piece kept as a picture. The raster engine hands a fill of more
// than about a hundred spans (a rounded outline taller than a few dozen
// pixels, or a translucent or gradient rectangle that tall) to worker threads
// and waits for them, which costs more than the fill and, on a busy machine,
// holds the frame until those threads get a core; pieces this small it fills
// at once.
class BoxPainter {
public:
    enum class Part { whole, bottom };

    // Fills the box; with `bottom`, only its lower corners and the band
    // between them (a shadow under an opaque box shows nowhere else).
    static void fill(QPainter& painter, const QRectF& box, Corners corners, const QBrush& brush,
                     Part part = Part::whole);
    // A border of `width` just inside the box.
    static void stroke(QPainter& painter, const QRectF& box, Corners corners, const QColor& color, qreal width = 1);
    // The box moved to whole device pixels where the painter only moves and scales.
    static QRectF snapped(const QPainter& painter, const QRectF& box);
};

}  // namespace shared::chat_detail
