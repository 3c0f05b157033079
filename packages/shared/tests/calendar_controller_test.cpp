/*
 * Checks how a calendar controller turns cursor moves into load requests and turns the answers
 * into the entries it shows. The fake controller records each request in order, and a test answers
 * one by its index whenever it likes, so late and reordered answers can be played through. Request
 * 0 is the load for today that starts with the controller, which is why the first move to another
 * month is request 1. Views, filters and selection are then checked on the same controller state.
 */
#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "testing/await.h"

using namespace shared;
using calendar_test::allDay;
using calendar_test::at;
using calendar_test::timed;

class CalendarControllerTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        controller = Controllers::put(std::make_unique<FakeCalendarController>());
    }

    // Takes the index in order of request and throws if no such request was made. An empty
    // optional stands for a failed load, while an empty list is a successful load with no entries.
    // The flush lets the controller take the answer before the test goes on.
    void answer(std::size_t request, std::optional<CalendarEntries> entries) {
        controller->requests.at(request).answer.complete(std::move(entries));
        testing_support::flushEvents();
    }

    FakeCalendarController* controller = nullptr;
};

TEST_F(CalendarControllerTest, StartsOnTodayAndLoadsItsWindow) {
    const QDate today = QDate::currentDate();
    EXPECT_EQ(controller->view(), CalendarView::day);
    EXPECT_EQ(controller->cursor(), today);
    EXPECT_EQ(controller->miniMonth(), QDate(today.year(), today.month(), 1));
    ASSERT_EQ(controller->requests.size(), 1u);
    const QDate from = calendar::rangeStart(today);
    EXPECT_EQ(controller->requests[0].from, from.startOfDay());
    // The window spans six full weeks, 42 days, whatever the length of the month.
    EXPECT_EQ(controller->requests[0].to, from.addDays(42).startOfDay());
    EXPECT_TRUE(controller->loading());

    answer(0, CalendarEntries{timed("a", today.startOfDay().addSecs(3600 * 9), 30)});
    EXPECT_FALSE(controller->loading());
    EXPECT_EQ(controller->entries().size(), 1);
}

TEST_F(CalendarControllerTest, MovesInsideTheWindowLoadNothingAndAnotherMonthLoadsOnce) {
    controller->moveTo(QDate(2024, 5, 3));
    ASSERT_EQ(controller->requests.size(), 2u);
    // 1 May 2024 is a Wednesday, so the window starts on the Monday before it, 29 April.
    EXPECT_EQ(controller->requests[1].from, QDate(2024, 4, 29).startOfDay());
    controller->moveTo(QDate(2024, 5, 20));
    // Both moves stay in May and share its window, and the second doesn't even change the cursor,
    // so the count must stay at two.
    controller->moveTo(QDate(2024, 5, 20));
    EXPECT_EQ(controller->requests.size(), 2u);

    controller->stepMonth(1);
    EXPECT_EQ(controller->cursor(), QDate(2024, 6, 20));
    ASSERT_EQ(controller->requests.size(), 3u);
    EXPECT_EQ(controller->requests[2].from, QDate(2024, 5, 27).startOfDay());
    // 1 June 2024 is a Saturday, which puts the start on Monday 27 May; 42 days later is 8 July.
    EXPECT_EQ(controller->requests[2].to, QDate(2024, 7, 8).startOfDay());
}

TEST_F(CalendarControllerTest, TheLatestLoadWinsWhateverTheOrderOfAnswers) {
    controller->moveTo(QDate(2024, 5, 3));
    ASSERT_EQ(controller->requests.size(), 2u);
    answer(1, CalendarEntries{timed("second", at(2024, 5, 3, 10), 30)});
    EXPECT_FALSE(controller->loading());

    // This request is older than the one already answered, so its entries must be dropped instead
    // of replacing "second".
    answer(0, CalendarEntries{timed("first", at(2024, 5, 3, 10), 30)});
    ASSERT_EQ(controller->entries().size(), 1);
    EXPECT_EQ(controller->entries().at(0).id, "second");

    // Reverse order: the newer answer arrives first, loading stays on until it does.
    controller->loadEvents();
    controller->loadEvents();
    ASSERT_EQ(controller->requests.size(), 4u);
    // An empty list from the older of the two loads would wipe the shown entry if it were
    // accepted; it must neither do that nor end the loading state.
    answer(2, CalendarEntries{});
    EXPECT_TRUE(controller->loading());
    EXPECT_EQ(controller->entries().size(), 1);
    answer(3, std::nullopt);  // a failed load keeps what is shown
    EXPECT_FALSE(controller->loading());
    EXPECT_EQ(controller->entries().at(0).id, "second");
}

TEST_F(CalendarControllerTest, ClearingDropsAPendingLoad) {
    controller->clearEvents();
    EXPECT_FALSE(controller->loading());
    EXPECT_FALSE(controller->loadedFrom().has_value());
    // Clearing makes the running request stale, so its answer must not bring entries back.
    answer(0, CalendarEntries{timed("late", at(2024, 5, 3, 10), 30)});
    EXPECT_TRUE(controller->entries().isEmpty());
    EXPECT_FALSE(controller->loading());

    // With nothing loaded any move of the cursor loads again.
    controller->moveTo(controller->cursor().addDays(1));
    EXPECT_EQ(controller->requests.size(), 2u);
}

TEST_F(CalendarControllerTest, MonthStepsClampTheDay) {
    controller->moveTo(QDate(2024, 5, 31));
    // April has no 31st, so the day falls back to the 30th.
    controller->stepMonth(-1);
    EXPECT_EQ(controller->cursor(), QDate(2024, 4, 30));
    controller->moveTo(QDate(2024, 2, 29));
    controller->stepMonth(1);
    // Leaving 29 February keeps day 29; being on the last day of a month doesn't carry over to the
    // last day of the next.
    EXPECT_EQ(controller->cursor(), QDate(2024, 3, 29));
    EXPECT_EQ(controller->miniMonth(), QDate(2024, 3, 1));
    // Only the year and month of the argument count: the cursor's day 29 is kept and then cut to
    // 28, as February 2023 is shorter.
    controller->pickMonth(QDate(2023, 2, 1));
    EXPECT_EQ(controller->cursor(), QDate(2023, 2, 28));

    // Three months back from February 2023 crosses the year to November 2022. Browsing the small
    // month leaves the cursor alone.
    controller->stepMiniMonth(-3);
    EXPECT_EQ(controller->miniMonth(), QDate(2022, 11, 1));
    EXPECT_EQ(controller->cursor(), QDate(2023, 2, 28));
}

TEST_F(CalendarControllerTest, EntriesOfADayFollowHiddenSourcesAndOrder) {
    const QDate day(2024, 5, 3);
    controller->moveTo(day);
    // The entries are given out of order on purpose, so the result shows the controller's own
    // sorting.
    answer(1, CalendarEntries{
                  timed("crm-late", at(2024, 5, 3, 15), 30, CalendarSource::crm),
                  timed("work-early", at(2024, 5, 3, 9), 30),
                  allDay("birthday", day),
                  timed("night", at(2024, 5, 3, 23), 120),
                  timed("other-day", at(2024, 5, 4, 9), 30),
              });
    auto ids = [&](const QDate& d) {
        QStringList out;
        for (const auto& e : controller->entriesOn(d)) out << e.id;
        return out;
    };
    // The all-day entry comes first, then the timed ones by start: 9, 15 and 23 o'clock.
    EXPECT_EQ(ids(day), (QStringList{"birthday", "work-early", "crm-late", "night"}));
    // An entry past midnight belongs only to the day it starts on.
    EXPECT_EQ(ids(day.addDays(1)), QStringList{"other-day"});

    controller->toggleSource(CalendarSource::crm);
    controller->toggleSource(CalendarSource::birthdays);
    EXPECT_EQ(ids(day), (QStringList{"work-early", "night"}));
    // With all three sources hidden, both days count as empty although their entries are still
    // loaded.
    controller->toggleSource(CalendarSource::work);
    EXPECT_FALSE(controller->hasEntries(day));
    EXPECT_FALSE(controller->hasEntries(day.addDays(1)));
    controller->toggleSource(CalendarSource::work);
    controller->toggleSource(CalendarSource::crm);
    EXPECT_TRUE(controller->hasEntries(day.addDays(1)));
    // A second toggle shows a source again. Birthdays were toggled only once and so stay hidden.
    EXPECT_EQ(ids(day), (QStringList{"work-early", "crm-late", "night"}));
    // Filtering works on entries already loaded and must not cause a request.
    EXPECT_EQ(controller->requests.size(), 2u);
}

TEST_F(CalendarControllerTest, NavigationClearsTheSelection) {
    const auto entry = timed("x", at(2024, 5, 3, 10), 30);
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"setView", [&] { controller->setView(CalendarView::week); }},
        {"moveTo", [&] { controller->moveTo(QDate(2024, 5, 6)); }},
        {"goToday", [&] { controller->goToday(); }},
        {"openDay", [&] { controller->openDay(QDate(2024, 5, 9)); }},
    };
    for (const Step& s : steps) {
        // Selects again before each step, so a step can't pass on a selection that an earlier one
        // cleared.
        EXPECT_EQ(controller->select(entry), entry);
        s.run();
        EXPECT_FALSE(controller->selected().has_value()) << s.name;
    }
    // The first step set the week view; after openDay, the last step, the day view must be back.
    EXPECT_EQ(controller->view(), CalendarView::day);
    EXPECT_EQ(controller->cursor(), QDate(2024, 5, 9));
}

TEST_F(CalendarControllerTest, VisibleDaysAreTheWeekInWeekViewElseTheCursor) {
    controller->moveTo(QDate(2024, 5, 1));
    EXPECT_EQ(controller->visibleDays(), QList<QDate>{QDate(2024, 5, 1)});
    controller->setView(CalendarView::month);
    // The month view also gives just the cursor's day here; the days it lays out come from
    // monthGrid().
    EXPECT_EQ(controller->visibleDays(), QList<QDate>{QDate(2024, 5, 1)});
    controller->setView(CalendarView::week);
    const QList<QDate> days = controller->visibleDays();
    ASSERT_EQ(days.size(), 7);
    // The week runs from Monday to Sunday around Wednesday 1 May, so it begins in April.
    EXPECT_EQ(days.first(), QDate(2024, 4, 29));
    EXPECT_EQ(days.last(), QDate(2024, 5, 5));
    EXPECT_EQ(controller->weekStart(), QDate(2024, 4, 29));
    EXPECT_EQ(controller->monthGrid().first(), QDate(2024, 4, 29));
}

TEST_F(CalendarControllerTest, ClosingStopsTheCursorWorker) {
    controller->onClose();
    // 2030 lies far outside the loaded window and would normally need a load, so a count still at
    // one shows that the cursor is no longer followed after closing.
    controller->moveTo(QDate(2030, 1, 1));
    EXPECT_EQ(controller->requests.size(), 1u);
}
