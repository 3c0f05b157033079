#pragma once

#include <functional>

#include <QColor>
#include <QRectF>
#include <QWidget>

#include "shared/calendar/calendar_entry_view_item.h"

class QPainter;

namespace shared {

// Fills an area white with stripes of `color` rising at 45 degrees to the
// right, 6 pixels thick every 12: the mark of an entry waiting for a reply.
struct CalendarStripesPainter {
    QColor color;
    void paint(QPainter& painter, const QRectF& area) const;
    bool shouldRepaint(const CalendarStripesPainter& old) const { return old.color != color; }
};

// The 1.5-pixel outline (corner radius 5) around an entry waiting for a reply.
struct CalendarRingPainter {
    QColor color;
    void paint(QPainter& painter, const QRectF& area) const;
    bool shouldRepaint(const CalendarRingPainter& old) const { return old.color != color; }
};

// A self-contained entry chip: a rounded bar with the title (and, when asked,
// the start time) and the title as its tooltip.
class CalendarChipWidget : public QWidget {
    Q_OBJECT
public:
    CalendarChipWidget(CalendarEntryViewItem entry, std::function<void()> onTap, bool showTime, qreal height,
                       QWidget* parent = nullptr);

    const CalendarEntryViewItem& entry() const { return m_entry; }
    // Paints a chip of `entry` into `rect`; the widget and painted lists share it.
    static void paintChip(QPainter& painter, const QRectF& rect, const CalendarEntryViewItem& entry, bool showTime);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CalendarEntryViewItem m_entry;
    std::function<void()> m_onTap;
    bool m_showTime;
    qreal m_height;
};

}  // namespace shared
