#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/search_contacts_controller.h"
#include "networking/pages/contacts/contacts_popup_widget.h"
#include "networking/routing/app_popup.h"
#include "sample_user.h"
#include "shared/framework/snack_bar.h"
#include "shared/theme/motion.h"
#include "testing/await.h"

using namespace networking;
using networking_tests::Frame;
using networking_tests::snackBarText;
using networking_tests::wait;
using testing_support::processEventsUntil;

namespace {

ContactViewItem contact(const QString& first, const QString& last, const QString& phone, qint64 added = 0) {
    ContactViewItem c;
    c.firstName = first;
    c.lastName = last;
    c.phone = phone;
    c.dateAdded = common::DateTime::fromMillisecondsSinceEpoch(added);
    return c;
}

QStringList firstNames(const QList<ContactViewItem>& list) {
    QStringList names;
    for (const ContactViewItem& c : list) names << c.firstName;
    return names;
}

class ContactPicker : public ::testing::Test {
protected:
    void SetUp() override {
        networking_tests::startForTheSampleUser();
        shared::motion::setAnimationsDisabled(true);
        savedAll = contactsController().allContacts.value();
        savedCrm = contactsController().crmContactsList.value();
        closeAll();
    }
    void TearDown() override {
        closeAll();
        searchContactsController().resetFiler();
        contactsController().allContacts.assignAll(savedAll);
        contactsController().crmContactsList.assignAll(savedCrm);
        shared::motion::setAnimationsDisabled(false);
    }
    static shared::Navigator* nav() { return Frame::get().nav; }
    static void closeAll() {
        while (nav()->pop()) {
        }
        processEventsUntil([] { return nav()->depth() == 0; });
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
    }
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
    static QStringList shownNames(const ContactsPopUpWidget* picker) {
        QStringList names;
        for (int row = 0; row < picker->model()->rowCount(); ++row)
            if (const ContactSuspensionBean* entry = picker->model()->entryAt(row)) names << entry->contact.firstName;
        return names;
    }
    QList<ContactViewItem> savedAll;
    QList<ContactViewItem> savedCrm;
};

}  // namespace

TEST(ContactsListContainer, ALaterFlagOverridesAnEarlierOne) {
    const ContactsListContainer::Lists lists{
        .all = {contact("New", "", "1", 300), contact("Old", "", "2", 100), contact("Mid", "", "3", 200)},
        .recentlyAdded = {contact("Recent", "", "4")},
        .crm = {contact("Crm", "", "5")},
        .searchResults = {contact("Found", "", "6")},
        .suggestions = {contact("Suggested", "", "7")}};
    ContactsListContainer::Lists noRecent = lists;
    noRecent.recentlyAdded.clear();
    struct Case {
        const char* name;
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
        shown << (entry.contact.firstName.isEmpty() ? entry.contact.lastName : entry.contact.firstName);
        tags << entry.tag;
        starts << entry.isGroupStart;
    }
    EXPECT_EQ(shown, (QStringList{"Lonely", "Adam", "Amy", "zoe", "7even", "Ана", "Éric"}));
    EXPECT_EQ(tags, (QStringList{"", "A", "A", "Z", "#", "#", "#"}));
    EXPECT_EQ(starts, (QList<bool>{true, false, false, true, true, false, false}));
    EXPECT_TRUE(azTagBefore("Z", "#"));
    EXPECT_FALSE(azTagBefore("#", "A"));
}

// The All header's picker: the A-Z list with its letters, the search after
// 400 ms of quiet, the 300 ms wait before what a tap opens, and no search
// result left once it closed.
TEST_F(ContactPicker, TypingSearchesAfterTheDebounceAndClosingResets) {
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
    field->window()->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return field->window()->isActiveWindow(); }));
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return field->hasFocus(); }));
    EXPECT_FALSE(picker->search()->addButton()->isVisible());  // hidden while the field has the focus
    QTest::keyClicks(field, QStringLiteral("Bian"));
    wait(250);
    EXPECT_FALSE(picker->isSearch());
    ASSERT_TRUE(processEventsUntil([&] { return picker->isSearch(); }, std::chrono::milliseconds(600)));
    ASSERT_TRUE(processEventsUntil([&] { return !searchContactsController().searchResults.value().isEmpty(); }));
    EXPECT_TRUE(shownNames(picker).contains("Bianca")) << shownNames(picker).join(u',').toStdString();
    EXPECT_FALSE(shownNames(picker).contains("Andrei"));

    // A tap opens what comes next only 300 ms later.
    const QRect row = picker->list()->visualRect(picker->model()->index(1));
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, row.center());
    wait(150);
    EXPECT_EQ(snackBarText(), "");
    EXPECT_TRUE(processEventsUntil([] { return snackBarText() == "Coming soon"; }, std::chrono::milliseconds(600)));

    // The clear icon ends the search.
    QTest::mouseClick(picker->search()->clearButton(), Qt::LeftButton);
    EXPECT_FALSE(picker->isSearch());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(shownNames(picker), (QStringList{"Andrei", "Bianca", "4Seasons"}));

    QTest::keyClicks(field, QStringLiteral("And"));
    ASSERT_TRUE(processEventsUntil([&] { return !searchContactsController().searchResults.value().isEmpty(); }));
    closeAll();
    EXPECT_TRUE(processEventsUntil([] { return searchContactsController().searchResults.value().isEmpty(); }));
}

TEST_F(ContactPicker, ContactsWithoutPhoneOrNameLeaveAnEmptyList) {
    contactsController().allContacts.assignAll({contact("Bianca", "Pop", ""), contact("", "", "+40700000002")});
    ContactsPopUpWidget* picker = open(false);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->model()->rowCount(), 0);
    EXPECT_FALSE(picker->emptyState()->isVisible());

    contactsController().allContacts.assignAll({});
    EXPECT_TRUE(picker->emptyState()->isVisible());
    EXPECT_EQ(picker->emptyState()->text(), "No contacts yet");
}

// The index bar: a press on a letter brings its first entry to the top and
// shows the letter in the 72 x 72 hint until released.
TEST_F(ContactPicker, TheIndexBarJumpsToALetter) {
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
    const qreal step = qreal(bar->height()) / 26;
    const QPoint onM(bar->width() / 2, int(step * 12 + step / 2));
    QTest::mousePress(bar, Qt::LeftButton, {}, onM);
    EXPECT_TRUE(bar->hint()->isVisible());
    EXPECT_EQ(bar->hint()->text(), "M");
    EXPECT_EQ(bar->hint()->size(), QSize(72, 72));
    const QModelIndex top = picker->list()->indexAt(QPoint(10, 2));
    ASSERT_TRUE(picker->model()->entryAt(top.row()));
    EXPECT_EQ(picker->model()->entryAt(top.row())->contact.firstName, "Mname0");
    QTest::mouseRelease(bar, Qt::LeftButton, {}, onM);
    EXPECT_FALSE(bar->hint()->isVisible());
}

// The CRM header's picker: the CRM import in reverse order, no add button,
// and typing asks the relationship service nothing.
TEST_F(ContactPicker, CrmModeIsReversedLocalAndWithoutAddButton) {
    contactsController().crmContactsList.assignAll(
        {contact("Zed", "One", "+1"), contact("Ada", "Two", "+2"), contact("Mia", "Three", "+3")});
    ContactsPopUpWidget* picker = open(true);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->search()->addButton(), nullptr);
    EXPECT_EQ(shownNames(picker), (QStringList{"Mia", "Ada", "Zed"}));
    EXPECT_FALSE(picker->indexBar()->isVisible());

    const qsizetype before = Frame::get().services.server().requests().size();
    QTest::keyClicks(picker->search()->field(), QStringLiteral("a"));
    ASSERT_TRUE(processEventsUntil([&] { return shownNames(picker) == QStringList{"Mia", "Ada"}; }));
    wait(200);
    for (qsizetype i = before; i < Frame::get().services.server().requests().size(); ++i)
        EXPECT_FALSE(Frame::get().services.server().requests().at(i).path.contains(QLatin1String("contacts")))
            << Frame::get().services.server().requests().at(i).path.toStdString();
    QTest::mouseClick(picker->search()->clearButton(), Qt::LeftButton);
    EXPECT_EQ(shownNames(picker), (QStringList{"Mia", "Ada", "Zed"}));
}
