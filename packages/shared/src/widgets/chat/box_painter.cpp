/*
 * Fills and outlines rounded boxes by cutting each one into plain rectangles and separate corners.
 * Both entry points first snap the box to device pixels and limit the radii to the snapped size,
 * then hand the straight parts to fillPiece() and the corners to fillCorner() or strokeCorner().
 * Solid corners drawn at the device's own scale come from a picture cache shared by every painter
 * in the process, while gradients and scaled or turned painters get the path itself. The cache has
 * no lock, so painting must stay on one thread at a time.
 */
#include "box_painter.h"

#include <algorithm>
#include <cmath>

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace shared::chat_detail {

namespace {

// Radii no larger than half the box, as a rounded rectangle draws them.
Corners clamped(Corners c, const QSizeF& size) {
    // The outer max keeps the limit at zero or above, since std::clamp needs its upper bound not
    // to be below its lower one. In a 40 by 20 box a radius of 16 becomes 10.
    const qreal limit = std::max(0.0, std::min(size.width(), size.height()) / 2);
    for (qreal* r : {&c.topLeft, &c.topRight, &c.bottomRight, &c.bottomLeft}) *r = std::clamp(*r, 0.0, limit);
    return c;
}

// A rectangle with one corner rounded by `radius` (at most its width and height).
QPainterPath cornerPiece(const QRectF& r, Qt::Corner corner, qreal radius) {
    // arcTo() takes the square around the whole circle, hence the diameter. Angles run
    // counterclockwise from three o'clock, so the -90 sweeps turn clockwise and follow the
    // direction of the straight lines.
    const qreal d = 2 * radius;
    QPainterPath path;
    switch (corner) {
        case Qt::TopLeftCorner:
            path.moveTo(r.left(), r.top() + radius);
            path.arcTo(r.left(), r.top(), d, d, 180, -90);
            path.lineTo(r.topRight());
            path.lineTo(r.bottomRight());
            path.lineTo(r.bottomLeft());
            break;
        case Qt::TopRightCorner:
            path.moveTo(r.topLeft());
            path.lineTo(r.right() - radius, r.top());
            path.arcTo(r.right() - d, r.top(), d, d, 90, -90);
            path.lineTo(r.bottomRight());
            path.lineTo(r.bottomLeft());
            break;
        case Qt::BottomRightCorner:
            path.moveTo(r.topLeft());
            path.lineTo(r.topRight());
            path.lineTo(r.right(), r.bottom() - radius);
            path.arcTo(r.right() - d, r.bottom() - d, d, d, 0, -90);
            path.lineTo(r.bottomLeft());
            break;
        case Qt::BottomLeftCorner:
            path.moveTo(r.topLeft());
            path.lineTo(r.topRight());
            path.lineTo(r.bottomRight());
            path.lineTo(r.left() + radius, r.bottom());
            path.arcTo(r.left(), r.bottom() - d, d, d, 270, -90);
            break;
    }
    path.closeSubpath();
    return path;
}

// The most pixel rows one fill may cover and still be filled at once.
constexpr qreal kBandRows = 64;

// Each piece is snapped again here, and neighbours that share an edge round it to the same device
// pixel, so no gap or doubled strip appears between them, which a translucent brush would show.
void fillPiece(QPainter& painter, const QRectF& piece, const QBrush& brush) {
    if (piece.width() <= 0 || piece.height() <= 0) return;
    const QRectF r = BoxPainter::snapped(painter, piece);
    const qreal rowsPerUnit = std::abs(painter.deviceTransform().m22());
    // The band is 64 device rows expressed in painter units: at a scale of 2 it is 32 units, and a
    // piece of 150 device rows is filled as 64, 64 and 22. A painter turned by a quarter has a
    // zero here, and the full height then avoids a division by zero.
    const qreal band = rowsPerUnit > 0 ? kBandRows / rowsPerUnit : r.height();
    for (qreal y = r.top(); y < r.bottom(); y += band)
        painter.fillRect(QRectF(r.left(), y, r.width(), std::min(band, r.bottom() - y)), brush);
}

// A corner piece painted once and kept, by its size in device pixels, its
// radius, colour and pixel ratio: most corners of a screen are alike.
QImage cornerImage(const QSize& pixels, qreal ratio, Qt::Corner corner, qreal radius, const QColor& color) {
    // The key has to name everything that changes the pixels; a new input to the drawing below
    // must be added to it, or corners would be served with another corner's look.
    static QHash<QString, QImage> cache;
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(ratio)
                            .arg(int(corner))
                            .arg(radius)
                            .arg(color.rgba(), 0, 16);
    if (const auto it = cache.constFind(key); it != cache.cend()) return *it;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that drawing is in logical units: 24 pixels at a ratio of 2
    // make a rectangle 12 units wide.
    image.setDevicePixelRatio(ratio);
    // A new QImage of a given size holds uninitialised memory, and the area outside the arc is
    // never painted.
    image.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is shared with the cache.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(QPointF(0, 0), QSizeF(pixels) / ratio);
        // Snapping may have made the piece smaller than its radius, for example 9.4 down to 9
        // pixels, so the radius is limited once more to keep the arc inside the picture.
        p.fillPath(cornerPiece(r, corner, std::min({radius, r.width(), r.height()})), color);
    }
    // The whole cache is dropped once it holds more than 512 pictures, with no record of which
    // were used last. The picture just made is inserted afterwards and so survives.
    if (cache.size() > 512) cache.clear();
    cache.insert(key, image);
    return image;
}

// The piece is as wide as its own radius but as tall as the larger corner in the same row. With
// top radii of 4 and 18, the left piece is 4 by 18: a 4 by 4 arc at the top and a plain band of 14
// below it.
void fillCorner(QPainter& painter, const QRectF& piece, Qt::Corner corner, qreal radius, const QBrush& brush) {
    if (piece.width() <= 0 || piece.height() <= 0) return;
    if (radius <= 0) {
        fillPiece(painter, piece, brush);
        return;
    }
    // Above a corner taller than it is round stands a plain band.
    const qreal rest = piece.height() - radius;
    const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
    if (rest > 0)
        fillPiece(painter, QRectF(piece.left(), top ? piece.top() + radius : piece.top(), piece.width(), rest), brush);
    const QRectF r = BoxPainter::snapped(
        painter, QRectF(piece.left(), top ? piece.top() : piece.bottom() - radius, piece.width(), radius));
    // A corner smaller than half a device pixel can round away to nothing.
    if (r.isEmpty()) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QTransform t = painter.deviceTransform();
    // A kept picture fits only when one of its pixels lands on one device pixel, so the painter's
    // scale must equal the device's ratio on both axes. A gradient also changes with position, so
    // its corners cannot be shared.
    if (brush.style() != Qt::SolidPattern || t.type() > QTransform::TxScale || !qFuzzyCompare(t.m11(), ratio) ||
        !qFuzzyCompare(t.m22(), ratio)) {
        // A gradient, or a scaled painter (a chip growing in): the path itself.
        painter.fillPath(cornerPiece(r, corner, std::min({radius, r.width(), r.height()})), brush);
        return;
    }
    // The rectangle is already on whole device pixels, so the rounding in toSize() only removes
    // floating point error.
    const QSize pixels = (r.size() * ratio).toSize();
    if (pixels.isEmpty()) return;
    painter.drawImage(r.topLeft(), cornerImage(pixels, ratio, corner, radius, brush.color()));
}

// The arc of a corner's border, `width` wide, inside a box.
void strokeCorner(QPainter& painter, const QRectF& box, Qt::Corner corner, qreal radius, const QPen& pen) {
    if (radius <= 0) return;
    // The pen is centred on its path, so the circle is drawn in by half the width to keep the
    // outer edge on the box. A radius of 10 with a pen of 1 gives an inset of 0.5 and a diameter
    // of 19.
    const qreal inset = pen.widthF() / 2, d = 2 * (radius - inset);
    const qreal left = box.left() + inset, top = box.top() + inset;
    const qreal right = box.right() - inset - d, bottom = box.bottom() - inset - d;
    QRectF circle;
    // Each arc starts at this angle and sweeps 90 degrees counterclockwise; the top-left one goes
    // from the top of its circle (90) to its left side (180).
    qreal start = 0;
    switch (corner) {
        case Qt::TopLeftCorner: circle = QRectF(left, top, d, d), start = 90; break;
        case Qt::TopRightCorner: circle = QRectF(right, top, d, d), start = 0; break;
        case Qt::BottomRightCorner: circle = QRectF(right, bottom, d, d), start = 270; break;
        case Qt::BottomLeftCorner: circle = QRectF(left, bottom, d, d), start = 180; break;
    }
    QPainterPath arc;
    // Without this move, arcTo() would first draw a line from the path's origin to the start of
    // the arc.
    arc.arcMoveTo(circle, start);
    arc.arcTo(circle, start, 90);
    painter.strokePath(arc, pen);
}

}  // namespace

// Rounds the edges and not the size, so boxes that touch still touch afterwards. At a scale of
// 1.5, a box from 3 to 8 covers 4.5 to 12 on the device, becomes 5 to 12, and maps back to about
// 3.33 to 8. A rotated or sheared painter gets its box back unchanged.
QRectF BoxPainter::snapped(const QPainter& painter, const QRectF& box) {
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale) return box;
    const QRectF device = t.mapRect(box);
    const QPointF topLeft(std::round(device.left()), std::round(device.top()));
    const QPointF bottomRight(std::round(device.right()), std::round(device.bottom()));
    return t.inverted().mapRect(QRectF(topLeft, bottomRight));
}

void BoxPainter::fill(QPainter& painter, const QRectF& box, Corners corners, const QBrush& brush, Part part) {
    const QRectF b = snapped(painter, box);
    if (b.isEmpty() || brush.style() == Qt::NoBrush ||
        (brush.style() == Qt::SolidPattern && brush.color().alpha() == 0))
        return;
    const Corners c = clamped(corners, b.size());
    // Each row is as tall as the larger of its two corners. As no radius exceeds half the shorter
    // side, the two rows together never exceed the height and the middle part cannot turn
    // negative.
    const qreal top = std::max(c.topLeft, c.topRight), bottom = std::max(c.bottomLeft, c.bottomRight);
    const qreal l = b.left(), t = b.top(), r = b.right(), w = b.width();
    if (part == Part::whole) {
        // The pieces meet without overlapping, so a translucent brush covers each pixel once. For
        // a box 100 wide with top radii of 18 and 4, the top row is 18, 78 and 4 wide.
        fillCorner(painter, QRectF(l, t, c.topLeft, top), Qt::TopLeftCorner, c.topLeft, brush);
        fillPiece(painter, QRectF(l + c.topLeft, t, w - c.topLeft - c.topRight, top), brush);
        fillCorner(painter, QRectF(r - c.topRight, t, c.topRight, top), Qt::TopRightCorner, c.topRight, brush);
        fillPiece(painter, QRectF(l, t + top, w, b.height() - top - bottom), brush);
    }
    const qreal y = b.bottom() - bottom;
    fillCorner(painter, QRectF(l, y, c.bottomLeft, bottom), Qt::BottomLeftCorner, c.bottomLeft, brush);
    fillPiece(painter, QRectF(l + c.bottomLeft, y, w - c.bottomLeft - c.bottomRight, bottom), brush);
    fillCorner(painter, QRectF(r - c.bottomRight, y, c.bottomRight, bottom), Qt::BottomRightCorner, c.bottomRight,
               brush);
}

void BoxPainter::stroke(QPainter& painter, const QRectF& box, Corners corners, const QColor& color, qreal width) {
    const QRectF b = snapped(painter, box);
    if (b.isEmpty() || color.alpha() == 0) return;
    const Corners c = clamped(corners, b.size());
    const qreal l = b.left(), t = b.top(), r = b.right(), bt = b.bottom();
    // The straight edges stop where the arcs begin, each shortened by the radii at its own two
    // ends.
    fillPiece(painter, QRectF(l + c.topLeft, t, b.width() - c.topLeft - c.topRight, width), color);
    fillPiece(painter, QRectF(l + c.bottomLeft, bt - width, b.width() - c.bottomLeft - c.bottomRight, width), color);
    fillPiece(painter, QRectF(l, t + c.topLeft, width, b.height() - c.topLeft - c.bottomLeft), color);
    fillPiece(painter, QRectF(r - width, t + c.topRight, width, b.height() - c.topRight - c.bottomRight), color);
    // Flat caps end each arc where the straight edge starts; QPen's default square cap would run
    // on over it.
    const QPen pen(color, width, Qt::SolidLine, Qt::FlatCap);
    strokeCorner(painter, b, Qt::TopLeftCorner, c.topLeft, pen);
    strokeCorner(painter, b, Qt::TopRightCorner, c.topRight, pen);
    strokeCorner(painter, b, Qt::BottomRightCorner, c.bottomRight, pen);
    strokeCorner(painter, b, Qt::BottomLeftCorner, c.bottomLeft, pen);
}

}  // namespace shared::chat_detail
