#include <gtest/gtest.h>

#include <cmath>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/contacts/contacts_popup_widget.h"
#include "networking/pages/relationships/contacted/mark_as_contacted_page.h"
#include "networking/pages/relationships/reminders/category_reminders_list_widget.h"
#include "networking/pages/relationships/reminders/reminder_list_widget.h"
#include "networking/pages/relationships/reminders/reminder_options_popup_widget.h"
#include "networking/pages/relationships/reminders/reminders_page.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "sample_user.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "sheet_helpers.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::click;
using networking_tests::Frame;
using networking_tests::nav;
using networking_tests::popAll;
using networking_tests::shown;
using testing_support::processEventsUntil;

namespace {

// Local wall time. The offsets given to oneOff count from here: 3600 means 11:00 the same day,
// -86400 means 10:00 on 11 May. Only the first test also hands it to a list as its clock.
const common::DateTime kNow = common::DateTime::local(2026, 5, 12, 10, 0);

// The contact is the same for every reminder built here, so rows are told apart by id. The parent
// fields stay unset, and the options test expects no dismiss all for such a reminder.
ReminderViewItem oneOff(qint64 id, qint64 secondsAhead, ReminderStatusType status = ReminderStatusType::active) {
    ReminderViewItem item;
    item.id = id;
    item.contact = 5;
    item.dateStart = kNow.addSeconds(secondsAhead);
    item.statusType = status;
    return item;
}

// The occurrence itself starts an hour after kNow; its parent, a day before kNow, carries the
// rule. Type, interval and days are set on the parent alone, so a text that names them has to read
// parentReminderItem. The parent's id and parentReminder must agree, as both come from parentId.
ReminderViewItem occurrence(qint64 id, qint64 parentId, RecurrenceType type, QList<QString> days,
                            std::optional<qint64> interval = std::nullopt) {
    ReminderViewItem item = oneOff(id, 3600);
    item.parentReminder = parentId;
    auto parent = std::make_shared<ReminderViewItem>(oneOff(parentId, -86400));
    parent->repetitionFreq = type;
    parent->repetitionInterval = interval;
    parent->specificDays = std::move(days);
    item.parentReminderItem = parent;
    return item;
}

// How many pixels of `color` a widget paints.
int pixelsOf(QWidget* widget, const QColor& color) {
    // grab renders the widget with its children. The colour has to match exactly, so blended
    // pixels at the edge of a glyph are not counted: ask whether the result is above zero, and
    // don't rely on its size.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color) ++count;
    return count;
}

class ReminderLists : public ::testing::Test {
protected:
    void SetUp() override {
        networking_tests::startForTheSampleUser();
        shared::motion::setAnimationsDisabled(true);
        popAll();
    }
    // Runs after a failed ASSERT too, so the animation switch, which is not part of the fixture,
    // is set back either way.
    void TearDown() override {
        popAll();
        shared::motion::setAnimationsDisabled(false);
    }
};

}  // namespace

// A reminder is ahead while active and more than ten whole minutes away:
// 11:30 ahead paints its date in the text colour, 10:59 ahead, a past one and
// a missed one in red.
TEST_F(ReminderLists, TheDateIsRedOnceTheReminderIsNoLongerAhead) {
    // 11 * 60 + 30 is 690 seconds, eleven whole minutes, which is more than ten. 10 * 60 + 59 is
    // 659 seconds, which is ten whole minutes and no longer enough. The missed reminder lies a
    // full hour ahead, so only its status can make it red.
    const struct {
        const char* name;
        ReminderViewItem reminder;
        bool ahead;
    } cases[] = {
        {"11:30 ahead", oneOff(1, 11 * 60 + 30), true},
        {"10:59 ahead", oneOff(1, 10 * 60 + 59), false},
        {"past", oneOff(1, -60), false},
        {"missed, an hour ahead", oneOff(1, 3600, ReminderStatusType::missed), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReminderRowTexts::isAvailable(c.reminder, kNow), c.ahead);
        ReminderListWidget list({c.reminder});
        // Set before the list is shown. With the real time, the colour of these 2026 dates would
        // depend on the day the test runs.
        list.delegate()->setClock([] { return kNow; });
        list.resize(380, 200);
        list.show();
        testing_support::flushEvents();
        // One comparison covers both directions: red has to appear when the reminder is not ahead
        // and has to be absent when it is.
        EXPECT_EQ(pixelsOf(&list, relationship_colors::red) > 0, !c.ahead);
    }
}

// One-off reminders offer edit and dismiss under "next_reminder" with the
// start alone; an occurrence adds dismiss all under "recurring_reminder" and
// describes its series: a weekly one with its days, a daily one without.
TEST_F(ReminderLists, OptionsAndDescriptionsFollowTheKindOfReminder) {
    // All four cases start 3600 seconds after kNow, so one date text serves them all.
    const QString start = ReminderRowTexts::displayDate(oneOff(1, 3600));
    // The daily case carries MO as well, so its text shows that the days are left out because of
    // the kind of rule and not for want of days. Without an interval the rule reads as a single
    // word; an interval of 4 turns it into "Every 4 months".
    const struct {
        const char* name;
        ReminderViewItem reminder;
        QList<MenuItemType> options;
        const char* title;
        QString description;
    } cases[] = {
        {"one-off", oneOff(1, 3600), {MenuItemType::editReminder, MenuItemType::dismiss}, "Next reminder", start},
        {"weekly with days",
         occurrence(2, 20, RecurrenceType::week, {"MO", "TH"}),
         {MenuItemType::editReminder, MenuItemType::dismiss, MenuItemType::dismissAll},
         "Recurring reminder",
         "Weekly, (MO, TH) | " + start},
        {"daily with days",
         occurrence(3, 30, RecurrenceType::day, {"MO"}),
         {MenuItemType::editReminder, MenuItemType::dismiss, MenuItemType::dismissAll},
         "Recurring reminder",
         "Daily | " + start},
        {"monthly every 4",
         occurrence(4, 40, RecurrenceType::month, {}, 4),
         {MenuItemType::editReminder, MenuItemType::dismiss, MenuItemType::dismissAll},
         "Recurring reminder",
         "Every 4 months | " + start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReminderOptionsPopUpWidget popup({}, c.reminder);
        QList<MenuItemType> offered;
        for (const SimpleMenuItemViewItem& option : popup.options()) {
            // The type travels in a std::any, so the cast throws if an option holds anything but a
            // MenuItemType. The list grows before the index is compared, hence size() - 1: the
            // first option must have index 0.
            offered << std::any_cast<MenuItemType>(option.type);
            EXPECT_EQ(option.index, offered.size() - 1);
        }
        EXPECT_EQ(offered, c.options);
        EXPECT_EQ(popup.title(), c.title);
        EXPECT_EQ(ReminderOptionsPopUpWidget::description(c.reminder), c.description);
        // The label is checked besides the static function, so a popup that filled it from
        // elsewhere would fail.
        EXPECT_EQ(popup.findChild<QLabel*>("reminderOptionsDescription")->text(), c.description);
    }
}

// A tap on an occurrence's row opens its options; its dismissal asks the
// service to dismiss the series' parent, not the occurrence.
TEST_F(ReminderLists, DismissingAnOccurrenceSendsItsParentsId) {
    auto& server = Frame::get().services.server();
    server.setRecording(true);
    bool changed = false;
    auto* list = new ReminderListWidget({oneOff(7, 7200), occurrence(424241, 424242, RecurrenceType::week, {"FR"})},
                                        [&] { changed = true; });
    list->resize(380, 400);
    // setParent hides a widget, so show has to come after it; the row's rectangle and the click
    // below need a visible list that has been laid out.
    list->setParent(nav());
    list->show();
    testing_support::flushEvents();
    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the view. Index 1 is the occurrence, index 0 the one-off.
    const QRect second = list->listView()->visualRect(list->model()->index(1));
    QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {}, second.center());
    auto* options = shown<ReminderOptionsPopUpWidget>();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->rows().size(), 3);
    click(options->rows()[1]);  // dismiss
    // Waits for either id, so a dismissal sent to the occurrence ends the wait at once and fails
    // in the checks below instead of running into the time limit.
    ASSERT_TRUE(processEventsUntil([&] {
        return !server.requestsTo("/relationship/reminders/424242/").isEmpty() ||
               !server.requestsTo("/relationship/reminders/424241/").isEmpty();
    }));
    EXPECT_EQ(server.requestsTo("/relationship/reminders/424242/").size(), 1);
    EXPECT_TRUE(server.requestsTo("/relationship/reminders/424241/").isEmpty());
    EXPECT_EQ(server.requestsTo("/relationship/reminders/424242/").first().method, "DELETE");
    testing_support::flushEvents();
    EXPECT_FALSE(changed);  // the service knows no such series: no change reported
    // The list's callback holds `changed` by reference, so the list must not outlive this scope,
    // although the navigator is its parent by now.
    delete list;
}

// A new list is taken in place: a changed row is laid out again, the others
// keep their layout; rows that went are removed; no rows show
// "empty_reminders".
TEST_F(ReminderLists, ANewListIsTakenInPlace) {
    ReminderListWidget list({oneOff(1, 3600), oneOff(2, 7200), oneOff(3, 9000)});
    list.resize(380, 600);
    list.show();
    testing_support::flushEvents();
    EXPECT_FALSE(list.showsEmpty());
    // The revision stands for a row's layout: the same number after an update means the layout was
    // kept, another one that it was made anew.
    const auto revision = [&](int row) {
        return list.model()->index(row).data(ReminderListModel::kRevisionRole).value<quint64>();
    };
    // Read while ids 2 and 3 are in rows 1 and 2. Once id 1 is gone they move up to rows 0 and 1,
    // so old row 1 is compared with new row 0, and old row 2 with new row 1.
    const quint64 second = revision(1);
    const quint64 third = revision(2);
    // A reset would make the view forget what it holds for every row; a count of zero shows that
    // the model announced finer changes.
    int resets = 0;
    QObject::connect(list.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Same id and same date as the row it replaces: the message alone has to count as a change.
    ReminderViewItem changed = oneOff(3, 9000);
    changed.message = QStringLiteral("Bring the book");
    list.setReminders({oneOff(2, 7200), changed});
    EXPECT_EQ(resets, 0);
    ASSERT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.model()->at(0).id, 2);
    EXPECT_EQ(revision(0), second);  // unchanged: its layout stays
    EXPECT_NE(revision(1), third);   // the note changed: laid out again
    EXPECT_GT(list.listView()->height(), 0);
    list.setReminders({});
    EXPECT_TRUE(list.showsEmpty());
    EXPECT_EQ(list.emptyView()->text(), "No reminders here yet");
}

// The reminders page opens on the tab asked for (missed without one);
// typing a name shows the search results in every tab, clearing the search
// shows the categories again.
TEST_F(ReminderLists, TheRemindersPageOpensOnItsTabAndSearchesEveryTab) {
    ContactsController& contacts = contactsController();
    // The controller is shared, so an earlier test may have loaded the contacts already; then
    // nothing is fetched and the wait below ends at once.
    if (contacts.myNetworkingModels.size() < 60) contacts.getGroups({}, true);
    ASSERT_TRUE(processEventsUntil([&] { return contacts.myNetworkingModels.size() >= 60; }));
    RemindersController& reminders = remindersController();
    reminders.getReminders();
    // The answer comes later through the event loop. Until the pending key is gone the reminder
    // lists may be old or empty, and the row counts would be compared too early.
    ASSERT_TRUE(processEventsUntil([&] { return !reminders.containPendingKey("getReminders"); }));
    {
        // The inner scope destroys this page before the next one is opened.
        RemindersPage first;
        EXPECT_EQ(first.section()->shownIndex(), 0);
        EXPECT_EQ(first.section()->tabBar()->tabText(0), "Missed");
    }
    AppPopup::openViewAllReminders(2);
    auto* page = shown<RemindersPage>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->section()->shownIndex(), 2);
    CategoryRemindersListWidget* upcoming = page->section()->listAt(2);
    EXPECT_EQ(upcoming->category(), ReminderCategoryType::upcoming);
    EXPECT_EQ(upcoming->model()->rowCount(), reminders.upcomingReminders.size());
    // Two empty lists would be equal as well, so the count has to be above zero.
    EXPECT_GT(upcoming->model()->rowCount(), 0);

    QTest::keyClicks(page->search()->field(), QStringLiteral("Mara"));
    // searching() alone is not enough: the page could be in search mode while the tab still shows
    // its category, so the first row's name is awaited too.
    ASSERT_TRUE(processEventsUntil([&] {
        return page->searching() && upcoming->model()->rowCount() > 0 && upcoming->model()->at(0).firstName == "Mara";
    }));
    // The results are not split by category, so each tab has to show as many rows as the search
    // found.
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ(page->section()->listAt(tab)->model()->rowCount(), searchContactsController().searchResults.size());
    click(page->search()->clearButton());
    ASSERT_TRUE(processEventsUntil([&] { return !page->searching(); }));
    EXPECT_EQ(upcoming->model()->rowCount(), reminders.upcomingReminders.size());

    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1200}}) {
        nav()->resize(layout.second, 820);
        testing_support::flushEvents();
        layout_checks::expectTidy(page);
        saveScreenshot(nav(), QStringLiteral("networking_reminders_page_%1").arg(layout.first));
    }
    nav()->resize(420, 820);
}

// The recent contacts: the recent list, a search sent in lower case whose
// results replace it, clearing back to the list; below and from 900 wide.
TEST_F(ReminderLists, TheRecentPageSearchesInLowerCaseAndClearsBackToTheList) {
    RemindersController& reminders = remindersController();
    reminders.getReminders();
    ASSERT_TRUE(processEventsUntil([&] { return !reminders.containPendingKey("getReminders"); }));
    ASSERT_GT(reminders.recentReminders.size(), 0);
    auto& server = Frame::get().services.server();
    server.setRecording(true);
    AppPopup::openViewRecentReminders();
    auto* page = shown<RecentRemindersPage>();
    ASSERT_TRUE(page);
    CategoryRemindersListWidget* list = page->list();
    EXPECT_EQ(list->category(), ReminderCategoryType::recent);
    ASSERT_TRUE(processEventsUntil([&] { return list->model()->rowCount() == reminders.recentReminders.size(); }));
    const QString firstName = reminders.recentReminders.at(0).firstName;

    // Counted once the page is open, so requests made by opening it are not taken for the search.
    const qsizetype asked = server.requestsTo(QStringLiteral("/relationship/contacts/recent/")).size();
    // Typed in upper case, so the lower case in the query must come from the program: a name like
    // Mara goes in as MARA and has to be sent as mara.
    QTest::keyClicks(page->search()->field(), firstName.toUpper());
    ASSERT_TRUE(processEventsUntil([&] {
        return page->searching() && list->model()->rowCount() > 0 && list->model()->at(0).firstName == firstName;
    }));
    // The keys arrive one by one and may start more than one search, so the count only has to
    // grow, and the last request is the one for the whole name.
    const auto recentAsks = server.requestsTo(QStringLiteral("/relationship/contacts/recent/"));
    ASSERT_GT(recentAsks.size(), asked);
    EXPECT_EQ(recentAsks.last().query.queryItemValue(QStringLiteral("search")), firstName.toLower());
    EXPECT_EQ(list->model()->rowCount(), searchContactsController().searchResults.size());

    click(page->search()->clearButton());
    ASSERT_TRUE(processEventsUntil([&] { return !page->searching(); }));
    EXPECT_EQ(list->model()->rowCount(), reminders.recentReminders.size());

    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1200}}) {
        nav()->resize(layout.second, 820);
        testing_support::flushEvents();
        layout_checks::expectTidy(page);
        saveScreenshot(nav(), QStringLiteral("networking_recent_reminders_page_%1").arg(layout.first));
    }
    nav()->resize(420, 820);
}

// The loading shape of the reminders section: a white block 216 high, 24 in
// from either side, whatever the width.
TEST_F(ReminderLists, TheSectionPlaceholderIsAWhiteBlockInsetBy24) {
    QWidget host;
    // On a white host the checks for unpainted pixels beside the block could not hold.
    host.setStyleSheet(QStringLiteral("background: #d0d4da;"));
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* placeholder = new ReminderSectionPlaceholderWidget;
    column->addWidget(placeholder);
    column->addStretch(1);
    for (const int width : {420, 1000}) {
        SCOPED_TRACE(width);
        host.resize(width, 400);
        host.show();
        testing_support::flushEvents();
        // Taken through the screen scale, so the test holds at other scales too. At a scale of 1
        // and a width of 420 the block runs from 24 to 396 and is 372 wide.
        const qreal inset = shared::units::w(24);
        EXPECT_EQ(placeholder->width(), width);
        // Widget heights are whole numbers, so a scaled height is rounded up: 216.4 would give
        // 217.
        EXPECT_EQ(placeholder->height(), int(std::ceil(shared::units::h(216))));
        EXPECT_EQ(placeholder->block(), QRectF(inset, 0, width - 2 * inset, placeholder->height()));
        const QImage image = host.grab().toImage();
        const int middle = placeholder->height() / 2;
        EXPECT_EQ(image.pixelColor(width / 2, middle), QColor(Qt::white));
        // The samples keep a little away from the edge itself. With an inset of 24 and a width of
        // 420, x = 26 has to be white, while x = 20 and x = 400 have to show the host.
        EXPECT_EQ(image.pixelColor(int(inset) + 2, middle), QColor(Qt::white));
        EXPECT_NE(image.pixelColor(int(inset) - 4, middle), QColor(Qt::white));
        EXPECT_NE(image.pixelColor(width - int(inset) + 4, middle), QColor(Qt::white));
        // The rounded corner leaves the block's very corner unpainted.
        EXPECT_NE(image.pixelColor(int(inset), 0), QColor(Qt::white));
    }
}

// The options of a one-off reminder and of an occurrence, below and from 900
// wide, for a person to look at.
TEST_F(ReminderLists, TheOptionsAreTidyInBothLayouts) {
    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1200}}) {
        nav()->resize(layout.second, 820);
        for (const auto& [name, reminder] :
             {std::pair{"one_off", oneOff(1, 3600)},
              std::pair{"series", occurrence(2, 20, RecurrenceType::week, {"MO", "TH"})}}) {
            // A snack bar still on show would get into the layout check and the screenshot.
            networking_tests::dropSnackBar();
            ASSERT_TRUE(testing_support::settleAnimations());
            AppPopup::openReminderMenuPopUpWidget(reminder, {});
            auto* options = shown<ReminderOptionsPopUpWidget>();
            ASSERT_TRUE(options);
            ASSERT_TRUE(testing_support::settleAnimations());
            layout_checks::expectTidy(options);
            saveScreenshot(nav(), QStringLiteral("networking_reminder_options_%1_%2").arg(name, layout.first));
            // Closed before the next pass, so that shown has a single options sheet to find.
            popAll();
        }
    }
    nav()->resize(420, 820);
}

// An interaction row: the kind's title and the date on one line, the
// message below only when there is one.
TEST_F(ReminderLists, AnInteractionRowShowsItsMessageOnlyWhenItHasOne) {
    InteractionViewItem item;
    item.interactionType = InteractionType::inPerson;
    item.dateText = QStringLiteral("Mar 5, 2026 - 14:07");
    InteractionWidget bare(item);
    EXPECT_EQ(bare.message(), nullptr);
    QStringList texts;
    // The whole list is compared, so even an empty label made for the missing message would fail
    // the test.
    for (QLabel* label : bare.findChildren<QLabel*>()) texts << label->text();
    EXPECT_EQ(texts, (QStringList{"Met in person", "Mar 5, 2026 - 14:07"}));
    item.message = QStringLiteral("Coffee at the fair");
    InteractionWidget noted(item);
    ASSERT_NE(noted.message(), nullptr);
    EXPECT_EQ(noted.message()->text(), "Coffee at the fair");
}
