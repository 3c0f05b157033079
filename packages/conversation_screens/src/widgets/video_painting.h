#pragma once

#include <chrono>

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

// What the video bubble and the video page draw alike.
namespace conversation::video_painting {

// The played part white, the loaded part 38 % white, the rest 24 % white.
void progressBar(QPainter& painter, const QRectF& bar, std::chrono::milliseconds position,
                 std::chrono::milliseconds buffered, std::chrono::milliseconds duration);
// The fraction of the bar at `x`, 0 to 1.
qreal fractionAt(const QRectF& bar, qreal x);
// The picture at its own aspect ratio, centred in `box`.
void fittedFrame(QPainter& painter, const QRectF& box, const QImage& frame);
// A small white spinner turning with the clock.
void spinner(QPainter& painter, const QPointF& centre, qreal radius);
// A crossed-out camera.
void cameraOff(QPainter& painter, const QRectF& box, const QColor& color);
// A play triangle, or two pause bars, in `box`.
void playMark(QPainter& painter, const QRectF& box, bool pause, const QColor& color);
// A text in one line cut with an ellipsis, in `box`.
void elidedText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
                Qt::Alignment align);

}  // namespace conversation::video_painting
