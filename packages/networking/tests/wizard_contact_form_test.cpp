#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/controllers/app_current_user_controller.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/group_controller.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/contacts/add_contact/edit_section_widget.h"
#include "networking/pages/contacts/add_contact/select_picture_widget.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/vector_icon.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"
#include "shared/widgets/controls/phone/phone_number_widget.h"
#include "sheet_test.h"
#include "standin/relationship_service.h"
#include "testing/await.h"

using namespace networking;
using networking_tests::click;
using networking_tests::Frame;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// Ids of the contacts the running test has created. The list is a function-local static, so the
// free helper storedContact() and the fixture's TearDown() reach the same one.
QList<qint64>& madeHere() {
    static QList<qint64> ids;
    return ids;
}

// Looks a title up in the groups the controller has already loaded, each group before its own
// sub-groups, and returns the first match. 0 means not found, so callers can assert on the id
// itself; before the groups are loaded the answer is 0 as well.
qint64 groupId(const QString& title) {
    for (const GroupViewItem& group : groupController().items.value()) {
        if (group.title == title) return group.id;
        for (const GroupViewItem& sub : group.subgroups)
            if (sub.title == title) return sub.id;
    }
    return 0;
}

// A contact of the sample user made for one test and removed after it.
qint64 storedContact(domain::CreateContactsParams params) {
    const auto made = await(contactsController().getUseCase<domain::CreateContactUseCase>()->call(params));
    EXPECT_TRUE(made.isRight());
    // right() is read only after a success. A failed creation is recorded by the EXPECT above and
    // comes back as 0, which the caller has to check, since EXPECT does not stop the test.
    const qint64 id = made.isRight() ? made.right().id.value_or(0) : 0;
    if (id) madeHere() << id;
    return id;
}

// Returns the matching requests in the order they were recorded. The path is compared by its end
// only: "/contacts/" matches the request that creates a contact but not "/contacts/7/", which ends
// in the id.
QList<testing_support::RecordedRequest> requestsOf(const QByteArray& method, const QString& pathEnd) {
    QList<testing_support::RecordedRequest> found;
    for (const auto& r : Frame::get().services.server().requests())
        if (r.method == method && r.path.endsWith(pathEnd)) found << r;
    return found;
}

// The form on a window of its own, as the wizard's first page shows it.
struct FormWindow {
    FormWindow(std::optional<ContactViewItem> model, std::optional<qint64> id, bool editMode, bool profile,
               int height = 820) {
        window.resize(420, height);
        // The window is the parent and deletes the page, so the raw pointer is valid exactly as
        // long as this FormWindow lives.
        page = new AddEditContactPage(std::move(model), id, editMode, profile, &window);
        page->resize(window.size());
        window.show();
    }
    bool built() const {
        // The main section can still be null while the page is being built, so the pointer is
        // tested before its visibility. The result is false when the wait runs out.
        return processEventsUntil([this] { return page->mainSection() && page->mainSection()->isVisible(); });
    }
    template <class T = shared::EditTextRoundedWidget>
    T* field(const QString& name) const {
        // findChild() matches both the object name and the type T, and gives null when there is no
        // such child. The profile test relies on that null to show that a field was left out.
        return page->findChild<T*>(QStringLiteral("field_") + name);
    }
    // A person clicks into the field and types.
    void type(const QString& name, const QString& text) const {
        // ASSERT leaves only this function, not the test that called it; the test goes on with the
        // failure recorded.
        auto* edit = field(name);
        ASSERT_TRUE(edit) << name.toStdString();
        // On a short window the field may lie outside the visible part of the form, so it is
        // scrolled into view before the click.
        page->scrollArea()->ensureWidgetVisible(edit);
        QTest::mouseClick(edit->lineEdit(), Qt::LeftButton);
        // Selecting the old text makes the typing replace it. Without this, "Lead designer" typed
        // over "Designer" would leave a mix of both.
        edit->lineEdit()->selectAll();
        // keyClicks() with an empty text presses no key, so the selected text is removed with
        // Backspace instead.
        if (text.isEmpty())
            QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);
        else
            QTest::keyClicks(edit->lineEdit(), text);
    }
    void typePhone(const QString& number) const {
        // Unlike type(), this neither scrolls nor selects the old text: it is meant for a phone
        // field that is still empty and in view.
        auto* row = field<shared::PhoneNumberWidget>(QStringLiteral("phone"));
        ASSERT_TRUE(row);
        QTest::mouseClick(row->input(), Qt::LeftButton);
        QTest::keyClicks(row->input(), number);
        // e164 gets a value once the typed number is recognised. Saving before that could be
        // refused because of the phone.
        ASSERT_TRUE(processEventsUntil([row] { return row->item()->e164.has_value(); }));
    }
    QString errorOf(const QString& name) const {
        // A missing field and a field without an error both give an empty text, so an empty result
        // does not prove that the field exists.
        auto* edit = field(name);
        return edit ? edit->errorLine()->message().value_or(QString()) : QString();
    }
    // Saves as the wizard's button does; the id handed on, once there is an
    // answer (nothing when the form or the service refused it).
    std::optional<std::optional<qint64>> save() const {
        // The outer optional tells whether the callback ran, the inner one is the id it was given.
        // Saving a contact gives both; saving the profile gives a filled outer one with nothing
        // inside.
        std::optional<std::optional<qint64>> done;
        page->saveForm([&done](std::optional<qint64> id) { done = id; });
        // A refused form sends nothing and never turns busy.
        if (!processEventsUntil([&] { return done.has_value() || page->isLoading(); }, std::chrono::milliseconds(500)))
            return done;
        // The form is busy or already done here. When the service refuses the contact, loading
        // ends without the callback, so the wait has to end on either event, and done then stays
        // empty.
        processEventsUntil([&] { return done.has_value() || !page->isLoading(); });
        return done;
    }
    QWidget window;
    AddEditContactPage* page = nullptr;
};

}  // namespace

// Starts each test with recording on, an emptied request list and the groups loaded, and removes
// the contacts of the test at its end.
class ContactForm : public networking_tests::SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        Frame::get().services.server().setRecording(true);
        // Clearing comes before the groups are loaded, so requests of that load can be in the list
        // when the test starts. The tests therefore filter by method and path.
        Frame::get().services.server().clearRequests();
        // groupId() and the group chips of an edited contact need the groups, so they are loaded
        // before the test body runs.
        await(groupController().initItem(true));
        processEventsUntil([] { return groupController().hasGroups(); });
    }
    void TearDown() override {
        // Recording ends first, so the deletions below do not add to the list.
        Frame::get().services.server().setRecording(false);
        SheetTest::TearDown();
        // exchange() empties the shared list and hands its old content to the loop, so the next
        // test starts with no ids and none is deleted twice.
        for (qint64 id : std::exchange(madeHere(), {}))
            await(contactsController().getUseCase<domain::DeleteContactUseCase>()->call(
                domain::DeleteContactUseCaseParams{id}));
    }
};

// An empty form fails on the phone and both names at once, scrolls back to
// the first section and sends nothing.
TEST_F(ContactForm, AnEmptyFormFailsOnThePhoneAndBothNamesAndScrollsToTheTop) {
    // The height of 480 makes the form taller than its window. Without a scroll range the return
    // to the top could not be seen.
    FormWindow form(std::nullopt, std::nullopt, false, false, 480);
    ASSERT_TRUE(form.built());
    QScrollBar* bar = form.page->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(processEventsUntil([bar] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    // Proves that the form really was scrolled down; otherwise the later check for position 0
    // would pass without any scrolling.
    ASSERT_GT(form.page->scrollArea()->verticalScrollBar()->value(), 0);

    EXPECT_FALSE(form.save().has_value());
    EXPECT_EQ(form.errorOf(QStringLiteral("first_name")), shared::tr(QStringLiteral("field_required")));
    EXPECT_EQ(form.errorOf(QStringLiteral("last_name")), shared::tr(QStringLiteral("field_required")));
    // The phone's record holds the translation key, while the text fields above are compared with
    // the translated message.
    EXPECT_EQ(form.page->controller().phoneNumber->errorMessageKey, QStringLiteral("field_required"));
    EXPECT_TRUE(form.errorOf(QStringLiteral("email")).isEmpty());
    EXPECT_EQ(form.page->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(requestsOf("POST", QStringLiteral("/contacts/")).isEmpty());
}

// A malformed e-mail fails alone; emptied, the same form is created with
// an empty e-mail and an address of empty texts of type "work".
TEST_F(ContactForm, AMalformedEmailFailsAloneAndAnEmptyOneIsSentEmpty) {
    FormWindow form(std::nullopt, std::nullopt, false, false);
    ASSERT_TRUE(form.built());
    form.type(QStringLiteral("first_name"), QStringLiteral("Petra"));
    form.type(QStringLiteral("last_name"), QStringLiteral("Lindqvist"));
    form.typePhone(QStringLiteral("+40722000914"));
    form.type(QStringLiteral("email"), QStringLiteral("petra@"));

    EXPECT_FALSE(form.save().has_value());
    EXPECT_EQ(form.errorOf(QStringLiteral("email")), shared::tr(QStringLiteral("invalid_email")));
    EXPECT_TRUE(form.errorOf(QStringLiteral("first_name")).isEmpty());
    EXPECT_TRUE(form.errorOf(QStringLiteral("last_name")).isEmpty());
    EXPECT_TRUE(requestsOf("POST", QStringLiteral("/contacts/")).isEmpty());

    form.type(QStringLiteral("email"), QString());
    const auto saved = form.save();
    ASSERT_TRUE(saved.has_value() && saved->has_value());
    // The two stars open the outer and the inner optional; the assertion above has checked both.
    madeHere() << **saved;
    const auto posts = requestsOf("POST", QStringLiteral("/contacts/"));
    // Two saves, one request: the first was stopped by the e-mail check, so only the second
    // reached the server.
    ASSERT_EQ(posts.size(), 1);
    const common::Json body = posts.first().json();
    // value() falls back to a null Json when the key is absent, and null does not equal an empty
    // text. The check therefore fails if the e-mail is left out instead of sent empty.
    EXPECT_EQ(body.value("email", common::Json()), "");
    EXPECT_EQ(body.value("phone", common::Json()), "+40722000914");
    EXPECT_EQ(body.value("first_name", common::Json()), "Petra");
    ASSERT_TRUE(body.contains("addresses"));
    const common::Json address = body["addresses"].at(0);
    EXPECT_EQ(address.value("address_type", common::Json()), "work");
    for (const char* key : {"street", "country", "state", "city", "zip_code"})
        EXPECT_EQ(address.value(key, common::Json()), "") << key;
}

// The birthday goes as year-month-day without leading zeros, a filled
// country with an untouched state sends an empty state, and a group with
// chosen sub-groups sends only those.
TEST_F(ContactForm, ACreateSendsTheBirthdaySubgroupIdsAndTheTypedAddress) {
    const qint64 studio = groupId(QStringLiteral("Studio Nord"));
    const qint64 design = groupId(QStringLiteral("Design team"));
    const qint64 books = groupId(QStringLiteral("Book club"));
    // groupId() gives 0 for an unknown title, so a missing sample group stops the test here and
    // not in a confusing comparison of ids later.
    ASSERT_TRUE(studio && design && books);
    FormWindow form(std::nullopt, std::nullopt, false, false);
    ASSERT_TRUE(form.built());
    form.type(QStringLiteral("first_name"), QStringLiteral("Oskar"));
    form.type(QStringLiteral("last_name"), QStringLiteral("Brandt"));
    form.typePhone(QStringLiteral("+40722000915"));
    form.type(QStringLiteral("COUNTRY"), QStringLiteral("Sweden"));
    // A reference to the page's own controller: what is written here is what save() reads, with no
    // picker opened.
    AddEditContactController& controller = form.page->controller();
    // The date and group pickers have their own tests; their records are what they write.
    controller.birthday.initData(QDateTime(QDate(1990, 3, 7), QTime(0, 0)));
    GroupChipViewItem studioChip;
    studioChip.id = studio;
    studioChip.title = QStringLiteral("Studio Nord");
    SubGroupViewItem designChip;
    designChip.id = design;
    studioChip.subgroups = {designChip};
    GroupChipViewItem booksChip;
    booksChip.id = books;
    // One chip with a chosen sub-group and one without cover both cases: Studio Nord contributes
    // the id of Design team, Book club its own.
    controller.groupSelect.chips = {studioChip, booksChip};

    const auto saved = form.save();
    ASSERT_TRUE(saved.has_value() && saved->has_value());
    madeHere() << **saved;
    const common::Json body = requestsOf("POST", QStringLiteral("/contacts/")).value(0).json();
    EXPECT_EQ(body.value("birthday", common::Json()), "1990-3-7");
    // Arrays compare by order too, so the ids have to follow the chips: design first, then books.
    // The id of Studio Nord must not appear.
    EXPECT_EQ(body.value("groups", common::Json()), common::Json::array({design, books}));
    const common::Json address = body["addresses"].at(0);
    EXPECT_EQ(address.value("country", common::Json()), "Sweden");
    EXPECT_EQ(address.value("state", common::Json()), "");
}

// The service's message for a postal code of letters shows under the
// postal-code field inside the address section; the form keeps its values.
TEST_F(ContactForm, ThePostalCodeMessageShowsUnderItsField) {
    FormWindow form(std::nullopt, std::nullopt, false, false);
    ASSERT_TRUE(form.built());
    form.type(QStringLiteral("first_name"), QStringLiteral("Lena"));
    form.type(QStringLiteral("last_name"), QStringLiteral("Vogel"));
    form.typePhone(QStringLiteral("+40722000916"));
    form.type(QStringLiteral("POSTAL_CODE"), QStringLiteral("ABCDE"));

    EXPECT_FALSE(form.save().has_value());
    // The message comes with the service's answer and may be set a little after save() returns, so
    // it is waited for.
    EXPECT_TRUE(processEventsUntil([&] { return !form.errorOf(QStringLiteral("POSTAL_CODE")).isEmpty(); }));
    EXPECT_EQ(form.errorOf(QStringLiteral("POSTAL_CODE")), QStringLiteral("Enter a valid postal code."));
    EXPECT_TRUE(form.errorOf(QStringLiteral("first_name")).isEmpty());
    EXPECT_EQ(form.field(QStringLiteral("first_name"))->lineEdit()->text(), QStringLiteral("Lena"));
    EXPECT_EQ(form.field(QStringLiteral("POSTAL_CODE"))->lineEdit()->text(), QStringLiteral("ABCDE"));
}

// A model pre-fills a new contact without loading anything.
TEST_F(ContactForm, AModelPrefillsANewContactWithoutLoading) {
    ContactViewItem model;
    model.firstName = QStringLiteral("Noor");
    model.lastName = QStringLiteral("Haddad");
    model.phone = QStringLiteral("+40722000917");
    model.companyName = QStringLiteral("Blue Fjord");
    model.jobTitle = QStringLiteral("Editor");
    FormWindow form(model, std::nullopt, false, false);
    ASSERT_TRUE(form.built());
    EXPECT_EQ(form.field(QStringLiteral("first_name"))->lineEdit()->text(), QStringLiteral("Noor"));
    EXPECT_EQ(form.field(QStringLiteral("company_name"))->lineEdit()->text(), QStringLiteral("Blue Fjord"));
    EXPECT_EQ(form.field(QStringLiteral("job_title"))->lineEdit()->text(), QStringLiteral("Editor"));
    auto* phone = form.field<shared::PhoneNumberWidget>(QStringLiteral("phone"));
    // The text fields can be read as soon as the form is built, but the recognised number is
    // waited for.
    EXPECT_TRUE(processEventsUntil([phone] { return phone->item()->e164 == QStringLiteral("+40722000917"); }));
    EXPECT_TRUE(requestsOf("GET", QStringLiteral("/contacts/")).isEmpty());
    // Wider than the check above: whatever the method, no path may contain "/contacts/", so
    // loading a single contact by its id would be caught too.
    for (const auto& r : Frame::get().services.server().requests())
        EXPECT_FALSE(r.path.contains(QStringLiteral("/contacts/"))) << r.path.toStdString();
}

// An edit loads the contact, shows its groups, and sends the changed job
// title with the sub-group ids of its groups.
TEST_F(ContactForm, AnEditLoadsTheContactAndUpdatesIt) {
    const qint64 studio = groupId(QStringLiteral("Studio Nord"));
    const qint64 design = groupId(QStringLiteral("Design team"));
    const qint64 books = groupId(QStringLiteral("Book club"));
    domain::CreateContactsParams params;
    params.firstName = QStringLiteral("Ida");
    params.lastName = QStringLiteral("Berg");
    params.phone = QStringLiteral("+40722000918");
    params.jobTitle = QStringLiteral("Designer");
    // A sub-group and a group are stored by id in one list. The form shows them as two chips, and
    // the update is expected to send books before design, so its order does not follow this list.
    params.groups = {design, books};
    const qint64 id = storedContact(params);
    ASSERT_NE(id, 0);
    // Drops the POST that storedContact() has just caused; the test ends by checking that the form
    // itself sent none.
    Frame::get().services.server().clearRequests();

    FormWindow form(std::nullopt, id, true, false);
    ASSERT_TRUE(form.built());
    ASSERT_TRUE(processEventsUntil(
        [&] { return form.field(QStringLiteral("job_title"))->lineEdit()->text() == QStringLiteral("Designer"); }));
    EXPECT_EQ(form.field(QStringLiteral("first_name"))->lineEdit()->text(), QStringLiteral("Ida"));
    ASSERT_TRUE(processEventsUntil([&] { return form.page->controller().groupSelect.chips.size() == 2; }));
    // The phone is required, so the loaded number has to be recognised before the form is saved.
    ASSERT_TRUE(processEventsUntil([&] { return form.page->controller().phoneNumber->e164.has_value(); }));
    form.type(QStringLiteral("job_title"), QStringLiteral("Lead designer"));

    const auto saved = form.save();
    ASSERT_TRUE(saved.has_value());
    // Compares the inner optional with the id, so an empty one fails as well. An edit has to hand
    // on the id it was opened with.
    EXPECT_EQ(*saved, id);
    const auto patches = requestsOf("PATCH", QStringLiteral("/contacts/%1/").arg(id));
    ASSERT_EQ(patches.size(), 1);
    const common::Json body = patches.first().json();
    EXPECT_EQ(body.value("job_title", common::Json()), "Lead designer");
    // Book club has no chosen sub-group: its own id; Studio Nord only its Design team.
    EXPECT_EQ(body.value("groups", common::Json()), common::Json::array({books, design}));
    EXPECT_TRUE(requestsOf("POST", QStringLiteral("/contacts/")).isEmpty());
}

// The profile form: no job title, company, groups or tags; the e-mail
// disabled; the company logo and the heading shown. LinkedIn and the
// birthday are required there, and an error only in the details scrolls to
// the expandable part.
TEST_F(ContactForm, TheProfileFormNeedsLinkedinAndBirthdayAndScrollsToTheDetails) {
    FormWindow form(std::nullopt, 0, true, true, 520);
    ASSERT_TRUE(form.built());
    for (const char* hidden : {"job_title", "company_name"})
        EXPECT_EQ(form.field(QString::fromLatin1(hidden)), nullptr) << hidden;
    EXPECT_EQ(form.page->findChild<QWidget*>(QStringLiteral("field_groups")), nullptr);
    EXPECT_EQ(form.page->findChild<QWidget*>(QStringLiteral("field_tags")), nullptr);
    EXPECT_FALSE(form.field(QStringLiteral("email"))->lineEdit()->isEnabled());
    ASSERT_TRUE(form.page->pictureRow()->heading());
    EXPECT_EQ(form.page->pictureRow()->pictures().size(), 2);
    EXPECT_EQ(form.page->pictureRow()->heading()->text(), shared::tr(QStringLiteral("contact_details")));
    EXPECT_EQ(form.field(QStringLiteral("first_name"))->lineEdit()->text(), QStringLiteral("Ana"));

    // With the phone filled in, the main section has no error left. The failures then lie in the
    // details alone, which is what the scroll target depends on.
    form.typePhone(QStringLiteral("+40721555000"));
    form.type(QStringLiteral("linkedin"), QString());
    form.page->controller().birthday.selectItem.value.reset();
    // Starting from the top makes sure that the position found after the save comes from the save.
    form.page->scrollArea()->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(form.save().has_value());
    EXPECT_EQ(form.errorOf(QStringLiteral("linkedin")), shared::tr(QStringLiteral("field_required")));
    EXPECT_EQ(form.page->controller().birthday.selectItem.errorMessageKey, QStringLiteral("field_required"));
    // Index 0 is the main section, 1 the expandable part.
    EXPECT_EQ(form.page->controller()._findFirstErrorSectionIndex(), 1);
    // A scroll bar cannot go past its maximum, so the expected position is capped: with the
    // section at y = 600 and a maximum of 450 it would be 450.
    EXPECT_EQ(form.page->scrollArea()->verticalScrollBar()->value(),
              std::min(form.page->entryWidget(1)->y(), form.page->scrollArea()->verticalScrollBar()->maximum()));
    EXPECT_GT(form.page->scrollArea()->verticalScrollBar()->value(), 0);
    // "/" matches each path with a trailing slash, so this rules out updates of the user and of
    // contacts alike.
    EXPECT_TRUE(requestsOf("PATCH", QStringLiteral("/")).isEmpty());
}

// Saving the profile keeps the job title and company the user holds, on
// the service and in the "updateProfile" event.
TEST_F(ContactForm, SavingTheProfileKeepsTheJobTitleAndCompany) {
    const auto before = appUserController().user.value();
    ASSERT_TRUE(before && before->organization);
    // These are copies, so syncing the user later cannot change the values the test compares with.
    const QString organization = *before->organization;
    const std::optional<QString> jobTitle = before->jobTitle;
    QObject context;
    std::optional<shared::UpdateProfileModel> event;
    auto subscription = shared::rootPersistentController().events().listen(
        [&event](const shared::EventViewModel& e) {
            // Other events pass through the same stream, so both the payload type and the name
            // have to match before the model is copied out.
            if (const auto* model = e.dataAs<shared::UpdateProfileModel>(); model && e.name == "updateProfile")
                event = *model;
        },
        &context);

    FormWindow form(std::nullopt, 0, true, true);
    ASSERT_TRUE(form.built());
    // The workspace user of these tests has no phone: a person types it.
    form.typePhone(QStringLiteral("+40721555000"));
    form.type(QStringLiteral("website"), QStringLiteral("https://ana.quorvel.test"));
    const auto saved = form.save();
    ASSERT_TRUE(saved.has_value());
    // The save was answered, but a profile is not a contact and hands on no id.
    EXPECT_FALSE(saved->has_value());
    ASSERT_TRUE(processEventsUntil([&] { return event.has_value(); }));
    EXPECT_EQ(event->organization, organization);
    // The event carries a plain text, so a user without a job title is expected to give an empty
    // one.
    EXPECT_EQ(event->jobTitle, jobTitle.value_or(QString()));
    EXPECT_EQ(event->website, QStringLiteral("https://ana.quorvel.test"));

    const auto patches = requestsOf("PATCH", QStringLiteral("/users/%1/").arg(before->coreUser->userId));
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(patches.first().json().value("organization", common::Json()), organization.toStdString());
    // The user is read again from the service, so the checks below cover what was stored there and
    // not just what the form held.
    await(appUserController().syncAppUser());
    ASSERT_TRUE(processEventsUntil([&] {
        const auto& now = appUserController().user.value();
        return now && now->website == QStringLiteral("https://ana.quorvel.test");
    }));
    EXPECT_EQ(appUserController().user.value()->organization, organization);
    EXPECT_EQ(appUserController().user.value()->jobTitle, jobTitle);

    // Back as it was for the other tests.
    form.type(QStringLiteral("website"), before->website.value_or(QString()));
    // This save has to succeed, or the changed website would stay on the shared sample user.
    ASSERT_TRUE(form.save().has_value());
}

// The collapsible part starts expanded; its header toggles it.
TEST_F(ContactForm, TheDetailsHeaderCollapsesAndExpands) {
    FormWindow form(std::nullopt, std::nullopt, false, false);
    ASSERT_TRUE(form.built());
    ExpandableWidget* more = form.page->expandable();
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->isExpanded());
    EXPECT_EQ(more->headerText()->text(), shared::tr(QStringLiteral("view_less")));
    click(more->header());
    EXPECT_FALSE(more->isExpanded());
    EXPECT_EQ(more->headerText()->text(), shared::tr(QStringLiteral("view_more")));
    EXPECT_EQ(more->chevron()->accessibleName(), QStringLiteral("down"));
    // isVisible() also depends on the parents, so hiding the collapsible part is enough to make
    // the field count as hidden. It also means that the window has to be shown for the check after
    // expanding.
    EXPECT_FALSE(form.field(QStringLiteral("website"))->isVisible());
    // A second tap counts once the first one's burst has passed, as a person taps again.
    ASSERT_TRUE(processEventsUntil([more] { return !more->header()->inBurst(); }));
    click(more->header());
    EXPECT_TRUE(more->isExpanded());
    EXPECT_EQ(more->chevron()->accessibleName(), QStringLiteral("up"));
    EXPECT_TRUE(form.field(QStringLiteral("website"))->isVisible());
}

// The address-book entry of a new contact: a mobile number, a home e-mail
// and one organisation only with both company and job title.
TEST(ContactFormDevice, TheAddressBookEntryHasAMobileAHomeEmailAndOneOrganisation) {
    // One row of input and whether an organisation is expected from it.
    struct Case {
        std::optional<QString> company;
        std::optional<QString> jobTitle;
        std::optional<QString> email;
        bool organisation;
    };
    // Only the first row has both company and job title; each of the others lacks one. The rows
    // also cover an e-mail that is filled, absent and present but empty.
    for (const Case& c :
         {Case{QStringLiteral("Kite & Co"), QStringLiteral("Producer"), QStringLiteral("a@b.test"), true},
          Case{QStringLiteral("Kite & Co"), std::nullopt, std::nullopt, false},
          Case{std::nullopt, QStringLiteral("Producer"), QString(), false}}) {
        ContactViewItem contact;
        contact.firstName = QStringLiteral("Ada");
        contact.lastName = QStringLiteral("Marsh");
        contact.phone = QStringLiteral("+40722000919");
        contact.companyName = c.company;
        contact.jobTitle = c.jobTitle;
        contact.email = c.email;
        const NewDeviceContact entry = AddEditContactController::deviceContactOf(contact);
        EXPECT_EQ(entry.displayName, QStringLiteral("Ada Marsh"));
        EXPECT_EQ(entry.mobilePhone, QStringLiteral("+40722000919"));
        // An absent and an empty e-mail have to give the same result, no home e-mail at all.
        EXPECT_EQ(entry.homeEmail.has_value(), c.email && !c.email->isEmpty());
        EXPECT_EQ(entry.organization.has_value(), c.organisation);
        // The job title is compared only where an organisation is expected, since it is part of
        // that entry.
        if (c.organisation) EXPECT_EQ(entry.jobDescription, c.jobTitle);
    }
}
