/*
 * Stateless drawing helpers for video controls, plus the conversion from a pointer position to a
 * fraction of the progress bar. The drawing functions save the painter and restore it before
 * returning, so a caller's pen, brush, font and opacity survive the call. Sizes are mostly derived
 * from the box passed in, which lets the same marks serve at different scales.
 */
#include "widgets/video_painting.h"

#include <algorithm>

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainterPath>

namespace conversation::video_painting {

void progressBar(QPainter& p, const QRectF& bar, std::chrono::milliseconds position, std::chrono::milliseconds buffered,
                 std::chrono::milliseconds duration) {
    // At least 1 ms, so an unknown duration of 0 does not divide by zero. On a bar 200 wide, 30 s
    // of 120 s fills 50; the clamp keeps a position past the end inside the bar.
    const qreal total = qMax<qreal>(1, duration.count());
    const auto part = [&](qreal ms) { return bar.width() * std::clamp(ms / total, 0.0, 1.0); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal radius = bar.height() / 2;
    // The three layers lie on top of each other from the left edge, so the order matters: the
    // opaque played part must come last to cover the other two.
    p.setBrush(QColor(255, 255, 255, 61));
    p.drawRoundedRect(bar, radius, radius);
    p.setBrush(QColor(255, 255, 255, 97));
    p.drawRoundedRect(QRectF(bar.topLeft(), QSizeF(part(buffered.count()), bar.height())), radius, radius);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(bar.topLeft(), QSizeF(part(position.count()), bar.height())), radius, radius);
    p.restore();
}

qreal fractionAt(const QRectF& bar, qreal x) {
    // A bar squeezed to no width would divide by zero; it counts as its start.
    if (bar.width() <= 0) return 0;
    return std::clamp((x - bar.left()) / bar.width(), 0.0, 1.0);
}

void fittedFrame(QPainter& p, const QRectF& box, const QImage& frame) {
    if (frame.isNull()) return;
    QSizeF size = frame.size();
    // Fits the picture whole, enlarging it if needed: 1920 x 1080 in a 400 x 400 box becomes 400 x
    // 225, with 87.5 left free above and below.
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, frame);
    p.restore();
}

void spinner(QPainter& p, const QPointF& centre, qreal radius) {
    // The angle comes from the clock alone, one turn a second, so the caller has to keep
    // repainting but need not store any state.
    const int turn = int(QDateTime::currentMSecsSinceEpoch() % 1000);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF circle(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise when positive, hence the minus
    // for a clockwise turn. At 250 ms the start is -1440, a quarter turn; the arc itself spans 270
    // degrees.
    p.drawArc(circle, -turn * 360 * 16 / 1000, 270 * 16);
    p.restore();
}

void cameraOff(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The line grows with the icon but stays at least 1.5 wide: a box of 40 gets about 2.9, and
    // one under 21 gets the minimum.
    p.setPen(QPen(color, qMax<qreal>(1.5, box.width() / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal w = box.width(), h = box.height();
    const QRectF body(box.left(), box.top() + h * 0.25, w * 0.66, h * 0.5);
    p.drawRoundedRect(body, w * 0.08, w * 0.08);
    // The outline is left open towards the body, whose right edge closes it.
    QPainterPath lens;
    lens.moveTo(body.right(), body.center().y() - h * 0.06);
    lens.lineTo(box.right(), box.top() + h * 0.28);
    lens.lineTo(box.right(), box.bottom() - h * 0.28);
    lens.lineTo(body.right(), body.center().y() + h * 0.06);
    p.drawPath(lens);
    p.drawLine(QPointF(box.left() + w * 0.05, box.top() + h * 0.05),
               QPointF(box.right() - w * 0.05, box.bottom() - h * 0.05));
    p.restore();
}

void playMark(QPainter& p, const QRectF& box, bool pause, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal w = box.width(), h = box.height();
    if (pause) {
        p.drawRoundedRect(QRectF(box.left() + w * 0.2, box.top() + h * 0.15, w * 0.2, h * 0.7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(box.left() + w * 0.6, box.top() + h * 0.15, w * 0.2, h * 0.7), 1.5, 1.5);
    } else {
        QPainterPath arrow;
        arrow.moveTo(box.left() + w * 0.25, box.top() + h * 0.12);
        arrow.lineTo(box.right() - w * 0.1, box.center().y());
        arrow.lineTo(box.left() + w * 0.25, box.bottom() - h * 0.12);
        arrow.closeSubpath();
        p.drawPath(arrow);
    }
    p.restore();
}

void elidedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
                Qt::Alignment align) {
    p.save();
    p.setFont(font);
    p.setPen(color);
    // The text is measured with the font it is drawn in; with another one the cut would not match
    // the box.
    p.drawText(box, int(align | Qt::TextSingleLine), QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
    p.restore();
}

}  // namespace conversation::video_painting
