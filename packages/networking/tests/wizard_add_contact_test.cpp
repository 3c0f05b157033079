#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/relationships/add_new_relationship_page.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "shared/framework/translations.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/phone/phone_number_widget.h"
#include "sheet_test.h"
#include "standin/relationship_service.h"
#include "testing/await.h"

using namespace networking;
using networking_tests::click;
using networking_tests::closed;
using networking_tests::Frame;
using networking_tests::shown;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// Ids of contacts a test has created. A test adds an id as soon as it knows it, so that the
// contact is deleted even when a later check ends the test early.
QList<qint64>& madeHere() {
    static QList<qint64> ids;
    return ids;
}

// Counts what was recorded since the last clearing. Matching the end of the path keeps the two
// kinds of request apart: "/contacts/5/" does not end with "/contacts/", so an update is not taken
// for a creation.
int requestCount(const QByteArray& method, const QString& pathEnd) {
    int count = 0;
    for (const auto& r : Frame::get().services.server().requests())
        if (r.method == method && r.path.endsWith(pathEnd)) ++count;
    return count;
}

// Serves for both the expected and the actual state, with one difference: in an expected state the
// button texts are translation keys, while the title is already translated, since it may need a
// plural form.
struct Shown {
    QString title;
    QString left;
    QString right;
    int dots;
    bool tourActions;
};

Shown shownOf(AddContactPage* page) {
    // True only when the question mark and "skip" are both visible, so a state with just one of
    // them reads as false.
    return {page->title()->text(), page->buttons()->cancelButton()->shownText(),
            page->buttons()->confirmButton()->shownText(), int(page->dots().size()),
            page->questionMark()->isVisible() && page->skip()->isVisible()};
}

void expectShown(AddContactPage* page, const Shown& expected) {
    const Shown now = shownOf(page);
    EXPECT_EQ(now.title, expected.title);
    EXPECT_EQ(now.left, shared::tr(expected.left));
    EXPECT_EQ(now.right, shared::tr(expected.right));
    EXPECT_EQ(now.dots, expected.dots);
    EXPECT_EQ(now.tourActions, expected.tourActions);
}

// Selecting all before typing replaces a value the form has loaded, instead of adding to it. A
// missing field ends only this helper; the calling test goes on with the failure recorded.
void typeInto(AddEditContactPage* form, const QString& name, const QString& text) {
    auto* edit = form->findChild<shared::EditTextRoundedWidget*>(QStringLiteral("field_") + name);
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit->lineEdit(), Qt::LeftButton);
    edit->lineEdit()->selectAll();
    QTest::keyClicks(edit->lineEdit(), text);
}

void fillNewContact(AddEditContactPage* form, const QString& first, const QString& phone) {
    // The form builds its fields after opening, so they are awaited before the first search.
    ASSERT_TRUE(processEventsUntil([form] { return form->mainSection() != nullptr; }));
    typeInto(form, QStringLiteral("first_name"), first);
    typeInto(form, QStringLiteral("last_name"), QStringLiteral("Wizard"));
    auto* row = form->findChild<shared::PhoneNumberWidget*>(QStringLiteral("field_phone"));
    ASSERT_TRUE(row);
    QTest::mouseClick(row->input(), Qt::LeftButton);
    QTest::keyClicks(row->input(), phone);
    // The parsed number arrives after the keys, and the form is ready to be saved only once it is
    // there.
    ASSERT_TRUE(processEventsUntil([row] { return row->item()->e164.has_value(); }));
}

// The page index alone is not enough, because the slide may still be running when it changes and a
// click could then meet a moving page.
bool onPage(AddContactPage* page, int index) {
    return processEventsUntil([page, index] { return page->currentPage.value() == index && !page->isSliding(); });
}

}  // namespace

class AddContactWizard : public networking_tests::SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // The sheet of the test before has gone.
        processEventsUntil([] { return networking_tests::nav()->findChildren<AddContactPage*>().isEmpty(); });
        Frame::get().services.server().setRecording(true);
        // Cleared after recording is switched on, so the counts in each test start at zero.
        Frame::get().services.server().clearRequests();
        OnboardingStateViewModel state;
        state.userId = QStringLiteral("1");
        state.createReminderPassed = true;  // the tour has its own tests
        nomenclatureController().onboardingState.set(state);
    }
    // The onboarding state lives in a controller shared between tests and is therefore reset.
    // Recording ends first, and the contacts are deleted last, when no sheet uses them any more.
    void TearDown() override {
        Frame::get().services.server().setRecording(false);
        nomenclatureController().onboardingState.set(std::nullopt);
        SheetTest::TearDown();
        // Taking the list out and leaving an empty one behind in one step means that the next test
        // does not try to delete the same contacts again.
        for (qint64 id : std::exchange(madeHere(), {}))
            await(contactsController().getUseCase<domain::DeleteContactUseCase>()->call(
                domain::DeleteContactUseCaseParams{id}));
    }
};

// Opened without arguments: two pages, the first dot dark, the second grey;
// "cancel" closes it without saving.
TEST_F(AddContactWizard, OpenedEmptyItHasTwoPagesAndCancelClosesIt) {
    AppPopup::openAddEditContactWidgetPopUp();
    AddContactPage* page = shown<AddContactPage>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isTwoPage());
    expectShown(page, {shared::tr(QStringLiteral("add_a_new_contact")), QStringLiteral("cancel"),
                       QStringLiteral("next"), 2, false});
    EXPECT_EQ(AddContactPage::dotColor(page->dots()[0]), relationship_colors::ink);
    EXPECT_EQ(AddContactPage::dotColor(page->dots()[1]), relationship_colors::grey);
    click(page->buttons()->cancelButton());
    EXPECT_TRUE(closed());
    // Closing with "cancel" must not have sent a request that creates a contact.
    EXPECT_EQ(requestCount("POST", QStringLiteral("/contacts/")), 0);
}

// "next" creates the contact and slides on; "go_back" shows the form as an
// update of it, and "next" again updates it: one contact, never two.
TEST_F(AddContactWizard, GoingBackAfterTheFirstSaveUpdatesTheContactInsteadOfCreatingAnother) {
    AppPopup::openAddEditContactWidgetPopUp();
    AddContactPage* page = shown<AddContactPage>();
    ASSERT_TRUE(page);
    fillNewContact(page->contactForm(), QStringLiteral("Vera"), QStringLiteral("+40722000931"));
    click(page->buttons()->confirmButton());
    ASSERT_TRUE(onPage(page, 1));
    // Checked before the id is read, as it has no value until the first save has succeeded.
    ASSERT_TRUE(page->savedContactId.value());
    const qint64 id = *page->savedContactId.value();
    madeHere() << id;
    EXPECT_EQ(requestCount("POST", QStringLiteral("/contacts/")), 1);
    expectShown(page, {shared::plural(QStringLiteral("add_relationships"), 1), QStringLiteral("go_back"),
                       QStringLiteral("save"), 2, true});
    for (QWidget* dot : page->dots()) EXPECT_EQ(AddContactPage::dotColor(dot), relationship_colors::ink);
    ASSERT_TRUE(processEventsUntil([page] { return page->relationshipPage()->card() != nullptr; }));
    // The second page must work on the contact that was just saved, which ties the two pages
    // together by its id.
    EXPECT_EQ(page->relationshipPage()->controller().contact.value()->id, id);

    // The same left button that cancels on the first page goes back on the second, so this click
    // returns to the form and does not close the sheet.
    click(page->buttons()->cancelButton());
    ASSERT_TRUE(onPage(page, 0));
    expectShown(page, {shared::tr(QStringLiteral("update_contact")), QStringLiteral("cancel"), QStringLiteral("next"),
                       2, false});
    EXPECT_EQ(page->contactForm()->contactId(), id);
    typeInto(page->contactForm(), QStringLiteral("job_title"), QStringLiteral("Curator"));
    click(page->buttons()->confirmButton());
    ASSERT_TRUE(onPage(page, 1));
    // The second save leaves the number of creations at one and adds a single update for the same
    // id.
    EXPECT_EQ(requestCount("POST", QStringLiteral("/contacts/")), 1);
    EXPECT_EQ(requestCount("PATCH", QStringLiteral("/contacts/%1/").arg(id)), 1);
    // The update must carry the changed field. If it were missing from the body, the default value
    // would be compared instead and the check would fail.
    for (const auto& r : Frame::get().services.server().requests())
        if (r.method == "PATCH" && r.path.endsWith(QStringLiteral("/contacts/%1/").arg(id)))
            EXPECT_EQ(r.json().value("job_title", common::Json()), "Curator");

    click(page->skip());
    EXPECT_TRUE(closed());
}

// A row menu's "edit": one page without dots; a save closes the sheet and
// runs the menu's save action.
TEST_F(AddContactWizard, EditingFromTheRowMenuSavesClosesAndRunsTheSaveAction) {
    domain::CreateContactsParams params;
    params.firstName = QStringLiteral("Olek");
    params.lastName = QStringLiteral("Nowak");
    params.phone = QStringLiteral("+40722000932");
    const auto made = await(contactsController().getUseCase<domain::CreateContactUseCase>()->call(params));
    ASSERT_TRUE(made.isRight());
    const qint64 id = *made.right().id;
    madeHere() << id;
    // Drops the request that created the contact above, so that the count of creations at the end
    // can be expected to be 0.
    Frame::get().services.server().clearRequests();
    // Carries only the id and the first name. The phone number awaited further down is not in it,
    // so the form has to load that by the id.
    ContactViewItem contact;
    contact.id = id;
    contact.firstName = QStringLiteral("Olek");
    int saves = 0;
    // The action is counted, so that both a missing call and a repeated one would show.
    AppPopup::openMenuPopupWidget({MenuItemType::editContact}, contact, [&saves] { ++saves; });
    click(shown<MenuPopupWidget>()->rowOf(MenuItemType::editContact));
    AddContactPage* page = shown<AddContactPage>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isTwoPage());
    expectShown(page, {shared::tr(QStringLiteral("add_a_new_contact")), QStringLiteral("cancel"),
                       QStringLiteral("next"), 0, false});
    AddEditContactPage* form = page->contactForm();
    // The first name and the parsed phone number are both awaited, so that typing and saving
    // happen on a form that has finished loading.
    ASSERT_TRUE(processEventsUntil([form] {
        auto* first = form->findChild<shared::EditTextRoundedWidget*>(QStringLiteral("field_first_name"));
        return first && first->lineEdit()->text() == QStringLiteral("Olek");
    }));
    ASSERT_TRUE(processEventsUntil([form] { return form->controller().phoneNumber->e164.has_value(); }));
    typeInto(form, QStringLiteral("company_name"), QStringLiteral("Harbor Labs"));
    click(page->buttons()->confirmButton());
    EXPECT_TRUE(closed());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(requestCount("PATCH", QStringLiteral("/contacts/%1/").arg(id)), 1);
    EXPECT_EQ(requestCount("POST", QStringLiteral("/contacts/")), 0);
}

// The profile: one page whose right button says "save".
TEST_F(AddContactWizard, TheProfileSheetHasOnePageAndSaves) {
    // Opened with contact id 0, and the profile flag makes the difference: the right button reads
    // "save" here, where editing from a row menu shows "next".
    AppPopup::openAddEditContactWidgetPopUp({.contactId = 0, .editMode = true, .updateProfile = true});
    AddContactPage* page = shown<AddContactPage>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isTwoPage());
    expectShown(page, {shared::tr(QStringLiteral("add_a_new_contact")), QStringLiteral("cancel"),
                       QStringLiteral("save"), 0, false});
    click(page->buttons()->cancelButton());
    EXPECT_TRUE(closed());
}
