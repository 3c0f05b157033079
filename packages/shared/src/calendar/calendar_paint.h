#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include "shared/icons/app_icons.h"
#include "shared/calendar/calendar_entry_view_item.h"
#include "shared/theme/text_styles.h"

// Small drawing helpers of the painted calendar views.
namespace shared::calendar_paint {

inline QFont fontOf(const FontFamily& family, qreal size) { return family.style(TextStyleArgs{std::nullopt, size}).font(); }

inline QString elided(const QFont& font, const QString& text, qreal width) {
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

// The pixel size of a design size (the style function's factor).
inline qreal pixelsOf(qreal size) { return size * 0.8; }

// Draws `text` wrapped at word boundaries inside `box` with lines `step`
// pixels apart; lines below the box are left out. Returns the height the
// drawn lines take.
inline qreal drawWrapped(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, qreal step) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    qreal y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y + (step - metrics.height()) / 2));
        y += step;
        if (y > box.height() + step) break;
    }
    layout.endLayout();
    layout.draw(&painter, box.topLeft());
    return std::min(y, box.height());
}

inline VectorIcon peopleIcon(qreal size) {
    return AppIcons::people(IconArgs{CalendarColors::secondaryText, size});
}

}  // namespace shared::calendar_paint
