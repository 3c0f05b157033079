/*
 * Checks which contacts the picker lists, in what order and under which letter, and what typing,
 * pulling and tapping in it lead to. The first three tests call choose and azEntries on contacts
 * made in place, with no window. The others share a fixture that opens the picker on one
 * navigator, feeds it by assigning the contact controller's lists, and reads the outcome from the
 * picker's model, the navigator's depth and the requests the test server recorded. Navigator,
 * lists and server outlive a test, so SetUp and TearDown both clear up around it. Popups,
 * debounces and loads finish later than the call that starts them, so most outcomes are awaited by
 * running the event loop.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/search_contacts_controller.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_controller.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/contacts/contacts_popup_widget.h"
#include "networking/pages/contacts/crm_contact_details_popup_widget.h"
#include "networking/pages/contacts/section_row_delegate.h"
#include "networking/pages/relationships/lead_details_popup_widget.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/routing/app_popup.h"
#include "networking/view/contacts/contact_action_widget_factory.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "sample_user.h"
#include "shared/framework/app_router.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/screens/base_view.h"
#include "shared/screens/pending_ids_container_widget.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "sheet_helpers.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::Frame;
using networking_tests::snackBarText;
using networking_tests::wait;
using testing_support::processEventsUntil;

namespace {

// The date is in milliseconds since the epoch and defaults to 0, so contacts made without it tie
// on age. Id, contact id, action type and lead ids keep their defaults; tests set them where a tap
// or a row's end depends on them.
ContactViewItem contact(const QString& first, const QString& last, const QString& phone, qint64 added = 0) {
    ContactViewItem c;
    c.firstName = first;
    c.lastName = last;
    c.phone = phone;
    c.dateAdded = common::DateTime::fromMillisecondsSinceEpoch(added);
    return c;
}

// Reduces a list to first names, so one comparison covers both selection and order. Last names are
// ignored, so the test data needs first names that tell the contacts apart.
QStringList firstNames(const QList<ContactViewItem>& list) {
    QStringList names;
    for (const ContactViewItem& c : list) names << c.firstName;
    return names;
}

class ContactPicker : public ::testing::Test {
protected:
    // The lists are saved before a test can assign its own. Requests are cleared after closeAll,
    // so what was sent up to then is not counted, and recording starts last.
    void SetUp() override {
        networking_tests::startForTheSampleUser();
        shared::motion::setAnimationsDisabled(true);
        savedAll = contactsController().allContacts.value();
        savedCrm = contactsController().crmContactsList.value();
        closeAll();
        Frame::get().services.server().clearRequests();
        Frame::get().services.server().setRecording(true);
    }
    // Pages close first, so no open picker is left to react when the saved lists are assigned
    // back. The search state sits in a shared controller too and would otherwise carry over into
    // the next test.
    void TearDown() override {
        closeAll();
        Frame::get().services.server().setRecording(false);
        Frame::get().services.server().clearRequests();
        searchContactsController().resetFiler();
        contactsController().allContacts.assignAll(savedAll);
        contactsController().crmContactsList.assignAll(savedCrm);
        shared::motion::setAnimationsDisabled(false);
    }
    // Static, as are the helpers below, so that lambdas without captures can call it.
    static shared::Navigator* nav() { return Frame::get().nav; }
    // pop returns false once nothing is left, which ends the loop. The depth is awaited as well
    // because the tests count from zero: 1 is the picker alone, 2 the picker with something over
    // it.
    static void closeAll() {
        while (nav()->pop()) {
        }
        processEventsUntil([] { return nav()->depth() == 0; });
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
    }
    // Returns null if no picker shows up in time, so callers must assert the result before using
    // it. Both flags of the wait matter: a visible picker whose list still has no height would
    // give useless row rectangles to click on.
    static ContactsPopUpWidget* open(bool fromCrm) {
        AppPopup::openContactsPopupWidget(fromCrm);
        ContactsPopUpWidget* found = nullptr;
        processEventsUntil([&] {
            for (ContactsPopUpWidget* candidate : nav()->findChildren<ContactsPopUpWidget*>())
                if (candidate->isVisible() && candidate->list()->height() > 0) found = candidate;
            return found != nullptr;
        });
        return found;
    }
    // Rows without an entry are skipped, so positions here are not model rows. Row 0 holds no
    // contact: the first name in this list is at row 1, and 40 contacts give 41 rows.
    static QStringList shownNames(const ContactsPopUpWidget* picker) {
        QStringList names;
        for (int row = 0; row < picker->model()->rowCount(); ++row)
            if (const ContactSuspensionBean* entry = picker->model()->entryAt(row)) names << entry->contact.firstName;
        return names;
    }
    // The two shared lists as they were before the test, put back by TearDown.
    QList<ContactViewItem> savedAll;
    QList<ContactViewItem> savedCrm;
};

}  // namespace

// The flags are weighed in the order limit, fromCrm, isSearch, suggestions, and the last one set
// wins: limit with fromCrm gives Crm, fromCrm with isSearch gives Found. With limit but no recent
// contacts, all contacts are sorted by date, so 300, 100, 200 comes out as Old, Mid, New. With no
// flag the given order is kept.
TEST(ContactsListContainer, ALaterFlagOverridesAnEarlierOne) {
    const ContactsListContainer::Lists lists{
        .all = {contact("New", "", "1", 300), contact("Old", "", "2", 100), contact("Mid", "", "3", 200)},
        .recentlyAdded = {contact("Recent", "", "4")},
        .crm = {contact("Crm", "", "5")},
        .searchResults = {contact("Found", "", "6")},
        .suggestions = {contact("Suggested", "", "7")}};
    // Differs from the full set in the recent list alone, so a changed result under limit can come
    // from nothing else.
    ContactsListContainer::Lists noRecent = lists;
    noRecent.recentlyAdded.clear();
    struct Case {
        const char* name;
        // A pointer, so both sets of lists must be declared before the cases and outlive the loop.
        const ContactsListContainer::Lists* lists;
        ContactsListContainer::Flags flags;
        QStringList shown;
    };
    const Case cases[] = {
        {"nothing", &lists, {}, {"New", "Old", "Mid"}},
        {"limit", &lists, {.limit = true}, {"Recent"}},
        {"limit without recent: oldest first", &noRecent, {.limit = true}, {"Old", "Mid", "New"}},
        {"crm", &lists, {.limit = true, .fromCrm = true}, {"Crm"}},
        {"crm and search", &lists, {.isSearch = true, .fromCrm = true}, {"Found"}},
        {"suggestions whatever else",
         &lists,
         {.limit = true, .isSearch = true, .fromCrm = true, .suggestions = true},
         {"Suggested"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstNames(ContactsListContainer::choose(*c.lists, c.flags)), c.shown);
    }
}

// Only contacts with a phone and a name are listed; a first character other
// than A-Z files under "#", after Z; no first name keeps no tag and sorts as A.
// A reminder list: the category's reminders, cut to the limit; selected CRM
// contacts win over everything, then the search results; an empty network
// shows nothing unless one of those two applies.
TEST(RelationshipContactsListContainer, CrmThenSearchThenAnEmptyNetworkThenTheReminders) {
    // The names differ between the lists, so the expected names also tell which list was chosen.
    // Two search results against a limit of 1 show that the limit cuts the reminders and not the
    // search.
    const RelationshipContactsListContainer::Lists lists{
        .reminders = {contact("R1", "", "1"), contact("R2", "", "2"), contact("R3", "", "3")},
        .crmImported = {contact("Crm", "", "4")},
        .searchResults = {contact("Found", "", "5"), contact("Found2", "", "6")}};
    // CRM contacts win over the rest, so reminders and search results can be seen only with that
    // list emptied.
    RelationshipContactsListContainer::Lists noCrm = lists;
    noCrm.crmImported.clear();
    // Still holds the three reminders, so the empty result comes from the flag and not from a lack
    // of data.
    RelationshipContactsListContainer::Lists emptyNetwork = noCrm;
    emptyNetwork.networkEmpty = true;
    RelationshipContactsListContainer::Lists emptyNetworkWithCrm = lists;
    emptyNetworkWithCrm.networkEmpty = true;
    struct Case {
        const char* name;
        const RelationshipContactsListContainer::Lists* lists;
        // No value means no cut. A limit above the count, such as 5 for three reminders, returns
        // them all.
        std::optional<int> limit;
        bool isSearch;
        QStringList shown;
    };
    const Case cases[] = {
        {"reminders", &noCrm, std::nullopt, false, {"R1", "R2", "R3"}},
        {"reminders up to the limit", &noCrm, 2, false, {"R1", "R2"}},
        {"a limit above the count", &noCrm, 5, false, {"R1", "R2", "R3"}},
        {"crm over the reminders", &lists, 1, false, {"Crm"}},
        {"crm over the search", &lists, std::nullopt, true, {"Crm"}},
        {"search, not cut by the limit", &noCrm, 1, true, {"Found", "Found2"}},
        {"an empty network", &emptyNetwork, std::nullopt, false, {}},
        {"an empty network while searching", &emptyNetwork, std::nullopt, true, {"Found", "Found2"}},
        {"an empty network with crm", &emptyNetworkWithCrm, std::nullopt, false, {"Crm"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstNames(RelationshipContactsListContainer::choose(*c.lists, c.limit, c.isSearch)), c.shown)
            << c.name;
}

// Nine contacts go in and seven come out: Bob has no phone and the one with +4 has no name. The
// lower-case zoe files under Z, while the digit, the Cyrillic and the accented first letters share
// "#". Contacts with the same tag come out in the order they went in.
TEST(AzEntries, TagsSortAndGroupStarts) {
    const QList<ContactViewItem> contacts{
        contact("zoe", "Ray", "+1"),   contact("7even", "", "+2"),     contact("Ана", "Иванова", "+3"),
        contact("Bob", "", ""),        contact("", "", "+4"),          contact("", "Lonely", "+5"),
        contact("Adam", "West", "+6"), contact("Éric", "Blanc", "+7"), contact("Amy", "", "+8"),
    };
    const QList<ContactSuspensionBean> entries = azEntries(contacts);
    QStringList shown;
    QStringList tags;
    QList<bool> starts;
    for (const ContactSuspensionBean& entry : entries) {
        // Lonely passes on the last name alone, so that name stands in the expected list where the
        // first would be blank.
        shown << (entry.contact.firstName.isEmpty() ? entry.contact.lastName : entry.contact.firstName);
        tags << entry.tag;
        starts << entry.isGroupStart;
    }
    EXPECT_EQ(shown, (QStringList{"Lonely", "Adam", "Amy", "zoe", "7even", "Ана", "Éric"}));
    EXPECT_EQ(tags, (QStringList{"", "A", "A", "Z", "#", "#", "#"}));
    // Lonely opens the A group despite the empty tag, so Adam, the first with the tag A, does not
    // start another. The next starts are zoe for Z and 7even for "#".
    EXPECT_EQ(starts, (QList<bool>{true, false, false, true, true, false, false}));
    // The character "#" sorts before the letters by its code, so a plain string comparison would
    // give the opposite answer to both checks.
    EXPECT_TRUE(azTagBefore("Z", "#"));
    EXPECT_FALSE(azTagBefore("#", "A"));
}

// The All header's picker: the A-Z list with its letters, the search after
// 400 ms of quiet, the 300 ms wait before what a tap opens, and no search
// result left once it closed.
TEST_F(ContactPicker, TypingSearchesAfterTheDebounceAndClosingResets) {
    // Given out of order, so the A, B, "#" sequence below must come from the picker's own sorting.
    contactsController().allContacts.assignAll({contact("Bianca", "Pop", "+40700000001"),
                                                contact("Andrei", "Matei", "+40700000002"),
                                                contact("4Seasons", "Hotel", "+40700000003")});
    ContactsPopUpWidget* picker = open(false);
    ASSERT_TRUE(picker);
    EXPECT_EQ(shownNames(picker), (QStringList{"Andrei", "Bianca", "4Seasons"}));
    EXPECT_EQ(picker->indexBar()->tags(), (QStringList{"A", "B", "#"}));
    EXPECT_FALSE(picker->emptyState()->isVisible());
    ASSERT_TRUE(picker->search()->addButton());
    EXPECT_TRUE(picker->search()->addButton()->isVisible());

    QLineEdit* field = picker->search()->field();
    // Qt gives keyboard focus only within the active window, so the window has to be activated
    // before the click, or the wait for the focus would time out.
    field->window()->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return field->window()->isActiveWindow(); }));
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return field->hasFocus(); }));
    EXPECT_FALSE(picker->search()->addButton()->isVisible());  // hidden while the field has the focus
    QTest::keyClicks(field, QStringLiteral("Bian"));
    // Still inside the 400 ms of quiet that follow the last key, so the search must not have
    // begun. The next wait allows 600 ms more, well past that point.
    wait(250);
    EXPECT_FALSE(picker->isSearch());
    ASSERT_TRUE(processEventsUntil([&] { return picker->isSearch(); }, std::chrono::milliseconds(600)));
    // The picker enters search mode before there are results, so their arrival is awaited
    // separately before the names are read.
    ASSERT_TRUE(processEventsUntil([&] { return !searchContactsController().searchResults.value().isEmpty(); }));
    EXPECT_TRUE(shownNames(picker).contains("Bianca")) << shownNames(picker).join(u',').toStdString();
    EXPECT_FALSE(shownNames(picker).contains("Andrei"));

    // A tap opens what comes next only 300 ms later.
    const int depth = nav()->depth();
    // Row 1 is the first contact, since row 0 holds no entry.
    const QRect row = picker->list()->visualRect(picker->model()->index(1));
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, row.center());
    // Half of the 300 ms has passed here, so the depth must be unchanged; after that exactly one
    // page is added.
    wait(150);
    EXPECT_EQ(nav()->depth(), depth);
    EXPECT_TRUE(processEventsUntil([&] { return nav()->depth() == depth + 1; }, std::chrono::milliseconds(600)));
    // The picker has to be on top again before its clear icon is clicked.
    nav()->pop();
    ASSERT_TRUE(processEventsUntil([&] { return nav()->depth() == depth; }));

    // The clear icon ends the search.
    QTest::mouseClick(picker->search()->clearButton(), Qt::LeftButton);
    // Read without a wait: clearing takes effect at once and does not go through the typing delay.
    EXPECT_FALSE(picker->isSearch());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(shownNames(picker), (QStringList{"Andrei", "Bianca", "4Seasons"}));

    // Fills the results again, so that closing the picker has something to empty.
    QTest::keyClicks(field, QStringLiteral("And"));
    ASSERT_TRUE(processEventsUntil([&] { return !searchContactsController().searchResults.value().isEmpty(); }));
    closeAll();
    // closeAll waits for the navigator alone, so the emptied results need a wait of their own.
    EXPECT_TRUE(processEventsUntil([] { return searchContactsController().searchResults.value().isEmpty(); }));
}

// One contact lacks the phone and the other the name, so neither is listed. The "No contacts yet"
// text depends on the source list being empty, not on the lack of rows: it stays hidden with two
// unlisted contacts and appears once the list itself is cleared.
TEST_F(ContactPicker, ContactsWithoutPhoneOrNameLeaveAnEmptyList) {
    contactsController().allContacts.assignAll({contact("Bianca", "Pop", ""), contact("", "", "+40700000002")});
    ContactsPopUpWidget* picker = open(false);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->model()->rowCount(), 0);
    EXPECT_FALSE(picker->emptyState()->isVisible());

    // Assigned while the picker is open and checked at once, so the picker must follow the list
    // without being reopened.
    contactsController().allContacts.assignAll({});
    EXPECT_TRUE(picker->emptyState()->isVisible());
    EXPECT_EQ(picker->emptyState()->text(), "No contacts yet");
}

// The index bar: a press on a letter brings its first entry to the top and
// shows the letter in the 72 x 72 hint until released.
TEST_F(ContactPicker, TheIndexBarJumpsToALetter) {
    // Six contacts for each of 26 letters, 156 in all, so the bar has the full alphabet and enough
    // rows follow M for its first one to reach the top.
    QList<ContactViewItem> many;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        for (int i = 0; i < 6; ++i)
            many << contact(QString(QChar(letter)) + QStringLiteral("name%1").arg(i), "X",
                            QStringLiteral("+40%1").arg(i));
    contactsController().allContacts.assignAll(many);
    ContactsPopUpWidget* picker = open(false);
    ASSERT_TRUE(picker);
    AzIndexBar* bar = picker->indexBar();
    ASSERT_EQ(bar->tags().size(), 26);
    // The bar's height is shared equally by the letters. M has index 12 counting from A at 0, and
    // half a step more lands in its middle: at a height of 520 a step is 20 and the press is at 12
    // * 20 + 10 = 250.
    const qreal step = qreal(bar->height()) / 26;
    const QPoint onM(bar->width() / 2, int(step * 12 + step / 2));
    // Press and release are sent apart because the hint shows only while the button is held.
    QTest::mousePress(bar, Qt::LeftButton, {}, onM);
    EXPECT_TRUE(bar->hint()->isVisible());
    EXPECT_EQ(bar->hint()->text(), "M");
    EXPECT_EQ(bar->hint()->size(), QSize(72, 72));
    // A point just below the viewport's top edge, so it finds the row that was scrolled to the
    // top.
    const QModelIndex top = picker->list()->indexAt(QPoint(10, 2));
    ASSERT_TRUE(picker->model()->entryAt(top.row()));
    EXPECT_EQ(picker->model()->entryAt(top.row())->contact.firstName, "Mname0");
    QTest::mouseRelease(bar, Qt::LeftButton, {}, onM);
    EXPECT_FALSE(bar->hint()->isVisible());
}

// The CRM header's picker: the CRM import in reverse order, no add button,
// and typing asks the relationship service nothing.
TEST_F(ContactPicker, CrmModeIsReversedLocalAndWithoutAddButton) {
    // Reversed, this gives Mia, Ada, Zed, whereas A-Z would give Ada, Mia, Zed, so the check tells
    // the two orders apart.
    contactsController().crmContactsList.assignAll(
        {contact("Zed", "One", "+1"), contact("Ada", "Two", "+2"), contact("Mia", "Three", "+3")});
    ContactsPopUpWidget* picker = open(true);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->search()->addButton(), nullptr);
    EXPECT_EQ(shownNames(picker), (QStringList{"Mia", "Ada", "Zed"}));
    EXPECT_FALSE(picker->indexBar()->isVisible());

    // Marks where the typing begins, so the loop below looks only at requests recorded after it.
    const qsizetype before = Frame::get().services.server().requests().size();
    QTest::keyClicks(picker->search()->field(), QStringLiteral("a"));
    // Mia and Ada contain the letter and Zed One does not; the matches keep the reversed order.
    ASSERT_TRUE(processEventsUntil([&] { return shownNames(picker) == QStringList{"Mia", "Ada"}; }));
    // A request that must not come cannot be awaited, so it gets a set time to show up before the
    // paths are read.
    wait(200);
    for (qsizetype i = before; i < Frame::get().services.server().requests().size(); ++i)
        EXPECT_FALSE(Frame::get().services.server().requests().at(i).path.contains(QLatin1String("contacts")))
            << Frame::get().services.server().requests().at(i).path.toStdString();
    QTest::mouseClick(picker->search()->clearButton(), Qt::LeftButton);
    EXPECT_EQ(shownNames(picker), (QStringList{"Mia", "Ada", "Zed"}));
}

namespace {

// What a pick opened: the relationship page, the contact form (with the
// first name it was filled with) or the CRM person's leads.
struct Opened {
    // Selects the branch that looks for the opened page in the test of picks below.
    enum Kind { relationship, form, crmDetails } kind;
    // For a CRM person with leads this is the name the service returns, not the one in the list.
    QString firstName;
    // False for the CRM picks that close the picker, the known person and the new one; true where
    // the leads open over it.
    bool pickerStays;
};

}  // namespace

// A person of the network opens their relationship page 300 ms later, anyone
// else the contact form filled with them; a CRM person with leads first shows
// their leads as the service has them. From the CRM import the person's own kind decides, and the
// picker closes first except for one with leads.
// An entry ends in its own action type's element: a details contact's "more"
// opens its menu over the picker; an entry without a type ends in nothing;
// in the CRM list every row is a CRM row, which ends in nothing either.
TEST_F(ContactPicker, AnEntrysMoreOpensItsMenuOverThePicker) {
    // Two contacts that differ in what their rows end in: this one has the details type, the other
    // none.
    ContactViewItem known = contact("Anca", "Dinu", "+40700000011");
    known.id = 77;
    known.contactId = QStringLiteral("u-77");
    known.actionType = ContactActionType::details;
    const ContactViewItem plain = contact("Bianca", "Enache", "+40700000012");
    contactsController().allContacts.assignAll({known, plain});
    ContactsPopUpWidget* picker = open(false);
    ASSERT_TRUE(picker);
    ASSERT_EQ(shownNames(picker), (QStringList{"Anca", "Bianca"}));
    QListView* list = picker->list();
    // Uses the delegates' own geometry: contactRectOf takes the contact's part of the row and
    // moreMarkOf the mark inside it, empty if there is none. The row must exist, as its node is
    // dereferenced. Picker and list are captured by reference, so after both are reassigned below
    // the same lambda measures the second picker.
    const auto endOf = [&](int row) {
        return SectionRowDelegate::moreMarkOf(
            *picker->model()->nodeAt(row),
            AzRowDelegate::contactRectOf(*picker->model(), row, list->visualRect(list->model()->index(row, 0))));
    };
    EXPECT_TRUE(endOf(2).isEmpty());
    ASSERT_FALSE(endOf(1).isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, endOf(1).center());
    auto* menu = networking_tests::shown<MenuPopupWidget>();
    ASSERT_TRUE(menu);
    // Compared with what the factory builds for the same contact, so the test does not depend on
    // the menu's wording.
    EXPECT_EQ(menu->items(), ContactActionWidgetFactory::detailsMenu(known));
    EXPECT_EQ(nav()->depth(), 2);  // the picker stays beneath it
    shared::AppRouter::pop(menu);
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 1; }));
    // The first picker has to be gone, or open could return it in place of the CRM one.
    closeAll();

    // The same contact, still of the details type, now has no mark: the kind of list decides, not
    // the contact.
    contactsController().crmContactsList.assignAll({known});
    picker = open(true);
    ASSERT_TRUE(picker);
    list = picker->list();
    // Checked first because endOf dereferences the node.
    ASSERT_TRUE(picker->model()->nodeAt(1));
    EXPECT_TRUE(endOf(1).isEmpty());
}

// Each case lists one person, in the list that fromCrm selects, and taps row 1. The network is
// loaded first because the known person is taken from it. Both the page that opens and whether the
// picker survives are checked.
TEST_F(ContactPicker, APickOpensTheRelationshipPageOrTheFilledForm) {
    networking_tests::loadTheNetwork();
    const QList<ContactViewItem> mine = contactsController().myNetworkingContacts.value();
    ASSERT_FALSE(mine.isEmpty());
    ContactViewItem known = mine.first();
    ASSERT_TRUE(known.id && !known.contactId.isEmpty());
    // The picker leaves out contacts without a phone, so a known person lacking one is given a
    // number here.
    if (known.phone.isEmpty()) known.phone = QStringLiteral("+40700000001");
    ContactViewItem stranger = contact("Bogdan", "Pop", "+40700000002");
    // A CRM person with leads, listed under their CRM id: Tom's on the stand-in.
    ContactViewItem withLeads =
        contact(QStringLiteral("Cezar"), QStringLiteral("Lupu"), QStringLiteral("+40700000003"));
    // Listed as Cezar but loaded as Tom, so the name in the details shows whether the service's
    // data was used. The lead id is what sets this person apart from Filip, who is also of the CRM
    // type but gets the form.
    withLeads.id = 7002;
    withLeads.actionType = ContactActionType::crm;
    withLeads.leadIds = {501};
    // The same person as listed by the CRM import; the details type leads to the relationship
    // page.
    ContactViewItem crmKnown = known;
    crmKnown.actionType = ContactActionType::details;
    ContactViewItem crmNew = contact("Filip", "Stan", "+40700000004");
    crmNew.actionType = ContactActionType::crm;
    struct Case {
        const char* name;
        bool fromCrm;
        ContactViewItem picked;
        Opened opened;
    };
    const Case cases[] = {
        {"in the network", false, known, {Opened::relationship, known.firstName, true}},
        {"not in the network", false, stranger, {Opened::form, "Bogdan", true}},
        {"a CRM person with leads", false, withLeads, {Opened::crmDetails, QStringLiteral("Tom"), true}},
        {"from the CRM, in the network", true, crmKnown, {Opened::relationship, known.firstName, false}},
        {"from the CRM, with leads", true, withLeads, {Opened::crmDetails, QStringLiteral("Tom"), true}},
        {"from the CRM, new", true, crmNew, {Opened::form, "Filip", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves its pages open; without this, open could find the old picker
        // and the depth of 2 would not hold.
        closeAll();
        if (c.fromCrm)
            contactsController().crmContactsList.assignAll({c.picked});
        else
            contactsController().allContacts.assignAll({c.picked});
        ContactsPopUpWidget* picker = open(c.fromCrm);
        ASSERT_TRUE(picker);
        ASSERT_EQ(shownNames(picker), QStringList{c.picked.firstName});
        // Becomes null when the widget is deleted. Some picks close the picker, so after the tap
        // its survival is read from here and not through the raw pointer.
        QPointer<ContactsPopUpWidget> alive(picker);
        const QModelIndex row = picker->model()->index(1, 0);
        QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, picker->list()->visualRect(row).center());
        if (c.opened.kind == Opened::crmDetails) {
            CrmContactDetailsPopUpWidget* details = networking_tests::shown<CrmContactDetailsPopUpWidget>();
            ASSERT_TRUE(details);
            EXPECT_EQ(details->contact().firstName, c.opened.firstName);  // as loaded, not as listed
            EXPECT_FALSE(details->contact().leadViewItems.isEmpty());
            EXPECT_EQ(details->options()->cards().size(), details->contact().leadViewItems.size());
            EXPECT_EQ(nav()->findChildren<QLabel*>(QStringLiteral("toolbarTitle")).last()->text(),
                      details->contact().getFullName());
            // The picker and the details over it.
            EXPECT_EQ(nav()->depth(), 2);
        } else if (c.opened.kind == Opened::relationship) {
            RelationshipPage* page = nullptr;
            ASSERT_TRUE(processEventsUntil([&] {
                for (RelationshipPage* p : nav()->findChildren<RelationshipPage*>())
                    if (p->isVisible()) page = p;
                return page != nullptr;
            }));
            // The label may not exist yet when the page becomes visible, so the null check is part
            // of the wait.
            EXPECT_TRUE(processEventsUntil(
                [&] { return page->nameLabel() && page->nameLabel()->text().contains(c.opened.firstName); }));
        } else {
            AddContactPage* wizard = nullptr;
            ASSERT_TRUE(processEventsUntil([&] {
                for (AddContactPage* p : nav()->findChildren<AddContactPage*>())
                    if (p->isVisible()) wizard = p;
                return wizard != nullptr;
            }));
            AddEditContactController& form = wizard->contactForm()->controller();
            EXPECT_TRUE(
                processEventsUntil([&] { return form.firstName.text.value_or(QString()) == c.opened.firstName; }));
            // Although filled in, the form is not in edit mode.
            EXPECT_FALSE(form.editMode);
        }
        // Staying can be checked at once, while closing deletes the picker later and has to be
        // awaited.
        if (c.opened.pickerStays)
            EXPECT_FALSE(alive.isNull());
        else
            EXPECT_TRUE(processEventsUntil([&] { return alive.isNull(); }));
    }
}

// A CRM person with leads, outside the network, found by their CRM id: their
// leads, below and from 900 px; "add_to_contacts" closes the leads and the
// picker beneath them and, 300 ms later, opens the contact form filled with
// the CRM person as loaded.
TEST_F(ContactPicker, ACrmPersonsLeadsAndAddToContactsOpensTheFilledForm) {
    // The widths lie on either side of 900 px. The navigator is resized before the picker opens,
    // so picker and details are both built at that width.
    for (const auto& [layout, width] : {std::pair{"narrow", 420}, std::pair{"wide", 1000}}) {
        SCOPED_TRACE(layout);
        closeAll();
        nav()->resize(width, 820);
        // Lena of the stand-in's CRM, with one lead.
        ContactViewItem listed = contact(QStringLiteral("Lena"), QStringLiteral("N."), QStringLiteral("+420777123456"));
        // Here the CRM id is set and the plain id is left unset, unlike the person with leads in
        // the test above. The listed last name "N." differs from the loaded "Novak", which again
        // shows whose data is used.
        listed.crmId = 7101;
        listed.actionType = ContactActionType::crm;
        listed.leadIds = {502};
        contactsController().crmContactsList.assignAll({listed});
        ContactsPopUpWidget* picker = open(true);
        ASSERT_TRUE(picker);
        QPointer<ContactsPopUpWidget> alive(picker);
        QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {},
                          picker->list()->visualRect(picker->model()->index(1, 0)).center());
        CrmContactDetailsPopUpWidget* details = networking_tests::shown<CrmContactDetailsPopUpWidget>();
        ASSERT_TRUE(details);
        EXPECT_EQ(details->contact().getFullName(), "Lena Novak");  // as loaded
        ASSERT_EQ(details->options()->cards().size(), 1);
        EXPECT_EQ(nav()->findChildren<QWidget*>(QStringLiteral("toolbarClose")).size(), 0);
        EXPECT_FALSE(alive.isNull());
        // Positions are compared and a picture is taken next, so nothing may still be moving.
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectTidy(networking_tests::frameOf(details));
        saveScreenshot(nav(), QStringLiteral("networking_crm_contact_details_%1").arg(layout));

        // Details and picker are both deleted after the tap, so their end is followed through
        // guarded pointers.
        QPointer<CrmContactDetailsPopUpWidget> detailsAlive(details);
        networking_tests::click(details->addButton());
        // Both close; the form, opened 300 ms after the tap, is then all the
        // navigator holds (on a slow machine it may open before they are gone).
        EXPECT_TRUE(processEventsUntil([&] { return alive.isNull() && detailsAlive.isNull(); }));
        AddContactPage* wizard = networking_tests::shown<AddContactPage>();
        ASSERT_TRUE(wizard);
        // The form alone; a picker or details sheet left beneath it would make this 2 or more.
        EXPECT_EQ(nav()->depth(), 1);
        AddEditContactController& form = wizard->contactForm()->controller();
        EXPECT_TRUE(processEventsUntil([&] { return form.firstName.text.value_or(QString()) == "Lena"; }));
        EXPECT_EQ(form.lastName.text.value_or(QString()), "Novak");
        EXPECT_FALSE(form.editMode);
    }
    closeAll();
    // The navigator is shared, so the wide size must not reach the tests that follow.
    nav()->resize(420, 820);
}

// The picker's sheet is busy while a relationship is made, a search runs or
// a person's details load, and only then.
TEST_F(ContactPicker, TheSheetIsBusyWhileItsLoadsArePending) {
    ContactsPopUpWidget* picker = open(false);
    ASSERT_TRUE(picker);
    shared::BaseView* frame = networking_tests::frameOf(picker);
    ASSERT_TRUE(frame);
    auto& root = shared::rootPersistentController();
    EXPECT_FALSE(frame->busyOverlay()->isVisible());
    // The first three ids must show the overlay and the last must not. They are put into the root
    // controller by hand, so no real load has to be timed.
    for (const char* id : {"createRelationship", "searchContacts", "getContactDetails", "somethingElse"}) {
        SCOPED_TRACE(id);
        const bool busy = QLatin1String(id) != QLatin1String("somethingElse");
        root.addPendingIds({QString::fromLatin1(id)});
        // The wait returns true as soon as the overlay shows and false when time runs out, so the
        // result compares directly with busy. For somethingElse it runs for the whole 300 ms.
        EXPECT_EQ(processEventsUntil([&] { return frame->busyOverlay()->isVisible(); }, std::chrono::milliseconds(300)),
                  busy);
        // Removed before the next id is added, so the ids are tested one at a time and the overlay
        // is seen to go.
        root.removePendingIds({QString::fromLatin1(id)});
        EXPECT_TRUE(processEventsUntil([&] { return !frame->busyOverlay()->isVisible(); }));
    }
}

// In CRM mode a pull reloads the CRM import from the service and the pull
// ends with the answer; at the list's end it asks for more, except while
// searching.
TEST_F(ContactPicker, TheCrmListPullsToRefreshAndLoadsMoreAtItsEnd) {
    // Forty rows, enough to give the list a scroll range, without which its end could not be
    // scrolled to.
    QList<ContactViewItem> many;
    for (int i = 0; i < 40; ++i) {
        ContactViewItem c = contact(QStringLiteral("Crm%1").arg(i), QStringLiteral("Person"),
                                    QStringLiteral("+4070000%1").arg(1000 + i));
        c.actionType = ContactActionType::crm;
        many << c;
    }
    contactsController().crmContactsList.assignAll(many);
    ContactsPopUpWidget* picker = open(true);
    ASSERT_TRUE(picker);
    shared::SmartRefresher* refresher = picker->refresher();
    ASSERT_TRUE(refresher);
    EXPECT_EQ(picker->list()->parentWidget(), refresher);
    // Counts what was recorded since SetUp cleared the server, so the test compares differences
    // and not totals.
    const auto crmLoads = [] {
        qsizetype n = 0;
        for (const auto& r : Frame::get().services.server().requests())
            if (r.method == "GET" && r.path.contains(QLatin1String("/crm"))) ++n;
        return n;
    };

    QScrollBar* bar = picker->list()->verticalScrollBar();
    // A load replaces the list, so the long one is put back before the next scroll. It waits for
    // 41 rows, the leading one included, and for a scroll range.
    const auto showMany = [&] {
        contactsController().crmContactsList.assignAll(many);
        return processEventsUntil([&] { return picker->model()->rowCount() == 41 && bar->maximum() > 0; });
    };

    // The end of the list, with the footer open (as a fresh loader has it),
    // asks once; the import is one page, so the footer then says so.
    ASSERT_TRUE(showMany());
    refresher->resetNoData();
    // Taken after the picker opened, so a load made on opening does not count.
    const qsizetype before = crmLoads();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(processEventsUntil([&] { return crmLoads() == before + 1; }));
    EXPECT_TRUE(processEventsUntil([&] { return refresher->footerStatus() == shared::LoadStatus::noMore; }));
    // The stand-in's import replaces the list.
    ASSERT_TRUE(processEventsUntil(
        [&] { return firstNames(contactsController().crmContactsList.value()) != firstNames(many); }));

    // Once loaded, the end asks for nothing more.
    ASSERT_TRUE(showMany());
    // Goes to the top first: a scroll bar reports a change only when its value differs, so setting
    // the maximum again would trigger nothing.
    bar->setValue(0);
    bar->setValue(bar->maximum());
    networking_tests::wait(200);
    EXPECT_EQ(crmLoads(), before + 1);

    // Nor while searching, with the footer open.
    QTest::keyClicks(picker->search()->field(), QStringLiteral("Crm"));
    // All forty names contain the typed text, so the list stays long enough to scroll and search
    // mode is the only thing that changes.
    ASSERT_TRUE(processEventsUntil([&] { return picker->isSearch() && picker->model()->rowCount() == 41; }));
    bar->setValue(0);
    // Without reopening the footer, the noMore state would hold the load back and the check would
    // say nothing about searching.
    refresher->resetNoData();
    bar->setValue(bar->maximum());
    networking_tests::wait(200);
    EXPECT_EQ(crmLoads(), before + 1);
    EXPECT_NE(refresher->footerStatus(), shared::LoadStatus::loading);
    QTest::mouseClick(picker->search()->clearButton(), Qt::LeftButton);

    // Let go after a pull from the top: one load, and the header comes back.
    bar->setValue(0);
    QWidget* viewport = picker->list()->viewport();
    // A drag by hand from y 20 to 240 in steps of 15 px, 220 px down in all, starting with the
    // list at its top.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 20));
    for (int y = 30; y <= 240; y += 15) QTest::mouseMove(viewport, QPoint(100, y));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 240));
    EXPECT_EQ(refresher->headerStatus(), shared::RefreshStatus::refreshing);
    // One load came from the list's end and one from this pull; the scrolls in between added none.
    ASSERT_TRUE(processEventsUntil([&] { return crmLoads() == before + 2; }));
    EXPECT_TRUE(processEventsUntil([&] { return refresher->headerStatus() != shared::RefreshStatus::refreshing; }));
}
