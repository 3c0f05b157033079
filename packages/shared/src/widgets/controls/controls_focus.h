#pragma once

#include <QPainter>
#include <QRectF>

#include "shared/theme/app_colors.h"

namespace shared {

// The keyboard-focus ring every control of the design system draws: 2 pixels
// of secondary 0xFF0F766E inside `box`, following the control's corners.
inline void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(AppColors::secondary.s2, 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = box.adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(ring, qMax<qreal>(0, radius - 1), qMax<qreal>(0, radius - 1));
    painter.restore();
}

}  // namespace shared
