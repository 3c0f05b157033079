#pragma once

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

}  // namespace shared
