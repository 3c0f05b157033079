#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace presentation {

// Small line drawings of a 24-unit view box, stroked in one colour and
// fitted into `box`.
// A four-pointed star with a small plus (stroke 1.9), turned by `angle` radians.
void drawSparkleGlyph(QPainter& p, const QRectF& box, const QColor& color, double angle = 0);
// A bell outline (stroke 1.9).
void drawBellGlyph(QPainter& p, const QRectF& box, const QColor& color);
// Two check marks, one after the other (the "read all" mark), drawn in a 20-unit box.
void drawDoubleCheckGlyph(QPainter& p, const QRectF& box, const QColor& color);
// The double check as a button icon of `side` pixels.
QIcon doubleCheckIcon(const QColor& color, int side);

}  // namespace presentation
