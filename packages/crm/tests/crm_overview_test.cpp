/*
 * Drives the CRM overview page at a fixed clock against fake services and checks what its three
 * cards put on screen. The `meetings`, `tasks` and `feed` fakes keep each request in `calls`, and
 * a test answers one with succeed() or fail(). A test signs in first and then opens the page,
 * because opening it starts the loads, and uses waitUntil() until an answer has reached the labels
 * or the controller. Taps are counted through the page's callbacks. Opened addresses land in a
 * recording launcher, which is process-wide and so is put back by the tests that replace it.
 */
#include <QLabel>
#include <QPushButton>

#include "common/detach.h"
#include "crm/pages/overview/crm_overview_controller.h"
#include "crm/pages/overview/crm_overview_page.h"
#include "crm/widgets/crm_card_parts.h"
#include "crm_screen_fixture.h"
#include "shared/fakes/recording_launcher.h"
#include "shared/framework/url_launcher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {
namespace {

using crm_domain::CrmActivityEntity;
using crm_domain::CrmMeetingEntity;
using namespace crm_screens;

// The end is worked out from the length, so a test states only start and minutes: 10:09 with 45
// minutes ends at 10:54. Minutes are turned into seconds because addSeconds() counts those.
CrmMeetingEntity meeting(qint64 id, const QString& title, common::DateTime start, int minutes) {
    CrmMeetingEntity m;
    m.id = id;
    m.title = title;
    m.startsAt = start;
    m.endsAt = start.addSeconds(minutes * 60);
    return m;
}

// Collects labels by object name in the order of the widget tree, which lets one comparison check
// both the texts and the row order. A row without such a label adds nothing, so the lists for
// different names may differ in length.
QStringList texts(QWidget* card, const QString& name) {
    QStringList out;
    // isVisibleTo() asks whether the label would show if the card did. Labels hidden on their own
    // row are left out, whatever the state of the window.
    for (auto* label : card->findChildren<QLabel*>(name))
        if (label->isVisibleTo(card)) out << label->text();
    return out;
}

class CrmOverviewTest : public CrmScreenTest {
protected:
    // 10:00 on a Thursday.
    common::DateTime m_now = common::DateTime::local(2026, 3, 5, 10, 0);

    // Call signIn() before this: the meetings request is made while the page is being opened, for
    // whoever is signed in at that moment.
    CrmOverviewPage* openOverview() {
        openWindow(kNarrow);
        // The callbacks capture the fixture, so the page must not outlive it. The clock is read
        // through m_now, which keeps "today", "Done" and the ten-minute limit the same on every
        // run.
        auto* page = new CrmOverviewPage({.onOpenTasks = [this] { ++m_tasksOpened; },
                                          .onOpenMeetings = [this] { ++m_meetingsOpened; },
                                          .now = [this] { return m_now; }},
                                         m_navigator);
        page->setGeometry(m_navigator->rect());
        page->show();
        return page;
    }
    // The id is built from the start time, 10:09 giving 1009. Two meetings made here for the same
    // minute would share an id, so give them different starts.
    CrmMeetingEntity at(int hour, int minute, int minutes, const QString& title) {
        return meeting(hour * 100 + minute, title, common::DateTime::local(2026, 3, 5, hour, minute), minutes);
    }

    // Both counters start at 0 in each test, because GoogleTest builds a new fixture object for
    // each one.
    int m_tasksOpened = 0;
    int m_meetingsOpened = 0;
};

TEST_F(CrmOverviewTest, TodaysMeetingsShowTheirStateAndTheJoinButtonFromTenMinutesBefore) {
    signIn();
    // The launcher is shared by the whole process. Without this replacement the click on "Join"
    // further down would go to the real desktop.
    auto launcher = std::make_shared<RecordingLauncher>();
    shared::UrlLauncherUtils::setLauncher(launcher);
    CrmOverviewPage* page = openOverview();
    // ASSERT rather than EXPECT, as the next statement indexes the list and must not run when it
    // is empty.
    ASSERT_EQ(meetings->calls.size(), 1);
    // The owner's meetings of today: both bounds at local midnight.
    const MeetingsAsked asked = meetings->calls[0]->asked;
    EXPECT_EQ(asked.owner, QStringLiteral("sso-demo"));
    EXPECT_EQ(asked.from, common::DateTime::local(2026, 3, 5));
    EXPECT_EQ(asked.to, common::DateTime::local(2026, 3, 5));
    EXPECT_EQ(asked.page, std::nullopt);
    // While the first load runs, the card shows loading rows and no state text.
    EXPECT_EQ(texts(page->meetingsCard(), QStringLiteral("crmCardStateText")), QStringList());

    // Nine minutes ahead of the 10:00 clock, so inside the ten-minute limit. The next meeting
    // starts at 10:11, eleven minutes ahead, and lies just outside it.
    CrmMeetingEntity soon = at(10, 9, 45, QStringLiteral("Pricing call"));
    soon.onlineMeetingUrl = QStringLiteral("https://meet.quorvel.test/pricing");
    CrmMeetingEntity later = at(10, 11, 60, QStringLiteral("Roadmap"));
    later.onlineMeetingUrl = QStringLiteral("https://meet.quorvel.test/roadmap");
    // Runs from 08:00 to 09:30 and is over by 10:00. It carries an address too, which shows that a
    // finished meeting gets no button even when there is something to join.
    CrmMeetingEntity done = at(8, 0, 90, QStringLiteral("Standup"));
    done.onlineMeetingUrl = QStringLiteral("https://meet.quorvel.test/standup");
    done.location = QStringLiteral("Room 2");
    CrmMeetingEntity canceled = at(12, 0, 30, QStringLiteral("Lunch demo"));
    canceled.status = QStringLiteral("canceled");
    canceled.onlineMeetingUrl = QStringLiteral("https://meet.quorvel.test/lunch");
    // No location is set here, so the detail line has the attendees to show, joined by a comma.
    canceled.attendees = {{.name = QStringLiteral("Ana Pop")}, {.name = QStringLiteral("Radu")}};
    // It starts at midnight and lasts 1440 minutes. The flag is what makes the row say "All day"
    // instead of "00:00" and leaves out its length.
    CrmMeetingEntity allDay = at(0, 0, 24 * 60, QStringLiteral("Trade fair"));
    allDay.isAllDay = true;
    // Out of order: the card sorts by start.
    meetings->calls[0]->succeed({.meetings = {later, canceled, soon, done, allDay}});
    // The rows' texts, not the loading rows before them.
    waitUntil([&] { return texts(page->meetingsCard(), QStringLiteral("meetingTitle")).size() == 5; });

    EXPECT_EQ(texts(page->meetingsCard(), QStringLiteral("meetingTitle")),
              (QStringList{"Trade fair", "Standup", "Pricing call", "Roadmap", "Lunch demo"}));
    EXPECT_EQ(texts(page->meetingsCard(), QStringLiteral("meetingTime")),
              (QStringList{"All day", "08:00", "10:09", "10:11", "12:00"}));
    // Four lengths for five rows, as the all-day one has none. Ninety minutes read "1 h 30", while
    // a full hour drops the minutes.
    EXPECT_EQ(texts(page->meetingsCard(), QStringLiteral("meetingLength")),
              (QStringList{"1 h 30", "45 min", "1 h", "30 min"}));
    // The three rows that are neither done nor canceled, and have no place or attendees, show no
    // detail line at all.
    EXPECT_EQ(texts(page->meetingsCard(), QStringLiteral("meetingDetail")),
              (QStringList{"Done · Room 2", "Canceled · Ana Pop, Radu"}));
    // The count in the title covers all rows, the canceled and the finished meeting included.
    EXPECT_EQ(page->meetingsCard()->findChild<QLabel*>(QStringLiteral("cardTitleCount"))->text(), "5");
    // Only the meeting starting in nine minutes can be joined.
    const auto joins = page->meetingsCard()->findChildren<QPushButton*>(QStringLiteral("meetingJoin"));
    ASSERT_EQ(joins.size(), 1);
    // The strike-through is compared on each title, so a canceled meeting without it fails as well
    // as another meeting that has it.
    for (auto* title : page->meetingsCard()->findChildren<QLabel*>(QStringLiteral("meetingTitle")))
        EXPECT_EQ(title->font().strikeOut(), title->text() == QLatin1String("Lunch demo"))
            << title->text().toStdString();
    look(QStringLiteral("overview_meetings"));
    click(joins[0]);
    waitUntil([&] { return !launcher->opened.isEmpty(); });
    EXPECT_EQ(launcher->opened, QStringList{QStringLiteral("https://meet.quorvel.test/pricing")});
    // A click on "Join" must not fall through to the row under it, which would open the calendar
    // as well.
    EXPECT_EQ(m_meetingsOpened, 0);
    // A tap on a row opens the calendar; "See all" too.
    click(page->meetingsCard()->findChildren<shared::MiniAppRow*>().first());
    click(page->meetingsCard()->findChild<QWidget*>(QStringLiteral("seeAll")));
    EXPECT_EQ(m_meetingsOpened, 2);
    // Puts a desktop launcher back, so that later tests in the process don't write into this
    // test's recorder.
    shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
}

// Completion is told by the presence of completedAt, and an empty deadline means that the task has
// none. Both cases matter to the filter of the task card.
crm_domain::TaskEntity task(qint64 id, const QString& title, std::optional<common::DateTime> deadline,
                            bool done = false) {
    crm_domain::TaskEntity t;
    t.id = id;
    t.title = title;
    t.deadline = deadline;
    if (done) t.completedAt = common::DateTime::local(2026, 3, 5, 8, 0);
    return t;
}

// At 10:00: open tasks due by tonight, earliest first, from at most five pages.
TEST_F(CrmOverviewTest, TheTaskCardListsWhatIsDueByTonight) {
    signIn();
    CrmOverviewPage* page = openOverview();
    // Hides the fixture's at() inside this test: here the arguments are day, hour and minute, and
    // the result is a time, not a meeting.
    const auto at = [](int day, int hour, int minute) { return common::DateTime::local(2026, 3, day, hour, minute); };
    for (int i = 0; i < CrmOverviewController::kTaskPages; ++i) {
        // The next page is asked for after the answer to the one before, so each turn of the loop
        // waits for its own request before it reads it.
        waitUntil([&] { return tasks->calls.size() == i + 1; });
        const TasksAsked asked = tasks->calls[i]->asked;
        EXPECT_EQ(asked.owner, QStringLiteral("sso-demo"));
        EXPECT_EQ(asked.record, std::nullopt);
        // The first request carries no page number at all. The following ones do: i = 1 asks for
        // page 2.
        EXPECT_EQ(asked.page, i == 0 ? std::nullopt : std::optional<qint64>(i + 1));
        QList<crm_domain::TaskEntity> rows;
        if (i == 0) {
            auto withRecord = task(2, QStringLiteral("Send the offer"), at(5, 15, 30));
            withRecord.opportunity =
                crm_domain::TaskOpportunityEntity{.id = 101, .name = QStringLiteral("Roof repair")};
            // Of these four only the offer, due today at 15:30, may show. The others are due
            // tomorrow, already done, or without a deadline.
            rows = {task(1, QStringLiteral("Tomorrow's call"), at(6, 9, 0)), withRecord,
                    task(3, QStringLiteral("Done already"), at(4, 9, 0), true),
                    task(4, QStringLiteral("Without a deadline"), std::nullopt)};
        } else if (i == 1) {
            // 23:59 is the last minute that still counts as tonight. Yesterday's task is overdue
            // but open, so it belongs on the card too.
            rows = {task(5, QStringLiteral("By the end of the day"), at(5, 23, 59)),
                    task(6, QStringLiteral("Yesterday's report"), at(4, 17, 0))};
        }
        // Each answer names a next page, even the last one, so it is the page limit that ends the
        // loading and not the end of the data.
        tasks->calls[i]->succeed({.next = i + 2, .tasks = rows});
    }
    // A sixth page is never asked for.
    waitUntil([&] { return texts(page->tasksCard(), QStringLiteral("taskTitle")).size() == 3; });
    EXPECT_EQ(tasks->calls.size(), CrmOverviewController::kTaskPages);
    // The order runs across pages: yesterday's task came on the second page and still stands
    // before the offer from the first.
    EXPECT_EQ(texts(page->tasksCard(), QStringLiteral("taskTitle")),
              (QStringList{"Yesterday's report", "Send the offer", "By the end of the day"}));
    // A deadline at 23:59 is shown as "Today" without a time, whereas 15:30 is shown as it is.
    EXPECT_EQ(texts(page->tasksCard(), QStringLiteral("taskDue")), (QStringList{"Overdue", "15:30", "Today"}));
    EXPECT_EQ(texts(page->tasksCard(), QStringLiteral("taskRecord")), QStringList{"Deal · Roof repair"});
    click(page->tasksCard()->findChildren<shared::MiniAppRow*>().first());
    EXPECT_EQ(m_tasksOpened, 1);
    // Answers the other two cards as well, so that look() finds no card still loading.
    meetings->calls[0]->succeed({});
    feed->calls[0]->succeed({});
    look(QStringLiteral("overview_tasks"));
}

TEST_F(CrmOverviewTest, ATaskLoadFailingAfterSomePagesShowsWhatCame) {
    signIn();
    CrmOverviewPage* page = openOverview();
    CrmOverviewController* controller = page->controller();
    waitUntil([&] { return tasks->calls.size() == 1; });
    // The answer names a second page, which makes the controller go on and run into the failure
    // below.
    tasks->calls[0]->succeed(
        {.next = 2, .tasks = {task(1, QStringLiteral("Call back"), common::DateTime::local(2026, 3, 5, 11, 0))}});
    waitUntil([&] { return tasks->calls.size() == 2; });
    tasks->calls[1]->fail(500);
    waitUntil([&] { return controller->tasks.items.size() == 1; });
    // Rows from the first page count as a result, so the failure of the second is not flagged.
    EXPECT_FALSE(controller->tasks.error.value());
    // Nothing came at all: the card says so and offers to try again.
    common::detach(controller->loadTasks(), QStringLiteral("again"));
    // A reload starts a request of its own, the third in all. It fails on its very first page.
    waitUntil([&] { return tasks->calls.size() == 3; });
    tasks->calls[2]->fail(500);
    // Waits for `loading` and not for the row count: that count is already 1, so such a wait would
    // end before the failure had been handled.
    waitUntil([&] { return !controller->tasks.loading.value(); });
    EXPECT_EQ(controller->tasks.items.size(), 1);  // the card keeps its rows
    EXPECT_FALSE(controller->tasks.error.value());
}

TEST_F(CrmOverviewTest, AnAddressTheDesktopMayNotOpenIsNotHandedOn) {
    signIn();
    auto launcher = std::make_shared<RecordingLauncher>();
    shared::UrlLauncherUtils::setLauncher(launcher);
    CrmOverviewPage* page = openOverview();
    // Starts in five minutes, so the button is there. What is checked is the click on it, not
    // whether it is drawn.
    CrmMeetingEntity script = at(10, 5, 30, QStringLiteral("Odd"));
    script.onlineMeetingUrl = QStringLiteral("file:///etc/passwd");
    meetings->calls[0]->succeed({.meetings = {script}});
    QPushButton* join = nullptr;
    // The row is built some time after the answer. The lambda looks the button up again on each
    // round and counts null as "not yet".
    waitUntil([&] { return (join = page->meetingsCard()->findChild<QPushButton*>(QStringLiteral("meetingJoin"))); });
    click(join);
    // Nothing is expected to happen, so there is nothing to wait for. Pending events are run
    // first, so that a late call to the launcher would be caught.
    testing_support::flushEvents();
    EXPECT_TRUE(launcher->opened.isEmpty());
    shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
}

TEST_F(CrmOverviewTest, AFailedLoadOffersTryAgainOnlyOnAnEmptyCard) {
    signIn();
    CrmOverviewPage* page = openOverview();
    CrmOverviewController* controller = page->controller();
    ASSERT_EQ(meetings->calls.size(), 1);
    ASSERT_EQ(feed->calls.size(), 1);
    // One state line serves the card through loading, failure and rows, so the pointer taken here
    // is used to the end of the test.
    auto* state = page->meetingsCard()->findChild<CrmCardStateLine*>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->shown(), QStringLiteral("loading"));
    meetings->calls[0]->fail(503);
    waitUntil([&] { return controller->meetings.error.value(); });
    EXPECT_EQ(state->shown(), QStringLiteral("Couldn't load them"));
    ASSERT_TRUE(state->retryButton()->isVisible());
    look(QStringLiteral("overview_failed"));
    click(state->retryButton());
    // No wait after the click: the second request must have been made by the time the click
    // returns.
    ASSERT_EQ(meetings->calls.size(), 2);
    EXPECT_FALSE(state->retryButton()->isVisible());  // no retry while loading
    meetings->calls[1]->succeed({.meetings = {at(15, 0, 30, QStringLiteral("Review"))}});
    waitUntil([&] { return controller->meetings.items.size() == 1; });
    EXPECT_FALSE(controller->meetings.error.value());
    EXPECT_FALSE(state->isVisible());
    // A failure now keeps the rows and flags nothing.
    common::detach(controller->loadMeetings(), QStringLiteral("again"));
    ASSERT_EQ(meetings->calls.size(), 3);
    meetings->calls[2]->fail(500);
    // The row count stays 1 throughout, so the end of `loading` is what tells that the failure has
    // been dealt with.
    waitUntil([&] { return !controller->meetings.loading.value(); });
    EXPECT_EQ(controller->meetings.items.size(), 1);
    EXPECT_FALSE(controller->meetings.error.value());
    EXPECT_FALSE(state->isVisible());
}

TEST_F(CrmOverviewTest, NobodySignedInLoadsNoMeetingsButTheActivity) {
    // An empty value signs nobody in. Meetings and tasks are asked for by owner, so without a
    // person there is nothing to ask; the activity request does not need one.
    signIn(std::nullopt);
    CrmOverviewPage* page = openOverview();
    EXPECT_TRUE(meetings->calls.isEmpty());
    EXPECT_TRUE(tasks->calls.isEmpty());
    // With nobody signed in the card shows its plain empty text, not the loading state and not a
    // failure with a retry.
    EXPECT_EQ(page->tasksCard()->findChild<CrmCardStateLine*>()->shown(), QStringLiteral("Nothing due today"));
    ASSERT_EQ(feed->calls.size(), 1);
    EXPECT_EQ(page->meetingsCard()->findChild<CrmCardStateLine*>()->shown(), QStringLiteral("No meetings today"));
    EXPECT_FALSE(page->meetingsCard()->findChild<CrmCardStateLine*>()->retryButton()->isVisible());
}

TEST_F(CrmOverviewTest, TheActivityShowsTheFirstSixEntriesWithTheirMetaLine) {
    signIn();
    // The expected month name and the "en" description are English, so the default locale is fixed
    // before the page opens.
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    CrmOverviewPage* page = openOverview();
    ASSERT_EQ(feed->calls.size(), 1);
    EXPECT_EQ(feed->calls[0]->asked.categories, (QStringList{"note", "chat", "task", "document", "lifecycle"}));
    EXPECT_EQ(feed->calls[0]->asked.page, std::nullopt);
    QList<CrmActivityEntity> entries;
    // Eight entries against six places on the card, so the last two must be cut off.
    for (int i = 0; i < 8; ++i) {
        CrmActivityEntity e;
        e.id = i;
        e.category = QStringList{"task", "chat", "note", "document", "lifecycle", "call"}.value(i % 6);
        e.description = QStringLiteral("Entry %1").arg(i);
        e.createdAt = common::DateTime::local(2026, 3, 5, 9, 30);
        entries << e;
    }
    entries[0].descriptions = {{QStringLiteral("en"), QStringLiteral("Ana finished the call")}};
    entries[0].createdBy = crm_domain::CrmActivityPersonEntity{.name = QStringLiteral("Ana Pop")};
    entries[0].record = crm_domain::CrmActivityRecordEntity{.kind = "opportunity", .id = 1, .name = "Roof repair"};
    entries[1].createdAt = common::DateTime::local(2026, 3, 4, 9, 12);
    // An empty translation counts as none: the row falls back to the plain description, "Entry 1".
    entries[1].descriptions = {{QStringLiteral("en"), QString()}};
    entries[2].createdAt = common::DateTime::local(2025, 11, 2, 14, 5);
    // The comment does not take the place of the description, as this row is still expected to
    // read "Entry 2".
    entries[2].comment = QStringLiteral("Left a note");
    feed->calls[0]->succeed({.activities = entries});
    waitUntil([&] { return texts(page->activityCard(), QStringLiteral("activityText")).size() == 6; });
    const QStringList shown = texts(page->activityCard(), QStringLiteral("activityText"));
    EXPECT_EQ(shown, (QStringList{"Ana finished the call", "Entry 1", "Entry 2", "Entry 3", "Entry 4", "Entry 5"}));
    const QStringList meta = texts(page->activityCard(), QStringLiteral("activityMeta"));
    // Person, record and time are joined by dots, and missing parts leave no dot behind: the
    // second entry has neither person nor record and shows the time alone.
    EXPECT_EQ(meta.value(0), QStringLiteral("Ana Pop · Roof repair · 09:30"));
    EXPECT_EQ(meta.value(1), QStringLiteral("Yesterday 09:12"));
    // An entry from another year shows its full date, and yesterday's is named as such. Today's
    // shows the hour alone.
    EXPECT_EQ(meta.value(2), QStringLiteral("2 Nov 2025 14:05"));
    click(page->tasksCard()->findChild<QWidget*>(QStringLiteral("seeAll")));
    EXPECT_EQ(m_tasksOpened, 1);
    meetings->calls[0]->succeed({});
    look(QStringLiteral("overview_activity"));
}

TEST_F(CrmOverviewTest, TheControllerLivesAsLongAsThePage) {
    signIn();
    CrmOverviewPage* page = openOverview();
    // Copied before the page is deleted, because the registry is asked about it again afterwards.
    const QString tag = page->tag();
    EXPECT_TRUE(tag.startsWith(QStringLiteral("crm_overview_")));
    EXPECT_TRUE(shared::Controllers::isRegistered<CrmOverviewController>(tag));
    delete page;
    // Checked right after the delete, without running events: the controller has to leave the
    // registry together with the page.
    EXPECT_FALSE(shared::Controllers::isRegistered<CrmOverviewController>(tag));
    // The answers that come after it are dropped.
    meetings->calls[0]->succeed({});
    feed->calls[0]->succeed({});
    // Runs whatever the late answers set off. The test would crash or fail here if a load still
    // wrote into the deleted page or controller.
    testing_support::flushEvents();
}

}  // namespace
}  // namespace crm
