/*
 * Drives the contact menus, dialogs and actions as a person would, and checks what they show,
 * open, copy and report. One fixture puts a recording launcher, scripted phone states and a
 * marking callback in place of the desktop, and takes them out again. A typical test opens a popup
 * through MethodUtils or AppPopup, fetches it with shown(), taps a row with click() and then runs
 * events until the effect arrives. The navigation stack, snack bar, templates and contact list
 * outlive a test, so whatever changes them has to put them back. Where nothing should happen, a
 * test waits a fixed time before it looks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QUrlQuery>

#include "code_scanner/scanner_page_pop_up.h"
#include "code_scanner/share_utils.h"
#include "common/detach.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/pages/contacts/contacts_page.h"
#include "networking/pages/contacts/contacts_popup_widget.h"
#include "networking/routing/app_popup.h"
#include "networking/util/method_utils.h"
#include "networking/view/contacts/contact_action_widget_factory.h"
#include "networking/view/popup/info_message_popup_widget.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "networking/view/popup/select_date_popup_widget.h"
#include "recording_launcher.h"
#include "sample_user.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/framework/main_super_app_controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/theme/motion.h"
#include "sheet_helpers.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/log_capture.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::click;
using networking_tests::closed;
using networking_tests::dropSnackBar;
using networking_tests::Frame;
using networking_tests::nav;
using networking_tests::popAll;
using networking_tests::RecordingLauncher;
using networking_tests::shown;
using networking_tests::snackBarText;
using networking_tests::wait;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// Phone-call states as a test drives them: the permissions answer as told.
class FakeCallStates : public PhoneCallStates {
public:
    // Read when the request is made, so a test must set it before the action that asks.
    bool grant = true;
    // Counts the requests, which lets a test tell "was refused" from "was never asked".
    int asked = 0;
    // There is no co_await inside, so the answer is ready as soon as the task is started and adds
    // no delay to the timings measured below.
    QCoro::Task<bool> requestCallPermissions() override {
        ++asked;
        co_return grant;
    }
};

// Builds a contact with a fixed name, so only the id and phone vary. E-mail and reminder are left
// at their defaults; a test that needs them sets them on the returned copy. The id is optional
// because 0, a real id and no id at all are different inputs to the actions.
ContactViewItem person(std::optional<qint64> id, const QString& phone = QStringLiteral("+40711000111")) {
    ContactViewItem c;
    c.id = id;
    c.firstName = QStringLiteral("Maria");
    c.lastName = QStringLiteral("Ionescu");
    c.contactFullName = QStringLiteral("Maria Ionescu");
    c.phone = phone;
    c.localData = false;
    return c;
}

// Swaps process-wide hooks for fakes before each test and removes them afterwards. GoogleTest
// makes a new fixture object for each test, so the recorded links, counts and marks start empty.
class ContactActions : public ::testing::Test {
protected:
    // The fakes are installed before the test body acts, so no link reaches the desktop. The
    // popups and the snack bar are cleared last, which gives each test a depth of 0 and an empty
    // message to start from.
    void SetUp() override {
        networking_tests::startForTheSampleUser();
        shared::motion::setAnimationsDisabled(true);
        launcher = std::make_shared<RecordingLauncher>();
        shared::UrlLauncherUtils::setLauncher(launcher);
        states = std::make_shared<FakeCallStates>();
        MethodUtils::setPhoneCallStates(states);
        // The callback holds a pointer to this fixture object, so TearDown has to clear it; kept
        // any longer, it would write into a destroyed list.
        MethodUtils::setMarkContacted([this](qint64 id) { marked << id; });
        popAll();
        dropSnackBar();
    }
    // Closes the popups while the fakes are still in place, then resets the hooks, the templates
    // and the animations for the next test.
    void TearDown() override {
        popAll();
        dropSnackBar();
        shared::UrlLauncherUtils::setLauncher(nullptr);
        MethodUtils::setPhoneCallStates(nullptr);
        MethodUtils::setMarkContacted({});
        // The controller lives longer than the test, so templates left here would appear as extra
        // rows in a later template menu.
        nomenclatureController().templates.assignAll({});
        shared::motion::setAnimationsDisabled(false);
    }
    // Shared with the launcher hook, so the test can read the opened links after handing the
    // object over.
    std::shared_ptr<RecordingLauncher> launcher;
    std::shared_ptr<FakeCallStates> states;
    // Ids in the order they were marked, duplicates kept, so marking a contact twice shows up as
    // two entries.
    QList<qint64> marked;
};

// Returns the decoded value of the first field with this name, or an empty string if there is
// none. With full decoding, an escaped "&" or line break comes back as the character itself and
// can be compared with plain text.
QString queryValue(const QUrl& url, const char* name) {
    return QUrlQuery(url).queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

}  // namespace

// The template menu lists the templates in order and ends with "none"; a
// template fills the contact's whole name and the user's into the body and
// only the contact's into the subject; "none" writes an empty message.
TEST_F(ContactActions, AnEmailIsWrittenFromTheChosenTemplate) {
    // The arguments are id, title, subject and body. Both placeholders stand in subject and body,
    // so the test can see which of them each part fills: the subject keeps "[myname]" as typed.
    shared::TemplateViewItem hello(5, QStringLiteral("Hello again"), QStringLiteral("Hi [firstname], [myname] here"),
                                   QStringLiteral("Dear [firstname],\nregards & thanks, [myname]"),
                                   shared::TemplateType::custom);
    // A template without a title still gets its own row, with an empty title, and is not dropped.
    shared::TemplateViewItem untitled(6, QString(), QStringLiteral("S"), QStringLiteral("B"),
                                      shared::TemplateType::custom);
    nomenclatureController().templates.assignAll({hello, untitled});
    ContactViewItem maria = person(42);
    // The plus sign has to reach the mail address unchanged; some URL encodings would read it as a
    // space.
    maria.email = QStringLiteral("maria+work@example.test");

    // The MethodUtils object is a temporary and is gone after this statement, while the menu stays
    // open. The tap further down therefore has to work without it.
    MethodUtils{.contact = maria, .context = nav()}.applyTemplate();
    auto* menu = shown<SimpleMenuPopupWidget>();
    ASSERT_TRUE(menu);
    // Two templates and the closing "none" entry make three.
    ASSERT_EQ(menu->items().size(), 3);
    EXPECT_EQ(menu->items()[0].title, "Hello again");
    EXPECT_EQ(menu->items()[0].index, 5);
    EXPECT_EQ(menu->items()[1].title, "");
    EXPECT_EQ(menu->items()[2].title, "none");
    // The closing entry has index 0, while the template rows carry their template's id, here 5 and
    // 6.
    EXPECT_EQ(menu->items()[2].index, 0);
    // The type is held in a std::any, and this cast throws unless it holds exactly a MenuItemType,
    // so the check covers the stored type as well as the value.
    EXPECT_EQ(std::any_cast<MenuItemType>(menu->items()[2].type), MenuItemType::remove);
    // The item keeps the translation key "none"; the row shows the translated text "None".
    EXPECT_EQ(menu->rows()[2]->look().title, "None");

    click(menu->rows()[0]);
    ASSERT_TRUE(closed());
    // The link may be opened only after the menu has closed, so the test runs events until it is
    // recorded.
    ASSERT_TRUE(processEventsUntil([&] { return launcher->opened.size() == 1; }));
    const QUrl mail = launcher->opened.last();
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(QUrl::FullyDecoded), "maria+work@example.test");
    EXPECT_EQ(queryValue(mail, "subject"), "Hi Maria Ionescu, [myname] here");
    EXPECT_EQ(queryValue(mail, "body"), "Dear Maria Ionescu,\nregards & thanks, Ana Petrescu");
    EXPECT_EQ(QUrlQuery(mail).queryItems().size(), 2);  // the "&" of the body adds no field

    // Without templates the menu is "none" alone, and it writes an empty message.
    nomenclatureController().templates.assignAll({});
    MethodUtils{.contact = maria, .context = nav()}.applyTemplate();
    menu = shown<SimpleMenuPopupWidget>();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items().size(), 1);
    click(menu->rows()[0]);
    // The launcher still holds the first mail, so the second one brings the count to 2.
    ASSERT_TRUE(processEventsUntil([&] { return launcher->opened.size() == 2; }));
    EXPECT_EQ(launcher->opened.last().scheme(), "mailto");
    EXPECT_EQ(launcher->opened.last().path(QUrl::FullyDecoded), "maria+work@example.test");
    // The empty message has no query part at all, not even empty subject and body fields.
    EXPECT_FALSE(launcher->opened.last().hasQuery());
}

// A missing e-mail and an empty one must be treated alike, so the same checks run for both.
TEST_F(ContactActions, AContactWithoutEmailGetsAWarningAndNoMenu) {
    for (const std::optional<QString>& email : {std::optional<QString>(), std::optional<QString>(QString())}) {
        // Clears the warning of the previous round; otherwise the second case could pass on the
        // first one's text.
        dropSnackBar();
        ContactViewItem maria = person(42);
        maria.email = email;
        MethodUtils{.contact = maria, .context = nav()}.applyTemplate();
        EXPECT_TRUE(processEventsUntil([] { return snackBarText() == "This contact has no e-mail address"; }));
        EXPECT_EQ(nav()->depth(), 0);
    }
    EXPECT_TRUE(launcher->opened.isEmpty());
}

// An id of 0 is the user's own card: nothing asks to remove it, mark it or
// follow its calls.
TEST_F(ContactActions, NothingActsOnTheIdZero) {
    // The card has a phone number, so the id alone is what can stop the three actions.
    const ContactViewItem own = person(0);
    MethodUtils actions{.phoneNumber = own.phone, .contact = own, .context = nav()};
    actions.removeContact();
    actions.markAsContacted();
    actions.subscriptionPhoneCallStateChange();
    // Ends a call to exactly the card's number. Had the subscription been made, this is the event
    // that would mark the contact.
    emit states->callEnded(own.phone);
    // Nothing signals that an action did not happen, so the test gives late work 200 ms to show
    // itself.
    wait(200);
    EXPECT_EQ(nav()->depth(), 0);
    EXPECT_EQ(snackBarText(), "");
    EXPECT_TRUE(marked.isEmpty());

    // A real id asks before removing.
    MethodUtils{.contact = person(42), .context = nav()}.removeContact();
    // The counterpart to the checks above: the same call with id 42 does raise the depth to 1, so
    // the depth of 0 there was caused by the id.
    EXPECT_TRUE(processEventsUntil([] { return nav()->depth() == 1; }));
}

// A reminder id handed in with the action wins over the one stored on the contact, and the
// contact's is the fallback. With 9 handed in and 4 stored the result is 9; with only 4 stored it
// is 4; with neither there is no id.
TEST_F(ContactActions, DismissPrefersTheMenusReminder) {
    struct Case {
        const char* name;
        std::optional<qint64> custom;
        std::optional<qint64> contacts;
        std::optional<qint64> expected;
    };
    const Case cases[] = {{"both", 9, 4, 9},
                          {"the menu's only", 9, std::nullopt, 9},
                          {"the contact's only", std::nullopt, 4, 4},
                          {"neither", std::nullopt, std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactViewItem maria = person(42);
        maria.reminderId = c.contacts;
        // The extra parentheses are needed: the preprocessor does not group by braces, so the
        // commas in the initializer would split the macro's arguments.
        EXPECT_EQ((MethodUtils{.contact = maria, .customReminderId = c.custom}.reminderToDismiss()), c.expected);
    }
}

// Checks how a reminder becomes the editor's starting values, first without any repetition and
// then with a weekly one.
TEST_F(ContactActions, TheRecurrenceEditorStartsFromTheParentReminder) {
    // Only id and start are set. The missing frequency and interval become "every 1 day", and the
    // week day list stays empty.
    ReminderViewItem bare;
    bare.id = 31;
    bare.dateStart = common::DateTime::local(2026, 3, 2, 9, 30);
    const RecurrenceViewItem daily = MethodUtils::initReminder(bare);
    EXPECT_EQ(daily.reminderId, 31);
    EXPECT_EQ(daily.dateStart, bare.dateStart);
    EXPECT_EQ(daily.frequency.recurrenceType, RecurrenceType::day);
    // The type is stored twice, in the rule and in the form field that edits it; both have to
    // start equal, as have the two interval values below.
    EXPECT_EQ(daily.frequency.field.value, RecurrenceType::day);
    EXPECT_EQ(daily.interval.field.value, 1);
    EXPECT_EQ(daily.interval.interval, 1);
    EXPECT_TRUE(daily.weekDays.days.isEmpty());

    // A copy of the bare reminder, so id and start stay the same and only the repetition differs.
    ReminderViewItem weekly = bare;
    weekly.repetitionFreq = RecurrenceType::week;
    weekly.repetitionInterval = 2;
    weekly.specificDays = {QStringLiteral("TU"), QStringLiteral("FR")};
    const RecurrenceViewItem rule = MethodUtils::initReminder(weekly);
    EXPECT_EQ(rule.frequency.recurrenceType, RecurrenceType::week);
    EXPECT_EQ(rule.frequency.field.value, RecurrenceType::week);
    EXPECT_EQ(rule.interval.interval, 2);
    // A weekly rule lists all seven days from "MO" on and flags the chosen ones, so "TU" and "FR"
    // give two selected entries and five unselected.
    ASSERT_EQ(rule.weekDays.days.size(), 7);
    QStringList chosen;
    for (const WeekDayEntry& day : rule.weekDays.days)
        if (day.isSelected) chosen << day.code;
    EXPECT_EQ(chosen, (QStringList{"TU", "FR"}));
    EXPECT_EQ(rule.weekDays.days.first().code, "MO");
}

// The permissions come first; 2 s later the number is dialled as given,
// even an empty one.
TEST_F(ContactActions, ACallIsPlacedTwoSecondsAfterThePermissions) {
    // The permissions are refused on purpose: the call is still dialled, so the answer does not
    // decide whether the number is opened.
    states->grant = false;
    // The task is started and left to run, since awaiting it here would keep the test from looking
    // at the launcher during the delay.
    common::detach(MethodUtils{.phoneNumber = QString(), .contact = person(42, QString())}.callUser(),
                   QStringLiteral("call"));
    EXPECT_TRUE(processEventsUntil([&] { return states->asked == 1; }));
    // Brackets the 2 s delay: 1.5 s after the request nothing may be open, and within a further
    // 1.5 s the link must be there.
    wait(1500);
    EXPECT_TRUE(launcher->opened.isEmpty());
    ASSERT_TRUE(processEventsUntil([&] { return !launcher->opened.isEmpty(); }, std::chrono::milliseconds(1500)));
    EXPECT_EQ(launcher->opened.first().toString(), "tel:");

    // Without a number passed nothing is asked.
    common::detach(MethodUtils{.contact = person(42)}.callUser(), QStringLiteral("call"));
    // The contact has a phone of its own, but no phoneNumber was passed, and the contact's is not
    // used instead. The count therefore stays at 1 from the first call.
    wait(100);
    EXPECT_EQ(states->asked, 1);
}

// The granted permissions follow the calls: only the first end of a call to
// the contact's exact number marks it, once.
TEST_F(ContactActions, TheEndOfTheCallToTheContactMarksItOnce) {
    const ContactViewItem maria = person(42, QStringLiteral("+40711000111"));
    // Awaited to the end, so that the subscription exists before the first event; a signal emitted
    // earlier would be lost.
    await(MethodUtils{.phoneNumber = maria.phone, .contact = maria}.requestPermission());
    // The same number without its country prefix does not count, because the two texts are
    // compared as they are, without normalizing them.
    emit states->callEnded(QStringLiteral("0711000111"));
    emit states->callEnded(QStringLiteral("+40799000999"));
    wait(100);
    EXPECT_TRUE(marked.isEmpty());
    emit states->callEnded(QStringLiteral("+40711000111"));
    EXPECT_TRUE(marked.isEmpty());  // a separate task, not inside the event
    ASSERT_TRUE(processEventsUntil([&] { return !marked.isEmpty(); }));
    // A second end of the same call finds no subscription any more, so no second 42 is added.
    emit states->callEnded(QStringLiteral("+40711000111"));
    wait(100);
    EXPECT_EQ(marked, QList<qint64>{42});

    // Refused permissions follow nothing.
    states->grant = false;
    await(MethodUtils{.phoneNumber = maria.phone, .contact = maria}.requestPermission());
    emit states->callEnded(QStringLiteral("+40711000111"));
    wait(100);
    // The list still holds the single 42 from the first part; a followed call would have made it
    // 42, 42.
    EXPECT_EQ(marked, QList<qint64>{42});
}

// Sharing a contact of the stand-in: its QR picture in the share dialog,
// whose button copies the card's link and says so.
TEST_F(ContactActions, SharingCopiesTheLinkOfTheContactsCard) {
    std::optional<ContactViewItem> shared;
    // Set by the callback through a reference to this local, and polled below for up to 10 s while
    // the contacts load.
    bool loaded = false;
    contactsController().getGroupContacts(std::nullopt, [&] { loaded = true; });
    ASSERT_TRUE(processEventsUntil([&] { return loaded; }, std::chrono::seconds(10)));
    // Walks the sections and keeps the first contact with an id above 1. Entries that are not
    // contacts are skipped, and a contact without an id counts as 0 and is passed over too.
    forEachSection(contactsController().groupSections.value(), [&](const SectionPtr& section) {
        for (const SectionChild& child : section->children)
            if (const auto* c = std::get_if<ContactViewItem>(&child); c && !shared && c->id.value_or(0) > 1)
                shared = *c;
    });
    ASSERT_TRUE(shared);
    // A known text in the clipboard makes sure that the link found later was put there by the
    // share button.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    MethodUtils{.contact = shared, .context = nav()}.shareContact();
    auto* dialog = shown<ShareContactPopUpWidget>();
    ASSERT_TRUE(dialog);
    auto* code = dialog->findChild<QLabel*>(QStringLiteral("shareContactCode"));
    ASSERT_TRUE(code);
    // A pixmap that is not null means that the picture arrived and could be decoded.
    EXPECT_FALSE(code->pixmap().isNull());
    click(dialog->findChild<QWidget*>(QStringLiteral("shareContact_share")));
    // The path is appended to the base URL without adding a slash. For a contact with id 7 the
    // link ends in "relationship/cards/contacts/7".
    const QString link =
        Frame::get().services.baseUrl() + QStringLiteral("relationship/cards/contacts/%1").arg(*shared->id);
    EXPECT_TRUE(processEventsUntil([&] { return QGuiApplication::clipboard()->text() == link; }))
        << QGuiApplication::clipboard()->text().toStdString() << " vs " << link.toStdString();
    EXPECT_TRUE(processEventsUntil([] { return snackBarText() == "The QR code's link was copied"; }));
    // Sharing leaves the dialog open, so it has to be closed with its own button.
    click(dialog->findChild<QWidget*>(QStringLiteral("shareContact_close")));
    EXPECT_TRUE(closed());
}

// Menus: each entry shows its label; call, message and WhatsApp without a
// phone only close the menu; with one they go to the desktop.
TEST_F(ContactActions, TheContactMenuShowsItsLabelsAndActs) {
    struct Label {
        MenuItemType type;
        const char* key;
    };
    // Lists the menu types with their translation keys, in the order of the enum. Two types may
    // share a key, as both edit entries do with "edit".
    const Label labels[] = {{MenuItemType::call, "call"},
                            {MenuItemType::markAsContacted, "mark_contacted"},
                            {MenuItemType::setReminder, "set_reminder"},
                            {MenuItemType::message, "message"},
                            {MenuItemType::whatsApp, "whatsapp"},
                            {MenuItemType::dismiss, "dismiss"},
                            {MenuItemType::dismissAll, "dismiss_all"},
                            {MenuItemType::editContact, "edit"},
                            {MenuItemType::editGroup, "edit_group"},
                            {MenuItemType::editReminder, "edit"},
                            {MenuItemType::share, "share"},
                            {MenuItemType::remove, "remove"},
                            {MenuItemType::addContact, "add_a_new_contact"},
                            {MenuItemType::manage, "manage_contacts"},
                            {MenuItemType::internalRelationships, "internal_relationships"},
                            {MenuItemType::scanCard, "scan_card"},
                            {MenuItemType::email, "email"}};
    QList<MenuItemType> all;
    for (const Label& l : labels) all << l.type;
    // Compares contents and order with the full set of enum values, so a new menu type fails here
    // until it gets a row in the table.
    EXPECT_EQ(all, allValues<MenuItemType>());
    // Built directly and never opened, which is enough to read its rows.
    MenuPopupWidget menu(all, person(42), std::nullopt, {});
    for (const Label& l : labels) {
        EXPECT_EQ(titleKey(l.type), QLatin1String(l.key));
        EXPECT_EQ(menu.rowOf(l.type)->look().title, shared::tr(QString::fromLatin1(l.key)));
    }
    // Red marks the dismiss entry; the call entry serves as the contrast.
    EXPECT_EQ(menu.rowOf(MenuItemType::dismiss)->look().border, relationship_colors::red);
    EXPECT_NE(menu.rowOf(MenuItemType::call)->look().border, relationship_colors::red);

    const QSize before = nav()->size();
    // Both widths are tried because the layout changes at 900 px, and the entries must behave
    // alike on either side.
    for (const int width : {420, 1200})
        for (const MenuItemType type : {MenuItemType::call, MenuItemType::message, MenuItemType::whatsApp}) {
            SCOPED_TRACE(textForm(type).toStdString() + " at " + std::to_string(width));
            nav()->resize(width, before.height());
            // person(42) does have a phone, but the menu's own phone argument is left out. That
            // argument decides whether the entries act.
            AppPopup::openMenuPopupWidget({MenuItemType::call, MenuItemType::message, MenuItemType::whatsApp},
                                          person(42));
            auto* open = shown<MenuPopupWidget>();
            ASSERT_TRUE(open);
            click(open->rowOf(type));
            EXPECT_TRUE(closed());
        }
    nav()->resize(before);
    // Leaves time for a link or a permission request that would come after the menu has closed.
    wait(300);
    EXPECT_TRUE(launcher->opened.isEmpty());
    EXPECT_EQ(states->asked, 0);

    // The same kind of menu with the phone as fourth argument; now the tap leads to an "sms:" link
    // with that number.
    AppPopup::openMenuPopupWidget({MenuItemType::message}, person(42), {}, QStringLiteral("+40711000111"));
    click(shown<MenuPopupWidget>()->rowOf(MenuItemType::message));
    ASSERT_TRUE(processEventsUntil([&] { return !launcher->opened.isEmpty(); }));
    EXPECT_EQ(launcher->opened.first().toString(), "sms:+40711000111");
    EXPECT_TRUE(closed());
}

// "manage" has no device picker to open here: it logs and says so.
TEST_F(ContactActions, ManagingContactsSaysTheDesktopHasNoPicker) {
    // Has to exist before the tap, since it can only record what is logged during its lifetime.
    testing_support::LogCapture log;
    AppPopup::openMenuPopupWidget({MenuItemType::addContact, MenuItemType::manage});
    click(shown<MenuPopupWidget>()->rowOf(MenuItemType::manage));
    EXPECT_TRUE(closed());
    EXPECT_TRUE(processEventsUntil(
        [] { return snackBarText() == "This computer has no address book to pick a contact from"; }));
    EXPECT_TRUE(log.contains(QStringLiteral("Error picking contact: ")));
}

// A tap flips the entry; when it is now selected every entry with its id is
// selected and the others not; the menu closes and reports the entry either way.
TEST_F(ContactActions, TheSimpleMenuSelectsByIdAndAlwaysReports) {
    // Makes one menu entry; without a type the std::any stays empty, which stands for an entry
    // with no kind of its own.
    const auto entry = [](int id, const char* title, bool selected, std::any type = {}) {
        SimpleMenuItemViewItem item;
        item.index = id;
        item.title = QString::fromLatin1(title);
        item.isSelected = selected;
        item.type = std::move(type);
        return item;
    };
    struct Case {
        const char* name;
        int tap;
        QList<bool> before;
        QList<bool> after;
    };
    // The entries have the ids 3, 3 and 7. Tapping the first with nothing selected turns it on,
    // and the second follows because it shares id 3. Tapping the selected third turns it off and
    // leaves the others as they were.
    const Case cases[] = {
        {"same ids both selected", 0, {false, false, false}, {true, true, false}},
        {"the other id", 2, {true, true, false}, {false, false, true}},
        {"the selected entry unselects", 2, {false, false, true}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty until the callback runs, so a menu that closes without reporting is noticed.
        std::optional<SimpleMenuItemViewItem> reported;
        AppPopup::openSimpleMenuPopupWidget(
            {entry(3, "edit", c.before[0], MenuItemType::editReminder), entry(3, "again", c.before[1]),
             entry(7, "remove", c.before[2], MenuItemType::remove)},
            [&](const SimpleMenuItemViewItem& chosen) { reported = chosen; }, QStringLiteral("title"));
        auto* menu = shown<SimpleMenuPopupWidget>();
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->rows()[0]->look().description.has_value());
        // The middle entry has no type, and its row shows neither an icon nor a description.
        EXPECT_FALSE(menu->rows()[1]->look().icon.has_value());
        EXPECT_FALSE(menu->rows()[1]->look().description.has_value());
        EXPECT_EQ(menu->rows()[2]->look().border, relationship_colors::red);
        click(menu->rows()[c.tap]);
        ASSERT_TRUE(reported);
        // The report carries the entry's id, not its position: rows 0 and 1 both report 3, row 2
        // reports 7.
        EXPECT_EQ(reported->index, c.tap == 2 ? 7 : 3);
        EXPECT_EQ(reported->isSelected, c.after[c.tap]);
        QList<bool> after;
        // Read before waiting for the menu to close, because the widget may be gone afterwards.
        for (const SimpleMenuItemViewItem& item : menu->items()) after << item.isSelected;
        EXPECT_EQ(after, c.after);
        EXPECT_TRUE(closed());
    }
}

// The menus, the share dialog and the picker as a person sees them, below
// and from 900 px: nothing sticks out, overlaps or is cut.
TEST_F(ContactActions, TheMenusDialogAndPickerAreTidyInBothLayouts) {
    const QSize before = nav()->size();
    QImage code(240, 240, QImage::Format_RGB32);
    // The pixels of a new QImage are not initialized, so the white has to be painted before the
    // black squares.
    code.fill(Qt::white);
    // Paints a chessboard of 10 by 10 squares of 24 px as the share picture. Even rows start at x
    // = 0 and odd rows at x = 24, each in steps of 48: the row at y = 24 gets black at 24, 72, 120
    // and so on. The painter is a temporary, so it has let go of the image before the next one
    // begins.
    for (int y = 0; y < 240; y += 24)
        for (int x = (y / 24) % 2 * 24; x < 240; x += 48) QPainter(&code).fillRect(x, y, 24, 24, Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    code.save(&buffer, "PNG");
    // The picker step replaces the controller's contact list, so the real one is kept for the end
    // of the test.
    const QList<ContactViewItem> savedAll = contactsController().allContacts.value();
    ContactViewItem maria = person(42);
    maria.contactId = QStringLiteral("u-1");
    maria.reminderId = 5;
    maria.reminderStatus = ReminderStatusType::active;
    for (const auto& size : {std::pair{"narrow", 420}, std::pair{"wide", 1200}}) {
        const char* name = size.first;
        const int width = size.second;
        SCOPED_TRACE(name);
        nav()->resize(width, 820);
        // Checks one popup, takes its picture and closes it, so that the next shown() finds only
        // the next popup. A failed ASSERT_TRUE leaves just this lambda; the loop goes on, and the
        // restoring lines at the end are still reached.
        const auto look = [&](QWidget* shown, const QString& what) {
            ASSERT_TRUE(shown);
            wait(50);
            // A popup that is its own window is checked itself; otherwise its parent is, so that
            // the frame around the content is covered too.
            QWidget* card = shown->window() == shown ? shown : shown->parentWidget();
            layout_checks::expectTidy(card);
            saveScreenshot(nav(), QStringLiteral("networking_%1_%2").arg(what, QLatin1String(name)));
            popAll();
        };
        AppPopup::openMenuPopupWidget(ContactActionWidgetFactory::detailsMenu(maria), maria, {}, maria.phone);
        look(shown<MenuPopupWidget>(), QStringLiteral("contact_menu"));
        nomenclatureController().templates.assignAll(
            {shared::TemplateViewItem(1, QStringLiteral("Catch up soon"), QStringLiteral("S"), QStringLiteral("B"),
                                      shared::TemplateType::custom)});
        // applyTemplate() opens its menu only for a contact with an e-mail address.
        maria.email = QStringLiteral("maria@example.test");
        MethodUtils{.contact = maria, .context = nav()}.applyTemplate();
        look(shown<SimpleMenuPopupWidget>(), QStringLiteral("template_menu"));
        AppPopup::openShareContact(png, [] {});
        look(shown<ShareContactPopUpWidget>(), QStringLiteral("share_dialog"));
        contactsController().allContacts.assignAll(
            {person(2, QStringLiteral("+40700000002")), person(3, QStringLiteral("+40700000003"))});
        AppPopup::openContactsPopupWidget();
        look(shown<ContactsPopUpWidget>(), QStringLiteral("picker"));
    }
    nav()->resize(before);
    contactsController().allContacts.assignAll(savedAll);
}

// The tours' information card: a dialog of the illustration, the translated
// title and description and no buttons; the key points at the card while it
// shows; Escape and a tap beside it close it; a shadow only in the dark
// appearance. Below and from 900 wide, tidy.
TEST_F(ContactActions, TheInfoCardShowsItsTextsAndClosesByEscapeOrATapBesideIt) {
    // The controller may already be registered; this test removes it only if it has put it there
    // itself.
    const bool hadAppState = shared::Controllers::isRegistered<shared::MainSuperAppController>();
    if (!hadAppState) shared::Controllers::put(std::make_unique<shared::MainSuperAppController>());
    // Runs on every way out of the test body, including a failed ASSERT. Dark mode is switched off
    // first, because the controller has to exist for that.
    const auto restore = qScopeGuard([hadAppState] {
        shared::mainSuperAppController().isDarkMode.set(false);
        if (!hadAppState) shared::Controllers::remove<shared::MainSuperAppController>({}, true);
    });
    // Opens the card with a fresh picture each time, since the label becomes part of the popup,
    // where it is later found as a child. The key is passed by reference so that the popup can
    // point it at the card.
    const auto open = [](QPointer<QWidget>& key) {
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("example"));
        picture->setPixmap(shared::AppIcons::remindersExample().scaledToWidth(240));
        AppPopup::openInfoMessagePopupWidget(QStringLiteral("reminders_shows_description"), key, picture,
                                             QStringLiteral("reminders_shows"));
        return shown<InfoMessagePopupWidget>();
    };
    QPointer<QWidget> key;
    InfoMessagePopupWidget* popup = open(key);
    ASSERT_TRUE(popup);
    EXPECT_EQ(key.data(), popup->card());
    EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("infoMessageTitle"))->text(), shared::tr("reminders_shows"));
    EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("infoMessageDescription"))->text(),
              shared::tr("reminders_shows_description"));
    // A missing translation could return the key itself, and the title check above would then pass
    // without any real text.
    EXPECT_NE(shared::tr("reminders_shows"), QStringLiteral("reminders_shows"));
    EXPECT_TRUE(popup->findChild<QLabel*>(QStringLiteral("example"))->isVisible());
    EXPECT_TRUE(popup->findChildren<QAbstractButton*>().isEmpty());
    EXPECT_EQ(popup->card()->graphicsEffect(), nullptr);
    const QSize before = nav()->size();
    for (const auto& size : {std::pair{"narrow", 420}, std::pair{"wide", 1200}}) {
        // The same open card is resized, so this also covers a card that has to adapt while it is
        // showing.
        nav()->resize(size.second, 820);
        testing_support::flushEvents();
        layout_checks::expectTidy(popup);
        EXPECT_TRUE(popup->card()->geometry().width() <= popup->width());
        saveScreenshot(nav(), QStringLiteral("networking_info_card_%1").arg(QLatin1String(size.first)));
    }
    nav()->resize(before);
    QTest::keyClick(popup->card(), Qt::Key_Escape);
    EXPECT_TRUE(closed());
    // A QPointer becomes null when its widget is destroyed, so this proves that the card was
    // deleted and not merely hidden.
    EXPECT_TRUE(processEventsUntil([&] { return key.isNull(); }));

    // Set before the card is opened again, because the shadow is checked on the newly opened one.
    shared::mainSuperAppController().isDarkMode.set(true);
    popup = open(key);
    ASSERT_TRUE(popup);
    EXPECT_NE(popup->card()->graphicsEffect(), nullptr);
    // A point in the window's corner, away from the card. The ancestor check below confirms that
    // the widget found there is not part of the popup.
    const QPoint beside(4, 4);
    QWidget* barrier = nav()->childAt(beside);
    ASSERT_TRUE(barrier);
    EXPECT_FALSE(popup->isAncestorOf(barrier));
    // mouseClick() expects coordinates of the clicked widget, so the point is converted from the
    // navigator's.
    QTest::mouseClick(barrier, Qt::LeftButton, {}, barrier->mapFrom(nav(), beside));
    EXPECT_TRUE(closed());
    // A tap on the card itself keeps it.
    popup = open(key);
    ASSERT_TRUE(popup);
    click(popup->card());
    // Here running out of time is the success: the depth must not fall to 0 within 300 ms.
    EXPECT_FALSE(processEventsUntil([] { return nav()->depth() == 0; }, std::chrono::milliseconds(300)));
}

// The contacted-date choice: save keeps the sheet until an option is
// chosen; "yesterday" on the 1st is the previous month's last day, at the
// same time of day.
TEST_F(ContactActions, TheContactedDateIsSavedOnlyOnceChosen) {
    std::optional<std::pair<ContactedDateType, common::DateTime>> saved;
    AppPopup::openSelectContactedDatePopUp([&](ContactedDateType type, const common::DateTime& at) {
        saved = std::pair{type, at};
    });
    auto* picker = shown<SelectDatePopupWidget>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(SelectDatePopupWidget::options(),
              (QList<ContactedDateType>{ContactedDateType::today, ContactedDateType::yesterday,
                                        ContactedDateType::aWeekAgo, ContactedDateType::twoWeeksAgo}));
    EXPECT_EQ(picker->rowOf(ContactedDateType::aWeekAgo)->look().title, "A week ago");
    // The save button of this picker's own sheet.
    QWidget* sheet = picker;
    while (sheet && !qobject_cast<shared::BaseViewBottomSheetWidget*>(sheet)) sheet = sheet->parentWidget();
    // The save button belongs to the sheet around the picker, so the search has to start from
    // there.
    ASSERT_TRUE(sheet);
    QWidget* save = sheet->findChild<QWidget*>(QStringLiteral("rightButton"));
    ASSERT_TRUE(save);
    // Nothing is chosen yet, so this press must neither call back nor close the sheet; the depth
    // stays at 1.
    click(save);
    wait(100);
    EXPECT_FALSE(saved);
    EXPECT_EQ(nav()->depth(), 1);

    click(picker->rowOf(ContactedDateType::today));
    EXPECT_EQ(picker->chosen(), ContactedDateType::today);
    EXPECT_EQ(picker->rowOf(ContactedDateType::today)->look().fill, QColor(0xEB, 0xEC, 0xF0));
    // Rows that are not chosen have a fully transparent fill, so choosing one row does not colour
    // another.
    EXPECT_EQ(picker->rowOf(ContactedDateType::yesterday)->look().fill.alpha(), 0);
    wait(600);  // a person's second press on the button, not a double click
    click(save);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->first, ContactedDateType::today);
    EXPECT_TRUE(closed());

    // The second argument supplies the current time, here fixed at 18:40 on 1 March 2024, so the
    // results do not depend on the day the test runs.
    SelectDatePopupWidget onTheFirst({}, [] { return common::DateTime::local(2024, 3, 1, 18, 40); });
    onTheFirst.resize(400, 320);
    onTheFirst.show();
    wait(50);
    click(onTheFirst.rowOf(ContactedDateType::yesterday));
    // 2024 is a leap year, so the day before 1 March is 29 February.
    EXPECT_EQ(onTheFirst.chosenDate(), common::DateTime::local(2024, 2, 29, 18, 40));
    click(onTheFirst.rowOf(ContactedDateType::twoWeeksAgo));
    // Counted from the fixed current time and not from the earlier choice: 14 days before 1 March
    // is 16 February, while 14 days before 29 February would be the 15th.
    EXPECT_EQ(onTheFirst.chosenDate(), common::DateTime::local(2024, 2, 16, 18, 40));
}

// The menu's "scan_card" entry closes the menu and opens the card scanner.
TEST_F(ContactActions, TheScanCardEntryOpensTheCardScanner) {
    AppPopup::openMenuPopupWidget({MenuItemType::addContact, MenuItemType::scanCard});
    auto* menu = shown<MenuPopupWidget>();
    ASSERT_TRUE(menu);
    // Watches the menu without owning it, so its deletion can be checked after the scanner has
    // opened.
    QPointer<MenuPopupWidget> closing(menu);
    click(menu->rowOf(MenuItemType::scanCard));
    auto* scanner = shown<code_scanner::ScannerPagePopUp>();
    ASSERT_TRUE(scanner);
    EXPECT_TRUE(processEventsUntil([&] { return closing.isNull(); }));
    // The entry must open the scanner and not just answer with the "coming_soon" message.
    EXPECT_NE(snackBarText(), shared::tr("coming_soon"));
    popAll();
}
