/*
 * Draws small line icons with QPainter from coordinates on a fixed grid, scaled to whatever box
 * the caller passes. Each draw function saves the painter, maps the grid onto the box, strokes the
 * shape and restores the painter, so the caller's transform and pen survive.
 */
#include "presentation/home/line_glyphs.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace presentation {

namespace {
// Maps a 24 by 24 grid onto the box, turned by angle (in radians) about its centre: grid point
// (12, 12) lands on box.center(). The pen scales too, so 1.9 becomes 3.8 in a 48-wide box. The
// changes stay on the painter, so call it between save() and restore().
void glyphEnterBox(QPainter& p, const QRectF& box, const QColor& color, double angle) {
    p.translate(box.center());
    p.rotate(angle * 180 / M_PI);
    p.scale(box.width() / 24, box.height() / 24);
    p.translate(-12, -12);
    p.setPen(QPen(color, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}
}  // namespace

void drawSparkleGlyph(QPainter& p, const QRectF& box, const QColor& color, double angle) {
    p.save();
    glyphEnterBox(p, box, color, angle);
    QPainterPath star;
    star.moveTo(10, 3);
    star.quadTo(11, 9, 17, 10);
    star.quadTo(11, 11, 10, 17);
    star.quadTo(9, 11, 3, 10);
    star.quadTo(9, 9, 10, 3);
    p.drawPath(star);
    p.drawLine(QPointF(18.5, 15), QPointF(18.5, 21));
    p.drawLine(QPointF(15.5, 18), QPointF(21.5, 18));
    p.restore();
}

void drawBellGlyph(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    glyphEnterBox(p, box, color, 0);
    QPainterPath bell;
    bell.moveTo(6, 16);
    bell.lineTo(6, 10.5);
    bell.cubicTo(6, 7, 8.7, 4.5, 12, 4.5);
    bell.cubicTo(15.3, 4.5, 18, 7, 18, 10.5);
    bell.lineTo(18, 16);
    bell.lineTo(19.5, 17.5);
    bell.lineTo(4.5, 17.5);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawLine(QPointF(10, 20.5), QPointF(14, 20.5));
    p.restore();
}

void drawDoubleCheckGlyph(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 20, box.height() / 20);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(1.5, 10.5), QPointF(5, 14), QPointF(12, 6)});
    // The second tick's short arm is just a stub, as the first tick's long arm runs where the rest
    // would be.
    p.drawPolyline(QPolygonF{QPointF(9, 13.5), QPointF(9.5, 14), QPointF(17.5, 6)});
    p.restore();
}

QIcon doubleCheckIcon(const QColor& color, int side) {
    // Twice the pixels at a device pixel ratio of 2: a side of 16 gives a 32 by 32 pixmap that is
    // still painted in 16 by 16 coordinates.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    drawDoubleCheckGlyph(p, QRectF(0, 0, side, side), color);
    return QIcon(pixmap);
}

}  // namespace presentation
