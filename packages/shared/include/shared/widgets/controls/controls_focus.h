#pragma once

#include <QEasingCurve>
#include <QKeyEvent>
#include <QPainter>
#include <QRectF>

#include "shared/theme/app_colors.h"

namespace shared {

// The keyboard-focus ring every control of the design system draws inside
// `box`, following the control's corners: 2 pixels of secondary 0xFF0F766E
// with a white line inside, so it reads on light and on dark controls.
inline void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF outer = box.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(AppColors::secondary.s2, 2));
    painter.drawRoundedRect(outer, qMax<qreal>(0, radius - 1), qMax<qreal>(0, radius - 1));
    const QRectF inner = box.adjusted(2.75, 2.75, -2.75, -2.75);
    painter.setPen(QPen(AppColors::white.s1, 1.5));
    painter.drawRoundedRect(inner, qMax<qreal>(0, radius - 2.75), qMax<qreal>(0, radius - 2.75));
    painter.restore();
}

// Enter, Return or Space: the keys that press the focused control.
inline bool isActivationKey(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// The standard curves of the controls' animations, as cubic Bezier curves.
inline QEasingCurve bezierCurve(QPointF c1, QPointF c2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}
inline QEasingCurve easeOutCurve() { return bezierCurve(QPointF(0, 0), QPointF(0.58, 1)); }
inline QEasingCurve easeCurve() { return bezierCurve(QPointF(0.25, 0.1), QPointF(0.25, 1)); }

}  // namespace shared
