#pragma once

#include <optional>

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPointer>
#include <QStaticText>
#include <QWidget>

#include "presentation/calendar/calendar_controller.h"
#include "shared/calendar/mobile_calendar_time_grid_widget.h"
#include "shared/utils/paint_stamps.h"

class QScrollArea;
class QTimer;

namespace presentation {

// The measures of the desktop calendar's time grid.
struct DesktopGridMetrics {
    static constexpr qreal kHourHeight = 52;
    static constexpr qreal kGutter = 56;
    static constexpr qreal kInitialOffset = 7 * kHourHeight;  // 07:00 at the top
    static constexpr qreal kCompactBelow = 40;
    static constexpr qreal kGuestsFrom = 64;
    static constexpr qreal kAllDayMin = 34;
    static constexpr qreal kAllDayMax = 112;
    static constexpr qreal kChipHeight = 22;
    static constexpr qreal kChipGap = 3;
    static shared::HourGridGeometry geometry();
};

// The painted hour grid of the desktop calendar: the shared grid with the
// desktop's measures and blocks (soft ground, a bar in the source colour,
// the times, the guests and the reply badge as the block's height allows).
class DesktopHourGridWidget : public shared::CalendarHourGridWidget {
    Q_OBJECT
public:
    explicit DesktopHourGridWidget(QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;
    void paintBlock(QPainter& painter, const QRectF& rect, const shared::CalendarEntryViewItem& entry) const override;

private:
    // What every block draws with, made once: fonts, their measures and the badge's text.
    struct Look {
        QFont title;
        QFont struck;
        QFont small;
        QFont badge;
        QFontMetricsF smallMetrics = QFontMetricsF(QFont());
        qreal titleHeight = 0;
        qreal smallHeight = 0;
        QString reply;
        qreal replyWidth = 0;
        qreal badgeHeight = 0;
    };
    // A text laid out once for its font, drawn as it stands at each paint.
    struct Text {
        QStaticText laidOut;
        qreal advance = 0;
    };
    // `text` in `font`, which `fontTag` names among the block's fonts.
    const Text& text(const QString& text, const QFont& font, QChar fontTag) const;
    const Look& look() const;
    mutable std::optional<Look> m_look;
    mutable QString m_lookLanguage;
    // The lines of each title by block width and line count: a repaint lays out no text again.
    mutable QHash<QString, QStringList> m_titles;
    // The texts by font, and the time ranges cut to the block widths.
    mutable QHash<QString, Text> m_texts;
    mutable QHash<QString, QString> m_ranges;
    // The blocks' rounded shapes by size and colours.
    mutable shared::PaintStamps m_stamps;
};

// The week and day views of the desktop calendar: day headers (a tap opens
// the day), the all-day row and the scrolling hour grid, following the
// controller's view, cursor, entries and hidden sources. A tap on a block or
// an all-day chip selects the entry.
class CalendarTimeGridWidget : public QWidget {
    Q_OBJECT
public:
    explicit CalendarTimeGridWidget(CalendarController* controller, QWidget* parent = nullptr);

    const QDateTime& now() const { return m_now; }
    void setNow(const QDateTime& now);
    QTimer* clock() const { return m_clock; }

    QWidget* headers() const { return m_headers; }
    QWidget* allDayRow() const { return m_allDay; }
    QScrollArea* allDayArea() const { return m_allDayArea; }
    QScrollArea* scroll() const { return m_scroll; }
    DesktopHourGridWidget* hourGrid() const { return m_grid; }
    const QList<QDate>& days() const { return m_days; }
    // The header of visible day `i`, in headers() coordinates.
    QRectF headerRect(int i) const;
    // The all-day chip `row` of visible day `column`, in allDayRow() coordinates.
    QRectF allDayChipRect(int column, int row) const;
    const QList<shared::CalendarEntries>& allDayEntries() const { return m_allDayEntries; }

    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<CalendarController> m_controller;
    QDateTime m_now;
    QTimer* m_clock = nullptr;
    QWidget* m_headers = nullptr;
    QWidget* m_allDay = nullptr;
    QScrollArea* m_allDayArea = nullptr;
    QScrollArea* m_scroll = nullptr;
    DesktopHourGridWidget* m_grid = nullptr;
    QList<QDate> m_days;
    QList<shared::CalendarEntries> m_allDayEntries;
    bool m_offsetApplied = false;
};

}  // namespace presentation
