/*
 * Runs the page that follows the saving of a new contact, on a real window, and compares its
 * widgets, its controller's items and the requests recorded by the service. A test makes its
 * contact through the use cases, opens the page by the contact's id, waits for the card, and then
 * fills the fields by clicks or by calling them directly before it saves. The service, the
 * onboarding state and the navigation are reached through shared accessors and outlive a single
 * test, so the fixture sets them up before each test and puts them back after it. The recurrence
 * field also has a test of its own, without page or fixture.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/media/usecases/media_use_cases.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/group_controller.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/pages/relationships/add_new_relationship_page.h"
#include "networking/pages/relationships/contacted/mark_as_contacted_page.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/util/enums_icons.h"
#include "networking/view/groups/group_chip_widget.h"
#include "networking/view/groups/select_group_popup_widget.h"
#include "networking/view/popup/custom_reminder/custom_reminder_popup_widget.h"
#include "networking/view/popup/custom_reminder/set_recurrency_widget.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"
#include "shared/widgets/tour/coach_mark_overlay.h"
#include "shared/widgets/tour/target_content_widget.h"
#include "sheet_test.h"
#include "standin/relationship_service.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::click;
using networking_tests::Frame;
using networking_tests::nav;
using networking_tests::shown;
using networking_tests::wait;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

standin::RelationshipService& service() { return Frame::get().services.relationship(); }

// A picture uploaded as the contact form uploads one: the attachment, then the file.
qint64 uploadedPicture(const QTemporaryDir& dir) {
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(QColor(0x2A, 0x9D, 0x8F));
    const QString path = dir.filePath(QStringLiteral("iris.png"));
    // The ".png" suffix selects the format here. The caller owns the directory, which must exist
    // until the upload below has been awaited.
    EXPECT_TRUE(picture.save(path));
    auto& locator = Frame::get().locator;
    // The first call only announces the file name and answers with an id and, optionally, an
    // upload address. The second sends the file itself to that address.
    const auto attachment = await(locator.get<domain::UploadFileUseCase>()->call({QStringLiteral("iris.png")}));
    EXPECT_TRUE(attachment.isRight());
    // EXPECT_TRUE does not leave the function, so this check keeps a failed answer from being read
    // as an attachment. The 0 tells the caller that there is no picture.
    if (attachment.isLeft() || !attachment.right().uploadUrl) return 0;
    EXPECT_TRUE(await(locator.get<domain::LoadMediaUseCase>()->call({*attachment.right().uploadUrl, path})).isRight());
    return attachment.right().id.value_or(0);
}

// Ids of the contacts made by newContact and not yet removed. The list is static, so it survives
// from the test body to the teardown, which empties it.
QList<qint64>& madeHere() {
    static QList<qint64> ids;
    return ids;
}

// A contact just made on the wizard's first page: no groups, no reminders.
qint64 newContact(const QString& first, std::optional<qint64> photo = std::nullopt) {
    domain::CreateContactsParams params;
    params.firstName = first;
    params.lastName = QStringLiteral("Novak");
    // The last three digits come from the hash of the first name, filled up with zeros: a
    // remainder of 7 gives +40700111007. The same name gives the same number again, and two names
    // can share one.
    params.phone = QStringLiteral("+40700111%1").arg(qHash(first) % 1000, 3, 10, QLatin1Char('0'));
    params.organization = QStringLiteral("Kite & Co");
    params.jobTitle = QStringLiteral("Producer");
    params.photo = photo;
    const auto made = await(contactsController().getUseCase<domain::CreateContactUseCase>()->call(params));
    EXPECT_TRUE(made.isRight());
    // A failed creation gives 0, which is not put on the list, so the cleanup does not ask for the
    // deletion of a contact 0.
    const qint64 id = made.isRight() ? made.right().id.value_or(0) : 0;
    if (id) madeHere().append(id);
    return id;
}

// The contacts of this file go again after each test: the other tests count the sample user's.
void removeContactsMadeHere() {
    // The exchange empties the list before the first await, while the loop goes on over the old
    // ids. The answers are not checked, because a test may already have deleted its contact, as
    // the one with the failing update does.
    for (qint64 id : std::exchange(madeHere(), {}))
        await(contactsController().getUseCase<domain::DeleteContactUseCase>()->call(
            domain::DeleteContactUseCaseParams{id}));
}

QList<common::Json> patchesOf(qint64 contactId) {
    QList<common::Json> bodies;
    // Gives the bodies in the order they were recorded, and nothing unless recording was on. The
    // slash before the id in the path keeps contact 2 from matching a request for contact 12.
    for (const auto& r : Frame::get().services.server().requests())
        if (r.method == "PATCH" && r.path.endsWith(QStringLiteral("/contacts/%1/").arg(contactId))) bodies << r.json();
    return bodies;
}

OnboardingStateViewModel remindersPassed(bool passed) {
    OnboardingStateViewModel state;
    state.userId = QStringLiteral("1");
    state.createReminderPassed = passed;
    return state;
}

// The page on a window of its own, as the wizard's second page shows it.
struct NewRelationshipWindow {
    // The window has no layout, so the page is given the window's size by hand, before the window
    // is shown. A test that resizes the window later has to resize the page as well.
    explicit NewRelationshipWindow(qint64 contactId, int width = 420, int height = 820) {
        window.resize(width, height);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        page = new AddNewRelationshipPage(contactId, &window);
        page->resize(window.size());
        window.show();
    }
    bool loaded() const {
        // card() is null until the page has built it, hence the null check before isVisible. The
        // result is false if the card does not appear in time, so callers assert on it before they
        // touch a field.
        return processEventsUntil([this] { return page->card() && page->card()->isVisible(); });
    }
    QWidget window;
    // Owned by `window` as its Qt child and deleted with it, so it must not be deleted here.
    AddNewRelationshipPage* page = nullptr;
};

// Ticks both sub-groups of "Studio Nord" in the open group selection and confirms.
void chooseStudioSubgroups() {
    auto* popup = shown<SelectGroupPopUpWidget>();
    ASSERT_TRUE(popup);
    // Searches the rows anew at each use instead of keeping a pointer, so it still finds the right
    // row if the popup rebuilds its list after a click.
    const auto studioRow = [&popup]() -> GroupDropdownWidget* {
        for (GroupDropdownWidget* d : popup->dropdowns())
            if (d->chevron() && d->chevron()->accessibleName() == "Studio Nord") return d;
        return nullptr;
    };
    // A failed ASSERT leaves only this helper, and the calling test runs on. That is why the
    // caller checks the resulting chips itself.
    ASSERT_TRUE(studioRow());
    click(studioRow()->chevron());
    ASSERT_TRUE(processEventsUntil([&] { return studioRow()->subgroupRows().size() == 2; }));
    click(studioRow()->subgroupRows()[0]);
    // The strip must hold a chip before the next wait reads its first element. The second tick
    // joins that same chip: one chip, going from one sub-group to two.
    ASSERT_TRUE(processEventsUntil([&] { return popup->stripChips().size() == 1; }));
    click(studioRow()->subgroupRows()[1]);
    ASSERT_TRUE(processEventsUntil([&] { return popup->stripChips()[0]->chip().subgroups.size() == 2; }));
    // Calls the popup's handler directly rather than clicking a button. The navigation depth back
    // at 0 shows that the popup has closed, and `popup` must not be used after that.
    popup->onSave();
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 0; }));
}

}  // namespace

// Prepares the shared state on top of the sheet fixture. The base is set up before anything here
// and taken down before the contacts are deleted, so its own cleanup still runs while they exist.
class NewRelationship : public networking_tests::SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        Frame::get().services.server().setRecording(true);
        // The tests choose groups by name, so the groups have to be there before a page opens.
        await(groupController().initItem(true));
        processEventsUntil([] { return groupController().hasGroups(); });
        // The tour has its own tests; here it stays away.
        nomenclatureController().onboardingState.set(remindersPassed(true));
    }
    void TearDown() override {
        // Recording ends first, so the deletions further down do not end up among the recorded
        // requests.
        Frame::get().services.server().setRecording(false);
        // Having no state is not the same as having passed the reminder step: with none, the tour
        // starts by itself, as the tour test relies on.
        nomenclatureController().onboardingState.set(std::nullopt);
        SheetTest::TearDown();
        removeContactsMadeHere();
    }
};

// The page of a contact just saved: its card and the four fields in order,
// the field labels of their items.
TEST_F(NewRelationship, ThePageShowsTheContactAndItsFourFields) {
    const qint64 id = newContact(QStringLiteral("Iris"));
    ASSERT_NE(id, 0);
    NewRelationshipWindow shownPage(id);
    AddNewRelationshipPage* page = shownPage.page;
    ASSERT_TRUE(shownPage.loaded());
    AddNewRelationshipController& controller = page->controller();
    // The contact's card is an entry like the fields, so the list has five entries although the
    // page has four fields.
    EXPECT_EQ(controller.items.value(),
              (QList<NewRelationshipEntry>{NewRelationshipEntry::card, NewRelationshipEntry::recurrency,
                                           NewRelationshipEntry::reminder, NewRelationshipEntry::groups,
                                           NewRelationshipEntry::notes}));
    EXPECT_EQ(page->cardName()->text(), "Iris Novak");
    // The expected height goes through the screen scale and loses its fraction, so it is not
    // necessarily 80 pixels.
    EXPECT_EQ(page->card()->height(), int(shared::units::h(80)));
    EXPECT_EQ(controller.recurrencyItem.contactId, id);
    EXPECT_EQ(controller.reminderItem.contactId, id);
    // The long question stands here while there is no rule. Once one is saved, the label changes
    // to the short question, which the saving test checks.
    EXPECT_EQ(controller.recurrencyItem.field.labelKey, shared::tr("reminder_question"));
    EXPECT_EQ(controller.reminderItem.field.labelKey, shared::tr("add_specific_reminder"));
    EXPECT_TRUE(controller.groupsItem.chips.isEmpty());
    EXPECT_FALSE(controller.groupsItem.title.has_value());
    EXPECT_EQ(controller.notesItem.labelKey, "notes");
    EXPECT_EQ(controller.notesItem.hintKey, "general_note_desc");
    EXPECT_TRUE(controller.notesItem.multiLine);
    // Top to bottom as listed.
    const QList<QWidget*> order{page->card(), page->recurrencyField(), page->reminderField(), page->groupsField(),
                                page->notesField()};
    // Each field's top edge is mapped to the page, because y() alone counts from the field's own
    // parent and could not be compared. The loop starts at 1 as it looks back at the field before.
    for (int i = 1; i < order.size(); ++i)
        EXPECT_LT(order[i - 1]->mapTo(page, QPoint()).y(), order[i]->mapTo(page, QPoint()).y()) << i;
    EXPECT_FALSE(page->isLoading());
}

// Nothing chosen: both messages at once and nothing sent; a contact never
// saved (id 0) leaves the page empty and sends nothing either.
TEST_F(NewRelationship, SavingWithoutReminderAndGroupShowsBothMessages) {
    const qint64 id = newContact(QStringLiteral("Jana"));
    NewRelationshipWindow shownPage(id);
    AddNewRelationshipPage* page = shownPage.page;
    ASSERT_TRUE(shownPage.loaded());
    int done = 0;
    page->onSaveData([&done] { ++done; });
    // One attempt has to raise both messages. Waiting for them together would fail if the save
    // stopped at the first missing field.
    ASSERT_TRUE(processEventsUntil([&] {
        return page->recurrencyField()->field()->errorLine()->message().has_value() &&
               page->groupsField()->errorLine()->message().has_value();
    }));
    EXPECT_EQ(*page->recurrencyField()->field()->errorLine()->message(), shared::tr("select_an_option"));
    EXPECT_EQ(*page->groupsField()->errorLine()->message(), shared::tr("field_required"));
    // A request or a callback sent by mistake could arrive after the messages, so some time passes
    // before the zero counts are trusted.
    wait(300);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(patchesOf(id).isEmpty());

    NewRelationshipWindow unsaved(0);
    // With id 0 no card ever appears, so there is nothing to wait for and a fixed pause takes the
    // place of loaded().
    wait(300);
    EXPECT_FALSE(unsaved.page->card());
    EXPECT_TRUE(unsaved.page->controller().items.value().isEmpty());
    unsaved.page->onSaveData([&done] { ++done; });
    // On a loaded page this call shows the tour even when the reminder step is passed. Here there
    // are no fields to point at, so no overlay may come up.
    unsaved.page->initOnboarding(false);
    EXPECT_FALSE(unsaved.page->tutorial());
    EXPECT_EQ(done, 0);
}

// The whole page by a person's clicks: groups with two sub-groups, then a
// recurrence (which reloads the contact and keeps the groups), empty notes.
// The save sends the notes as "" and the two sub-group ids and nothing else,
// so the photo stays; then the contact's relationship page opens.
TEST_F(NewRelationship, SaveSendsNotesAndSubgroupIdsAndKeepsThePhoto) {
    QTemporaryDir dir;
    const qint64 picture = uploadedPicture(dir);
    ASSERT_NE(picture, 0);
    const qint64 id = newContact(QStringLiteral("Kira"), picture);
    ASSERT_NE(id, 0);
    const qint64 design = service().groupId(1, "Design team");
    const qint64 clients = service().groupId(1, "Clients");
    NewRelationshipWindow shownPage(id);
    AddNewRelationshipPage* page = shownPage.page;
    ASSERT_TRUE(shownPage.loaded());
    AddNewRelationshipController& controller = page->controller();
    // The fixture marked the reminder step as passed. It is taken back here, so the later wait for
    // isPassed can succeed only if saving the recurrence sets it.
    nomenclatureController().onboardingState.set(remindersPassed(false));

    click(page->groupsField()->box());
    chooseStudioSubgroups();
    ASSERT_EQ(controller.groupsItem.chips.size(), 1);
    EXPECT_EQ(controller.groupsItem.chips[0].subgroups.size(), 2);

    int loads = 0;
    // Registered after the groups were chosen, so changes from that step are not counted. The
    // handle is kept to the end of the test along with the counter it writes to.
    auto counting = controller.contact.listen([&loads](const std::optional<ContactViewItem>&) { ++loads; });
    click(page->recurrencyField()->field()->box());
    auto* editor = shown<CustomReminderPopUpWidget>();
    ASSERT_TRUE(editor);
    // Saved without touching anything: the editor's own starting values make a daily rule, which
    // is the text expected below.
    editor->saveItem();
    ASSERT_TRUE(processEventsUntil([&] { return controller.recurrencyItem.field.value.has_value() && loads > 0; }));
    EXPECT_EQ(controller.recurrencyItem.field.labelKey, shared::tr("reminder_question_short"));
    // The item keeps the start date beside the rule that also holds it, and the two have to agree
    // after a save.
    EXPECT_EQ(controller.recurrencyItem.dateStart, controller.recurrencyItem.field.value->dateStart);
    EXPECT_EQ(page->recurrencyField()->field()->ruleText(), shared::tr("daily"));
    // The reload kept the groups chosen on the page, and the reminder step is passed.
    ASSERT_EQ(controller.groupsItem.chips.size(), 1);
    EXPECT_EQ(controller.groupsItem.chips[0].subgroups.size(), 2);
    EXPECT_EQ(page->groupsField()->chipWidgets().size(), 1);
    ASSERT_TRUE(processEventsUntil([] { return nomenclatureController().isPassed(OnboardingStateType::reminders); }));
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 0; }));

    int done = 0;
    page->onSaveData([&done] { ++done; });
    ASSERT_TRUE(processEventsUntil([&] { return done == 1; }));
    const QList<common::Json> sent = patchesOf(id);
    // Exactly one PATCH also shows that saving the recurrence and reloading the contact did not
    // patch the contact on their own.
    ASSERT_EQ(sent.size(), 1);
    // The whole body is compared, so any further key, such as a photo, would fail the test. The
    // chip of the parent group gives only its two sub-group ids, not its own, and their order
    // counts: design before clients.
    EXPECT_EQ(sent[0],
              common::Json::object({{"general_notes", ""}, {"groups", common::Json::array({design, clients})}}));
    // The held contact took the choice at once.
    EXPECT_EQ(controller.contact.value()->groups.size(), 1);

    auto* relationship = shown<RelationshipPage>();
    ASSERT_TRUE(relationship);
    ASSERT_TRUE(processEventsUntil(
        [&] { return relationship->nameLabel() && relationship->nameLabel()->text() == "Kira Novak"; }));
    ASSERT_TRUE(processEventsUntil([&] { return relationship->controller().contact.value().has_value(); }));
    EXPECT_EQ(relationship->controller().contact.value()->id, id);
    // The PATCH said nothing of the photo, so finding one with an address here shows that the
    // picture given at creation is still attached.
    ASSERT_TRUE(relationship->controller().contact.value()->photo.has_value());
    EXPECT_FALSE(relationship->controller().contact.value()->photo->url.isEmpty());
}

// Typed notes go as typed; a failed update shows its message and leaves the
// page open with nothing else done.
TEST_F(NewRelationship, TypedNotesAreSentAndAFailureKeepsThePage) {
    const qint64 id = newContact(QStringLiteral("Lena"));
    const qint64 family = service().groupId(1, "Family");
    NewRelationshipWindow shownPage(id);
    AddNewRelationshipPage* page = shownPage.page;
    ASSERT_TRUE(shownPage.loaded());
    AddNewRelationshipController& controller = page->controller();
    ReminderViewModel daily;
    daily.repetitionFreq = RecurrenceType::day;
    // Hands the field a rule as if the editor had returned it, and applyChoice below does the same
    // for the group popup. With both required fields filled, the save gets past its checks without
    // opening either.
    page->recurrencyField()->applySaved(daily);
    GroupChipViewItem chip;
    // A group chosen without sub-groups is sent by its own id, so the expected list is just this
    // one, unlike a chip that has sub-groups.
    chip.id = family;
    chip.title = QStringLiteral("Family");
    page->groupsField()->applyChoice(QList<GroupChipViewItem>{chip});
    QWidget* input = controller.notesItem.focusNode;
    ASSERT_TRUE(input);
    input->setFocus();
    // The keys go to the notes' real input widget, so the text reaches the save by the way typing
    // takes, not through a setter.
    QTest::keyClicks(input, QStringLiteral("Met at the fair"));
    int done = 0;
    page->onSaveData([&done] { ++done; });
    ASSERT_TRUE(processEventsUntil([&] { return done == 1; }));
    ASSERT_EQ(patchesOf(id).size(), 1);
    EXPECT_EQ(patchesOf(id)[0],
              common::Json::object({{"general_notes", "Met at the fair"}, {"groups", common::Json::array({family})}}));
    // The relationship page opens half a second later; closed again.
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 1; }));
    // The page opened by the first save has to be gone before the second one, or the check for
    // depth 0 at the end would find it.
    networking_tests::popAll();

    // The contact is gone meanwhile: the service's answer is shown, the page stays.
    ASSERT_TRUE(await(contactsController().getUseCase<domain::DeleteContactUseCase>()->call(
                          domain::DeleteContactUseCaseParams{id}))
                    .isRight());
    // Drops a message that may still be showing, so the wait below can be ended only by the one
    // from the failed update.
    networking_tests::dropSnackBar();
    page->onSaveData([&done] { ++done; });
    ASSERT_TRUE(processEventsUntil([] { return !networking_tests::snackBarText().isEmpty(); }));
    // Longer than the half second after which a successful save opens the relationship page. A
    // depth of 0 after this pause means that page is not coming, not that it is merely late.
    wait(700);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(nav()->depth(), 0);
    EXPECT_TRUE(page->isVisible());
}

// The tour: four steps in the order of the fields, the first without
// previous, the last with the question mark and done; it starts by itself
// only until the reminder step is passed, and the question mark shows it at
// once whatever the flag. Finishing empties the steps.
TEST_F(NewRelationship, TheTourPointsOutTheFourFieldsUntilTheReminderStepIsPassed) {
    const qint64 id = newContact(QStringLiteral("Mira"));
    {
        // First round with no onboarding state at all. It has to be set before the window is made,
        // because the page decides on its own whether to start the tour.
        nomenclatureController().onboardingState.set(std::nullopt);
        NewRelationshipWindow shownPage(id);
        AddNewRelationshipPage* page = shownPage.page;
        ASSERT_TRUE(shownPage.loaded());
        ASSERT_TRUE(processEventsUntil([&] { return page->tutorial() && page->tutorial()->isVisible(); }));
        shared::CoachMarkOverlay* tour = page->tutorial();
        // Asserted rather than expected, since the loop below reads the targets by index.
        ASSERT_EQ(page->targets()->size(), 4);
        const QStringList ids{"newRelationshipRecurrency", "newRelationshipReminder", "newRelationshipGroups",
                              "newRelationshipNotes"};
        const QStringList titles{"onboarding_recurrent_reminder_title", "onboarding_specific_reminder_title",
                                 "onboarding_group_subgroup_title", "onboarding_notes_title"};
        // The two upper fields have their card below them and the two lower ones above, so it lies
        // towards the middle of the page.
        const QList<shared::CoachTarget::Place> places{
            shared::CoachTarget::Place::below, shared::CoachTarget::Place::below, shared::CoachTarget::Place::above,
            shared::CoachTarget::Place::above};
        const QList<QWidget*> fields{page->recurrencyField(), page->reminderField(), page->groupsField(),
                                     page->notesField()};
        for (int step = 0; step < 4; ++step) {
            ASSERT_EQ(tour->current(), step);
            const shared::CoachTarget& target = page->targets()->at(step);
            EXPECT_EQ(target.identify, ids[step]);
            EXPECT_EQ(target.radius, 16);
            EXPECT_EQ(target.place, places[step]);
            EXPECT_EQ(target.skipCorner, shared::CoachTarget::Corner::bottomRight);
            auto* card = qobject_cast<shared::TargetContentWidget*>(tour->card());
            ASSERT_TRUE(card);
            EXPECT_EQ(card->args().title, titles[step]);
            EXPECT_EQ(card->previousButton() != nullptr, step != 0) << step;
            EXPECT_EQ(card->args().showRestartHint, step == 3) << step;
            EXPECT_EQ(bool(card->args().onNext), step != 3) << step;
            EXPECT_EQ(bool(card->args().onDone), step == 3) << step;
            // The highlight lies around the step's field.
            const QRect field(tour->mapFromGlobal(fields[step]->mapToGlobal(QPoint())), fields[step]->size());
            // The field was mapped through global coordinates into the overlay's own, as the two
            // widgets have different parents. Only the centre is tested, so the highlight may have
            // a margin around the field.
            EXPECT_TRUE(tour->highlight().contains(field.center())) << step;
            // The last step is the one pictured, since it alone carries both the restart hint and
            // the done action.
            if (step == 3) {
                saveScreenshot(&shownPage.window, QStringLiteral("networking_new_relationship_tour"));
                layout_checks::expectTidy(card);
            }
            // On the last step the same button finishes the tour, as there is an onDone and no
            // onNext. The wait therefore accepts either the next step or a hidden overlay; after
            // step 3 only the latter can come.
            click(card->nextButton());
            processEventsUntil([&] { return !tour->isVisible() || tour->current() == step + 1; });
        }
        ASSERT_TRUE(processEventsUntil([&] { return !tour->isVisible(); }));
        EXPECT_TRUE(page->targets()->isEmpty());
    }
    {
        nomenclatureController().onboardingState.set(remindersPassed(true));
        NewRelationshipWindow shownPage(id);
        AddNewRelationshipPage* page = shownPage.page;
        ASSERT_TRUE(shownPage.loaded());
        // Waits beyond the page's own delay with 300 ms to spare. A shorter wait would also
        // succeed if the tour were just about to start.
        wait(AddNewRelationshipPage::kTourDelayMs + 300);
        // No overlay yet and a hidden overlay both count as no tour.
        EXPECT_FALSE(page->tutorial() && page->tutorial()->isVisible());
        // Called directly, and checked below without any wait: the overlay has to be visible as
        // soon as the call returns.
        page->initOnboarding(false);
        ASSERT_TRUE(page->tutorial());
        EXPECT_TRUE(page->tutorial()->isVisible());
        EXPECT_EQ(page->targets()->size(), 4);
        // Skipped: the steps go.
        page->tutorial()->skip();
        ASSERT_TRUE(processEventsUntil([&] { return !page->tutorial()->isVisible(); }));
        EXPECT_TRUE(page->targets()->isEmpty());
    }
}

// The recurrence field on its own: grey and titled while empty; a rule
// shows its frequency, its days only when it has some, and its start;
// clearing returns it to empty without telling the form; the editor opens
// with the seven days, exactly the rule's own selected.
TEST(RecurrencyField, ShowsTheRuleAndClearsWithoutTellingTheForm) {
    // This is a plain test without the fixture, so it has to start the sample user itself.
    networking_tests::startForTheSampleUser();
    // The field keeps working on this item through its address, so the item is declared first and
    // is destroyed after the field.
    RecurrencyReminderViewItem item;
    int changed = 0;
    SetRecurrencyWidget field(&item, [&changed] { ++changed; });
    field.resize(380, 260);
    field.show();
    EXPECT_EQ(field.field()->ruleText(), "");
    EXPECT_FALSE(field.field()->clearIcon());

    struct Case {
        RecurrenceType type;
        std::optional<qint64> interval;
        QList<QString> days;
        QString shown;
    };
    // An interval of 3 days still reads as plain "daily", while the weekly text is made with its
    // interval of 2. The month rule has no interval, and its expected text is the one for 1.
    const QList<Case> cases{{RecurrenceType::day, 3, {}, shared::tr("daily")},
                            {RecurrenceType::week, 2, {"MO", "TH"}, getRecurrenceFreq(RecurrenceType::week, 2)},
                            {RecurrenceType::month, std::nullopt, {}, getRecurrenceFreq(RecurrenceType::month, 1)}};
    for (const Case& c : cases) {
        ReminderViewModel rule;
        rule.repetitionFreq = c.type;
        rule.repetitionInterval = c.interval;
        rule.specificDays = c.days;
        rule.dateStart = common::DateTime::local(2026, 5, 12, 10, 0);
        field.applySaved(rule);
        EXPECT_EQ(field.field()->ruleText(), c.shown);
        EXPECT_EQ(field.field()->showsDays(), !c.days.isEmpty());
        EXPECT_TRUE(field.field()->clearIcon());
        EXPECT_EQ(item.dateStart, rule.dateStart);
        // Turns the field's item into what the editor opens with. A missing interval becomes 1
        // there, as in the month case.
        const RecurrenceViewItem input = SetRecurrencyWidget::recurrenceOf(item);
        EXPECT_EQ(input.reminderId, 0);
        EXPECT_EQ(input.frequency.recurrenceType, c.type);
        EXPECT_EQ(input.interval.interval, c.interval.value_or(1));
        if (c.days.isEmpty()) {
            EXPECT_TRUE(input.weekDays.days.isEmpty());
        } else {
            // A rule with days gives an entry for each day of the week, not only for the chosen
            // ones: for MO and TH two are selected and five are not.
            ASSERT_EQ(input.weekDays.days.size(), 7);
            for (const WeekDayEntry& day : input.weekDays.days)
                EXPECT_EQ(day.isSelected, c.days.contains(day.code)) << day.code.toStdString();
        }
    }
    // One call for each of the three rules applied above. The count is still 3 after the clearing
    // below, which is how the test sees that the form was not told.
    EXPECT_EQ(changed, 3);
    const QLabel* start = nullptr;
    // The label is found by its text among all those inside the field. It has to be the date
    // alone, without the rule's 10:00.
    for (const QLabel* label : field.findChildren<QLabel*>())
        if (label->text() == "2026-05-12") start = label;
    EXPECT_TRUE(start);

    click(field.field()->clearIcon());
    ASSERT_TRUE(processEventsUntil([&] { return !item.field.value.has_value(); }));
    EXPECT_EQ(field.field()->ruleText(), "");
    EXPECT_FALSE(field.field()->clearIcon());
    EXPECT_EQ(changed, 3);
}

// The page below and from 900 px wide, with a rule and groups chosen.
TEST_F(NewRelationship, ThePageIsTidyInBothLayouts) {
    const qint64 id = newContact(QStringLiteral("Nora"));
    // The two widths lie on either side of the 900 px at which the layout changes. Each round has
    // a new window and page for the same contact.
    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1000}}) {
        NewRelationshipWindow shownPage(id, layout.second, 820);
        AddNewRelationshipPage* page = shownPage.page;
        ASSERT_TRUE(shownPage.loaded());
        ReminderViewModel weekly;
        weekly.repetitionFreq = RecurrenceType::week;
        weekly.repetitionInterval = 2;
        weekly.specificDays = {"MO", "TH"};
        weekly.dateStart = common::DateTime::local(2026, 5, 12, 10, 0);
        page->recurrencyField()->applySaved(weekly);
        GroupChipViewItem chip;
        chip.id = service().groupId(1, "Family");
        chip.title = QStringLiteral("Family");
        page->groupsField()->applyChoice(QList<GroupChipViewItem>{chip});
        ASSERT_TRUE(testing_support::settleAnimations());
        // On a busy machine the fields shown by the choices above are still
        // being laid out: the page is looked at once it has held still.
        const auto geometries = [page] {
            QList<QRect> all;
            for (const QWidget* child : page->findChildren<QWidget*>()) all << child->geometry();
            return all;
        };
        // The geometry of every child is compared with the last one seen, and any difference
        // starts the clock again, including a child that appears or goes. The page counts as still
        // after 150 ms without a change.
        QList<QRect> last = geometries();
        QElapsedTimer still;
        still.start();
        ASSERT_TRUE(processEventsUntil([&] {
            QList<QRect> now = geometries();
            if (now != last) {
                last = std::move(now);
                still.restart();
            }
            return still.elapsed() >= 150;
        }));
        // Must come after the wait above: positions read in the middle of a layout could look like
        // overlaps that do not last.
        layout_checks::expectTidy(page);
        saveScreenshot(&shownPage.window, QStringLiteral("networking_new_relationship_%1").arg(layout.first));
    }
}
