#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QDate>
#include <QList>
#include <QSet>

#include "shared/calendar/calendar_dates.h"
#include "shared/calendar/calendar_entry_view_item.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace shared {

using CalendarEntries = QList<CalendarEntryViewItem>;

// The controller every calendar screen runs on. A feature supplies only
// fetchEvents; the base keeps the entries of the cursor's six-week window
// loaded, moves between days, weeks and months, and answers the views'
// questions (which entries fall on a day).
//
//     class MeetingsCalendar : public CalendarBaseController {
//         QCoro::Task<std::optional<CalendarEntries>> fetchEvents(QDateTime from, QDateTime to) override;
//     };
class CalendarBaseController : public BaseGetXController {
    Q_OBJECT
public:
    explicit CalendarBaseController(QObject* parent = nullptr);

    Rx<CalendarView> view{CalendarView::day};
    Rx<QDate> cursor;
    Rx<QDate> miniMonth;
    Rx<QSet<CalendarSource>> hiddenSources;
    Rx<std::optional<CalendarEntryViewItem>> selected;
    RxList<CalendarEntryViewItem> entries;
    Rx<bool> loading{false};

    // The entries of [from, to): local midnight of a Monday and 42 days later,
    // in any order; none when loading failed (the entries then stay as they are).
    virtual QCoro::Task<std::optional<CalendarEntries>> fetchEvents(QDateTime from, QDateTime to) = 0;

    // Loads the window of the cursor. The most recent load wins; an older
    // answer that arrives later is dropped. Completes when applied or dropped.
    virtual QCoro::Task<> loadEvents();
    // Drops any pending load and empties the entries.
    void clearEvents();

    void setView(CalendarView view);
    const std::optional<CalendarEntryViewItem>& select(std::optional<CalendarEntryViewItem> entry);
    void openDay(const QDate& day);
    void goToday();
    // Moves into the month of `month`, keeping the cursor's day clamped to its length.
    void pickMonth(const QDate& month);
    void stepMonth(int delta);
    void stepMiniMonth(int delta);
    void toggleSource(CalendarSource source);
    // Sets the cursor to `date`, the mini-month to its month, and clears the selection.
    void moveTo(const QDate& date);

    // The visible entries starting on `day`: all-day ones first, then by start.
    CalendarEntries entriesOn(const QDate& day) const;
    bool hasEntries(const QDate& day) const;
    // entriesOn for each of `days`, in one pass over the entries.
    QList<CalendarEntries> entriesOnDays(const QList<QDate>& days) const;

    QDate today() const;
    QDate weekStart() const { return calendar::mondayOf(cursor()); }
    QDate rangeStart() const { return calendar::rangeStart(cursor()); }
    // The seven days of the cursor's week in week view, else the cursor alone.
    QList<QDate> visibleDays() const;
    QList<QDate> monthGrid() const { return calendar::monthGrid(cursor()); }

    static bool sameDay(const QDate& a, const QDate& b) { return calendar::sameDay(a, b); }

    // The start of the window last requested (none before the first load).
    const std::optional<QDate>& loadedFrom() const { return m_loadedFrom; }

    void onInit() override;
    void onClose() override;

private:
    std::optional<QDate> m_loadedFrom;
    int m_loadSeq = 0;
    common::Subscription m_cursorWorker;
};

}  // namespace shared
