#pragma once

#include <functional>

#include <QPointer>
#include <QStaticText>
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
    // "Cancelled", "Waiting for your reply", or "" without a badge.
    const QString& badgeText() const { return m_badge; }
    // The title's and the meta line's lines at this width, as painted.
    int titleLineCount() const;
    int metaLineCount() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The card's texts laid out once per width; painted from here.
    struct Texts {
        int width = -1;
        QStaticText start;  // the start, or "All day"
        QStaticText end;
        QStaticText title;
        QStaticText meta;
        QStaticText badge;
        qreal height = 0;
    };
    const Texts& textsAt(int width) const;

    CalendarEntryViewItem m_entry;
    std::function<void()> m_onTap;
    QString m_meta;
    QString m_badge;
    QColor m_badgeText;
    QColor m_badgeFill;
    mutable Texts m_texts;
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
