#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>

#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/group_controller.h"
#include "networking/pages/relationships/lead_details_popup_widget.h"
#include "networking/pages/relationships/relationship_controller.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/pages/relationships/reminders/reminder_list_widget.h"
#include "networking/routing/app_popup.h"
#include "networking/view/groups/group_chip_widget.h"
#include "networking/view/groups/select_group_popup_widget.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "networking/view/tags/tags_widgets.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "sheet_test.h"
#include "standin/relationship_service.h"
#include "testing/animations.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using namespace networking_tests;
using common::DateTime;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// Noon leaves room on both sides within the same day: 7 h 59 min later is 19:59 on 4 March, and an
// hour earlier is still 4 March. The reminder times below are offsets from this instant, so moving
// it changes the expected "March 5" too.
const DateTime kNow = DateTime::local(2026, 3, 4, 12, 0);

standin::RelationshipService& service() { return Frame::get().services.relationship(); }

// The sample user's contact of that first name, loaded as the page loads it.
std::optional<ContactViewItem> load(qint64 id) {
    // Stays empty when the load fails, which is how callers tell a missing contact from a found
    // one.
    std::optional<ContactViewItem> loaded;
    bool answered = false;
    // Success and failure both set the flag, so a contact that cannot be loaded ends the wait as
    // soon as the failure is reported.
    contactsController().getContactDetails(
        id,
        [&](const ContactViewItem& c) {
            loaded = c;
            answered = true;
        },
        std::nullopt, [&] { answered = true; });
    processEventsUntil([&] { return answered; });
    return loaded;
}

// Loads the contacts one after another in the service's order and returns the first match, or 0
// when no first name fits. The loads go into the request recording as well, so tests take their
// PATCH baseline after calling this.
qint64 idOf(const QString& firstName) {
    for (qint64 id : service().contactIds(1))
        if (const auto c = load(id); c && c->firstName == firstName) return id;
    return 0;
}

// The text is built from the id, so interaction 2 reads "at 2" and stays distinguishable from its
// neighbours.
InteractionViewItem interaction(qint64 id, const DateTime& at) {
    InteractionViewItem i;
    i.id = id;
    i.datetime = at;
    i.dateText = QStringLiteral("at ") + QString::number(id);
    return i;
}

// Without a frequency the reminder is a one-time one. The parent is given by id only;
// parentReminderItem is left unset here, so a test that finds it filled knows the controller
// looked it up.
ReminderViewItem reminder(qint64 id, const DateTime& start, std::optional<RecurrenceType> freq = std::nullopt,
                          std::optional<qint64> parent = std::nullopt) {
    ReminderViewItem r;
    r.id = id;
    r.dateStart = start;
    r.repetitionFreq = freq;
    r.parentReminder = parent;
    return r;
}

// Tile 0 holds the contact frequency, tile 1 the next reminder and tile 2 the interactions. An
// empty result means the tile has only its placeholder to show. The tiles must have been built by
// initContact first.
std::optional<QString> tileText(const RelationshipController& c, int index) {
    return c.interactionItems.value().info.items.at(index).text;
}

// Counts over the whole recording, so tests compare against a count taken earlier instead of an
// absolute number. The slash before the id matters: for contact 12 the suffix "/contacts/12/" does
// not match a path ending in "/contacts/112/".
int patchesOf(qint64 contactId) {
    int n = 0;
    for (const auto& r : Frame::get().services.server().requests())
        if (r.method == "PATCH" && r.path.endsWith(QStringLiteral("/contacts/%1/").arg(contactId))) ++n;
    return n;
}

}  // namespace

// Adds to the sheet fixture what these tests rely on: requests are recorded from before the test
// body starts, and the groups are already loaded.
class RelationshipDetails : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        Frame::get().services.server().setRecording(true);
        await(groupController().initItem(true));
        processEventsUntil([] { return groupController().hasGroups(); });
    }
    // A failed ASSERT leaves the test body at once, so the 2 s update delay of the notes test
    // could outlive it. Resetting it here keeps later tests from inheriting the slow service.
    void TearDown() override {
        Frame::get().services.server().setRecording(false);
        service().slowContactUpdates(std::chrono::milliseconds(0));
        SheetTest::TearDown();
    }
};

// The wording follows the distance from the clock, not just the calendar day, and the cases sit on
// both sides of each switch.
TEST(RelationshipTiles, TheNextReminderReadsTodayTomorrowOrItsDate) {
    RelationshipController controller;
    controller.setClock([] { return kNow; });
    struct Case {
        qint64 minutes;
        QString shown;
    };
    // From noon, 7 h 59 min ahead is 19:59 and reads today, while 8 h ahead is 20:00 on the same
    // date and already reads tomorrow. That lasts until 23 h 59 min; from exactly 24 h on the date
    // is written out. Past times read today, even 25 h back, where the calendar day is 3 March.
    const QList<Case> cases{{7 * 60 + 59, shared::tr("today")},
                            {8 * 60, shared::tr("tomorrow")},
                            {23 * 60 + 59, shared::tr("tomorrow")},
                            {24 * 60, "March 5"},
                            {-60, shared::tr("today")},
                            {-25 * 60, shared::tr("today")}};
    // An empty result turns into "none", which equals none of the expected texts, and the minutes
    // printed on failure tell which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(controller.formatDate(kNow.addSeconds(c.minutes * 60)).value_or("none"), c.shown) << c.minutes;
    // No reminder gives no text at all, which lets the tile fall back to its placeholder.
    EXPECT_FALSE(controller.formatDate(std::nullopt).has_value());
}

// A record given without an id is taken as it is: placeholders for what the
// summary lacks, the first interaction of the last day, the one-time
// reminders from 24 hours ago on with their recurring parent.
TEST(RelationshipTiles, ARecordIsShownAsItIs) {
    RelationshipController controller;
    // Set before initContact, because the reminder text and the 24-hour cut-off are worked out
    // relative to this clock.
    controller.setClock([] { return kNow; });
    ContactViewItem bare;
    bare.firstName = "Ada";
    int succeeded = 0;
    // With a record and no id the success callback has already run when initContact returns, so
    // the count is checked without waiting. The third argument is the failure callback, left empty
    // here.
    controller.initContact(bare, std::nullopt, {}, [&] { ++succeeded; });
    EXPECT_EQ(succeeded, 1);
    ASSERT_EQ(controller.interactionItems.value().info.items.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(tileText(controller, i).has_value());
    const auto& tiles = controller.interactionItems.value().info.items;
    EXPECT_EQ(tiles[0].placeholder, "weekly");
    EXPECT_EQ(tiles[1].placeholder, "today");
    EXPECT_EQ(tiles[2].placeholder, "empty_interactions");
    EXPECT_FALSE(controller.getCurrentInteraction().has_value());
    // Only the notes field when every detail is empty.
    EXPECT_TRUE(controller.contactInfoItems.value().rows.isEmpty());
    // The notes field is kept apart from the rows, so it is present even though the row list is
    // empty.
    ASSERT_TRUE(controller.contactInfoItems.value().notes);
    EXPECT_EQ(controller.contactInfoItems.value().notes->keyId.value_or(""), "general_notes");
    EXPECT_TRUE(controller.contactInfoItems.value().notes->multiLine);

    ContactViewItem full = bare;
    RelationshipViewItem summary;
    summary.lastContact = DateTime::utc(2026, 3, 3);
    summary.frequencyText = "Every week";
    // 26 h after noon on 4 March is 14:00 on 5 March. That is past the 24 h limit, so the tile
    // must read "March 5" and not tomorrow.
    summary.nextReminder = kNow.addSeconds(26 * 3600);
    // The last day with contact is 3 March, which has interactions 2 (09:00) and 3 (18:00); the
    // earlier of them, 2, is the current one. Interaction 1 is at 23:00 UTC on 2 March, so
    // shifting it into a zone ahead of UTC would move it to 3 March and make it the first.
    summary.interactions = {interaction(1, DateTime::utc(2026, 3, 2, 23, 0)),
                            interaction(2, DateTime::utc(2026, 3, 3, 9)),
                            interaction(3, DateTime::utc(2026, 3, 3, 18))};
    full.relationship = summary;
    // Reminder 10 recurs and is not listed itself, yet it must be found as the parent of 11.
    // Reminder 12, 23 h old, is inside the 24 h window and 13, 25 h old, is outside. The starts
    // are not in list order, so the result 12, 14, 11 (-23 h, -1 h, +5 h) also proves the sorting.
    full.reminders = {reminder(10, kNow.addSeconds(-3 * 86400), RecurrenceType::week),
                      reminder(11, kNow.addSeconds(5 * 3600), std::nullopt, 10),
                      reminder(12, kNow.addSeconds(-23 * 3600), std::nullopt, 99),
                      reminder(13, kNow.addSeconds(-25 * 3600)), reminder(14, kNow.addSeconds(-3600))};
    controller.initContact(full, std::nullopt);
    EXPECT_EQ(tileText(controller, 0).value_or(""), "Every week");
    EXPECT_EQ(tileText(controller, 1).value_or(""), "March 5");
    ASSERT_TRUE(controller.getCurrentInteraction());
    EXPECT_EQ(controller.getCurrentInteraction()->id, 2);
    EXPECT_EQ(controller.getInteractionList().size(), 3);

    const QList<ReminderViewItem> listed = controller.getReminderList();
    QList<qint64> ids;
    for (const auto& r : listed) ids << r.id;
    EXPECT_EQ(ids, (QList<qint64>{12, 14, 11}));  // earliest first; 25 h ago and the recurring one left out
    ASSERT_TRUE(listed[2].parentReminderItem);
    EXPECT_EQ(listed[2].parentReminderItem->id, 10);
    EXPECT_FALSE(listed[0].parentReminderItem);  // its parent is not among the contact's

    // A reminder's recurrence: no days give an empty list, days give seven, Monday first.
    ReminderViewItem weekly = reminder(20, kNow, RecurrenceType::week);
    weekly.repetitionInterval = 2;
    controller.initReminder(weekly);
    ASSERT_TRUE(controller.recurrence.value());
    EXPECT_TRUE(controller.recurrence.value()->weekDays.days.isEmpty());
    // The interval is carried over even though no weekday is set.
    EXPECT_EQ(controller.recurrence.value()->interval.interval, 2);
    weekly.specificDays = {"MO", "TH"};
    controller.initReminder(weekly);
    const auto& days = controller.recurrence.value()->weekDays.days;
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days[0].code, "MO");
    QStringList ticked;
    // Collected in list order, so the comparison checks the order of the days along with the
    // ticks.
    for (const auto& d : days)
        if (d.isSelected) ticked << d.code;
    EXPECT_EQ(ticked, (QStringList{"MO", "TH"}));
}

// A contact of the service: its details rows in order, its groups nested,
// a failed load reported; of two loads the last one asked for is shown,
// even when the first answers later.
TEST_F(RelationshipDetails, LoadsShowTheContactAndTheLastRequestWins) {
    const qint64 mara = service().contactIdOfCrm(7001);
    RelationshipController controller;
    int errors = 0;
    // No contact has this id, so only the failure callback may run, and the contact must stay
    // empty.
    controller.initContact(std::nullopt, 999999, [&] { ++errors; });
    ASSERT_TRUE(processEventsUntil([&] { return errors == 1; }));
    EXPECT_FALSE(controller.contact.value().has_value());

    controller.initContact(std::nullopt, mara);
    ASSERT_TRUE(processEventsUntil([&] { return controller.contact.value().has_value(); }));
    QStringList labels;
    for (const auto& row : controller.contactInfoItems.value().rows) labels << row.labelKey;
    // Both the set of rows and their order are checked. The notes are not among them, as they have
    // a field of their own.
    EXPECT_EQ(labels, (QStringList{"mobile", "email", "website", "linkedin", "birthday", "home"}));
    EXPECT_EQ(controller.contactInfoItems.value().notes->text.value_or(""), "Prefers calls in the morning");
    // Her sub-group comes nested in its group's chip.
    const QList<GroupChipViewItem> groups = controller.getGroups();
    const auto nested =
        std::find_if(groups.cbegin(), groups.cend(), [](const GroupChipViewItem& g) { return !g.subgroups.isEmpty(); });
    ASSERT_NE(nested, groups.cend());
    EXPECT_EQ(nested->title, "Studio Nord");
    ASSERT_EQ(nested->subgroups.size(), 1);
    EXPECT_EQ(nested->subgroups[0].title, "Design team");

    // Mara is asked for first but answers after 600 ms, while Tom is not delayed. The 900 ms wait
    // further down outlasts her delay, so her answer has come in by the time the name is checked
    // again; a controller that took each answer as it came would show Mara.
    const qint64 tom = service().contactIdOfCrm(7002);
    service().slowContact(mara, std::chrono::milliseconds(600));
    // Runs on a failed ASSERT too. TearDown resets only the delay for updates, not this one for
    // loading a single contact.
    const auto fast = qScopeGuard([mara] { service().slowContact(mara, std::chrono::milliseconds(0)); });
    controller.initContact(std::nullopt, mara);
    controller.initContact(std::nullopt, tom);
    ASSERT_TRUE(processEventsUntil([&] { return controller.contact.value()->firstName == "Tom"; }));
    wait(900);  // Mara's late answer came meanwhile
    EXPECT_EQ(controller.contact.value()->firstName, "Tom");
}

// Groups, tags and the one-time reminder go to the service and come back
// with the reload: a group's chosen sub-groups stand for it.
TEST_F(RelationshipDetails, ChangesAreSentAndReloaded) {
    const qint64 sofia = idOf("Sofia");
    ASSERT_NE(sofia, 0);
    RelationshipController controller;
    controller.initContact(std::nullopt, sofia);
    ASSERT_TRUE(processEventsUntil([&] { return controller.contact.value().has_value(); }));
    const qint64 studio = service().groupId(1, "Studio Nord");
    const qint64 design = service().groupId(1, "Design team");
    const qint64 clients = service().groupId(1, "Clients");
    const qint64 family = service().groupId(1, "Family");
    GroupChipViewItem studioChip;
    studioChip.id = studio;
    studioChip.title = "Studio Nord";
    const auto sub = [](qint64 id, const QString& title) {
        SubGroupViewItem s;
        s.id = id;
        s.title = title;
        return s;
    };
    // Both sub-groups are attached to the chip, which marks them as the chosen ones.
    studioChip.subgroups = {sub(design, "Design team"), sub(clients, "Clients")};
    GroupChipViewItem familyChip;
    familyChip.id = family;
    familyChip.title = "Family";
    const int before = patchesOf(sofia);
    controller.addGroups({studioChip, familyChip});
    ASSERT_TRUE(processEventsUntil([&] { return patchesOf(sofia) == before + 1; }));
    common::Json sent;
    // Keeps the last PATCH recorded, which is the one the wait above has just seen arrive.
    for (const auto& r : Frame::get().services.server().requests())
        if (r.method == "PATCH") sent = r.json();
    // Studio Nord's own id is not sent, because its two chosen sub-groups take its place. Family
    // has none and goes by its own id. The order follows the chips.
    EXPECT_EQ(sent.value("groups", common::Json()), common::Json::array({design, clients, family}));
    // The reloaded groups come in a different order from the one sent: Family first, then Studio
    // Nord with both sub-groups nested again.
    ASSERT_TRUE(processEventsUntil([&] {
        const auto groups = controller.getGroups();
        return groups.size() == 2 && groups[0].id == family && groups[1].subgroups.size() == 2;
    }));

    // An empty list is a real change that clears the tags, not a request to leave them alone.
    controller.addTags({});
    ASSERT_TRUE(processEventsUntil([&] { return controller.contact.value()->tags.isEmpty(); }));

    controller.updateReminderStart(kNow.addSeconds(86400 * 400));
    const auto posted = [sofia] {
        std::optional<common::Json> last;
        // A body without a contact reads as 0, which never matches, since the id was checked above
        // to be non-zero.
        for (const auto& r : Frame::get().services.server().requests())
            if (r.method == "POST" && r.path.endsWith("/reminders/") && r.json().value("contact", qint64(0)) == sofia)
                last = r.json();
        return last;
    };
    ASSERT_TRUE(processEventsUntil([&] { return posted().has_value(); }));
    // The exact text counts: two spaces between the names, and a message of one space rather than
    // an empty one.
    EXPECT_EQ(posted()->at("name"), "Sofia  Rossi");
    EXPECT_EQ(posted()->at("message"), " ");
    // The reload brings the reminder.
    ASSERT_TRUE(processEventsUntil([&] { return controller.contact.value()->reminders.size() == 2; }));
}

// The page of a CRM contact: four tabs with "crm" second, five ways to get
// in touch, four entries in the contact menu; its leads with and without
// name and opportunities; one without CRM id has three of each.
TEST_F(RelationshipDetails, ThePageShowsItsTabsMenusAndLeads) {
    const qint64 jonas = service().contactIdOfCrm(7003);
    // The CRM id passed as second argument goes with the "crm" tab; the call without it further
    // down gets three tabs.
    AppPopup::openRelationshipPopUpWidget(jonas, 7003);
    auto* page = shown<RelationshipPage>();
    ASSERT_TRUE(page);
    // The tab bar is missing until the contact has loaded, so labels, name and group row are read
    // only after this wait.
    ASSERT_TRUE(processEventsUntil([&] { return page->tabBar() != nullptr; }));
    EXPECT_EQ(page->tabLabels(), (QStringList{"contact_details", "crm", "all_interactions", "all_reminders"}));
    EXPECT_EQ(page->tabBar()->count(), 4);
    EXPECT_EQ(page->nameLabel()->text(), "Jonas Weber");
    EXPECT_TRUE(page->groupRow()->isVisible());

    click(page->getInTouchButton());
    auto* menu = shown<MenuPopupWidget>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items(), (QList<MenuItemType>{MenuItemType::call, MenuItemType::email, MenuItemType::setReminder,
                                                  MenuItemType::message, MenuItemType::whatsApp}));
    // The pointer turns null once the popped menu is destroyed. Waiting for that makes sure the
    // next lookup finds the newly opened menu and not the one still closing.
    QPointer<MenuPopupWidget> closing = menu;
    nav()->pop();
    ASSERT_TRUE(processEventsUntil([&] { return !closing; }));
    page->detailsCallBack();
    menu = shown<MenuPopupWidget>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items(), (QList<MenuItemType>{MenuItemType::editContact, MenuItemType::share,
                                                  MenuItemType::internalRelationships, MenuItemType::remove}));
    closing = menu;
    nav()->pop();
    ASSERT_TRUE(processEventsUntil([&] { return !closing; }));

    // The CRM tab, reached by a click on its tab.
    QTest::mouseClick(page->tabBar(), Qt::LeftButton, {}, page->tabBar()->tabRect(1).center());
    // The cards may arrive after the tab is shown, so both are awaited before one is picked by
    // index.
    ASSERT_TRUE(processEventsUntil([&] { return page->crmTab()->isVisible() && page->crmTab()->cards().size() == 4; }));
    const QList<QWidget*> cards = page->crmTab()->cards();
    // 505 has no opportunities: "not_available_key" and no link.
    EXPECT_FALSE(cards[3]->findChild<QWidget*>("viewAllOpportunities"));
    EXPECT_TRUE(cards[3]->findChild<QLabel*>("notAvailable"));
    // 503 lists two of its three opportunities (one was removed); 504 one.
    auto* link = cards[2]->findChild<shared::ButtonWidget*>("viewAllOpportunities");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->shownText(), shared::tr("view_all_args", {"1"}));
    layout_checks::expectTidy(page);

    // The lead sheet of the lead without a name.
    click(link);
    auto* lead = shown<LeadDetailsPopUpWidget>();
    ASSERT_TRUE(lead);
    // A lead without a name gets the translated "nom" in the place of the name.
    EXPECT_EQ(lead->findChild<QLabel*>("leadDetailsTitle")->text(),
              shared::tr("lead_details_args", {shared::tr("nom")}));
    EXPECT_TRUE(lead->findChild<QLabel*>("notAvailable"));
    EXPECT_TRUE(lead->findChild<QWidget*>("leadRelatedContacts"));
    wait(300);
    saveScreenshot(lead->window(), "relationship_lead_sheet");
    layout_checks::expectTidy(lead);
    // A lead without id has no related contacts section. Its two blank opportunities still count:
    // the sheet shows three cards, and the link below says 3.
    LeadViewItem noId;
    noId.leadName = "Walk-in";
    OpportunityViewItem named;
    named.id = 1;
    named.name = "Print run";
    named.price = "4200 EUR";
    noId.opportunities = {named, OpportunityViewItem{}, OpportunityViewItem{}};
    LeadDetailsPopUpWidget bare(noId);
    EXPECT_FALSE(bare.findChild<QWidget*>("leadRelatedContacts"));
    EXPECT_EQ(bare.findChildren<QWidget*>("opportunityCard").size(), 3);
    CrmOptionsWidget three({noId}, {});
    auto* threeLink = three.findChild<shared::ButtonWidget*>("viewAllOpportunities");
    ASSERT_TRUE(threeLink);
    EXPECT_EQ(threeLink->shownText(), shared::tr("view_all_args", {"3"}));
    // Closes the lead sheet and the page beneath it, so the lookup after the next opening can only
    // find the new page.
    popAll();

    // Without a CRM id: three tabs, three menu entries.
    const qint64 sofia = idOf("Sofia");
    AppPopup::openRelationshipPopUpWidget(sofia);
    page = shown<RelationshipPage>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(processEventsUntil([&] { return page->tabBar() != nullptr; }));
    EXPECT_EQ(page->tabLabels(), (QStringList{"contact_details", "all_interactions", "all_reminders"}));
    EXPECT_EQ(page->contactMenuItems(),
              (QList<MenuItemType>{MenuItemType::editContact, MenuItemType::share, MenuItemType::remove}));
    EXPECT_FALSE(page->crmTab());
}

// A contact that cannot be loaded says so; a page closed while loading
// takes the late answer without harm; a contact without groups has no group row.
TEST_F(RelationshipDetails, MissingContactsAndClosingWhileLoading) {
    AppPopup::openRelationshipPopUpWidget(999999);
    auto* page = shown<RelationshipPage>();
    ASSERT_TRUE(page);
    // The page opens before the answer is known, so the failure shows up as a snack bar over a
    // page that never gets its tabs.
    EXPECT_TRUE(processEventsUntil([] { return snackBarText() == shared::tr("contact_not_found"); }));
    EXPECT_FALSE(page->tabBar());
    popAll();

    const qint64 mara = service().contactIdOfCrm(7001);
    service().slowContact(mara, std::chrono::milliseconds(500));
    const auto fast = qScopeGuard([mara] { service().slowContact(mara, std::chrono::milliseconds(0)); });
    AppPopup::openRelationshipPopUpWidget(mara);
    // A guarded pointer, because the page is destroyed during the test; it becoming null proves
    // that the page is gone before the answer arrives.
    QPointer<RelationshipPage> loading = shown<RelationshipPage>();
    ASSERT_TRUE(loading);
    nav()->pop();
    ASSERT_TRUE(processEventsUntil([&] { return !loading; }));
    // Longer than the 500 ms delay, so the answer reaches a controller or page that has been
    // closed while the event loop is still running.
    wait(700);
    EXPECT_EQ(nav()->depth(), 0);

    // Position 28, the 29th contact, is one without groups in the service's data. Changing the
    // order or number of its contacts can make this pick another one.
    const qint64 lonely = service().contactIds(1).at(28);
    AppPopup::openRelationshipPopUpWidget(lonely);
    page = shown<RelationshipPage>();
    ASSERT_TRUE(processEventsUntil([&] { return page->tabBar() != nullptr; }));
    EXPECT_TRUE(page->controller().getGroups().isEmpty());
    // The row still exists and is merely hidden, so it can be asked for its visibility.
    EXPECT_FALSE(page->groupRow()->isVisible());
}

// Notes typed with pauses: one update per settled text, one at a time, so a
// slow answer to an older text never leaves it stored over a newer one.
TEST_F(RelationshipDetails, NotesGoOncePerSettledTextAndInOrder) {
    const qint64 sofia = idOf("Sofia");
    AppPopup::openRelationshipPopUpWidget(sofia);
    auto* page = shown<RelationshipPage>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(processEventsUntil([&] { return page->detailsTab() && page->detailsTab()->notesField(); }));
    QPlainTextEdit* notes = page->detailsTab()->notesField()->textEdit();
    ASSERT_TRUE(notes);
    const int before = patchesOf(sofia);
    // Set before typing, so that the first update is still unanswered when the next text settles.
    service().slowContactUpdates(std::chrono::milliseconds(2000));
    click(notes);
    // Typing is appended to the notes already stored, which is why the checks below compare only
    // the end of the text.
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, QStringLiteral(" Met"));
    wait(300);  // a short pause: the same text goes on
    QTest::keyClicks(notes, QStringLiteral(" at"));
    ASSERT_TRUE(processEventsUntil([&] { return patchesOf(sofia) == before + 1; }));
    QTest::keyClicks(notes, QStringLiteral(" the fair"));
    wait(1300);  // settled, while the first answer is still on its way
    // The 1300 ms are enough for the new text to settle but stay under the 2 s answer time. The
    // count must not move, since the second update has to wait for the first answer.
    EXPECT_EQ(patchesOf(sofia), before + 1);
    service().slowContactUpdates(std::chrono::milliseconds(0));
    // Needs a longer limit than usual, because the held-back update goes out only after the
    // delayed first answer.
    ASSERT_TRUE(processEventsUntil([&] { return patchesOf(sofia) == before + 2; }, std::chrono::seconds(8)));
    QStringList sent;
    // Filters on the notes field too, so that an update of other fields of the contact would not
    // shift the last two entries compared below.
    for (const auto& r : Frame::get().services.server().requests())
        if (r.method == "PATCH" && r.path.endsWith(QStringLiteral("/contacts/%1/").arg(sofia)) &&
            r.json().contains("general_notes"))
            sent << QString::fromStdString(r.json().at("general_notes").get<std::string>());
    ASSERT_GE(sent.size(), 2);
    EXPECT_TRUE(sent[sent.size() - 2].endsWith(" Met at"));
    EXPECT_TRUE(sent.last().endsWith(" Met at the fair"));
    // Reads the contact back from the service, since the order of requests alone does not prove
    // which text was stored last.
    ASSERT_TRUE(processEventsUntil([&] {
        const auto stored = load(sofia);
        return stored && stored->relationship && stored->relationship->generalNotes.value_or("").endsWith("the fair");
    }));
    // Leaves time for a surplus third update to appear before the final count.
    wait(300);
    EXPECT_EQ(patchesOf(sofia), before + 2);
    EXPECT_TRUE(notes->toPlainText().endsWith(" Met at the fair"));
}

// Every tab of a CRM contact's page, on a phone-sized window and on one from
// 900 wide (the sheet as a dialog), laid out tidily.
TEST_F(RelationshipDetails, EveryTabIsTidyBelowAndFrom900) {
    const qint64 mara = service().contactIdOfCrm(7001);
    const QSize before = nav()->size();
    // The navigator is shared with other tests, so its size is put back even when an ASSERT ends
    // this one early.
    const auto restore = qScopeGuard([before] { nav()->resize(before); });
    for (const int width : {420, 1000}) {
        // Closes the page of the previous width first, so the new one is opened at the new size
        // instead of being resized while open.
        popAll();
        nav()->resize(width, 820);
        AppPopup::openRelationshipPopUpWidget(mara, 7001);
        auto* page = shown<RelationshipPage>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(processEventsUntil([&] { return page->tabBar() != nullptr; }));
        for (int tab = 0; tab < page->tabBar()->count(); ++tab) {
            QTest::mouseClick(page->tabBar(), Qt::LeftButton, {}, page->tabBar()->tabRect(tab).center());
            ASSERT_EQ(page->tabBar()->currentIndex(), tab);
            wait(400);
            // Measuring or capturing in the middle of an animation would see widgets at passing
            // positions.
            ASSERT_TRUE(testing_support::settleAnimations());
            // Label and width go into the name, so the pictures of the two rounds do not overwrite
            // each other, as in "relationship_crm_420".
            saveScreenshot(page->window(),
                           QStringLiteral("relationship_%1_%2").arg(page->tabLabels().at(tab)).arg(width));
            layout_checks::expectTidy(page);
        }
        // Fails only if both tabs show their empty state, so at least one of them was laid out
        // with real content.
        EXPECT_FALSE(page->remindersTab()->showsEmpty() && page->interactionsTab()->showsEmpty());
    }
}
