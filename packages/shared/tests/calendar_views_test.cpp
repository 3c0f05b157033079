/*
 * Drives the phone calendar's widgets with real mouse clicks and reads back what they show and
 * what they tell the controller. `CalendarViewsTest` registers a fake controller that answers each
 * load at once with the sample week, builds the view in a hidden-parent window of phone size and
 * records opened entries and requested start times. `CalendarEventSheetTest` needs no controller
 * and feeds the sheet single entries with answer callbacks. Widgets finish part of their work in
 * the event loop, so events are flushed before results are read.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "calendar_fixture.h"
#include "screenshot.h"
#include "shared/calendar/calendar_bar_widgets.h"
#include "shared/calendar/calendar_chip_widget.h"
#include "shared/calendar/mobile_calendar_view.h"
#include "shared/calendar/mobile_event_sheet.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "shared/widgets/scroll/thin_scroll_bar_style.h"
#include "testing/await.h"

using namespace shared;
using calendar_test::at;
using calendar_test::timed;

namespace {

const QDate kMonday(2024, 4, 29);  // the week of 29 April to 5 May 2024

void click(QWidget* widget, QPointF pos) { QTest::mouseClick(widget, Qt::LeftButton, {}, pos.toPoint()); }

}  // namespace

// Shared set-up: the controller stands on Wednesday 1 May 2024 in the sample week. A test picks
// the view on the controller first and then calls `showCalendar`.
class CalendarViewsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ThinScrollBarStyle::install();  // as the program's start-up does
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        auto made = std::make_unique<FakeCalendarController>();
        // Set before the controller is handed over, so loads started by registering it or by
        // `moveTo` find their answer ready.
        made->autoAnswer = true;
        made->autoEntries = calendar_test::sampleWeek(kMonday);
        // Ownership goes to the registry here; the fixture keeps a plain pointer for the tests.
        controller = Controllers::put(std::move(made));
        controller->moveTo(kMonday.addDays(2));
        testing_support::flushEvents();
    }
    void TearDown() override {
        // The widgets go first: the view was given the controller pointer and callbacks that write
        // into this fixture, so it must not outlive either.
        m_root.reset();
        QLocale::setDefault(QLocale::system());
        FrameworkTest::TearDown();
    }

    // A phone-sized window holding the calendar view.
    MobileCalendarView* showCalendar() {
        m_root = std::make_unique<QWidget>();
        m_root->resize(390, 844);
        auto* view = new MobileCalendarView(
            controller, [this](const CalendarEntryViewItem& e) { opened << e.id; },
            [this](const QDateTime& t) { created << t; }, 20, m_root.get());
        view->setGeometry(0, 0, 390, 844);
        m_root->show();
        testing_support::flushEvents();
        return view;
    }

    // Not owned. It is valid from `SetUp` until the framework's `TearDown`.
    FakeCalendarController* controller = nullptr;
    QStringList opened;
    QList<QDateTime> created;
    std::unique_ptr<QWidget> m_root;
};

TEST_F(CalendarViewsTest, WeekGridLaysOutTheWeekAndHandsOutTaps) {
    controller->setView(CalendarView::week);
    MobileCalendarView* view = showCalendar();
    MobileCalendarTimeGridWidget* grid = view->timeGrid();
    ASSERT_NE(grid, nullptr);
    // A fixed time keeps the now line in the same place whenever the test runs.
    grid->setNow(QDateTime(kMonday.addDays(2), QTime(13, 30)));
    EXPECT_EQ(grid->hourHeight(), units::h(88));
    CalendarHourGridWidget* hours = grid->hourGrid();
    ASSERT_EQ(hours->days().size(), 7);
    EXPECT_EQ(hours->days().first(), kMonday);
    EXPECT_TRUE(grid->allDayBand()->isVisible());

    // Monday: the review 10:00-11:30 and the client call 10:30-11:30 share a cluster of two.
    const QList<CalendarPlaced>& monday = hours->placed(0);
    int reviewIndex = -1;
    // `placed` is in layout order, and each item's `index` leads back into `timed` for the same
    // day. The position found here is the one `blockRect` expects, not the index of the entry.
    for (int i = 0; i < monday.size(); ++i) {
        if (hours->timed(0)[monday[i].index].id == "review") reviewIndex = i;
    }
    ASSERT_GE(reviewIndex, 0);
    EXPECT_EQ(monday[reviewIndex].cols, 2);
    EXPECT_EQ(monday[reviewIndex].col, 0);

    // Tapping the review opens it; tapping the empty 14:00 of Friday 3 May asks to create there.
    click(hours, hours->blockRect(0, reviewIndex).center());
    EXPECT_EQ(opened, QStringList{"review"});
    const QRectF friday = hours->columnRect(4);
    // The tap is at 14:30 and the entry is offered at 14:00: the start is the beginning of the
    // tapped hour. Friday's stand-up and its 22:00 entry leave this spot free.
    click(hours, QPointF(friday.center().x(), 14.5 * hours->hourHeight()));
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0], QDateTime(QDate(2024, 5, 3), QTime(14, 0)));
    // The Friday release night runs past midnight: drawn to the end of Friday only.
    bool lateOnFriday = false;
    // The flag stays false when the entry is not found, so a missing block fails too.
    for (const CalendarPlaced& p : hours->placed(4)) {
        if (hours->timed(4)[p.index].id == "late") lateOnFriday = p.end == 1440;
    }
    EXPECT_TRUE(lateOnFriday);
    // The two hours after midnight are not placed on Saturday, which would otherwise have a second
    // block.
    EXPECT_TRUE(hours->placed(5).size() == 1);  // Saturday has only the gym

    saveScreenshot(m_root.get(), "calendar_week");

    // Tapping Thursday in the strip opens that day in day view, in the same grid.
    auto* strip = grid->strip();
    // In week view the strip leaves the width of the hour axis free on the left and shares the
    // rest among seven days. 3.5 day widths in is the middle of the fourth day, Thursday.
    const qreal dayWidth = (strip->width() - CalendarHourGridWidget::kAxisWidth) / 7.0;
    click(strip, QPointF(CalendarHourGridWidget::kAxisWidth + 3.5 * dayWidth, strip->height() / 2.0));
    EXPECT_EQ(controller->view(), CalendarView::day);
    EXPECT_EQ(controller->cursor(), QDate(2024, 5, 2));
    // The grid is changed in place and not replaced, so `hours`, taken before the switch, still
    // shows the current days.
    EXPECT_EQ(view->timeGrid(), grid);
    EXPECT_EQ(grid->hourHeight(), units::h(112));
    EXPECT_EQ(hours->days(), QList<QDate>{QDate(2024, 5, 2)});
}

TEST_F(CalendarViewsTest, DayViewStripSelectsDaysAndTheBandFollowsAllDayEntries) {
    controller->setView(CalendarView::day);
    MobileCalendarView* view = showCalendar();
    MobileCalendarTimeGridWidget* grid = view->timeGrid();
    ASSERT_NE(grid, nullptr);
    grid->setNow(QDateTime(kMonday.addDays(2), QTime(13, 30)));
    // Wednesday has the birthday: the band shows.
    EXPECT_TRUE(grid->allDayBand()->isVisible());
    // Scrolls 08:00 to the top so that the picture shows the working hours.
    grid->scroll()->verticalScrollBar()->setValue(qRound(8 * grid->hourHeight()));
    saveScreenshot(m_root.get(), "calendar_day");

    auto* strip = grid->strip();
    // In day view the strip has no axis gap, only a small margin on both sides, so the day width
    // is worked out differently from the week test.
    const qreal left = units::w(4);
    const qreal dayWidth = (strip->width() - 2 * left) / 7.0;
    click(strip, QPointF(left + 0.5 * dayWidth, strip->height() / 2.0));
    EXPECT_EQ(controller->view(), CalendarView::day);
    EXPECT_EQ(controller->cursor(), kMonday);
    // Monday has no all-day entry. The band depends on the days shown, not on the loaded week,
    // which still holds the birthday.
    EXPECT_FALSE(grid->allDayBand()->isVisible());

    // The now line follows the clock's minute ticks.
    grid->setNow(QDateTime(kMonday, QTime(9, 1)));
    EXPECT_EQ(grid->now().time(), QTime(9, 1));
    // Milliseconds: one tick a minute.
    EXPECT_EQ(grid->clock()->interval(), 60'000);
    EXPECT_TRUE(grid->clock()->isActive());
}

TEST_F(CalendarViewsTest, GridOpensOneHourBeforeNowAtMostAtSeven) {
    controller->setView(CalendarView::week);
    MobileCalendarView* view = showCalendar();
    MobileCalendarTimeGridWidget* grid = view->timeGrid();
    // No time is set on the grid here, so it opens by the real clock and the expected value has to
    // come from the same clock.
    const int hour = QTime::currentTime().hour();
    // The hour before now, held between 0 and 7: at 05:xx it is 4, at 16:xx it is 7, just after
    // midnight 0.
    const int expected = qRound(qBound(0, hour - 1, 7) * grid->hourHeight());
    EXPECT_NEAR(grid->scroll()->verticalScrollBar()->value(), expected, 1);
}

TEST_F(CalendarViewsTest, MonthViewShowsRowsDotsAndTheAgenda) {
    controller->setView(CalendarView::month);
    MobileCalendarView* view = showCalendar();
    MobileCalendarMonthWidget* month = view->monthWidget();
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->rows(), 5);  // May 2024 starts on Wednesday: 29 April to 2 June
    EXPECT_EQ(month->agendaHeader()->text(), "WEDNESDAY, 1 MAY");
    // Birthday, stand-up at 09:00, demo at 13:00 and the cancelled visit at 15:00. The fixture
    // adds the visit before the demo, so the agenda does its own sorting, and cancelled entries
    // stay listed.
    ASSERT_EQ(month->agendaCards().size(), 4);  // birthday first, then by start
    EXPECT_EQ(month->agendaCards()[0]->entry().id, "birthday");
    EXPECT_EQ(month->agendaCards()[1]->entry().id, "standup-2");
    EXPECT_FALSE(month->nothingPlanned()->isVisible());
    saveScreenshot(m_root.get(), "calendar_month");

    QTest::mouseClick(month->agendaCards()[1], Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{"standup-2"});

    // A day without entries; then a grey day of the previous month moves there.
    click(month->grid(), month->cellRect(QDate(2024, 5, 12)).center());
    EXPECT_EQ(controller->cursor(), QDate(2024, 5, 12));
    EXPECT_TRUE(month->nothingPlanned()->isVisible());
    EXPECT_TRUE(month->agendaCards().isEmpty());
    // Counted just before the click, so that only the load caused by changing month is measured.
    const std::size_t loads = controller->requests.size();
    click(month->grid(), month->cellRect(QDate(2024, 4, 29)).center());
    EXPECT_EQ(controller->cursor(), QDate(2024, 4, 29));
    // Going from May to April needs another window of days and so one new load.
    EXPECT_EQ(controller->requests.size(), loads + 1);
    // April 2024 starts on a Monday and its 30 days also take five rows.
    EXPECT_EQ(month->rows(), 5);

    // Tabs switch views.
    click(view->tabs(), view->tabRect(CalendarView::week).center());
    EXPECT_EQ(controller->view(), CalendarView::week);
    EXPECT_NE(view->timeGrid(), nullptr);
}

TEST_F(CalendarViewsTest, DotsAreDistinctColoursInEntryOrderAtMostThree) {
    const QDateTime t = at(2024, 5, 1, 9);
    // Four different sources for three dots: the last one, personal, is left out.
    const CalendarEntries four{timed("a", t, 30, CalendarSource::work), timed("b", t, 30, CalendarSource::crm),
                               timed("c", t, 30, CalendarSource::team), timed("d", t, 30, CalendarSource::personal)};
    EXPECT_EQ(MobileCalendarMonthWidget::dotColors(four),
              (QList<QColor>{calendarSourceColor(CalendarSource::work), calendarSourceColor(CalendarSource::crm),
                             calendarSourceColor(CalendarSource::team)}));
    // Both cancelled entries are grey whatever their source, so they share one dot. The third is
    // the same source as the second but not cancelled and gets its own colour.
    const CalendarEntries cancelled{timed("a", t, 30, CalendarSource::crm, {.isCanceled = true}),
                                    timed("b", t, 30, CalendarSource::work, {.isCanceled = true}),
                                    timed("c", t, 30, CalendarSource::work)};
    EXPECT_EQ(MobileCalendarMonthWidget::dotColors(cancelled),
              (QList<QColor>{CalendarColors::cancelledGrey, calendarSourceColor(CalendarSource::work)}));
}

TEST_F(CalendarViewsTest, AgendaCardMetaAndBadges) {
    auto e = timed("x", at(2024, 5, 1, 9), 30, CalendarSource::crm, {.location = "Room 4"});
    // The text takes the number from `guestCount`; the guest list of this entry is empty.
    e.guestCount = 3;
    EXPECT_EQ(MobileAgendaCardWidget::metaText(e), "CRM meetings · Room 4 · 3 guests");
    MobileAgendaCardWidget plain(e, {});
    EXPECT_EQ(plain.badgeText(), "");
    e.needsReply = true;
    MobileAgendaCardWidget waiting(e, {});
    EXPECT_EQ(waiting.badgeText(), "Waiting for your reply");
    // `needsReply` is still set, so this shows that "Cancelled" takes precedence over the waiting
    // badge.
    e.isCanceled = true;
    MobileAgendaCardWidget cancelled(e, {});
    EXPECT_EQ(cancelled.badgeText(), "Cancelled");
    // The badge's row adds to the card's height.
    EXPECT_GT(waiting.heightForWidth(360), plain.heightForWidth(360));
}

TEST_F(CalendarViewsTest, AgendaCardTextsWrapToTheCardsWidth) {
    auto e = timed("x", at(2024, 5, 1, 9), 30, CalendarSource::crm, {.location = "Northwind Studio, room 2"});
    e.title = QStringLiteral("Quarterly review of the website relaunch with the whole Northwind team");
    MobileAgendaCardWidget card(e, {});
    // A card has no fixed height; whoever places it asks for the height at a width and then sets
    // both. The line counts read below belong to the width last set.
    card.resize(360, card.heightForWidth(360));
    const int wideTitle = card.titleLineCount();
    const int wideHeight = card.heightForWidth(360);
    card.resize(200, card.heightForWidth(200));
    EXPECT_GT(card.titleLineCount(), wideTitle);
    EXPECT_GE(card.metaLineCount(), 1);
    // The narrower card is taller by the lines its texts gained, and the same width answers the same height.
    EXPECT_GT(card.heightForWidth(200), wideHeight);
    // Asked while the card is 200 wide: the answer depends on the width passed in, not on the
    // present size or an earlier call.
    EXPECT_EQ(card.heightForWidth(360), wideHeight);
}

TEST_F(CalendarViewsTest, MonthPickerMarksTheChosenAndTheCurrentMonth) {
    using Look = CalendarMonthPickerSheet::MonthLook;
    const QDate today = QDate::currentDate();
    // A year that is never today's, so the chosen month and the current month cannot be the same
    // cell and each look can be checked by itself.
    const QDate initial(today.year() == 2024 ? 2023 : 2024, 3, 10);
    CalendarMonthPickerSheet picker(initial);
    EXPECT_EQ(picker.lookOf(3), Look::chosen);
    QTest::mouseClick(picker.nextYear(), Qt::LeftButton);
    EXPECT_EQ(picker.year(), initial.year() + 1);
    // March is no longer marked: the choice is a month of one year, not the same month in all
    // years. The year shown may be the current one, so today's month is allowed for.
    for (int m = 1; m <= 12; ++m) {
        const bool current = picker.year() == today.year() && m == today.month();
        EXPECT_EQ(picker.lookOf(m), current ? Look::current : Look::plain) << m;
    }
    QTest::mouseClick(picker.previousYear(), Qt::LeftButton);
    EXPECT_EQ(picker.lookOf(3), Look::chosen);
    picker.setYear(today.year());
    EXPECT_EQ(picker.lookOf(today.month()),
              today.month() == 3 && today.year() == initial.year() ? Look::chosen : Look::current);
}

TEST_F(CalendarViewsTest, MonthBarStepsAndPicksMonths) {
    // The month picker opens inside this window, and the search below looks for it there.
    openWindow(390, 844);
    CalendarMonthBar bar(controller);
    EXPECT_EQ(bar.monthButton()->text(), "May 2024");
    // Down goes to the next month and up to the previous one, from 1 May to 1 June and then twice
    // back to 1 April.
    QTest::mouseClick(bar.downButton(), Qt::LeftButton);
    EXPECT_EQ(controller->cursor(), QDate(2024, 6, 1));
    QTest::mouseClick(bar.upButton(), Qt::LeftButton);
    QTest::mouseClick(bar.upButton(), Qt::LeftButton);
    EXPECT_EQ(controller->cursor(), QDate(2024, 4, 1));
    EXPECT_EQ(bar.monthButton()->text(), "April 2024");

    QTest::mouseClick(bar.monthButton(), Qt::LeftButton);
    // The sheet does not have to be there when the click returns, so events are run until it
    // exists and is visible. A click before that could miss it.
    CalendarMonthPickerSheet* picker = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        picker = m_window->findChild<CalendarMonthPickerSheet*>();
        return picker && picker->isVisible();
    }));
    QTest::mouseClick(picker->monthButton(9), Qt::LeftButton);
    // The choice may reach the controller after the click has returned as well, so the cursor is
    // waited for and not read at once.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return controller->cursor() == QDate(2024, 9, 1); }));
}

TEST_F(CalendarViewsTest, RefreshButtonCannotStartASecondLoad) {
    CalendarRefreshButton refresh(controller);
    // Switched off only now, after the loads of `SetUp`, so the next load stays open until the
    // test completes it.
    controller->autoAnswer = false;
    const std::size_t before = controller->requests.size();
    QTest::mouseClick(refresh.button(), Qt::LeftButton);
    EXPECT_EQ(controller->requests.size(), before + 1);
    // The button shows its state through its object name, which the test reads instead of
    // comparing icons.
    EXPECT_EQ(refresh.button()->objectName(), "calendarRefreshBusy");
    // The first load is still open, so this click must leave the count unchanged.
    QTest::mouseClick(refresh.button(), Qt::LeftButton);
    EXPECT_EQ(controller->requests.size(), before + 1);
    controller->requests.back().answer.complete(CalendarEntries{});
    // Completing the answer lets the waiting load go on; the events are run before the button's
    // name is read again.
    testing_support::flushEvents();
    EXPECT_EQ(refresh.button()->objectName(), "calendarRefresh");
}

TEST_F(CalendarViewsTest, ChipsWaitingForAReplyAreStripedAndOutlined) {
    auto e = timed("x", at(2024, 5, 1, 9), 30, CalendarSource::crm, {.needsReply = true});
    e.title = "Quarterly review";
    CalendarChipWidget chip(e, {}, true, 26);
    // Sized by hand because the chip is in no layout; `grab` paints it without a window.
    chip.resize(160, 26);
    const QImage image = chip.grab().toImage();
    // The ring in the crm colour at the left edge's middle, stripes of the soft colour inside.
    const QColor edge = image.pixelColor(1, 13);
    // The outline is smoothed, so an exact match is not required. The crm green is 123, which lets
    // 44 to 202 pass. The soft colour has red 227, so the limit of 160 for red tells the outline
    // from the fill.
    EXPECT_LT(std::abs(edge.green() - calendarSourceColor(CalendarSource::crm).green()), 80);
    EXPECT_LT(edge.red(), 160);
    bool softSeen = false;
    // Stripes alternate, so any single pixel may lie between two of them. The scan runs along one
    // row near the top and stops at the first pixel that is exactly the soft colour.
    for (int x = 3; x < 40 && !softSeen; ++x)
        softSeen = image.pixelColor(x, 3) == calendarSourceSoftColor(CalendarSource::crm);
    EXPECT_TRUE(softSeen);
    EXPECT_EQ(chip.toolTip(), "Quarterly review");
}

// ------------------------------------------------------------------ sheet

class CalendarEventSheetTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        FrameworkTest::TearDown();
    }

    // A work meeting on 1 May 2024 at 10:00 with seven guests and a reminder of 15 minutes. Seven
    // is more than the sheet lists, so its limit shows in the results; the count passed below must
    // match the names.
    static CalendarEntryViewItem meeting(int minutes, CalendarEntryOptions options = {}) {
        QList<CalendarGuest> guests;
        for (const char* n :
             {"Ana Pop", "Mihai Ionescu", "Elena Rusu", "Victor Luca", "Irina Dobre", "Dan Marin", "Sorin Enache"})
            guests << CalendarGuest{QString::fromLatin1(n), std::nullopt};
        return CalendarEntryViewItem("m", "Design review", at(2024, 5, 1, 10), at(2024, 5, 1, 10).addSecs(minutes * 60),
                                     CalendarSource::work, 7, guests, true, 15, {}, std::move(options));
    }
};

TEST_F(CalendarEventSheetTest, TimeTextsAndDurations) {
    EXPECT_EQ(MobileEventSheet::timeText(meeting(45)), "10:00 – 10:45 · 45 min");
    EXPECT_EQ(MobileEventSheet::timeText(meeting(90)), "10:00 – 11:30 · 90 min");
    // The length follows the same rule as `durationText`: 120 minutes become "2 h", while 90 stay
    // in minutes.
    EXPECT_EQ(MobileEventSheet::timeText(meeting(120)), "10:00 – 12:00 · 2 h");
    EXPECT_EQ(MobileEventSheet::timeText(calendar_test::allDay("b", QDate(2024, 5, 1))), "All day");
}

TEST_F(CalendarEventSheetTest, RowsFollowTheEntry) {
    MobileEventSheet sheet(
        meeting(90, {.canRespond = true, .location = "Room 4"}), [] {},
        [](CalendarRsvp) -> QCoro::Task<bool> { co_return true; });
    // One row each for time, place, source, guests and reminder. Of the seven guests the first
    // four are named, and the avatars below stop at four too.
    EXPECT_EQ(sheet.rowTexts(),
              (QStringList{"Wednesday, 1 May\n10:00 – 11:30 · 90 min", "Room 4", "Work",
                           "Ana Pop, Mihai Ionescu, Elena Rusu, Victor Luca", "Reminder 15 minutes before"}));
    EXPECT_EQ(sheet.findChildren<UserAvatarWidget*>().size(), 4);
    sheet.resize(390, sheet.sizeHint().height());
    sheet.show();
    testing_support::flushEvents();
    saveScreenshot(&sheet, "calendar_event_sheet");
    ASSERT_NE(sheet.joinButton(), nullptr);
    EXPECT_EQ(sheet.joinButton()->text(), "Join");
    EXPECT_NE(sheet.rsvpButton(CalendarRsvp::accepted), nullptr);

    // Every reason to offer buttons is set, so their absence below is due to the cancellation
    // alone. The empty comment leaves plain "Cancelled" as the first row.
    auto cancelled = meeting(60, {.canRespond = true, .isOrganizer = true, .isCanceled = true, .cancelComment = ""});
    cancelled.reminderMinutes = 0;
    MobileEventSheet gone(
        cancelled, [] {}, [](CalendarRsvp) -> QCoro::Task<bool> { co_return true; });
    EXPECT_EQ(gone.rowTexts().first(), "Cancelled");
    // The notice, the time, the source and the guests; the entry has no place either.
    EXPECT_EQ(gone.rowTexts().size(), 4);  // no reminder row
    EXPECT_EQ(gone.joinButton(), nullptr);
    EXPECT_EQ(gone.rsvpButton(CalendarRsvp::accepted), nullptr);
    EXPECT_TRUE(gone.findChild<QLabel*>("calendarSheetTitle")->font().strikeOut());

    // A CRM entry without an answer callback shows no answers; the organizer starts the meeting.
    MobileEventSheet crm(meeting(60, {.canRespond = true, .isOrganizer = true}), [] {}, {});
    // `canRespond` alone is not enough: without a callback to send an answer the buttons are not
    // made.
    EXPECT_EQ(crm.rsvpButton(CalendarRsvp::accepted), nullptr);
    EXPECT_EQ(crm.joinButton()->text(), "Start meeting");
}

TEST_F(CalendarEventSheetTest, AnswersAreSentOnceAndRestoredOnFailure) {
    openWindow(390, 844);
    // Completed by hand later, which holds the answer in flight while the test clicks again.
    common::Completer<bool> reply;
    QList<CalendarRsvp> sent;
    // Kept without a parent for now. The search in the window below then finds only the sheet made
    // by `open`.
    auto* sheet = new MobileEventSheet(meeting(90, {.canRespond = true, .response = CalendarRsvp::accepted}), {},
                                       [&](CalendarRsvp a) -> QCoro::Task<bool> {
                                           sent << a;
                                           co_return co_await reply.future();
                                       });
    int joins = 0;
    // `open` shows its own sheet in the window and returns a task that ends when that sheet is
    // closed, so the test must close it before waiting.
    auto sheetTask = MobileEventSheet::open(
        meeting(90, {.canRespond = true, .location = "Room 4"}), [&] { ++joins; },
        [](CalendarRsvp) -> QCoro::Task<bool> { co_return true; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        auto* shown = m_window->findChild<MobileEventSheet*>();
        return shown && shown->isVisible();
    }));
    auto* shown = m_window->findChild<MobileEventSheet*>();
    QTest::mouseClick(shown->joinButton(), Qt::LeftButton);
    EXPECT_EQ(joins, 1);
    QTest::mouseClick(shown->closeButton(), Qt::LeftButton);
    // The task can only be moved, not copied, hence `std::move`.
    testing_support::await(std::move(sheetTask));

    sheet->setParent(m_window.get());
    sheet->show();
    QTest::mouseClick(sheet->rsvpButton(CalendarRsvp::accepted), Qt::LeftButton);  // already the answer
    EXPECT_TRUE(sent.isEmpty());
    // From here the callback is suspended on `reply`, so the sheet is busy until the test
    // completes it.
    QTest::mouseClick(sheet->rsvpButton(CalendarRsvp::declined), Qt::LeftButton);
    QTest::mouseClick(sheet->rsvpButton(CalendarRsvp::tentative), Qt::LeftButton);  // busy: ignored
    EXPECT_EQ(sent, QList<CalendarRsvp>{CalendarRsvp::declined});
    EXPECT_TRUE(sheet->busy());
    // The new answer is shown at once, before the reply arrives.
    EXPECT_EQ(sheet->answer(), CalendarRsvp::declined);
    // False means the answer was not accepted: the sheet goes back to the answer it had before the
    // click and a message appears at the top.
    reply.complete(false);
    testing_support::flushEvents();
    EXPECT_FALSE(sheet->busy());
    EXPECT_EQ(sheet->answer(), CalendarRsvp::accepted);
    ASSERT_NE(TopSnackBar::current(), nullptr);
    // Deleted here although the window is now its parent: the callback refers to `sent` and
    // `reply`, which end with this function, while the window belongs to the fixture. Deleting a
    // child also takes it out of its parent, so it is not deleted twice.
    delete sheet;
}
