#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace presentation {

// Small line drawings of a 24-unit view box, stroked in one colour and
// fitted into `box`.
// A four-pointed star with a small plus (stroke 1.9), turned by `angle` radians.
void drawSparkleGlyph(QPainter& p, const QRectF& box, const QColor& color, double angle = 0);
// A bell outline (stroke 1.9).
void drawBellGlyph(QPainter& p, const QRectF& box, const QColor& color);

}  // namespace presentation
