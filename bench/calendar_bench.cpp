// The calendar's week view with 500 entries: the overlap layout alone, and
// the whole grid rebuilt from the controller and painted offscreen; the
// desktop calendar's week grid and month view with 500 meetings laid out and
// painted. One frame is 16 ms.
//
// The desktop week's blocks copy their rounded shapes (source colour, soft
// body or stripes) from pictures drawn once per size and colours, since the
// raster engine hands any fill of more than about 96 spans to its thread
// pool, and draw their texts laid out once. On the shared 8-core machine
// (load 17 to 23), wall and CPU time a round, before and after in turn:
// desktop week before 26.8, 28.4 and 29.8 ms (CPU 17.4, 13.9, 13.3), after
// 6.3, 5.0 and 17.0 ms (CPU 5.0, 3.8, 5.6; the 17 ms a run where other
// processes held the core); the month, untouched, 10.2 to 22 ms by the
// clock, 7.9 to 9.9 ms CPU in the same runs. The same machine quiet (load
// 2.5), two runs each: desktop week before 13.9 and 12.4 ms (CPU 13.5,
// 12.1), after 5.4 and 5.3 ms (CPU 5.0, 5.0); the month 6.5 to 9.2 ms.
//
// The CRM calendar's 2,000 meetings: the mapping of a reply to entries has a
// budget of 5 ms, their month painted one frame. The mapping converts the
// times through one QTimeZone for the reply: through the local-time spec each
// conversion had the C library look at /etc/localtime again, and the mapping
// took 11.7 ms; after, 5.1 ms (load 22) to 6.9 ms (load 30) on the shared
// 15-core machine. The month of those meetings painted in a phone window
// took 30 to 42 ms at the same loads, most of it the agenda under the grid,
// whose cards held five labels and a styled badge each (48 cards here); with
// each card painting its texts, laid out once per width, 4.3 ms (load 16).
#include <benchmark/benchmark.h>

#include <random>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "crm/pages/calendar/crm_calendar_controller.h"
#include "presentation/calendar/calendar_controller.h"
#include "presentation/calendar/calendar_month_view_widget.h"
#include "presentation/calendar/calendar_time_grid_widget.h"
#include "shared/calendar/calendar_base_controller.h"
#include "shared/calendar/calendar_time_grid_layout.h"
#include "shared/calendar/mobile_calendar_time_grid_widget.h"
#include "shared/calendar/mobile_calendar_view.h"
#include "shared/theme/screen_scale.h"
#include "testing/benchmark_main.h"

namespace {

using namespace shared;

constexpr int kEntries = 500;
const QDate kMonday(2024, 5, 6);

// 500 entries of one week: starts from 07:00 to 20:45 in quarter hours,
// 15 minutes to 2 hours long, every source, some waiting for a reply or cancelled.
CalendarEntries weekOfEntries() {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> day(0, 6);
    std::uniform_int_distribution<int> quarter(7 * 4, 20 * 4 + 3);
    std::uniform_int_distribution<int> length(1, 8);
    std::uniform_int_distribution<int> source(0, 4);
    std::uniform_int_distribution<int> flag(0, 9);
    CalendarEntries out;
    out.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const QDateTime start(kMonday.addDays(day(random)), QTime(0, 0).addSecs(quarter(random) * 15 * 60));
        const QDateTime end = start.addSecs(length(random) * 15 * 60);
        CalendarEntryOptions options;
        options.needsReply = flag(random) == 0;
        options.isCanceled = flag(random) == 0;
        out.append(CalendarEntryViewItem(QStringLiteral("e%1").arg(i),
                                         QStringLiteral("Meeting number %1 with the team").arg(i), start, end,
                                         kCalendarSources[source(random)], i % 6, {}, false, 0, {}, options));
    }
    return out;
}

class BenchCalendar : public CalendarBaseController {
public:
    QCoro::Task<std::optional<CalendarEntries>> fetchEvents(QDateTime, QDateTime) override { co_return std::nullopt; }
};

void BM_WeekOverlapLayout(benchmark::State& state) {
    BenchCalendar controller;
    controller.entries.assignAll(weekOfEntries());
    const qreal hour = units::h(calendar::kWeekHourUnits);
    for (auto _ : state) {
        int blocks = 0;
        for (int d = 0; d < 7; ++d) {
            CalendarEntries timed = controller.entriesOn(kMonday.addDays(d));
            blocks += int(calendar::layOutColumn(timed, hour).size());
        }
        benchmark::DoNotOptimize(blocks);
    }
}

// Rebuilds the week grid from the controller (entries of each day, layout)
// and paints the whole 24-hour grid, not only the part a window shows.
void BM_WeekRebuildAndPaintWholeGrid(benchmark::State& state) {
    BenchCalendar controller;
    controller.moveTo(kMonday);
    controller.setView(CalendarView::week);
    MobileCalendarTimeGridWidget grid(&controller, {}, {}, 0);
    grid.resize(390, 844);
    grid.setNow(QDateTime(kMonday.addDays(2), QTime(13, 30)));
    CalendarHourGridWidget* hours = grid.hourGrid();
    hours->resize(390, hours->height());
    QImage image(hours->size(), QImage::Format_ARGB32_Premultiplied);
    const CalendarEntries entries = weekOfEntries();
    for (auto _ : state) {
        controller.entries.assignAll(entries);  // rebuilds the strip, band and grid
        QPainter painter(&image);
        hours->render(&painter);
    }
    state.counters["gridHeight"] = hours->height();
}

// What a phone window shows: the rebuild and one viewport of the grid.
void BM_WeekRebuildAndPaintViewport(benchmark::State& state) {
    BenchCalendar controller;
    controller.moveTo(kMonday);
    controller.setView(CalendarView::week);
    MobileCalendarTimeGridWidget grid(&controller, {}, {}, 0);
    grid.resize(390, 844);
    grid.show();
    QApplication::processEvents();
    const CalendarEntries entries = weekOfEntries();
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        controller.entries.assignAll(entries);
        QPainter painter(&image);
        grid.render(&painter);
    }
}

// Shows `view` over `controller` at `size`, then in each round hands the
// controller `entries` (which rebuilds the view) and paints the view.
void rebuildAndPaint(benchmark::State& state, CalendarBaseController& controller, QWidget& view, QSize size,
                     const CalendarEntries& entries) {
    view.resize(size);
    view.show();
    QApplication::processEvents();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        controller.entries.assignAll(entries);
        QPainter painter(&image);
        view.render(&painter);
    }
}

// The desktop week of 500 meetings: the rebuild from the controller (entries
// of each day, layout) and the paint of the headers, the all-day row and
// what a 1280 by 820 window shows of the hour grid.
void BM_DesktopWeekLayOutAndPaint(benchmark::State& state) {
    presentation::CalendarController controller;
    controller.moveTo(kMonday);
    controller.setView(CalendarView::week);
    presentation::CalendarTimeGridWidget grid(&controller);
    rebuildAndPaint(state, controller, grid, QSize(1032, 764), weekOfEntries());
}

// A desktop month view of 500 entries spread over its six weeks, rebuilt and painted.
void BM_DesktopMonthLayOutAndPaint(benchmark::State& state) {
    presentation::CalendarController controller;
    controller.moveTo(kMonday);
    controller.setView(CalendarView::month);
    presentation::CalendarMonthViewWidget month(&controller);
    CalendarEntries entries = weekOfEntries();
    const QDate first = controller.monthGrid().first();
    for (int i = 0; i < entries.size(); ++i) {
        const qint64 length = entries[i].startsAt.secsTo(*entries[i].endsAt);
        entries[i].startsAt = QDateTime(first.addDays(i % 42), entries[i].startsAt.time());
        entries[i].endsAt = entries[i].startsAt.addSecs(length);
    }
    rebuildAndPaint(state, controller, month, QSize(1032, 708), entries);
}

// 2,000 CRM meetings over the six weeks of May 2025's grid, as the service
// sends them: two attendees and a participant each, most with a web address
// and a place, every tenth canceled, every fifteenth all day.
QList<crm_domain::CrmMeetingEntity> crmMeetings() {
    const QDate first(2025, 4, 28);
    QList<crm_domain::CrmMeetingEntity> out;
    out.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        crm_domain::CrmMeetingEntity m;
        m.id = 5000 + i;
        m.title = QStringLiteral("Client visit %1").arg(i);
        const QDate day = first.addDays(i % 42);
        m.startsAt = common::DateTime::local(day.year(), day.month(), day.day(), 8 + i % 10, (i % 4) * 15);
        m.endsAt = m.startsAt.addSeconds(45 * 60);
        m.isAllDay = i % 15 == 0;
        m.status = i % 10 == 0 ? QStringLiteral("canceled") : QStringLiteral("scheduled");
        if (i % 3) m.location = QStringLiteral("Northwind Studio, room 2");
        if (i % 4) m.onlineMeetingUrl = QStringLiteral("https://meet.quorvel.test/visit-%1").arg(i);
        m.attendees = {{.name = QStringLiteral("Radu Ionescu"), .photoUrl = QStringLiteral("https://img.test/r.png")},
                       {.name = QStringLiteral("mara.enache@northwind.test")}};
        m.participants = {{.user = {.id = QStringLiteral("7"), .name = QStringLiteral("Lee Moran")}}};
        out << m;
    }
    return out;
}

// The CRM calendar's mapping of a reply of 2,000 meetings to its entries
// (budget 5 ms).
void BM_CrmMeetingsMapped(benchmark::State& state) {
    const QList<crm_domain::CrmMeetingEntity> meetings = crmMeetings();
    for (auto _ : state) {
        CalendarEntries entries = crm::CrmCalendarController::entriesOf(meetings);
        benchmark::DoNotOptimize(entries.data());
    }
}

// The CRM calendar's month of those 2,000 meetings, handed to its controller
// and painted in a phone window: the grid's dots and the day's agenda
// (budget 16 ms).
void BM_CrmMeetingsMonthPainted(benchmark::State& state) {
    crm::CrmCalendarController controller;
    controller.moveTo(QDate(2025, 5, 14));
    controller.setView(CalendarView::month);
    MobileCalendarView view(&controller, {}, {}, 0);
    rebuildAndPaint(state, controller, view, QSize(420, 860), crm::CrmCalendarController::entriesOf(crmMeetings()));
    state.counters["agenda"] = view.monthWidget() ? double(view.monthWidget()->agendaCards().size()) : 0;
}

BENCHMARK(BM_WeekOverlapLayout)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WeekRebuildAndPaintWholeGrid)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WeekRebuildAndPaintViewport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DesktopWeekLayOutAndPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DesktopMonthLayOutAndPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CrmMeetingsMapped)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CrmMeetingsMonthPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return testing_support::runBenchmarks<QApplication>(argc, argv);
}
