#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_controller.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/home/home_page.h"
#include "networking/pages/home/home_sections.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/progress/user_progress_page.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/pages/relationships/reminders/category_reminders_list_widget.h"
#include "networking/pages/relationships/reminders/reminders_page.h"
#include "networking/routing/networking_app_router.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "networking/view/section_header_widget.h"
#include "sample_user.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/rows/support_row_widget.h"
#include "sheet_helpers.h"
#include "standin/relationship_service.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using namespace networking_tests;
using testing_support::processEventsUntil;

namespace {

// The id ends the phone number, so people with different ids also differ in phone: 9100 gives
// +40721009100. Nothing else is set; a test that needs a crmId or an action type adds it to the
// result.
ContactViewItem person(qint64 id, const char* first, const char* last) {
    ContactViewItem c;
    c.id = id;
    c.firstName = QString::fromUtf8(first);
    c.lastName = QString::fromUtf8(last);
    c.phone = QStringLiteral("+4072100%1").arg(id);
    return c;
}

// The home tab as a person reaches it: the relationship manager's main page
// pushed on the window, its first tab.
class HomeScreen : public ::testing::Test {
protected:
    // Leftover pages go first, so that shown<>() finds only what the test opens. The fixed size
    // gives the layout checks and screenshots the same room in every run. A failed ASSERT here
    // makes gtest skip the test body.
    void SetUp() override {
        startForTheSampleUser();
        popAll();
        nav()->resize(420, 820);
        // The network is loaded, so that the reminders find their contacts.
        networking_tests::loadTheNetwork();
        remindersController().getReminders();
        ASSERT_TRUE(processEventsUntil([] { return !remindersController().containPendingKey("getReminders"); }));
    }
    // The delays are cleared before the reminders are asked for again, or that last load would be
    // slowed too. The pages are closed before it, so no home page of this test follows the reload.
    void TearDown() override {
        Frame::get().services.relationship().slowSummary(std::chrono::milliseconds(0));
        Frame::get().services.relationship().slowNextReminderList(std::chrono::milliseconds(0));
        crmController().importedContacts.clear();
        // An empty optional drops the override; false would be a choice of its own and force the
        // animations on for the next test.
        shared::motion::setAnimationsDisabled(std::nullopt);
        popAll();
        dropSnackBar();
        // Back to what the stand-in holds.
        remindersController().getReminders();
        processEventsUntil([] { return !remindersController().containPendingKey("getReminders"); });
    }

    // ASSERT macros need a function that returns void, so this one uses EXPECT and returns null
    // when there is no main page or no home page. Callers must assert the pointer before they use
    // it.
    HomePage* open() {
        NetworkingAppRouter::openMainPage();
        MainPage* main = shown<MainPage>();
        EXPECT_TRUE(main);
        if (!main) return nullptr;
        HomePage* home = main->homePage();
        // The summary answers some time after the page opens, and the sections exist only from
        // then on. Without this wait a test would reach for cards that are not built yet.
        EXPECT_TRUE(processEventsUntil([&] { return home && !home->showsPlaceholder(); }));
        // The main page's loads have started, the reminders among them.
        EXPECT_TRUE(processEventsUntil([&] { return main->startupLoadsDone(); }));
        testing_support::flushEvents();
        return home;
    }

    // A delta of 120 is one notch of a usual wheel in Qt, and a positive one turns upwards.
    // sendEvent delivers before it returns, so a test can check the state on the next line.
    static void wheel(QWidget* viewport, int delta) {
        const QPointF at(60, 20);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    // A real mouse click on the middle of the tab takes the way of a person's tap.
    // changeTabPosition() moves the tab from code and is expected to behave differently, so the
    // two must not be swapped in the tests.
    static void tapTab(YourRemindersSectionWidget* section, int index) {
        QTabBar* tabs = section->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
};

TEST_F(HomeScreen, ThePlaceholderShowsUntilTheSummaryAnswersThenEachSectionIsBuiltOnce) {
    // The delay has to be set before the page opens, because opening it starts the summary's load.
    // The 800 ms leave time to look at the placeholder; open() is no use here since it waits until
    // the placeholder has gone.
    Frame::get().services.relationship().slowSummary(std::chrono::milliseconds(800));
    NetworkingAppRouter::openMainPage();
    MainPage* main = shown<MainPage>();
    ASSERT_TRUE(main);
    HomePage* home = main->homePage();
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->findChild<QLabel*>(QStringLiteral("networkingComingSoon")));
    testing_support::flushEvents();
    EXPECT_TRUE(home->showsPlaceholder());
    EXPECT_TRUE(home->placeholder()->isVisible());
    EXPECT_EQ(home->sectionBuilds(), 0);
    EXPECT_FALSE(home->progressStrip()->isVisible());
    saveScreenshot(nav(), QStringLiteral("networking_home_placeholder"));

    ASSERT_TRUE(processEventsUntil([&] { return !home->showsPlaceholder(); }));
    testing_support::flushEvents();
    // The count is read again after the refresh and the tab change below. Still 7 there means that
    // no section was built a second time.
    EXPECT_EQ(home->sectionBuilds(), 7);
    EXPECT_TRUE(home->progressStrip()->isVisible());
    ASSERT_EQ(home->progressStrip()->cards().size(), 4);
    EXPECT_EQ(home->progressStrip()->cards().first()->item().titleKey, "all_relationships");
    EXPECT_EQ(home->remindersHeader()->title()->text(), shared::tr("your_reminder"));
    EXPECT_EQ(home->recentHeader()->title()->text(), shared::tr("recent"));
    // The missed reminders are listed, five at most, from the stand-in.
    CategoryRemindersListWidget* missed = home->remindersSection()->listAt(0);
    ASSERT_TRUE(missed);
    ASSERT_TRUE(processEventsUntil([&] { return missed->model()->rowCount() > 0; }));
    testing_support::flushEvents();
    // With eight missed reminders the list shows 5, with three it shows 3. The type is spelled out
    // because std::min cannot deduce one from an int and a qsizetype.
    EXPECT_EQ(missed->model()->rowCount(), std::min<qsizetype>(5, remindersController().missedReminders.size()));
    layout_checks::expectTidy(home);
    saveScreenshot(nav(), QStringLiteral("networking_home_loaded"));

    // A refresh and a tab change update the sections in place.
    QWidget* reminders = home->remindersSection();
    home->controller()->refreshItems();
    home->controller()->changeTabIndex(1);
    testing_support::flushEvents();
    EXPECT_EQ(home->sectionBuilds(), 7);
    // Comparing the pointers tells an updated widget from a new one with the same content, which
    // the texts alone could not.
    EXPECT_EQ(home->remindersSection(), reminders);
}

TEST_F(HomeScreen, TheWheelAtTheTopRefreshesAtOnceAndKeepsTheCards) {
    HomePage* home = open();
    ASSERT_TRUE(home);
    const qint64 cardValue = home->progressStrip()->cards().first()->item().value;
    // The two times belong together: the reminders take 1500 ms, while the wait for the idle
    // header below gives up after 1200 ms. The header can therefore only pass by ending on its
    // own, not because the reminders have answered. Keep the first time well above the second when
    // changing either.
    Frame::get().services.relationship().slowNextReminderList(std::chrono::milliseconds(1500));
    shared::SmartRefresher* frame = home->refresher();
    ASSERT_EQ(frame->list(), home->homeList());
    // With the bar at 0 the upward notches have nothing left to scroll, so they go to the
    // refresher. Three notches of 120 make 360 in total, enough to arm the header.
    home->homeList()->verticalScrollBar()->setValue(0);
    for (int notch = 0; notch < 3; ++notch) wheel(home->homeList()->viewport(), 120);
    EXPECT_EQ(frame->headerStatus(), shared::RefreshStatus::armed);
    // The indicator ends while the reminders still load.
    ASSERT_TRUE(processEventsUntil([&] { return remindersController().containPendingKey("getReminders"); }));
    ASSERT_TRUE(processEventsUntil([&] { return frame->headerStatus() == shared::RefreshStatus::idle; },
                                   std::chrono::milliseconds(1200)));
    EXPECT_TRUE(remindersController().containPendingKey("getReminders"));
    // While they load, an emptied category shows no empty text.
    CategoryRemindersListWidget* upcoming = home->remindersSection()->listAt(2);
    // Emptied while the load is still pending: the list does show its empty state, but without a
    // text, as the answer may still bring rows.
    remindersController().upcomingReminders.assignAll({});
    EXPECT_TRUE(upcoming->showsEmpty());
    EXPECT_TRUE(upcoming->emptyView()->text().isEmpty());
    ASSERT_TRUE(processEventsUntil([] { return !remindersController().containPendingKey("getReminders"); }));
    // The answer may have filled the list again, so it is emptied once more. Now nothing is
    // pending and the text appears.
    remindersController().upcomingReminders.assignAll({});
    EXPECT_EQ(upcoming->emptyView()->text(), shared::tr("empty_reminders"));
    EXPECT_EQ(home->recent()->list()->category(), ReminderCategoryType::recent);
    // The summary was not asked again: the cards are those of before.
    EXPECT_EQ(home->progressStrip()->cards().first()->item().value, cardValue);
    EXPECT_EQ(home->sectionBuilds(), 7);
}

TEST_F(HomeScreen, ATabTapShowsAtOnceAndReportsOnceAChangeOfPositionSettlesAndReportsNothing) {
    HomePage* home = open();
    ASSERT_TRUE(home);
    YourRemindersSectionWidget* section = home->remindersSection();
    int reports = 0;
    // The listener counts how often the controller publishes its items. The subscription is kept
    // in a variable so that it lasts until the end of the test.
    auto sub = home->controller()->items.listen([&](const auto&) { ++reports; });
    tapTab(section, 1);
    EXPECT_EQ(section->shownIndex(), 1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(home->controller()->remindersHeader.value()->tabIndex, 1);
    EXPECT_EQ(section->listAt(1)->category(), ReminderCategoryType::thisWeek);
    EXPECT_EQ(section->tabBar()->tabText(1), shared::tr("this_week"));

    // Moved from code, the tab bar jumps to 2 at once, while the list stays at 1 until the move
    // has settled. The controller hears nothing of it: the count stays at 1 and the recorded tab
    // at 1.
    section->changeTabPosition(2);
    EXPECT_EQ(section->tabBar()->currentIndex(), 2);
    EXPECT_EQ(section->shownIndex(), 1) << "the list follows once the move has settled";
    ASSERT_TRUE(processEventsUntil([&] { return section->shownIndex() == 2; }));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(home->controller()->remindersHeader.value()->tabIndex, 1);
    EXPECT_EQ(section->listAt(2)->category(), ReminderCategoryType::upcoming);

    // The view-all action opens every reminder on the recorded tab.
    click(home->remindersHeader()->action());
    RemindersPage* all = shown<RemindersPage>();
    ASSERT_TRUE(all);
    // The home page shows tab 2 by now, but the tab recorded by the tap is 1, and that is the one
    // the full page opens on.
    EXPECT_EQ(all->section()->shownIndex(), 1);
}

TEST_F(HomeScreen, ListsCutToTheLimitAndTheCrmSelectionOverridesEveryList) {
    HomePage* home = open();
    ASSERT_TRUE(home);
    QList<ContactViewItem> eight;
    // Gives ids 9000 to 9007 and last names "0" to "7". The temporary byte array lives until the
    // end of the statement, and person() has copied the text by then.
    for (int i = 0; i < 8; ++i) eight << person(9000 + i, "Row", QByteArray::number(i).constData());
    remindersController().missedReminders.assignAll(eight);
    CategoryRemindersListWidget* missed = home->remindersSection()->listAt(0);
    EXPECT_EQ(missed->model()->rowCount(), 5);
    // The fifth row is "4", so the cut keeps the first five in their order.
    EXPECT_EQ(missed->model()->at(4).lastName, "4");
    EXPECT_EQ(missed->height(), 5 * ReminderContactDelegate::kRowHeight) << "the box takes the rows' height";
    // Without a limit all eight.
    RemindersPage every;
    // This page reads the same controller list as the home page, which shows that the limit
    // belongs to the home page's list and that the controller still holds the full eight.
    EXPECT_EQ(every.section()->listAt(0)->model()->rowCount(), 8);

    const QList<ContactViewItem> chosen{person(9100, "Crm", "One"), person(9101, "Crm", "Two")};
    // Two chosen contacts now stand in the three tabs and in the recent list, whatever those held
    // before. The second row's name shows that these are the chosen people and not just two rows
    // of the old list.
    crmController().importedContacts.assignAll(chosen);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(home->remindersSection()->listAt(i)->model()->rowCount(), 2);
        EXPECT_EQ(home->remindersSection()->listAt(i)->model()->at(1).lastName, "Two");
    }
    EXPECT_EQ(home->recent()->list()->model()->rowCount(), 2);
    crmController().importedContacts.clear();
    // The five rows return without a new assignment, so the selection only covered the reminders
    // and did not overwrite them.
    EXPECT_EQ(missed->model()->rowCount(), 5);
}

TEST_F(HomeScreen, AMissedReminderOpensItsContactsRelationshipPage) {
    HomePage* home = open();
    ASSERT_TRUE(home);
    CategoryRemindersListWidget* missed = home->remindersSection()->listAt(0);
    ASSERT_GT(missed->model()->rowCount(), 0);
    // A copy, because the name is still needed after the tap has opened another page.
    const ContactViewItem first = missed->model()->at(0);
    QListView* rows = missed->listView();
    // visualRect() is in the viewport's coordinates, so the click must go to the viewport and not
    // to the list view around it.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(missed->model()->index(0)).center());
    RelationshipPage* page = shown<RelationshipPage>();
    ASSERT_TRUE(page);
    // The page shows the tapped contact.
    EXPECT_TRUE(
        processEventsUntil([&] { return page->nameLabel() && page->nameLabel()->text().contains(first.firstName); }));
    // Using a section passes the home tour, stored once.
    ASSERT_TRUE(processEventsUntil([] {
        // The state may still be empty while it is being stored, so it is tested before its field
        // is read.
        const auto& state = nomenclatureController().onboardingState.value();
        return state && state->homePagePassed;
    }));
}

TEST_F(HomeScreen, SuggestionsAreThePeopleOutsideTheNetworkOrThePlaceholderShows) {
    HomePage* home = open();
    ASSERT_TRUE(home);
    RelationshipsSectionWidget* strip = home->relationships();
    ContactsController& contacts = contactsController();
    // The case of a person already in the network is built from the first of these contacts, so
    // there must be one.
    ASSERT_FALSE(contacts.myNetworkingContacts.isEmpty());
    // The test overwrites both lists, and TearDown does not bring them back. These copies are put
    // back at the end, after the pages are closed.
    const QList<ContactViewItem> crm = contacts.crmContactsList.value();
    const QList<ContactViewItem> recent = contacts.recentlyAdded.value();
    contacts.crmContactsList.assignAll({});
    contacts.recentlyAdded.assignAll({});
    EXPECT_TRUE(strip->showsPlaceholder());
    testing_support::flushEvents();
    EXPECT_TRUE(strip->placeholder()->isVisible());

    // Two CRM people outside the network, one already in it, one without a phone.
    ContactViewItem outside = person(0, "Lena", "Brandt");
    // A person known only to the CRM has a crmId but no id of their own in the network.
    outside.id.reset();
    outside.crmId = 71;
    outside.actionType = ContactActionType::crm;
    outside.phone = QStringLiteral("40733111222");
    ContactViewItem nameless = outside;
    nameless.crmId = 72;
    nameless.firstName.clear();
    nameless.phone = QStringLiteral("+40733111333");
    ContactViewItem mine = contacts.myNetworkingContacts.value().first();
    mine.crmId = 73;
    ContactViewItem noPhone = outside;
    noPhone.crmId = 74;
    noPhone.phone.clear();
    contacts.crmContactsList.assignAll({outside, mine, nameless, noPhone});
    EXPECT_FALSE(strip->showsPlaceholder());
    // Four go in and two come out: the contact already in the network and the one without a phone
    // are dropped. The others keep their order, so the person without a first name is at index 1
    // and gets a dash in its place.
    ASSERT_EQ(strip->model()->rowCount(), 2);
    EXPECT_EQ(strip->model()->at(0).lastName, "Brandt");
    EXPECT_EQ(RelationshipItemDelegate::nameLine(strip->model()->at(1)), "- Brandt");
    testing_support::flushEvents();
    saveScreenshot(home, QStringLiteral("networking_home_suggestions"));

    // A suggestion opens the add-contact form pre-filled with that person; nothing is sent yet.
    QListView* list = strip->suggestions();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(strip->model()->index(0)).center());
    AddContactPage* wizard = shown<AddContactPage>();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(wizard->isTwoPage());
    AddEditContactController& form = wizard->contactForm()->controller();
    // The form is filled some time after the page appears, so the fields are polled. They are
    // optional texts, and value_or() lets an unset one count as empty instead of failing.
    EXPECT_TRUE(processEventsUntil([&] {
        return form.firstName.text.value_or(QString()) == "Lena" && form.lastName.text.value_or(QString()) == "Brandt";
    }));
    // The person is new to the network: the form is pre-filled, yet it does not edit an existing
    // contact and carries no contact id.
    EXPECT_FALSE(form.editMode);
    EXPECT_FALSE(wizard->contactForm()->contactId());
    popAll();
    contacts.crmContactsList.assignAll(crm);
    contacts.recentlyAdded.assignAll(recent);
}

TEST_F(HomeScreen, TheStripSuggestsTheCrmPeopleOutsideTheNetworkFromTheService) {
    HomePage* home = open();
    ASSERT_TRUE(home);
    ContactsController& contacts = contactsController();
    // The home page asked the service for the CRM's contacts and stored them.
    ASSERT_TRUE(processEventsUntil([&] { return contacts.crmContactsList.size() == 7; }));
    const standin::RelationshipService& service = Frame::get().services.relationship();
    QHash<qint64, ContactViewItem> byCrmId;
    // Indexed by CRM id, so the checks below do not depend on the order of the service's answer.
    // Contacts without a CRM id would share the key 0, which no check looks up.
    for (const ContactViewItem& c : contacts.crmContactsList.value()) byCrmId.insert(c.crmId.value_or(0), c);
    // Those in the network under the same phone take their own contact's id
    // and open its details.
    for (const qint64 linked : {7001, 7003}) {
        SCOPED_TRACE(linked);
        ASSERT_TRUE(byCrmId.contains(linked));
        EXPECT_EQ(byCrmId[linked].actionType, ContactActionType::details);
        EXPECT_EQ(byCrmId[linked].id, service.contactIdOfCrm(linked));
    }
    for (const qint64 outside : {7101, 7102, 7103, 7104}) {
        SCOPED_TRACE(outside);
        ASSERT_TRUE(byCrmId.contains(outside));
        EXPECT_EQ(byCrmId[outside].actionType, ContactActionType::crm);
    }
    EXPECT_EQ(byCrmId[7102].jobTitle, "Procurement lead");

    // The strip suggests the CRM's people outside the network who have a phone.
    RelationshipsSectionWidget* strip = home->relationships();
    ASSERT_TRUE(processEventsUntil([&] { return !strip->showsPlaceholder(); }));
    QStringList suggested;
    for (int i = 0; i < strip->model()->rowCount(); ++i) {
        const ContactViewItem& c = strip->model()->at(i);
        // Only suggestions of the CRM kind are collected, so a row that comes from another source
        // cannot satisfy or break the name checks.
        if (c.actionType == ContactActionType::crm) suggested << c.firstName + u' ' + c.lastName;
    }
    for (const char* name : {"Lena Novak", "Omar Haddad", "Aiko Tanaka"}) EXPECT_TRUE(suggested.contains(name)) << name;
    for (const char* name : {"Mara Ionescu", "Jonas Weber", "Chen Wei"}) EXPECT_FALSE(suggested.contains(name)) << name;
    testing_support::flushEvents();
    EXPECT_TRUE(strip->suggestions()->isVisible());
    layout_checks::expectTidy(strip);
    saveScreenshot(home, QStringLiteral("networking_home_crm_suggestions"));
}

TEST_F(HomeScreen, AFailedCrmListKeepsTheStoredContacts) {
    // The use case as the contacts controller runs it: the stored list, then the service's answer.
    struct Run {
        // Each entry holds loaded, more and answered, in the order the use case reports them.
        QList<std::tuple<bool, bool, bool>> reports;
        QList<qsizetype> lists;
        QObject context;
        // Declared last and so destroyed first: the listener ends before the lists its callbacks
        // write to. Those callbacks hold the address of this object, so a Run must stay where it
        // was created.
        common::Subscription subscription;
        Run() {
            subscription =
                Frame::get()
                    .locator.get<domain::StreamCrmContactsUseCase>()
                    ->callStream({}, [this](bool loaded, bool more,
                                            bool answered) { reports << std::tuple(loaded, more, answered); })
                    .listen([this](const QList<domain::ContactEntity>& list) { lists << list.size(); }, &context);
        }
        // The service's final word is (ok, false, true). A report of the stored list has false in
        // the last place, as in (true, false, false), and does not count here.
        bool answered(bool ok) const { return reports.contains(std::tuple(ok, false, true)); }
    };
    {
        // The first run makes sure that seven contacts are stored, and its scope ends it before
        // the failure is set up. Without it the second run might have nothing to keep.
        Run first;
        ASSERT_TRUE(processEventsUntil([&] { return first.answered(true) && first.lists.endsWith(7); }));
    }
    Frame::get().services.relationship().failNextCrmContacts();
    Run failed;
    ASSERT_TRUE(processEventsUntil([&] { return failed.answered(false) && !failed.lists.isEmpty(); }));
    testing_support::flushEvents();
    ASSERT_FALSE(failed.lists.isEmpty());
    // A failure that cleared the store would show up here as a list of size 0.
    for (const qsizetype size : failed.lists) EXPECT_EQ(size, 7) << "the failure wrote nothing";
    // The stored list is reported too; the failed fetch may report before it.
    EXPECT_TRUE(failed.reports.contains(std::tuple(true, false, false)));
    // The run must not report the failed fetch as a successful answer as well.
    EXPECT_FALSE(failed.answered(true));
}

TEST_F(HomeScreen, TheRemindersBoxGrowsAndItsListsCrossFadeUnlessAnimationsAreDisabled) {
    HomePage* home = open();
    ASSERT_TRUE(home);
    YourRemindersSectionWidget* section = home->remindersSection();
    QList<ContactViewItem> five, two;
    for (int i = 0; i < 5; ++i) five << person(9200 + i, "Missed", QByteArray::number(i).constData());
    for (int i = 0; i < 2; ++i) two << person(9300 + i, "Week", QByteArray::number(i).constData());
    // The page's own loads answer first: one answering later would replace
    // the lists below.
    ASSERT_TRUE(processEventsUntil([] { return !remindersController().containPendingKey("getReminders"); }));
    testing_support::flushEvents();
    // The second round begins on tab 1, where the first one ended, so both rounds first go back to
    // tab 0 and let the box grow.
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "animations disabled" : "animations enabled");
        shared::motion::setAnimationsDisabled(disabled);
        tapTab(section, 0);
        // The lists stand in for the service's answers. The controller maps
        // its own answers again whenever the network changes, and the stored
        // network may still report the loads' last writes: the lists are put
        // back until the box has grown.
        auto keepTheLists = [&] {
            // The first id, 9200, tells the test's own list from one of the service. When it is
            // still there nothing is assigned, so the repeated calls do not disturb a box that is
            // already moving.
            const QList<ContactViewItem>& missed = remindersController().missedReminders.value();
            if (!missed.isEmpty() && missed.first().id == five.first().id) return;
            remindersController().missedReminders.assignAll(five);
            remindersController().thisWeekReminders.assignAll(two);
        };
        keepTheLists();
        const int tall = section->listAt(0)->contentHeight();
        const int low = section->listAt(1)->contentHeight();
        // Five rows against two. Were the heights equal, the box would have nothing to shrink and
        // the checks below would prove nothing.
        ASSERT_GT(tall, low);
        ASSERT_TRUE(processEventsUntil([&] {
            // Called again on every poll, so a late write is undone before the height is compared.
            keepTheLists();
            return section->box()->height() == tall && !section->fadingList();
        }));

        tapTab(section, 1);
        // The tab's list shows at once, whatever the motion.
        EXPECT_EQ(section->shownIndex(), 1);
        if (disabled) {
            EXPECT_EQ(section->box()->height(), low) << "the box takes its height at once";
            EXPECT_FALSE(section->fadingList()) << "no cross-fade";
        } else {
            ASSERT_TRUE(section->fadingList()) << "the list of before fades out above the new one";
            EXPECT_EQ(section->fadingList()->size(), section->listAt(0)->size());
            EXPECT_GT(section->box()->height(), low) << "the box shrinks over time";
            // Counts the polls that found a new height. Heights seen as 300, 240 and 180 count 2,
            // while a single jump from 300 to 180 counts 1 and fails the check after the loop.
            int heights = 0;
            int last = section->box()->height();
            ASSERT_TRUE(processEventsUntil([&] {
                const int now = section->box()->height();
                EXPECT_LE(now, last) << "it only shrinks";
                if (now != last) ++heights;
                last = now;
                // The box's aim is the shown list's height, also when a late
                // answer of the service changed that list meanwhile.
                return now == section->listAt(1)->contentHeight() && !section->fadingList();
            }));
            EXPECT_GE(heights, 2) << "in steps, not one jump";
        }
    }
}

TEST(HomeCards, NamesAndCountsReadAsTheyShould) {
    ContactViewItem c;
    c.lastName = QStringLiteral("Weber");
    EXPECT_EQ(RelationshipItemDelegate::nameLine(c), "- Weber");
    EXPECT_EQ(RelationshipItemDelegate::jobLine(c), shared::tr("no_company_info"));
    // A job title that is set but empty has to read like one that was never set.
    c.jobTitle = QString();
    EXPECT_EQ(RelationshipItemDelegate::jobLine(c), shared::tr("no_company_info"));
    c.firstName = QStringLiteral("Jonas");
    c.jobTitle = QStringLiteral("Architect");
    EXPECT_EQ(RelationshipItemDelegate::nameLine(c), "Jonas Weber");
    EXPECT_EQ(RelationshipItemDelegate::jobLine(c), "Architect");
    EXPECT_EQ(RelationshipItemDelegate::tagKey(c), "new_key");
    c.actionType = ContactActionType::crm;
    EXPECT_EQ(RelationshipItemDelegate::tagKey(c), "crm");

    // Zero still gets a text, a dash after a space, while a missing count gets none. Other numbers
    // carry a plus sign, so 12 reads "+12".
    const std::pair<std::optional<qint64>, QString> counts[] = {{0, " -"}, {3, "+3"}, {std::nullopt, ""}, {12, "+12"}};
    for (const auto& [count, text] : counts) EXPECT_EQ(ProgressCardWidget::addedText(count), text);
}

TEST_F(HomeScreen, TheAddCardsButtonOpensTheMenuWithoutTheCardsCallback) {
    int adds = 0;
    int taps = 0;
    // The first callback runs for the button and for the card, the second for the card alone.
    // After the button the counts are 1 and 0; after a click in the card's corner they are 2 and
    // 1.
    ScanAddCardWidget card(
        false, [&] { ++adds; }, [&] { ++taps; });
    card.resize(200, 160);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    click(card.button());
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(taps, 0);
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(adds, 2);
    card.hide();

    HomePage* home = open();
    ASSERT_TRUE(home);
    click(home->relationships()->addCard()->button());
    SimpleMenuPopupWidget* menu = shown<SimpleMenuPopupWidget>();
    ASSERT_TRUE(menu);
    const QList<SimpleMenuItemViewItem> items = RelationshipsSectionWidget::addMenuItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title, "add_a_new_contact");
    // any_cast throws when the stored type is not exactly MenuItemType, so this also checks what
    // kind of value the item carries.
    EXPECT_EQ(std::any_cast<MenuItemType>(items[0].type), MenuItemType::addContact);
    EXPECT_EQ(items[1].title, "scan_card");
    EXPECT_EQ(std::any_cast<MenuItemType>(items[1].type), MenuItemType::scanCard);

    // "add_a_new_contact" closes the menu and opens the add-contact form, empty.
    ASSERT_EQ(menu->rows().size(), 2);
    // The guarded pointer turns null when the menu is destroyed. That is how the test sees the
    // menu go, and the plain pointer must not be used after the click.
    QPointer<SimpleMenuPopupWidget> closing(menu);
    click(menu->rows()[0]);
    AddContactPage* wizard = shown<AddContactPage>();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(processEventsUntil([&] { return closing.isNull(); }));
    EXPECT_EQ(wizard->title()->text(), shared::tr("add_a_new_contact"));
    AddEditContactController& form = wizard->contactForm()->controller();
    EXPECT_FALSE(form.editMode);
    // The fields are read only once the form has its items. Earlier they would be empty in any
    // case, and the checks for an empty form would say nothing.
    ASSERT_TRUE(processEventsUntil([&] { return !form.formItems.value().isEmpty(); }));
    EXPECT_FALSE(form.updateProfile);
    EXPECT_TRUE(form.firstName.text.value_or(QString()).isEmpty());
    EXPECT_FALSE(wizard->contactForm()->contactId());
}

TEST_F(HomeScreen, TheRecentHeadersViewAllOpensTheRecentReminders) {
    HomePage* home = open();
    ASSERT_TRUE(home);
    ASSERT_TRUE(home->recentHeader()->action()->isVisible());
    click(home->recentHeader()->action());
    RecentRemindersPage* recent = shown<RecentRemindersPage>();
    ASSERT_TRUE(recent);
    // The pages below may have toolbar titles too, so the last one found is taken as that of the
    // page on top.
    EXPECT_EQ(nav()->findChildren<QLabel*>(QStringLiteral("toolbarTitle")).last()->text(),
              shared::tr("recent_interactions"));
    EXPECT_EQ(recent->list()->category(), ReminderCategoryType::recent);
    EXPECT_NE(snackBarText(), shared::tr("coming_soon"));
}

TEST(HomeMotion, GlowAndShimmerRepaintOnlyTheirRectanglesAndStandStillWithoutAnimations) {
    // Forces the animations on, so that the first half does not depend on the settings of the
    // desktop.
    shared::motion::setAnimationsDisabled(false);
    ScanAddCardWidget card(
        true, [] {}, [] {});
    card.resize(210, 170);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_TRUE(card.isAnimating());
    const int first = card.paints();
    // Three more paints than at the start show that the card keeps moving: from 2 it waits for 5.
    // One further paint could still come from showing the window.
    ASSERT_TRUE(processEventsUntil([&] { return card.paints() >= first + 3; }));
    // The last repaint lies within the glow, and the glow is lower than the card, so the animation
    // does not repaint the whole card.
    EXPECT_TRUE(card.glowRect().contains(card.lastPaintRect()));
    EXPECT_LT(card.glowRect().height(), card.height());
    SectionHeaderPlaceholderWidget shimmer;
    shimmer.resize(360, 80);
    shimmer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shimmer));
    EXPECT_TRUE(shimmer.isSweeping());
    const int sweeps = shimmer.paints();
    ASSERT_TRUE(processEventsUntil([&] { return shimmer.paints() >= sweeps + 3; }));

    // The desktop asks for no animations: both stand still at once.
    shared::motion::setAnimationsDisabled(true);
    // The test sends the signal itself, in place of the desktop. The checks follow with no events
    // processed in between, so the widgets must stop within the emit.
    emit shared::motion::PlatformMotion::instance().changed();
    EXPECT_FALSE(card.isAnimating());
    EXPECT_EQ(card.animation(), 0);
    EXPECT_FALSE(shimmer.isSweeping());
    // A phase below zero is the resting state of the sweep, as 0 is that of the card's animation.
    // Stopping must go back to it and not freeze halfway.
    EXPECT_LT(shimmer.phase(), 0);
    // Back on: they move again.
    shared::motion::setAnimationsDisabled(std::nullopt);
    emit shared::motion::PlatformMotion::instance().changed();
    EXPECT_TRUE(card.isAnimating());
    EXPECT_TRUE(shimmer.isSweeping());
}

TEST_F(HomeScreen, AProgressCardOpensTheProgressPageOnlyWithTheSummary) {
    HomePage* home = open();
    ASSERT_TRUE(home);
    // The summary is copied so that the same one can be put back after the tap without it.
    const auto held = nomenclatureController().summaryStatistics.value();
    ASSERT_TRUE(held);
    QWidget* tap = home->progressStrip()->cards().first()->parentWidget();
    nomenclatureController().summaryStatistics.set(std::nullopt);
    const int depth = nav()->depth();
    click(tap);
    // Gives a page that was pushed late the chance to appear. Without it the unchanged depth could
    // simply have been read too early.
    testing_support::flushEvents();
    EXPECT_EQ(nav()->depth(), depth);
    nomenclatureController().summaryStatistics.set(held);
    // Another card: the first is still in its burst of taps.
    click(home->progressStrip()->cards().at(1)->parentWidget());
    UserProgressPage* progress = shown<UserProgressPage>();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->remindersChart());
    EXPECT_TRUE(progress->interactionsChart());
}

}  // namespace
