// The desktop calendar page, the unread meetings card and the phone
// calendar tab driven with real clicks: the toolbar, the three views, the
// peek card's buttons, answers from the unread card, the debounced reload
// of the card and the phone tab's one controller. Saves pictures of each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "calendar_fixture.h"
#include "presentation/calendar/calendar_month_view_widget.h"
#include "presentation/calendar/calendar_page.h"
#include "presentation/calendar/calendar_time_grid_widget.h"
#include "presentation/calendar/mobile_calendar_page.h"
#include "presentation/calendar/unread_meetings_list.h"
#include "shared/calendar/calendar_bar_widgets.h"
#include "shared/calendar/mobile_calendar_view.h"
#include "shared/theme/motion.h"
#include "testing/layout_checks.h"

namespace calendar_test {
namespace {

using namespace presentation;
using namespace std::chrono_literals;
using shared::CalendarView;
using tasks_test::click;
using tasks_test::saveScreenshot;

// Turns the desktop's animations on for a test and returns to the program's
// own reading after it.
class DesktopAnimations {
public:
    DesktopAnimations() { set(true); }
    ~DesktopAnimations() { shared::motion::setAnimationsDisabled(std::nullopt); }
    static void set(bool on) { shared::motion::setAnimationsDisabled(!on); }
};

class CalendarPageTest : public CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        const QDate today = QDate::currentDate();
        review = meetingJson("rv", "Design review", QDateTime(today, QTime(15, 0)), 60, "none",
                             Json{{"location", "Room 4"}});
        server.on("GET", kMeetings, [this, today](const RecordedRequest& r) {
            if (r.query.hasQueryItem("unread")) return FakeReply::json(200, unread);
            Json sync = meetingJson("sy", "Design sync", QDateTime(today, QTime(9, 30)), 30);
            Json budget = meetingJson("bc", "Budget check-in", QDateTime(today, QTime(11, 0)), 60);
            Json vendor = meetingJson("vc", "Vendor call", QDateTime(today, QTime(11, 30)), 60, std::nullopt,
                                      Json{{"created_by", userJson(kMe, "Ana")}});
            return FakeReply::json(200, Json::array({sync, budget, vendor, review}));
        });
        server.on("POST", rsvpPath("rv"), FakeReply::empty(204));
    }

    CalendarPage* openPage(int width = tasks_test::kDesktopWidth) {
        openWindow(width, 820);
        auto* page = new CalendarPage(m_navigator);
        page->setGeometry(m_navigator->rect());
        page->show();
        EXPECT_TRUE(
            waitFor([&] { return page->controller()->entries().size() == 4 && !page->controller()->loading(); }));
        testing_support::flushEvents();
        return page;
    }

    Json review;
    Json unread = Json::array();
};

TEST_F(CalendarPageTest, TheToolbarMovesByMonthsAndSwitchesViews) {
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("ro")));
    CalendarPage* page = openPage();
    CalendarController* c = page->controller();
    c->openDay(QDate(2025, 1, 31));
    const QString month = page->monthButton()->text();
    EXPECT_TRUE(month.startsWith(u'I')) << "the toolbar's month is capitalised: " << month.toStdString();
    EXPECT_EQ(page->sidebar()->miniTitle(), QStringLiteral("ianuarie 2025"))
        << "the mini month writes it as the locale does";
    for (const QString& name : page->sidebar()->weekdayNames()) EXPECT_LE(name.size(), 2);
    EXPECT_EQ(page->nextButton()->toolTip(), QStringLiteral("Februarie 2025"));

    // The arrows step a month in day view too, the day clamped to the month.
    click(page->nextButton());
    EXPECT_EQ(c->cursor(), QDate(2025, 2, 28));
    EXPECT_EQ(c->view(), CalendarView::day);
    click(page->previousButton());
    EXPECT_EQ(c->cursor(), QDate(2025, 1, 28));
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));

    for (CalendarView v : {CalendarView::month, CalendarView::week, CalendarView::day}) {
        click(page->viewButton(v));
        EXPECT_EQ(c->view(), v);
        int current = 0;
        for (CalendarView w : {CalendarView::month, CalendarView::week, CalendarView::day})
            current += page->viewButton(w)->property("current").toBool();
        EXPECT_EQ(current, 1);
        EXPECT_EQ(page->monthView() != nullptr, v == CalendarView::month);
        EXPECT_EQ(page->timeGrid() != nullptr, v != CalendarView::month);
    }
    click(page->todayButton());
    EXPECT_EQ(c->cursor(), QDate::currentDate());
}

// A click on a segment leaves no focus mark on it; the keyboard reaches each
// toolbar button, in the order they stand, and the ring shows on it.
TEST_F(CalendarPageTest, TheToolbarTakesTheKeysWithTheRingAndAClickLeavesNoMark) {
    CalendarPage* page = openPage();
    page->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return page->window()->isActiveWindow(); }));
    QPushButton* week = page->viewButton(CalendarView::week);
    click(week);
    EXPECT_EQ(page->controller()->view(), CalendarView::week);
    EXPECT_FALSE(week->hasFocus());
    const QList<QPushButton*> order = {page->todayButton(),
                                       page->monthButton(),
                                       page->previousButton(),
                                       page->nextButton(),
                                       page->viewButton(CalendarView::month),
                                       week,
                                       page->viewButton(CalendarView::day)};
    for (QPushButton* button : order) layout_checks::expectFocusRingShows(button, button->parentWidget());
    page->todayButton()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(order[i]->hasFocus()) << order[i]->objectName().toStdString();
    }
    saveScreenshot(page->window(), QStringLiteral("calendar_toolbar_focused_day"));
    // Space on the focused segment picks it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(page->controller()->view(), CalendarView::day);
}

TEST_F(CalendarPageTest, TheMonthArrowsShowTheirTooltipsAfterHalfASecond) {
    CalendarPage* page = openPage();
    page->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return page->window()->isActiveWindow(); }));
    for (QPushButton* arrow : {page->previousButton(), page->nextButton()}) {
        // The application waits as long as the hovered widget's style asks.
        EXPECT_EQ(arrow->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, arrow), 500);
        QToolTip::hideText();
        ASSERT_TRUE(waitFor([] { return !QToolTip::isVisible(); }));
        QElapsedTimer hovered;
        QTest::mouseMove(arrow, arrow->rect().center() + QPoint(1, 0));
        QTest::mouseMove(arrow, arrow->rect().center());
        hovered.start();
        ASSERT_TRUE(waitFor([&] { return QToolTip::isVisible() && QToolTip::text() == arrow->toolTip(); }))
            << arrow->objectName().toStdString();
        // Right after one tooltip the next one shows at once, as Qt does.
        if (arrow == page->previousButton()) EXPECT_GE(hovered.elapsed(), 450);
        QTest::mouseMove(page->monthButton());
    }
    QToolTip::hideText();
}

TEST_F(CalendarPageTest, TheRaisedSegmentSlidesToTheChosenViewInAHundredAndFiftyMilliseconds) {
    DesktopAnimations animations;
    CalendarPage* page = openPage();
    QWidget* mark = page->viewMark();
    QPropertyAnimation* slide = page->viewSwitchAnimation();
    EXPECT_EQ(slide->duration(), 150);
    EXPECT_EQ(mark->geometry(), page->viewButton(page->controller()->view())->geometry());

    const struct {
        CalendarView view;
        bool animated;
    } cases[] = {
        {CalendarView::month, true},
        {CalendarView::day, true},
        {CalendarView::week, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.view));
        animations.set(k.animated);
        const int from = mark->x();
        const QRect to = page->viewButton(k.view)->geometry();
        ASSERT_NE(from, to.x());
        QSet<int> xs;
        // The longest wait between two steps: a loaded machine may sleep
        // through the whole slide, and then no step can fall inside it.
        QElapsedTimer clock;
        qint64 lastAt = 0;
        qint64 widestGap = 0;
        auto seen = QObject::connect(slide, &QVariantAnimation::valueChanged, mark, [&](const QVariant& v) {
            xs << v.toRect().x();
            widestGap = std::max(widestGap, clock.elapsed() - lastAt);
            lastAt = clock.elapsed();
        });
        clock.start();
        click(page->viewButton(k.view));
        EXPECT_EQ(slide->state() == QAbstractAnimation::Running, k.animated);
        ASSERT_TRUE(waitFor([&] { return slide->state() == QAbstractAnimation::Stopped; }));
        QObject::disconnect(seen);
        EXPECT_EQ(mark->geometry(), to);
        int between = 0;
        for (int x : xs) between += x > std::min(from, to.x()) && x < std::max(from, to.x());
        if (!k.animated)
            EXPECT_EQ(between, 0) << "the mark passes the places between only when animated";
        else if (widestGap < 50)
            EXPECT_GT(between, 0) << "the mark passes the places between when animated";
    }
    saveScreenshot(page->viewButton(CalendarView::week)->parentWidget(), "calendar_view_switch");
}

TEST_F(CalendarPageTest, TheViewsSelectEntriesAndThePeekCardShowsItsButtons) {
    CalendarPage* page = openPage();
    CalendarController* c = page->controller();
    c->goToday();
    click(page->viewButton(CalendarView::month));
    CalendarMonthViewWidget* month = page->monthView();
    ASSERT_TRUE(month);
    ASSERT_TRUE(waitFor([&] { return month->height() > 300; }));
    saveScreenshot(page, "calendar_desktop_month");
    const int todayIndex = int(month->days().indexOf(QDate::currentDate()));
    ASSERT_GE(todayIndex, 0);
    const MonthCellFit fit = month->fitOf(todayIndex);
    ASSERT_GT(fit.listed, 0);
    click(month, month->chipRect(todayIndex, 0).center().toPoint());
    ASSERT_TRUE(c->selected());
    EXPECT_EQ(c->selected()->title, month->entriesOf(todayIndex)[0].title);
    ASSERT_TRUE(page->peekCard());

    // Week view: the grid opens at 07:00; a block tap selects its entry.
    click(page->viewButton(CalendarView::week));
    EXPECT_FALSE(page->peekCard()) << "changing the view clears the selection";
    CalendarTimeGridWidget* grid = page->timeGrid();
    ASSERT_TRUE(grid);
    ASSERT_TRUE(waitFor([&] { return grid->height() > 300; }));
    EXPECT_EQ(grid->scroll()->verticalScrollBar()->value(), 364);
    saveScreenshot(page, "calendar_desktop_week");
    const int column = int(grid->days().indexOf(QDate::currentDate()));
    ASSERT_GE(column, 0);
    auto* hours = grid->hourGrid();
    int reviewBlock = -1;
    for (int i = 0; i < hours->placed(column).size(); ++i)
        if (hours->timed(column)[hours->placed(column)[i].index].title == "Design review") reviewBlock = i;
    ASSERT_GE(reviewBlock, 0);
    grid->scroll()->verticalScrollBar()->setValue(600);
    const int scrolled = grid->scroll()->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 364);
    click(hours, hours->blockRect(column, reviewBlock).center().toPoint());
    ASSERT_TRUE(page->peekCard());
    EXPECT_EQ(page->peekCard()->titleText(), "Design review");

    // Day view keeps the grid and its scroll position.
    click(page->viewButton(CalendarView::day));
    EXPECT_EQ(page->timeGrid(), grid);
    EXPECT_EQ(grid->scroll()->verticalScrollBar()->value(), scrolled);
    c->select(c->entriesOn(QDate::currentDate()).last());
    saveScreenshot(page, "calendar_desktop_day_peek");

    const auto entry = [&](const char* title) {
        for (const auto& e : c->entries())
            if (e.title == QLatin1String(title)) return e;
        return shared::CalendarEntryViewItem();
    };
    const struct {
        const char* title;
        QStringList buttons;
        QList<bool> filled;
        bool guests;
        bool location;
    } cases[] = {
        {"Design review",
         {"calendar_accept", "calendar_decline", "calendar_join", "calendar_open"},
         {true, false, false, false},
         true,
         false},
        {"Budget check-in", {"calendar_join", "calendar_open"}, {true, false}, true, false},
        {"Vendor call", {"meeting_start", "calendar_open"}, {true, false}, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.title);
        c->select(entry(k.title));
        CalendarPeekCardWidget* card = page->peekCard();
        ASSERT_TRUE(card);
        QStringList names;
        QList<bool> filled;
        for (QPushButton* b : card->buttons()) {
            names << b->objectName().mid(5);
            filled << CalendarPeekCardWidget::isFilled(b);
        }
        EXPECT_EQ(names, k.buttons);
        EXPECT_EQ(filled, k.filled);
        EXPECT_EQ(card->guestsLine() != nullptr, k.guests);
        EXPECT_EQ(card->locationLine() != nullptr, k.location);
        EXPECT_TRUE(card->dateText().contains(QStringLiteral(" – ")));
    }
    // An entry without an end is all day; a place has its line; without the
    // join flag only the open button is left.
    auto allDay = entry("Budget check-in");
    allDay.endsAt.reset();
    allDay.location = QStringLiteral("Room 4");
    allDay.canJoin = false;
    c->select(allDay);
    EXPECT_TRUE(page->peekCard()->dateText().endsWith(QStringLiteral("all day")));
    ASSERT_TRUE(page->peekCard()->locationLine());
    EXPECT_EQ(page->peekCard()->locationLine()->text(), "Room 4");
    EXPECT_EQ(page->peekCard()->buttons().size(), 1);
    // The open button closes the card with "coming soon".
    click(page->peekCard()->button("calendar_open"));
    EXPECT_FALSE(c->selected());
    EXPECT_EQ(snackBarText(), "Coming soon");
}

TEST_F(CalendarPageTest, TheSidebarHidesSourcesAndItsMiniMonthMovesTheCursor) {
    CalendarPage* page = openPage();
    CalendarController* c = page->controller();
    c->goToday();
    click(page->viewButton(CalendarView::month));
    ASSERT_TRUE(waitFor([&] { return page->monthView()->height() > 300; }));
    // A meeting of the CRM among the workspace's.
    auto crm = c->entries().first();
    crm.id = "crm-1";
    crm.title = "Client lunch";
    crm.source = shared::CalendarSource::crm;
    c->entries.add(crm);
    CalendarSidebarWidget* sidebar = page->sidebar();
    ASSERT_EQ(sidebar->sourceRows().size(), 2);
    const int day = int(page->monthView()->days().indexOf(crm.startsAt.date()));
    ASSERT_GE(day, 0);
    EXPECT_TRUE(titlesOf(page->monthView()->entriesOf(day)).contains("Client lunch"));
    click(sidebar->sourceRows()[0]);
    EXPECT_TRUE(c->hiddenSources().contains(shared::CalendarSource::crm));
    EXPECT_FALSE(titlesOf(page->monthView()->entriesOf(day)).contains("Client lunch"));
    EXPECT_EQ(page->monthView()->entriesOf(day).size(), c->entriesOn(crm.startsAt.date()).size());
    click(sidebar->sourceRows()[0]);
    EXPECT_TRUE(titlesOf(page->monthView()->entriesOf(day)).contains("Client lunch"));

    // The arrows move only the mini month; a day of another month moves the cursor and loads that month.
    const QDate cursor = c->cursor();
    click(sidebar->nextMonth());
    EXPECT_EQ(c->cursor(), cursor);
    EXPECT_EQ(c->miniMonth(), shared::calendar::firstOfMonth(cursor).addMonths(1));
    server.clearRequests();
    int target = -1;
    for (int i = 0; i < 42 && target < 0; ++i)
        if (sidebar->miniDay(i).month() == c->miniMonth().month() && sidebar->miniDay(i).day() == 15) target = i;
    ASSERT_GE(target, 0);
    click(sidebar->miniMonth(), sidebar->miniDayRect(target).center().toPoint());
    EXPECT_EQ(c->cursor(), sidebar->miniDay(target));
    EXPECT_EQ(sidebar->lookOf(target), CalendarSidebarWidget::DayLook::cursor);
    EXPECT_TRUE(waitFor([&] { return rangeRequests().size() == 1; }));
    // In week view the whole week of the cursor is tinted.
    click(page->viewButton(CalendarView::week));
    int tinted = 0;
    for (int i = 0; i < 42; ++i) tinted += sidebar->lookOf(i) == CalendarSidebarWidget::DayLook::week;
    EXPECT_EQ(tinted, 6 - (QDate::currentDate() >= c->weekStart() && QDate::currentDate() < c->weekStart().addDays(7)));
}

TEST_F(CalendarPageTest, AcceptingFromTheUnreadCardMarksItReadAndDecliningDoesNot) {
    unread = Json::array({meetingJson("rv", "Design review", QDateTime(QDate::currentDate(), QTime(15, 0)), 60, "none",
                                      Json{{"unread_count", 3}}),
                          meetingJson("ah", "All hands", QDateTime(QDate::currentDate().addDays(2), QTime(16, 0)), 60,
                                      "accepted", Json{{"unread_count", 150}}),
                          meetingJson("nc", "No chat", QDateTime(QDate::currentDate(), QTime(8, 0)), 60, "accepted",
                                      Json{{"conversation_id", nullptr}})});
    CalendarPage* page = openPage();
    UnreadMeetingsList* card = page->unreadMeetings();
    ASSERT_TRUE(waitFor([&] { return card->meetings().size() == 2; }))
        << "a meeting without a conversation is left out";
    EXPECT_TRUE(card->isVisible());
    saveScreenshot(page, "calendar_desktop_unread");

    const struct {
        const char* name;
        const char* button;
        int rsvpStatus;
        bool markedRead;
    } cases[] = {
        {"declined", "calendar_decline", 204, false},
        {"accepting fails", "calendar_accept", 400, false},
        {"accepted", "calendar_accept", 204, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        server.on("POST", rsvpPath("rv"), FakeReply::empty(k.rsvpStatus));
        server.clearRequests();
        click(card->rows(), card->rowRect(0).center().toPoint());
        ASSERT_TRUE(page->peekCard());
        EXPECT_TRUE(page->hasPendingRead());
        click(page->peekCard()->button(k.button));
        EXPECT_FALSE(page->peekCard());
        ASSERT_TRUE(waitFor([&] { return !server.requestsTo(rsvpPath("rv")).isEmpty(); }));
        // A refusal's snack bar slides in once the answer is there: the look
        // is taken when it has come to rest too.
        if (k.rsvpStatus != 204) EXPECT_TRUE(waitFor([] { return snackBarText() == "Your answer could not be sent"; }));
        // The card goes with its shadow: nothing of it stays over the unread card
        // once the unread card has come to rest.
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectNothingStale(page, "answering from the pop-over");
        EXPECT_FALSE(page->hasPendingRead());
        if (k.markedRead) {
            ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kReadAll).isEmpty(); }));
            EXPECT_EQ(server.requestsTo(kReadAll).first().json(), (Json{{"conversation_ids", {"c-rv"}}}));
            EXPECT_EQ(card->meetings().size(), 1);
        } else {
            testing_support::flushEvents();
            EXPECT_TRUE(server.requestsTo(kReadAll).isEmpty());
            EXPECT_EQ(card->meetings().size(), 2);
        }
        // The next case's look is not taken while this one's snack bar leaves.
        if (auto* snack = shared::TopSnackBar::current()) snack->removeNow();
    }
}

TEST_F(CalendarPageTest, TenChangesOfTheUnreadCountersCauseOneReload) {
    CalendarPage* page = openPage();
    UnreadMeetingsList* card = page->unreadMeetings();
    ASSERT_TRUE(waitFor([&] { return unreadRequests().size() == 1; }));
    EXPECT_FALSE(card->isVisible()) << "without unread meetings the card takes no room";
    server.clearRequests();
    for (int i = 0; i < 10; ++i) {
        conversation_domain::UnreadSummaryEntity summary;
        summary.total.totalUnread = i + 1;
        conversation::ConversationsController::unreadSummary().set(summary);
        testing_support::flushEvents();
        EXPECT_TRUE(card->reloadTimer()->isActive()) << "each change waits for the next";
    }
    EXPECT_TRUE(card->reloadTimer()->isActive());
    EXPECT_TRUE(unreadRequests().isEmpty());
    ASSERT_TRUE(waitFor([&] { return !card->reloadTimer()->isActive() && unreadRequests().size() == 1; }));
    testing_support::flushEvents();
    EXPECT_EQ(unreadRequests().size(), 1);
    const RecordedRequest r = unreadRequests().first();
    EXPECT_EQ(r.query.queryItemValue("unread"), "true");
    EXPECT_FALSE(r.query.hasQueryItem("from"));
}

TEST_F(CalendarPageTest, TheUnreadCardResizesInAFifthOfASecondFromTheTop) {
    unread = Json::array({meetingJson("rv", "Design review", QDateTime(QDate::currentDate(), QTime(15, 0)), 60, "none",
                                      Json{{"unread_count", 3}}),
                          meetingJson("ah", "All hands", QDateTime(QDate::currentDate().addDays(2), QTime(16, 0)), 60,
                                      "accepted", Json{{"unread_count", 150}})});
    server.on("POST", kReadAll, FakeReply::empty(204));
    DesktopAnimations animations;
    CalendarPage* page = openPage();
    UnreadMeetingsList* card = page->unreadMeetings();
    QVariantAnimation* resize = card->resizeAnimation();
    EXPECT_EQ(resize->duration(), 200);
    EXPECT_EQ(resize->easingCurve().type(), QEasingCurve::InOutQuad);
    ASSERT_TRUE(waitFor([&] { return card->meetings().size() == 2; }));
    ASSERT_TRUE(waitFor([&] { return resize->state() == QAbstractAnimation::Stopped; }));
    EXPECT_EQ(card->scroll()->height(), 2 * 60);
    const int top = card->mapTo(page, QPoint(0, 0)).y();

    // Each removal shrinks the list through the heights between; the last
    // one hides the card once it has shrunk.
    for (int left : {1, 0}) {
        SCOPED_TRACE(left);
        QSet<int> heights;
        auto seen = QObject::connect(resize, &QVariantAnimation::valueChanged, card,
                                     [&](const QVariant& v) { heights << v.toInt(); });
        testing_support::await(card->markRead(card->meetings().value().first()));
        EXPECT_EQ(resize->state(), QAbstractAnimation::Running);
        EXPECT_TRUE(card->isVisible()) << "the card stays while it shrinks";
        ASSERT_TRUE(waitFor([&] { return resize->state() == QAbstractAnimation::Stopped; }));
        QObject::disconnect(seen);
        EXPECT_EQ(card->scroll()->height(), left * 60);
        EXPECT_EQ(card->isVisible(), left > 0);
        if (left > 0) EXPECT_EQ(card->mapTo(page, QPoint(0, 0)).y(), top);
        int between = 0;
        for (int h : heights) between += h > left * 60 && h < (left + 1) * 60;
        EXPECT_GT(between, 0) << "the height passes the sizes between";
    }

    // With the desktop's animations off the card takes its size at once.
    animations.set(false);
    testing_support::await(card->load());
    EXPECT_EQ(resize->state(), QAbstractAnimation::Stopped);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->scroll()->height(), 2 * 60);
}

TEST_F(CalendarPageTest, TheUnreadCardKeepsTheNewestLoadAndScrollsBeyondThreeRows) {
    Json many = Json::array();
    for (int i = 0; i < 5; ++i)
        many.push_back(meetingJson(QStringLiteral("u%1").arg(i), QStringLiteral("Meeting %1").arg(i),
                                   QDateTime(QDate::currentDate(), QTime(9 + i, 0)), 30, "accepted",
                                   Json{{"unread_count", i}}));
    unread = many;
    CalendarPage* page = openPage();
    UnreadMeetingsList* card = page->unreadMeetings();
    ASSERT_TRUE(waitFor([&] { return card->meetings().size() == 5; }));
    ASSERT_TRUE(waitFor([&] { return card->resizeAnimation()->state() == QAbstractAnimation::Stopped; }));
    EXPECT_EQ(card->scroll()->height(), 3 * 60);
    EXPECT_GT(card->rows()->height(), card->scroll()->height());

    // A slow load started first answers last, with a list that still holds
    // the meeting the user reads meanwhile; it does not bring it back.
    server.on("GET", kMeetings, FakeReply::json(200, many).after(400ms));
    QCoro::Task<> slow = card->load();
    server.on("GET", kMeetings, FakeReply::json(200, Json::array()));
    card->open(card->meetings().value().first());
    testing_support::await(card->markRead(card->meetings().value().first()));
    testing_support::await(std::move(slow));
    EXPECT_EQ(card->meetings().size(), 4);
}

}  // namespace
}  // namespace calendar_test

namespace calendar_test {
namespace {

using namespace presentation;

using MobileCalendarTest = CalendarTest;

// The blocks' shapes are drawn once per size and colours and copied after:
// the same block in another source, cancelled or waiting for a reply
// repaints in its own look.
TEST(CalendarBlocksTest, AStampedBlockRepaintsInTheLookOfItsEntry) {
    const QDate monday(2024, 5, 6);
    presentation::CalendarController controller;
    controller.moveTo(monday);
    controller.setView(CalendarView::week);
    CalendarTimeGridWidget view(&controller);
    view.resize(1032, 764);
    view.show();
    DesktopHourGridWidget* grid = view.hourGrid();
    struct Case {
        shared::CalendarSource source;
        bool needsReply;
        bool isCanceled;
    };
    const QList<Case> cases{{shared::CalendarSource::work, false, false},
                            {shared::CalendarSource::crm, false, false},
                            {shared::CalendarSource::crm, true, false},
                            {shared::CalendarSource::crm, false, true},
                            {shared::CalendarSource::work, false, false}};
    for (const Case& c : cases) {
        shared::CalendarEntryOptions options;
        options.needsReply = c.needsReply;
        options.isCanceled = c.isCanceled;
        const shared::CalendarEntryViewItem entry("e1", "Plan", QDateTime(monday, QTime(10, 0)),
                                                  QDateTime(monday, QTime(12, 0)), c.source, 0, {}, false, 0, {},
                                                  options);
        controller.entries.assignAll({entry});
        const QImage image = grid->grab().toImage();
        const QRect block = grid->blockRect(0, 0).toRect();
        const int middle = block.center().y();
        EXPECT_EQ(image.pixelColor(block.left() + 1, middle), entry.color()) << int(c.source);
        // The body: one soft colour, or soft and white stripes while a reply is awaited.
        QSet<QRgb> body;
        for (int x = block.left() + 10; x < block.right() - 10; ++x) body.insert(image.pixel(x, block.bottom() - 3));
        EXPECT_TRUE(body.contains(entry.soft().rgb()));
        EXPECT_EQ(body.contains(QColor(Qt::white).rgb()), c.needsReply);
    }
}

// The calendar in Romanian: each desktop view with its toolbar and sidebar,
// then the phone tab under its bar, pass the layout checks.
TEST_F(CalendarPageTest, TheCalendarInRomanianIsTidyInBothLayouts) {
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    QLocale::setDefault(QLocale(QStringLiteral("ro")));
    const auto english = qScopeGuard([] {
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    });
    // With an unread meeting, so that the unread card shows beside the views.
    unread = Json::array({meetingJson("rv", "Design review", QDateTime(QDate::currentDate(), QTime(15, 0)), 60, "none",
                                      Json{{"unread_count", 3}})});
    CalendarPage* page = openPage();
    ASSERT_TRUE(waitFor([&] { return page->unreadMeetings()->meetings().size() == 1; }));
    for (const CalendarView view : {CalendarView::month, CalendarView::week, CalendarView::day}) {
        SCOPED_TRACE(int(view));
        click(page->viewButton(view));
        testing_support::settleAnimations();
        layout_checks::expectTidy(page);
        saveScreenshot(page, QStringLiteral("calendar_desktop_ro_%1").arg(int(view)));
    }
    // The meeting's pop-over, with its answer buttons.
    CalendarController* c = page->controller();
    for (const auto& e : c->entries())
        if (e.title == QLatin1String("Design review")) c->select(e);
    ASSERT_TRUE(page->peekCard());
    testing_support::settleAnimations();
    layout_checks::expectTidy(page->peekCard());
    saveScreenshot(page, QStringLiteral("calendar_desktop_ro_peek"));
    delete page;

    openWindow(tasks_test::kPhoneWidth, 820);
    auto* tab = new QWidget(m_navigator);
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(MobileCalendarPage::navBar());
    auto* phone = new MobileCalendarPage(tab);
    column->addWidget(phone, 1);
    tab->setGeometry(m_navigator->rect());
    tab->show();
    ASSERT_TRUE(waitFor([&] { return phone->controller()->entries().size() == 4 && !phone->controller()->loading(); }));
    testing_support::flushEvents();
    layout_checks::expectTidy(tab);
    saveScreenshot(m_window.get(), "calendar_phone_ro");
    delete tab;
}

TEST_F(MobileCalendarTest, ThePhoneTabKeepsItsControllerAcrossOpenings) {
    server.on(
        "GET", kMeetings,
        FakeReply::json(
            200, Json::array({meetingJson("m1", "Stand-up", QDateTime(QDate::currentDate(), QTime(9, 30)), 15)})));
    openWindow(tasks_test::kPhoneWidth, 820);
    auto* bar = MobileCalendarPage::navBar();
    auto* first = new MobileCalendarPage(m_navigator);
    CalendarController* kept = first->controller();
    EXPECT_EQ(kept, MobileCalendarPage::kept()) << "the top bar, the tab and the sheets share one controller";
    ASSERT_TRUE(waitFor([&] { return kept->entries().size() == 1; }));
    kept->stepMonth(2);
    const QDate cursor = kept->cursor();
    delete first;
    delete bar;
    testing_support::flushEvents();
    ASSERT_TRUE(
        shared::Controllers::isRegistered<CalendarController>(QString::fromLatin1(CalendarController::kMobileTag)));

    auto* again = new MobileCalendarPage(m_navigator);
    EXPECT_EQ(again->controller(), kept);
    EXPECT_EQ(again->controller()->cursor(), cursor);
    delete again;
}

TEST_F(MobileCalendarTest, ThePhoneTabAndItsBarOverTheSampleWeek) {
    const QDate today = QDate::currentDate();
    server.on("GET", kMeetings,
              FakeReply::json(
                  200, Json::array({meetingJson("m1", "Stand-up", QDateTime(today, QTime(9, 30)), 15),
                                    meetingJson("m2", "Design review", QDateTime(today, QTime(11, 0)), 60, "none")})));
    openWindow(tasks_test::kPhoneWidth, 820);
    auto* tab = new QWidget(m_navigator);
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(MobileCalendarPage::navBar());
    auto* page = new MobileCalendarPage(tab);
    column->addWidget(page, 1);
    tab->setGeometry(m_navigator->rect());
    tab->show();
    ASSERT_TRUE(waitFor([&] { return page->controller()->entries().size() == 2; }));
    auto* refresh = tab->findChild<shared::CalendarRefreshButton*>();
    ASSERT_TRUE(refresh);
    // The refresh button does nothing while the controller loads.
    page->controller()->loading.set(true);
    server.clearRequests();
    click(refresh->button());
    testing_support::flushEvents();
    EXPECT_TRUE(rangeRequests().isEmpty());
    page->controller()->loading.set(false);
    click(refresh->button());
    EXPECT_TRUE(waitFor([&] { return rangeRequests().size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return !page->controller()->loading(); }));
    saveScreenshot(m_window.get(), "calendar_phone_month");
    delete tab;
}

}  // namespace
}  // namespace calendar_test
