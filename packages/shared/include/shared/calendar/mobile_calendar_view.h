#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "shared/calendar/calendar_base_controller.h"
#include "shared/calendar/mobile_calendar_time_grid_widget.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace shared {

// One entry of the agenda under the month grid: times, a colour bar, the
// title, a meta line and a cancelled or waiting-for-reply badge.
class MobileAgendaCardWidget : public QWidget {
    Q_OBJECT
public:
    MobileAgendaCardWidget(CalendarEntryViewItem entry, std::function<void()> onTap, QWidget* parent = nullptr);

    const CalendarEntryViewItem& entry() const { return m_entry; }
    // The meta line: source label, location and guest count joined by " · ".
    static QString metaText(const CalendarEntryViewItem& entry);
    QLabel* badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CalendarEntryViewItem m_entry;
    std::function<void()> m_onTap;
    QLabel* m_badge = nullptr;
};

// The month view: a grid of five or six weeks with coloured dots, and the
// agenda of the cursor day below it, in one scrolling column.
class MobileCalendarMonthWidget : public QWidget {
    Q_OBJECT
public:
    MobileCalendarMonthWidget(CalendarBaseController* controller, CalendarOpen onOpen, qreal bottomInset,
                              QWidget* parent = nullptr);

    // The dot colours of a day's entries (at most three, distinct, in order).
    static QList<QColor> dotColors(const CalendarEntries& entries) { return calendarDotColors(entries); }

    QWidget* grid() const { return m_grid; }
    // The grid cell of `day`, in grid coordinates (empty when not shown).
    QRect cellRect(const QDate& day) const;
    int rows() const;
    QLabel* agendaHeader() const { return m_agendaHeader; }
    QList<MobileAgendaCardWidget*> agendaCards() const;
    QLabel* nothingPlanned() const { return m_nothing; }

    void rebuild();

private:
    QPointer<CalendarBaseController> m_controller;
    CalendarOpen m_onOpen;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_grid = nullptr;
    QLabel* m_agendaHeader = nullptr;
    QLabel* m_nothing = nullptr;
    QWidget* m_agenda = nullptr;
    QVBoxLayout* m_agendaLayout = nullptr;
};

// The phone calendar: month, week and day tabs over the month view or the time grid.
class MobileCalendarView : public QWidget {
    Q_OBJECT
public:
    MobileCalendarView(CalendarBaseController* controller, CalendarOpen onOpen, CalendarCreate onCreate,
                       qreal bottomInset, QWidget* parent = nullptr);

    QWidget* tabs() const { return m_tabs; }
    // The rectangle of the tab of `view` inside tabs().
    QRect tabRect(CalendarView view) const;
    MobileCalendarMonthWidget* monthWidget() const { return qobject_cast<MobileCalendarMonthWidget*>(m_content); }
    MobileCalendarTimeGridWidget* timeGrid() const { return qobject_cast<MobileCalendarTimeGridWidget*>(m_content); }

private:
    void showView(CalendarView view);

    QPointer<CalendarBaseController> m_controller;
    CalendarOpen m_onOpen;
    CalendarCreate m_onCreate;
    qreal m_bottomInset;
    QWidget* m_tabs = nullptr;
    QWidget* m_content = nullptr;
};

}  // namespace shared
