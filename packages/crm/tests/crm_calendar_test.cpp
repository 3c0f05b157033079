/*
 * Checks the calendar from the conversion of a single meeting up to whole pages in a window. The
 * first two tests call static controller functions and need no fixture. The others work on
 * recorded service calls: an action makes a request, the test finds it in meetings->calls, answers
 * it with succeed() or fail(), and waits until the controller has stopped loading before it looks
 * at the entries. openCalendar() wraps that order for a page's first load. Links reach the
 * recording launcher only in a test that installs it, and TearDown() puts the desktop one back.
 */
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "common/detach.h"
#include "crm/pages/calendar/crm_calendar_controller.h"
#include "crm/pages/calendar/crm_calendar_page.h"
#include "crm/routing/crm_router.h"
#include "crm_screen_fixture.h"
#include "shared/calendar/calendar_bar_widgets.h"
#include "shared/calendar/mobile_calendar_view.h"
#include "shared/calendar/mobile_event_sheet.h"
#include "shared/fakes/recording_launcher.h"
#include "shared/framework/url_launcher.h"

namespace crm {
namespace {

using crm_domain::CrmMeetingEntity;
using shared::CalendarEntryViewItem;
using shared::CalendarView;
using namespace crm_screens;

// Starts on the full hour, local time, and lasts the given minutes: hour 10 with 45 minutes ends
// at 10:45. Tests that need a canceled meeting overwrite the status afterwards.
CrmMeetingEntity meetingAt(qint64 id, const QString& title, const QDate& day, int hour, int minutes) {
    CrmMeetingEntity m;
    m.id = id;
    m.title = title;
    m.startsAt = common::DateTime::local(day.year(), day.month(), day.day(), hour);
    m.endsAt = m.startsAt.addSeconds(minutes * 60);
    m.status = QStringLiteral("scheduled");
    return m;
}

TEST(CrmCalendarEntries, AMeetingBecomesOneEntryOfTheCrmCalendar) {
    const QDate day(2025, 5, 14);
    CrmMeetingEntity plain = meetingAt(17, QStringLiteral("Renewal call"), day, 10, 45);
    plain.location = QStringLiteral("Room 2");
    plain.onlineMeetingUrl = QStringLiteral("https://meet.quorvel.test/renewal");
    plain.attendees = {{.name = QStringLiteral("Radu Ionescu"), .photoUrl = QStringLiteral("https://img.test/r.png")},
                       {.name = QStringLiteral("mara@example.test")}};
    plain.participants = {{.user = {.id = QStringLiteral("7"), .name = QStringLiteral("Lee Moran")}}};
    const CalendarEntryViewItem entry = CrmCalendarController::entryOf(plain);
    EXPECT_EQ(entry.id, QStringLiteral("crm_meeting:17"));
    EXPECT_EQ(entry.title, QStringLiteral("Renewal call"));
    EXPECT_EQ(entry.startsAt, QDateTime(day, QTime(10, 0)));
    EXPECT_EQ(entry.endsAt, QDateTime(day, QTime(10, 45)));
    EXPECT_EQ(entry.source, shared::CalendarSource::crm);
    // The attendees first, then the participants, in the meeting's order.
    EXPECT_EQ(entry.guests,
              (QList<shared::CalendarGuest>{{QStringLiteral("Radu Ionescu"), QStringLiteral("https://img.test/r.png")},
                                            {QStringLiteral("mara@example.test"), std::nullopt},
                                            {QStringLiteral("Lee Moran"), std::nullopt}}));
    EXPECT_EQ(entry.guestCount, 3);
    EXPECT_TRUE(entry.canJoin);
    EXPECT_EQ(entry.reminderMinutes, 0);
    EXPECT_EQ(entry.location, QStringLiteral("Room 2"));
    EXPECT_FALSE(entry.isCanceled);
    EXPECT_EQ(entry.cancelComment, std::nullopt);
    EXPECT_FALSE(entry.needsReply || entry.canRespond || entry.response || entry.isOrganizer || entry.isMember);
    // The entry carries its whole meeting, checked for null before it is compared; an entry that
    // came from no meeting gives null.
    ASSERT_NE(CrmCalendarController::meetingOf(entry), nullptr);
    EXPECT_EQ(*CrmCalendarController::meetingOf(entry), plain);
    EXPECT_EQ(CrmCalendarController::meetingOf(CalendarEntryViewItem()), nullptr);

    // All day: no end, even though the service sent one; no location for an empty one.
    CrmMeetingEntity allDay = meetingAt(18, QStringLiteral("Trade fair"), day, 0, 23 * 60);
    allDay.isAllDay = true;
    const CalendarEntryViewItem fair = CrmCalendarController::entryOf(allDay);
    EXPECT_TRUE(fair.isAllDay());
    EXPECT_EQ(fair.location, std::nullopt);
    EXPECT_FALSE(fair.canJoin);
    EXPECT_EQ(fair.guestCount, 0);

    // Canceled: shown so, with its comment.
    CrmMeetingEntity canceled = meetingAt(19, QStringLiteral("Print run review"), day, 9, 30);
    canceled.status = QStringLiteral("canceled");
    canceled.cancelComment = QStringLiteral("Moved to next week");
    canceled.onlineMeetingUrl = QStringLiteral("https://meet.quorvel.test/print");
    const CalendarEntryViewItem off = CrmCalendarController::entryOf(canceled);
    EXPECT_TRUE(off.isCanceled);
    EXPECT_EQ(off.cancelComment, QStringLiteral("Moved to next week"));
    EXPECT_EQ(off.color(), shared::CalendarColors::cancelledGrey);
}

TEST(CrmCalendarEntries, OnlyAWebAddressGivesAJoinLink) {
    // An address has to be http or https, in upper or lower case, and name a host. Apart from the
    // missing and the empty one, each refused row breaks one of these: no scheme, another scheme,
    // nothing after the slashes, or a space in the host.
    const struct {
        std::optional<QString> address;
        bool joins;
    } cases[] = {
        {QStringLiteral("https://meet.quorvel.test/renewal"), true},
        {QStringLiteral("http://127.0.0.1:8080/crm/meet/renewal"), true},
        {QStringLiteral("HTTPS://meet.quorvel.test/upper"), true},
        {std::nullopt, false},
        {QString(), false},
        {QStringLiteral("meet.quorvel.test/renewal"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("mailto:host@quorvel.test"), false},
        {QStringLiteral("tel:+40721555014"), false},
        {QStringLiteral("https://"), false},
        {QStringLiteral("https://meet quorvel/renewal"), false},
    };
    for (const auto& c : cases) {
        CrmMeetingEntity m = meetingAt(1, QStringLiteral("Call"), QDate(2025, 5, 14), 10, 30);
        m.onlineMeetingUrl = c.address;
        // The flag on the entry and the address to open must agree, so both are checked for each
        // row.
        EXPECT_EQ(CrmCalendarController::entryOf(m).canJoin, c.joins) << c.address.value_or("none").toStdString();
        EXPECT_EQ(CrmCalendarController::joinAddress(m).has_value(), c.joins);
    }
}

class CrmCalendarTest : public CrmScreenTest {
protected:
    // The launcher is set through a static call and outlives the test, so a recorder left in place
    // would swallow the links of later ones.
    void TearDown() override {
        shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
        CrmScreenTest::TearDown();
    }

    // Pushes the calendar as the CRM does, and answers its first load with `shown`.
    CrmCalendarPage* openCalendar(QList<CrmMeetingEntity> shown, Layout layout = kNarrow) {
        // A second call uses the window already open, and its layout argument then has no effect.
        if (!m_navigator) openWindow(layout);
        // Taken before the page is pushed, so that the wait below is for a request of this page
        // and not for one made earlier.
        const int asked = int(meetings->calls.size());
        common::detach(CrmAppRouter::openMeetingsPage(), QStringLiteral("the meetings"));
        settle();
        CrmCalendarPage* page = nullptr;
        // Earlier pages may still be under the navigator, so the new one is the page not yet in
        // m_pages. The loop variable hides the parameter of the same name only inside the loop.
        for (auto* shown : m_navigator->findChildren<CrmCalendarPage*>())
            if (!m_pages.contains(shown)) page = shown;
        // An exception, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer.
        if (!page) throw std::runtime_error("no calendar page");
        m_pages << page;
        waitUntil([&] { return meetings->calls.size() > asked; });
        meetings->calls.last()->succeed({.meetings = std::move(shown)});
        waitUntil([&] { return !page->controller()->loading(); });
        return page;
    }

    // Looked up anew each time, since a closed sheet is deleted and a kept pointer would dangle.
    static shared::MobileEventSheet* shownSheet() { return findShown<shared::MobileEventSheet>(); }
    // Waits until no event sheet is left on screen (a closed one goes on a later turn).
    static void waitForNoSheet() {
        waitUntil([] {
            // deleteLater() waits for control to return to the event loop, which may not happen
            // while a test spins events itself, so the pending deletions are sent by hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return shownSheet() == nullptr;
        });
    }

    // The pages openCalendar() has returned, kept to tell a new page from the old ones.
    QList<CrmCalendarPage*> m_pages;

    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    // Read once for each test, so its meetings share one day even if midnight passes meanwhile.
    QDate today = QDate::currentDate();
};

// May 2025: the grid starts on Monday 28 April; the service is asked for the
// 42 days through 8 June, as inclusive dates, for everyone.
TEST_F(CrmCalendarTest, TheMonthsWindowIsAskedAsInclusiveDaysWithoutAnOwner) {
    signIn();
    auto* controller = shared::Controllers::put(std::make_unique<CrmCalendarController>(), QStringLiteral("crm_cal"));
    ASSERT_EQ(meetings->calls.size(), 1);  // the current month, on start
    meetings->calls[0]->succeed({.meetings = {meetingAt(5, QStringLiteral("Now"), today, 9, 30)}});
    waitUntil([&] { return !controller->loading(); });
    ASSERT_EQ(controller->entries.size(), 1);

    // 1 May 2025 is a Thursday, so the grid goes back to that week's Monday: 3 days of April, 31
    // of May and 8 of June make the 42.
    controller->moveTo(QDate(2025, 5, 15));
    ASSERT_EQ(meetings->calls.size(), 2);
    const MeetingsAsked asked = meetings->calls[1]->asked;
    EXPECT_EQ(asked.from, common::DateTime::local(2025, 4, 28));
    EXPECT_EQ(asked.to, common::DateTime::local(2025, 6, 8));
    EXPECT_EQ(asked.owner, std::nullopt);
    // The first request names no page; only the follow-up below does.
    EXPECT_EQ(asked.page, std::nullopt);
    EXPECT_EQ(*controller->loadedFrom(), QDate(2025, 4, 28));
    // queryOf() takes an exclusive end, the midnight after the last day, while the service is
    // asked for the last day itself: 9 June becomes 8 June.
    const auto query = CrmCalendarController::queryOf(QDate(2025, 4, 28).startOfDay(), QDate(2025, 6, 9).startOfDay());
    EXPECT_EQ(query.from, common::DateTime::local(2025, 4, 28));
    EXPECT_EQ(query.to, common::DateTime::local(2025, 6, 8));
    // More than a page: the next page is asked for, and the entries keep the service's order.
    QList<CrmMeetingEntity> first;
    // The days run backwards, 20, 19 and 18 May, and the second page holds 28 April; sorting by
    // date would therefore change the order expected below.
    for (int i = 0; i < 3; ++i)
        first << meetingAt(100 + i, QStringLiteral("First %1").arg(i), {2025, 5, 20 - i}, 10, 30);
    // next brings about the second request; the answer to that one has no next, and the loading
    // ends there.
    meetings->calls[1]->succeed({.count = 4, .next = 2, .meetings = first});
    waitUntil([&] { return meetings->calls.size() == 3; });
    EXPECT_EQ(meetings->calls[2]->asked.page, 2);
    meetings->calls[2]->succeed(
        {.count = 4, .meetings = {meetingAt(200, QStringLiteral("Last"), {2025, 4, 28}, 8, 30)}});
    waitUntil([&] { return !controller->loading(); });
    QStringList ids;
    for (const auto& e : controller->entries.value()) ids << e.id;
    EXPECT_EQ(ids, (QStringList{"crm_meeting:100", "crm_meeting:101", "crm_meeting:102", "crm_meeting:200"}));

    // A refused reload keeps what is shown and ends the loading.
    common::detach(controller->loadEvents(), QStringLiteral("reload"));
    ASSERT_EQ(meetings->calls.size(), 4);
    EXPECT_TRUE(controller->loading());
    meetings->calls[3]->fail(500);
    waitUntil([&] { return !controller->loading(); });
    EXPECT_EQ(controller->entries.size(), 4);
}

TEST_F(CrmCalendarTest, ThePageOpensMeetingsAndJoinsOnlyWebAddresses) {
    signIn();
    shared::UrlLauncherUtils::setLauncher(launcher);
    CrmMeetingEntity call = meetingAt(17, QStringLiteral("Renewal call"), today, 10, 60);
    call.onlineMeetingUrl = QStringLiteral("http://127.0.0.1:9/crm/meet/renewal");
    call.attendees = {{.name = QStringLiteral("Radu Ionescu")}, {.name = QStringLiteral("Mara Enache")}};
    call.participants = {{.user = {.name = QStringLiteral("Ana Petrescu")}}};
    call.location = QStringLiteral("Northwind Studio");
    CrmMeetingEntity canceled = meetingAt(18, QStringLiteral("Print run review"), today, 13, 30);
    canceled.status = QStringLiteral("canceled");
    canceled.cancelComment = QStringLiteral("Moved to next week");
    // A good web link, so the missing join button further down can only come from the
    // cancellation.
    canceled.onlineMeetingUrl = QStringLiteral("https://meet.quorvel.test/print");
    CrmMeetingEntity script = meetingAt(19, QStringLiteral("Odd link"), today, 15, 30);
    script.onlineMeetingUrl = QStringLiteral("javascript:alert(1)");
    CrmCalendarPage* page = openCalendar({call, canceled, script});
    EXPECT_TRUE(page->tag().startsWith(QLatin1String("crm_calendar_")));
    EXPECT_EQ(page->newMeetingButton()->toolTip(), QStringLiteral("New meeting"));

    // The month view: the day's agenda under the grid, in start order.
    click(page->view()->tabs(), page->view()->tabRect(CalendarView::month).center());
    settle();
    shared::MobileCalendarMonthWidget* month = page->view()->monthWidget();
    ASSERT_NE(month, nullptr);
    // The cards stand in start order, 10:00, 13:00 and 15:00, so index 0 is the call, 1 the
    // canceled meeting and 2 the odd link.
    waitUntil([&] { return month->agendaCards().size() == 3; });
    EXPECT_TRUE(shared::MobileAgendaCardWidget::metaText(month->agendaCards()[0]->entry())
                    .contains(QLatin1String("Northwind Studio")));
    look(QStringLiteral("calendar_month"));

    // The canceled one: its comment shows, and no join button.
    QTest::mouseClick(month->agendaCards()[1], Qt::LeftButton);
    waitUntil([] { return shownSheet() != nullptr; });
    settle();
    EXPECT_EQ(shownSheet()->entry().id, QStringLiteral("crm_meeting:18"));
    EXPECT_TRUE(shownSheet()->rowTexts().join(u'|').contains(QLatin1String("Moved to next week")));
    EXPECT_EQ(shownSheet()->joinButton(), nullptr);
    click(shownSheet()->closeButton());
    waitForNoSheet();
    // An address that is no web page gives no join button either.
    QTest::mouseClick(month->agendaCards()[2], Qt::LeftButton);
    waitUntil([] { return shownSheet() != nullptr; });
    settle();
    EXPECT_EQ(shownSheet()->joinButton(), nullptr);
    click(shownSheet()->closeButton());
    waitForNoSheet();

    // The call: three guests, and Join closes the sheet and hands its address over.
    QTest::mouseClick(month->agendaCards()[0], Qt::LeftButton);
    waitUntil([] { return shownSheet() != nullptr; });
    settle();
    EXPECT_TRUE(shownSheet()->rowTexts().join(u'|').contains(QLatin1String("Radu Ionescu")));
    look(QStringLiteral("calendar_sheet"));
    ASSERT_NE(shownSheet()->joinButton(), nullptr);
    click(shownSheet()->joinButton());
    waitUntil([&] { return !launcher->opened.isEmpty(); });
    waitForNoSheet();
    // The whole list is compared, so it also shows that nothing was opened for the canceled
    // meeting or the odd link.
    EXPECT_EQ(launcher->opened, QStringList{QStringLiteral("http://127.0.0.1:9/crm/meet/renewal")});
    EXPECT_TRUE(page->isVisible());
    // A join for an entry of another kind does nothing.
    common::detach(CrmCalendarPage::join(CalendarEntryViewItem()), QStringLiteral("join"));
    testing_support::flushEvents();
    EXPECT_EQ(launcher->opened.size(), 1);
}

TEST_F(CrmCalendarTest, TheDayGridOpensMeetingsAndTheBackButtonCloses) {
    signIn();
    // From 900 px on, the same phone calendar fills the page; its sheets come as dialogs.
    CrmMeetingEntity allDay = meetingAt(18, QStringLiteral("Trade fair"), today, 0, 60);
    allDay.isAllDay = true;
    CrmCalendarPage* page = openCalendar({meetingAt(17, QStringLiteral("Renewal call"), today, 10, 60), allDay}, kWide);
    // The shared calendar opens on the day view.
    shared::MobileCalendarTimeGridWidget* grid = page->view()->timeGrid();
    ASSERT_NE(grid, nullptr);
    auto* hours = grid->hourGrid();
    // One block, not two: the all-day meeting goes to the band instead of the hours.
    waitUntil([&] { return hours->placed(0).size() == 1; });
    // Scrolls to 9 o'clock so that the 10:00 block is in view when it is clicked.
    grid->scroll()->verticalScrollBar()->setValue(qRound(9 * grid->hourHeight()));
    EXPECT_TRUE(grid->allDayBand()->isVisible());
    look(QStringLiteral("calendar_day_wide"));
    click(hours, hours->blockRect(0, 0).center().toPoint());
    waitUntil([] { return shownSheet() != nullptr; });
    settle();
    EXPECT_EQ(shownSheet()->entry().id, QStringLiteral("crm_meeting:17"));
    click(shownSheet()->closeButton());
    waitForNoSheet();
    settle();

    // The refresh button asks again.
    const int asked = int(meetings->calls.size());
    click(page->refreshButton()->button());
    waitUntil([&] { return meetings->calls.size() == asked + 1; });
    // An empty answer is a success and clears the entries, unlike a refusal, which leaves them.
    meetings->calls.last()->succeed({});
    waitUntil([&] { return !page->controller()->loading(); });
    EXPECT_TRUE(page->controller()->entries.isEmpty());

    // Turns null when the page is destroyed, so the wait below covers its deletion and not just
    // its removal from the navigator.
    QPointer<CrmCalendarPage> alive(page);
    const int depth = m_navigator->depth();
    click(page->backButton());
    settle();
    waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !alive;
    });
    EXPECT_EQ(m_navigator->depth(), depth - 1);
}

TEST_F(CrmCalendarTest, EachPageHasItsOwnControllerAndClosingOneLeavesTheOther) {
    signIn();
    CrmCalendarPage* first = openCalendar({meetingAt(1, QStringLiteral("One"), today, 9, 30)});
    const QString firstTag = first->tag();
    CrmCalendarPage* second = openCalendar({});
    EXPECT_NE(second->tag(), firstTag);
    EXPECT_NE(second->controller(), first->controller());
    EXPECT_TRUE(shared::Controllers::isRegistered<CrmCalendarController>(second->tag()));
    const QString secondTag = second->tag();
    m_navigator->pop();
    settle();
    // The controller goes with its page, which may be deleted on a later turn; hence the wait.
    waitUntil([&] { return !shared::Controllers::isRegistered<CrmCalendarController>(secondTag); });
    // Has to hold before find() below, which expects a registered controller.
    ASSERT_TRUE(shared::Controllers::isRegistered<CrmCalendarController>(firstTag));
    CrmCalendarController* kept = &shared::Controllers::find<CrmCalendarController>(firstTag);
    EXPECT_EQ(kept, first->controller());
    EXPECT_EQ(kept->entries.size(), 1);
    // The first still loads: a month on.
    kept->stepMonth(1);
    ASSERT_FALSE(meetings->calls.isEmpty());
    // last() is taken without a wait, so the request has to be made before stepMonth() returns.
    // addMonths() keeps to the end of a short month: 31 January gives 28 or 29 February, still
    // inside the month asked for.
    meetings->calls.last()->succeed({.meetings = {meetingAt(2, QStringLiteral("Two"), today.addMonths(1), 9, 30)}});
    waitUntil([&] { return !kept->loading(); });
    ASSERT_EQ(kept->entries.size(), 1);
    EXPECT_EQ(kept->entries.value()[0].id, QStringLiteral("crm_meeting:2"));
}

}  // namespace
}  // namespace crm
