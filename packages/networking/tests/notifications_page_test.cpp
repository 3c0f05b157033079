/*
 * Tests the notifications sheet at three levels: static controller functions that group rows by
 * day and switch filter chips, the action behind each kind of notification, and the open page. The
 * page tests run on the sample user's data and go through AppPopup, then read the page's row
 * model, filter bar and frame. Lists and pages arrive through the event loop, so expected changes
 * are waited for with processEventsUntil, and the absence of a change is given a fixed time. Depth
 * of the shared navigator tells whether an action opened something, so what a case opened has to
 * be popped before the next one.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/pages/notifications/notifications_page.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/routing/app_popup.h"
#include "sample_user.h"
#include "settings_gallery.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_view.h"
#include "shared/screens/pending_ids_container_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "sheet_test.h"
#include "testing/animations.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::click;
using networking_tests::nav;
using networking_tests::shown;
using testing_support::processEventsUntil;

namespace {

// The title is built from the id, so id 3 gives "n3". The hour is local time, and only day and
// hour matter for the order.
NotificationViewItem note(qint64 id, QDate day, int hour, NotificationType type = NotificationType::addContact) {
    NotificationViewItem n;
    n.id = id;
    n.title = QStringLiteral("n%1").arg(id);
    n.type = type;
    n.dateTime = common::DateTime::fromQDateTime(QDateTime(day, QTime(hour, 0)));
    return n;
}

// Flattens groups to "title:ids", such as "today:3,1", so one comparison checks the headings, the
// order of the groups and the order of rows inside them.
QStringList titles(const QList<NotificationListViewItem>& groups) {
    QStringList out;
    for (const auto& g : groups) {
        QStringList ids;
        for (const auto& r : g.rows) ids << QString::number(r.id);
        out << g.title + ":" + ids.join(',');
    }
    return out;
}

// Replays taps on a freshly initialised bar. The result comes in the order of the bar and not of
// the taps, so expected lists have to be written in chip order.
QList<NotificationType> selectedAfter(const QList<int>& taps) {
    NotificationFilterListViewItem bar;
    bar.initData();
    for (int tap : taps) NotificationsController::tapChip(bar, tap);
    QList<NotificationType> selected;
    for (const auto& chip : bar.filters)
        if (chip.isSelected) selected << chip.type;
    return selected;
}

}  // namespace

// Newest first: today's under "today", the earlier days by their date, without leading zeros.
TEST(NotificationGroups, TodayThenEachEarlierDayNewestFirst) {
    // A fixed day passed in as today keeps the expected headings independent of the clock.
    const QDate today(2025, 3, 12);
    // The input is deliberately out of order: id 1 at 8:00 stands before id 3 at 17:00, yet "3,1"
    // is expected, and the two rows of 5 March (9:00 and 18:00) have to come out as "4,2".
    const QList<NotificationViewItem> rows{note(1, today, 8), note(2, QDate(2025, 3, 5), 9), note(3, today, 17),
                                           note(4, QDate(2025, 3, 5), 18), note(5, QDate(2024, 12, 31), 7)};
    EXPECT_EQ(titles(NotificationsController::assignNotifications(rows, today)),
              (QStringList{"today:3,1", "5/3/2025:4,2", "31/12/2024:5"}));
    // With nothing dated today there is no empty "today" group in front.
    EXPECT_EQ(titles(NotificationsController::assignNotifications({note(6, QDate(2025, 1, 2), 9)}, today)),
              (QStringList{"2/1/2025:6"}));
    EXPECT_TRUE(NotificationsController::assignNotifications({}, today).isEmpty());
}

// Chips by position: 0 "All", 1 added, 2 reminders, 3 sorted, 4 shared.
TEST(NotificationGroups, AllAndTheKindChipsAreNeverSelectedTogether) {
    using T = NotificationType;
    // The last case traced: 1 selects added, 3 adds sorted, the second 1 takes added away again,
    // and sorted alone remains.
    const struct {
        QList<int> taps;
        QList<T> selected;
    } cases[] = {
        {{}, {T::none}},
        {{2}, {T::remindContact}},
        {{2, 4}, {T::remindContact, T::shareContact}},
        {{2, 0}, {T::none}},
        {{2, 2}, {T::none}},  // the only kind unselected: "All" again
        {{0}, {T::none}},     // "All" unselected alone comes back
        {{1, 3, 1}, {T::sortContact}},
    };
    for (const auto& c : cases) EXPECT_EQ(selectedAfter(c.taps), c.selected) << c.taps.size();
}

class NotificationsPageTest : public networking_tests::SheetTest {
protected:
    // Gives null when the page never showed, so callers assert on it first. The wait for rows is
    // not asserted here: a page whose list stays empty is still returned.
    NotificationsPage* open() {
        AppPopup::openNotificationsPage();
        NotificationsPage* page = shown<NotificationsPage>();
        if (page) processEventsUntil([&] { return page->rows()->rowCount() > 0; });
        return page;
    }
    // Headers get a "#" in front, so one flat list shows both which rows are headings and where
    // they stand.
    static QStringList shownRows(NotificationsPage* page) {
        QStringList out;
        for (int r = 0; r < page->rows()->rowCount(); ++r) {
            const auto& row = page->rows()->rowAt(r);
            out << (row.header ? "#" + row.title : row.item.title);
        }
        return out;
    }
    static void tapChip(NotificationsPage* page, int index) {
        click(page->filterBar()->chips().at(index));
        testing_support::flushEvents();
    }
    // Taps the first row with this title, passing over headers. A title that is not found is a
    // recorded failure and does not stop the test.
    static void tapRow(NotificationsPage* page, const QString& title) {
        for (int r = 0; r < page->rows()->rowCount(); ++r)
            if (!page->rows()->rowAt(r).header && page->rows()->rowAt(r).item.title == title) {
                const QModelIndex index = page->rows()->index(r);
                // The row's rectangle is relative to the viewport, so a row further down must be
                // scrolled in first or the click would land outside it.
                page->list()->scrollTo(index);
                QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {},
                                  page->list()->visualRect(index).center());
                return;
            }
        ADD_FAILURE() << title.toStdString();
    }
};

TEST_F(NotificationsPageTest, TheSampleUsersNotificationsByDayAndTheirChips) {
    NotificationsPage* page = open();
    ASSERT_TRUE(page);
    const QStringList all = shownRows(page);
    // Fatal, because all[3] is read below.
    ASSERT_GE(all.size(), 11);
    EXPECT_EQ(all.mid(0, 3), (QStringList{"#today", "Coffee catch-up tomorrow", "Plan the week"}));
    // The sample's days move with the clock, so the expected heading is worked out from the
    // current date.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    EXPECT_EQ(all[3], QStringLiteral("#%1/%2/%3").arg(yesterday.day()).arg(yesterday.month()).arg(yesterday.year()));
    EXPECT_EQ(all.filter(QRegularExpression("^#")).size(), 4);  // today and three earlier days
    // The row holds the key "today"; only the model's display role gives its translation.
    EXPECT_EQ(page->list()->model()->data(page->rows()->index(0), Qt::DisplayRole).toString(), shared::tr("today"));
    networking_tests::expectTidyInBothLayouts(page, QStringLiteral("networking_notifications"));

    tapChip(page, 2);  // "Upcoming Reminder"
    // Days left without a matching row lose their header too, so only today's remains.
    EXPECT_EQ(shownRows(page), (QStringList{"#today", "Coffee catch-up tomorrow", "Plan the week"}));
    EXPECT_TRUE(page->filterBar()->chips()[2]->property("selected").toBool());
    EXPECT_FALSE(page->filterBar()->chips()[0]->property("selected").toBool());
    tapChip(page, 0);  // "All"
    // Equal to the list taken before filtering: the filter hides rows and does not drop them from
    // the controller.
    EXPECT_EQ(shownRows(page), all);
    EXPECT_FALSE(page->filterBar()->chips()[2]->property("selected").toBool());

    // A kind without notifications: the empty state under the bar.
    page->controller().groups =
        NotificationsController::assignNotifications({note(1, QDate::currentDate(), 9, NotificationType::addContact)});
    // Chip 4 lets through shared contacts only, while the groups now hold a single added one, so
    // even the day's header goes.
    tapChip(page, 4);
    EXPECT_EQ(page->rows()->rowCount(), 0);
    EXPECT_TRUE(processEventsUntil([&] { return page->emptyState()->isVisible(); }));
    testing_support::settleAnimations();
    testing_support::flushEvents();
    saveScreenshot(nav(), QStringLiteral("networking_notifications_empty_narrow"));
}

// The sheet is busy until the store delivered its first list, which may be a
// few turns of the event loop: its overlay is looked at whenever the pending
// ids change.
TEST_F(NotificationsPageTest, TheSheetIsBusyUntilTheFirstListArrives) {
    // Once true it stays true: by the time open() returns, the rows are there and the overlay may
    // already be gone.
    bool covered = false;
    // Listening starts before the sheet opens, otherwise the request could begin and end
    // unnoticed.
    const common::Subscription watch = shared::rootPersistentController().pendingIds.listen(
        [&](const QList<QString>& ids) {
            if (!ids.contains(QStringLiteral("getNotifications"))) return;
            // open() has not returned yet when this runs, so the page is looked up in the
            // navigator's tree.
            for (NotificationsPage* page : nav()->findChildren<NotificationsPage*>())
                if (shared::BaseView* frame = networking_tests::frameOf(page))
                    covered = covered ||
                              (frame->busyOverlay()->isVisible() && frame->busyOverlay()->geometry() == frame->rect());
        },
        nav());
    NotificationsPage* page = open();
    ASSERT_TRUE(page);
    EXPECT_TRUE(covered) << "the spinner over the sheet while the first list was on its way";
    shared::BaseView* frame = networking_tests::frameOf(page);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(processEventsUntil([&] { return !frame->busyOverlay()->isVisible(); }));
    EXPECT_GT(page->rows()->rowCount(), 0);
}

// Only a reminder's kind acts, and only with contact ids: it opens the first one's page.
TEST_F(NotificationsPageTest, EachKindsActionOpensOnlyAReminderWithIdsContact) {
    networking_tests::loadTheNetwork();
    ASSERT_FALSE(contactsController().myNetworkingContacts.isEmpty());
    const qint64 id = contactsController().myNetworkingContacts.value().first().id.value_or(0);
    struct Case {
        NotificationType type;
        // No list and an empty list are separate cases; both must open nothing.
        std::optional<QList<qint64>> ids;
        bool opens;
    };
    // The second id, id + 1, is there to show that the first one is taken.
    const Case cases[] = {{NotificationType::remindContact, QList<qint64>{id, id + 1}, true},
                          {NotificationType::remindContact, QList<qint64>{}, false},
                          {NotificationType::remindContact, std::nullopt, false},
                          {NotificationType::addContact, QList<qint64>{id}, false},
                          {NotificationType::sortContact, QList<qint64>{id}, false},
                          {NotificationType::shareContact, QList<qint64>{id}, false},
                          {NotificationType::none, QList<qint64>{id}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(textForm(c.type).toStdString() + (c.ids ? " with " + std::to_string(c.ids->size()) : " none"));
        // action() only returns the function to run; the second pair of parentheses runs it.
        MapNotificationTypeIconExtenssion::action(c.type, c.ids)();
        // An opening ends the wait at once, so 5000 ms is just its limit. The six cases that open
        // nothing use up their full 300 ms, about 1.8 s together.
        EXPECT_EQ(
            processEventsUntil([] { return nav()->depth() > 0; }, std::chrono::milliseconds(c.opens ? 5000 : 300)),
            c.opens);
        if (c.opens) {
            RelationshipPage* page = shown<RelationshipPage>();
            ASSERT_TRUE(page);
            // The page can be up before its contact is loaded, so the id is waited for.
            EXPECT_TRUE(processEventsUntil([&] {
                const std::optional<ContactViewItem> shown = page->controller().contact.value();
                return shown && shown->id == id;
            }));
        }
        // Back to depth 0, or the next case would find depth > 0 without having opened anything.
        networking_tests::popAll();
    }
}

TEST_F(NotificationsPageTest, OnlyAReminderWithContactIdsOpensItsContact) {
    NotificationsPage* page = open();
    ASSERT_TRUE(page);
    // The notifications sheet counts in the depth itself, so what follows is compared with this
    // value and not with 0.
    const int depth = nav()->depth();
    // "Plan the week" passes the reminder filter in the page test above, so its kind alone is not
    // enough to open a contact.
    for (const char* nothing : {"Plan the week", "Tom shared a contact"}) {
        tapRow(page, nothing);
        networking_tests::wait(150);
        EXPECT_EQ(nav()->depth(), depth) << nothing;
    }
    tapRow(page, "Coffee catch-up tomorrow");
    EXPECT_TRUE(shown<RelationshipPage>());
    // One more than before: the contact opens on top of the notifications and does not replace
    // them.
    EXPECT_EQ(nav()->depth(), depth + 1);
}
