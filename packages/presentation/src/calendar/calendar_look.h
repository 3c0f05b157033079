#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QString>

#include "shared/calendar/calendar_bar_widgets.h"
#include "shared/calendar/calendar_entry_view_item.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

// The colours, fonts and texts the desktop calendar's views share.
namespace presentation::calendar_look {

inline constexpr QColor kGreen = shared::argb(0xFF0F7B5F);
inline constexpr QColor kCursorFill = shared::argb(0xFFD3EBE2);
inline constexpr QColor kWeekFill = shared::argb(0xFFEEF6F2);
inline constexpr QColor kOtherMonth = shared::argb(0xFFFAFBFC);
inline constexpr QColor kWeekend = shared::argb(0xFFFAFBFC);
inline constexpr QColor kLine = shared::argb(0xFFE3E8EE);
inline constexpr QColor kDark = shared::argb(0xFF0B1420);
inline constexpr QColor kGrey = shared::AppColors::foreground.s3;
inline constexpr QColor kFaint = shared::argb(0xFFB5BCC5);

inline QFont lookFont(const shared::FontFamily& family, qreal size) {
    return family.style(shared::TextStyleArgs{std::nullopt, size}).font();
}

inline QString elided(const QFont& f, const QString& text, qreal width) {
    return QFontMetricsF(f).elidedText(text, Qt::ElideRight, width);
}

// A date in the interface language's locale.
inline QString formatDate(const QDate& date, const QString& pattern) { return QLocale().toString(date, pattern); }
// "HH:mm": written directly, as the locale's pattern would, without a formatter per call.
inline QString formatTime(const QDateTime& t) {
    const QTime time = t.time();
    const ushort text[5] = {ushort(u'0' + time.hour() / 10), ushort(u'0' + time.hour() % 10), u':',
                            ushort(u'0' + time.minute() / 10), ushort(u'0' + time.minute() % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 5);
}

// "LLLL y" with its first letter upper-cased: "December 2026".
inline QString monthTitle(const QDate& date) { return shared::CalendarMonthBar::monthText(date); }
// "LLLL y" as the locale writes it.
inline QString monthTitleAsWritten(const QDate& date) { return formatDate(date, QStringLiteral("MMMM yyyy")); }

// The colour of an entry's square, bar and badge: grey when cancelled.
inline QColor sourceColor(const shared::CalendarEntryViewItem& entry) { return entry.color(); }

}  // namespace presentation::calendar_look
