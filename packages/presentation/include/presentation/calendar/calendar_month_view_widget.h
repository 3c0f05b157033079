#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "presentation/calendar/calendar_controller.h"

class QPushButton;

namespace presentation {

// How many of a month cell's entries are listed, and whether the "more"
// link follows, for a cell whose inner height is `innerHeight`.
struct MonthCellFit {
    int listed = 0;
    bool more = false;

    bool operator==(const MonthCellFit&) const = default;
};

// The month view of the desktop calendar: the weekday header and six weeks
// of day cells, painted in one widget. A cell lists as many of its day's
// entries as fit and a "more" link to the day; its label opens the day; a
// chip selects its entry.
class CalendarMonthViewWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHeaderHeight = 32;
    static constexpr qreal kLabelRow = 30;
    static constexpr qreal kLineHeight = 22;
    static constexpr qreal kChipHeight = 20;
    static constexpr qreal kInner = 4;
    static constexpr int kMostListed = 99;

    explicit CalendarMonthViewWidget(CalendarController* controller, QWidget* parent = nullptr);

    // n = floor((H - 30) / 22) clamped to 0..99; when the day has more
    // entries than n, n - 1 are listed and the link follows.
    static MonthCellFit fit(qreal innerHeight, int entries);

    const QList<QDate>& days() const { return m_days; }
    // The cell of grid day `i` (0..41).
    QRectF cellRect(int i) const;
    QRectF labelRect(int i) const;
    QRectF chipRect(int i, int row) const;
    QRectF moreRect(int i) const;
    const shared::CalendarEntries& entriesOf(int i) const { return m_entries[i]; }
    MonthCellFit fitOf(int i) const;
    // The label of grid day `i`: "d MMM" on the first of a month, else the day.
    QString labelOf(int i) const;

    void rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* e) override;

private:
    QPointer<CalendarController> m_controller;
    QList<QDate> m_days;
    QList<shared::CalendarEntries> m_entries;
    QDate m_today;
    int m_month = 0;
};

// The left column of the desktop calendar: the title with the new-meeting
// button, the mini month and the rows of the sources that can be hidden.
class CalendarSidebarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 248;
    static constexpr qreal kMiniDay = 28;
    static constexpr qreal kMiniRow = 32;
    static constexpr qreal kSourceRow = 34;

    CalendarSidebarWidget(CalendarController* controller, std::function<void()> onNewMeeting,
                          QWidget* parent = nullptr);

    QPushButton* newMeetingButton() const { return m_new; }
    QWidget* miniMonth() const { return m_mini; }
    QPushButton* previousMonth() const { return m_previous; }
    QPushButton* nextMonth() const { return m_next; }
    // The mini month's title as shown.
    QString miniTitle() const;
    // The seven weekday names of the mini month.
    QStringList weekdayNames() const;
    // Day `i` (0..41) of the mini month and its circle, in miniMonth() coordinates.
    QDate miniDay(int i) const;
    QRectF miniDayRect(int i) const;
    // How day `i` is drawn.
    enum class DayLook { today, cursor, week, plain };
    DayLook lookOf(int i) const;
    bool hasDot(int i) const;
    // The rows of the crm and team sources, in that order.
    QList<QWidget*> sourceRows() const { return m_sourceRows; }

private:
    QPointer<CalendarController> m_controller;
    std::function<void()> m_onNewMeeting;
    QPushButton* m_new = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QWidget* m_mini = nullptr;
    QList<QWidget*> m_sourceRows;
};

}  // namespace presentation
