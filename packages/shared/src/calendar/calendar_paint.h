/*
 * Shortens recurring calls of the painted views: a font of a given family and size with no colour
 * set, a text cut at its right end with an ellipsis, and the people icon in the secondary text
 * colour.
 */
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "shared/calendar/calendar_entry_view_item.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/text_styles.h"

// Small drawing helpers of the painted calendar views.
namespace shared::calendar_paint {

inline QFont fontOf(const FontFamily& family, qreal size) {
    return family.style(TextStyleArgs{std::nullopt, size}).font();
}

inline QString elided(const QFont& font, const QString& text, qreal width) {
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

inline VectorIcon peopleIcon(qreal size) { return AppIcons::people(IconArgs{CalendarColors::secondaryText, size}); }

}  // namespace shared::calendar_paint
