/*
 * Keeps the calendar's observable state and loads its entries one date window at a time. Starting
 * up loads the first window and then listens to the cursor, so navigation merely moves the cursor
 * and a fetch follows when that leaves the loaded window. The day queries filter the loaded
 * entries by the hidden sources when they are read, so hiding a source needs no fetch.
 */
#include "shared/calendar/calendar_base_controller.h"

#include <algorithm>

#include "common/guard.h"

namespace shared {

CalendarBaseController::CalendarBaseController(QObject* parent)
    : BaseGetXController(parent),
      cursor(QDate::currentDate()),
      miniMonth(calendar::firstOfMonth(QDate::currentDate())) {}

void CalendarBaseController::onInit() {
    BaseGetXController::onInit();
    loadEvents();
    m_cursorWorker = cursor.listen(
        [this](const QDate& day) {
            // loadEvents() records its window before it waits, so further moves inside that window
            // do not start a second fetch.
            if (calendar::rangeStart(day) != m_loadedFrom) loadEvents();
        },
        this);
}

void CalendarBaseController::onClose() {
    m_cursorWorker.cancel();
    BaseGetXController::onClose();
}

QCoro::Task<> CalendarBaseController::loadEvents() {
    auto alive = common::guard(this);
    // Marks this load as the newest. If load 2 starts while load 1 waits, load 1 comes back to
    // find 2 instead of 1 and drops its result, leaving the loading flag to load 2.
    const int generation = ++m_loadSeq;
    const QDate from = rangeStart();
    m_loadedFrom = from;
    loading.set(true);
    const QDate to = calendar::dateFromFields(from.year(), from.month(), from.day() + calendar::kWindowDays);
    std::optional<CalendarEntries> result = co_await fetchEvents(from.startOfDay(), to.startOfDay());
    if (!alive || m_loadSeq != generation) co_return;
    // A fetch without a result keeps the entries already shown; the loading flag is cleared either
    // way.
    if (result) entries.assignAll(std::move(*result));
    loading.set(false);
}

void CalendarBaseController::clearEvents() {
    // Makes a load still under way discard its result, which would otherwise refill the cleared
    // list. That load then no longer resets the flag, so it is done here.
    ++m_loadSeq;
    m_loadedFrom.reset();
    entries.clear();
    loading.set(false);
}

void CalendarBaseController::setView(CalendarView v) {
    view.set(v);
    selected.set(std::nullopt);
}

const std::optional<CalendarEntryViewItem>& CalendarBaseController::select(std::optional<CalendarEntryViewItem> entry) {
    selected.set(std::move(entry));
    return selected();
}

void CalendarBaseController::openDay(const QDate& day) {
    view.set(CalendarView::day);
    moveTo(day);
}

void CalendarBaseController::goToday() { moveTo(today()); }

void CalendarBaseController::pickMonth(const QDate& month) { moveTo(calendar::moveIntoMonth(cursor(), month)); }

void CalendarBaseController::stepMonth(int delta) {
    // The month may fall outside 1 to 12: a step back from January passes 0, and dateFromFields
    // has to carry it into the previous December.
    pickMonth(calendar::dateFromFields(cursor().year(), cursor().month() + delta, 1));
}

void CalendarBaseController::stepMiniMonth(int delta) {
    miniMonth.set(calendar::dateFromFields(miniMonth().year(), miniMonth().month() + delta, 1));
}

void CalendarBaseController::toggleSource(CalendarSource source) {
    hiddenSources.update([source](QSet<CalendarSource>& hidden) {
        // remove() returns false when the source was not hidden, and only then is it added.
        if (!hidden.remove(source)) hidden.insert(source);
    });
}

void CalendarBaseController::moveTo(const QDate& date) {
    // Setting the cursor can start a load through the listener from onInit().
    cursor.set(date);
    miniMonth.set(calendar::firstOfMonth(date));
    selected.set(std::nullopt);
}

CalendarEntries CalendarBaseController::entriesOn(const QDate& day) const { return entriesOnDays({day}).first(); }

QList<CalendarEntries> CalendarBaseController::entriesOnDays(const QList<QDate>& days) const {
    QList<CalendarEntries> result(days.size());
    const QSet<CalendarSource>& hidden = hiddenSources();
    for (const CalendarEntryViewItem& e : entries()) {
        if (hidden.contains(e.source)) continue;
        // An entry counts for the day it starts on, even if it lasts longer; one that starts on
        // none of the days gives -1 and is left out.
        const qsizetype at = days.indexOf(e.startsAt.date());
        if (at >= 0) result[at].append(e);
    }
    for (CalendarEntries& day : result) {
        // All-day entries come first, then the others by start time; the stable sort keeps the
        // loaded order among equals.
        std::stable_sort(day.begin(), day.end(), [](const CalendarEntryViewItem& a, const CalendarEntryViewItem& b) {
            if (a.isAllDay() != b.isAllDay()) return a.isAllDay();
            return a.startsAt < b.startsAt;
        });
    }
    return result;
}

bool CalendarBaseController::hasEntries(const QDate& day) const {
    const QSet<CalendarSource>& hidden = hiddenSources();
    return std::any_of(entries().begin(), entries().end(), [&](const CalendarEntryViewItem& e) {
        return !hidden.contains(e.source) && e.startsAt.date() == day;
    });
}

QDate CalendarBaseController::today() const { return QDate::currentDate(); }

QList<QDate> CalendarBaseController::visibleDays() const {
    // Views other than the week cover just the cursor's day here.
    if (view() != CalendarView::week) return {cursor()};
    const QDate monday = weekStart();
    QList<QDate> days;
    for (int i = 0; i < 7; ++i) days.append(calendar::dateFromFields(monday.year(), monday.month(), monday.day() + i));
    return days;
}

}  // namespace shared
