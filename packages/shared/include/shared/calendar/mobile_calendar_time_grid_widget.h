#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "shared/calendar/calendar_base_controller.h"
#include "shared/calendar/calendar_time_grid_layout.h"

namespace shared {

using calendar::CalendarPlaced;

using CalendarOpen = std::function<void(const CalendarEntryViewItem&)>;
using CalendarCreate = std::function<void(const QDateTime&)>;

namespace calendar {

// A vertical scroll area named `name` around `content`: no frame, no horizontal bar.
QScrollArea* gridScroll(QWidget* parent, QWidget* content, const QString& name);
// A timer of `owner` that hands the current time to `tick` every minute.
QTimer* minuteClock(QObject* owner, std::function<void(const QDateTime&)> tick);
// Runs `rebuild` whenever the controller's view, cursor, entries or hidden sources change, while `owner` lives.
void rebuildOnChanges(CalendarBaseController* controller, QObject* owner, std::function<void()> rebuild);
// Scrolls a grid to `offset` once its layout has run (the scroll range exists only then).
void openGridAt(QWidget* view, QScrollArea* scroll, qreal offset);

// The entries of each day, split into timed ones and those without an end.
struct DaysSplit {
    QList<CalendarEntries> timed;
    QList<CalendarEntries> allDay;
    qsizetype mostAllDay = 0;  // the most all-day entries of one day
};
DaysSplit splitAllDay(QList<CalendarEntries> days);

}  // namespace calendar

// The measures of an hour grid that differ between the phone and the
// desktop calendars.
struct HourGridGeometry {
    qreal axisWidth = 40;
    qreal labelInset = 6;    // the hour labels end this far left of the axis's edge
    qreal labelRaise = 6;    // and their tops stand this far above their hour's line
    qreal nowDot = 8;        // the now line's dot, across
    qreal nowDotOffset = 4;  // how far the dot reaches left of its column
    calendar::BlockGeometry block;
};

// The 24-hour grid of one or seven day columns, painted in one widget: the
// time axis, hour lines, weekend shading, the laid-out entry blocks and the
// now line. Only the exposed part is painted, so thousands of entries cost
// nothing while they are scrolled away. A calendar with blocks of its own
// look overrides paintBlock.
class CalendarHourGridWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAxisWidth = 40;

    explicit CalendarHourGridWidget(QWidget* parent = nullptr, HourGridGeometry geometry = {});

    const HourGridGeometry& geometry() const { return m_geometry; }
    // The column and placed index of the block under `pos`; none over no block.
    std::optional<std::pair<int, int>> blockAt(const QPointF& pos) const;

    // Lays out `timed[i]` in the column of `days[i]`.
    void setColumns(const QList<QDate>& days, const QList<CalendarEntries>& timed, qreal hourHeight, bool week);
    void setNow(const QDateTime& now);
    void setBottomSpace(qreal space);
    void setCallbacks(CalendarOpen onOpen, CalendarCreate onCreate);

    qreal hourHeight() const { return m_hourHeight; }
    const QList<QDate>& days() const { return m_days; }
    const QList<CalendarPlaced>& placed(int column) const { return m_placed[column]; }
    const CalendarEntries& timed(int column) const { return m_timed[column]; }
    // The column of day `column`, right of the axis.
    QRectF columnRect(int column) const;
    // The block of placed entry `i` of `column`, in widget coordinates.
    QRectF blockRect(int column, int i) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    virtual void paintBlock(QPainter& painter, const QRectF& rect, const CalendarEntryViewItem& entry) const;

private:
    HourGridGeometry m_geometry;
    QList<QDate> m_days;
    QList<CalendarEntries> m_timed;
    QList<QList<CalendarPlaced>> m_placed;
    qreal m_hourHeight = 88;
    qreal m_bottomSpace = 0;
    bool m_week = true;
    QDateTime m_now;
    CalendarOpen m_onOpen;
    CalendarCreate m_onCreate;
    // Wrapped titles by width, size and text: a repaint lays out no text again.
    mutable QHash<QString, QStringList> m_titles;  // the lines of each title, per block width
};

// The week and day views of the phone calendar: the strip of the cursor's
// week, the band of all-day entries (when there are any) and the scrolling
// hour grid. It follows the controller's view, cursor, entries and hidden
// sources, and moves its now line every minute.
class MobileCalendarTimeGridWidget : public QWidget {
    Q_OBJECT
public:
    MobileCalendarTimeGridWidget(CalendarBaseController* controller, CalendarOpen onOpen, CalendarCreate onCreate,
                                 qreal bottomInset, QWidget* parent = nullptr);

    bool isWeek() const;
    // One hour: 88 scaled units in week view, 112 in day view.
    qreal hourHeight() const;

    const QDateTime& now() const { return m_now; }
    // Moves the now line (the minute clock calls it with the current time).
    void setNow(const QDateTime& now);
    QTimer* clock() const { return m_clock; }

    QWidget* strip() const { return m_strip; }
    QWidget* allDayBand() const { return m_allDayArea; }
    QScrollArea* scroll() const { return m_scroll; }
    CalendarHourGridWidget* hourGrid() const { return m_grid; }

    // Rebuilds from the controller's state.
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<CalendarBaseController> m_controller;
    CalendarOpen m_onOpen;
    CalendarCreate m_onCreate;
    qreal m_bottomInset;
    QDateTime m_now;
    QTimer* m_clock = nullptr;
    QWidget* m_strip = nullptr;
    QScrollArea* m_allDayArea = nullptr;
    QWidget* m_allDay = nullptr;
    QScrollArea* m_scroll = nullptr;
    CalendarHourGridWidget* m_grid = nullptr;
    qreal m_initialOffset = 0;
    bool m_offsetApplied = false;
};

}  // namespace shared
