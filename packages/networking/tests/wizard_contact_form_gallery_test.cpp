/*
 * Drives the contact form, the add-contact wizard and the square crop dialog as real widgets,
 * checks that their layout is tidy and saves screenshots. The form and wizard tests run once per
 * width in kLayouts, each time on a fresh Window that owns the page. Contacts are made through the
 * use cases or by the wizard itself and deleted by the test that made them. Within a pass the
 * order matters: wait until the page is built and filled, let animations settle, then check and
 * capture.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/contacts/add_contact/edit_section_widget.h"
#include "networking/pages/contacts/add_contact/square_crop_dialog.h"
#include "networking/pages/relationships/add_new_relationship_page.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/phone/phone_number_widget.h"
#include "shared/widgets/tour/coach_mark_overlay.h"
#include "sheet_test.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::click;
using networking_tests::Frame;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// The text ends up in the screenshot's name, the number is the window width. The two widths lie on
// either side of the form's switch at 900 px.
const std::pair<const char*, int> kLayouts[] = {{"narrow", 420}, {"wide", 1000}};

// Owns the top-level widget a page is shown in. A placed page becomes its child, so Qt deletes the
// page together with the Window and the tests never delete one themselves.
struct Window {
    explicit Window(int width, int height = 820) {
        window.resize(width, height);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
    }
    template <class T>
    T* place(T* page) {
        // Parent and size are set before show(), so the page is first shown at the tested width.
        // setParent() hides a widget, and showing the window afterwards brings the child up with
        // it.
        page->setParent(&window);
        page->resize(window.size());
        window.show();
        return page;
    }
    QWidget window;
};

}  // namespace

class ContactFormGallery : public networking_tests::SheetTest {};

// The form to create, to edit (a sample contact) and the profile, below and
// from 900 px.
TEST_F(ContactFormGallery, TheFormIsTidyInEveryModeAndLayout) {
    domain::CreateContactsParams params;
    params.firstName = QStringLiteral("Mara");
    params.lastName = QStringLiteral("Lindgren");
    params.phone = QStringLiteral("+40722000940");
    params.email = QStringLiteral("mara@studionord.test");
    params.organization = QStringLiteral("Studio Nord");
    params.jobTitle = QStringLiteral("Art director");
    params.website = QStringLiteral("https://studionord.test");
    params.birthday = QStringLiteral("1988-4-12");
    params.address = {std::nullopt,
                      QStringLiteral("work"),
                      QStringLiteral("Strada Lipscani 12"),
                      QStringLiteral("Romania"),
                      QStringLiteral("Bucharest"),
                      QStringLiteral("Bucharest"),
                      QStringLiteral("030031"),
                      std::nullopt};
    const auto made = await(contactsController().getUseCase<domain::CreateContactUseCase>()->call(params));
    ASSERT_TRUE(made.isRight());
    const qint64 mara = made.right().id.value_or(0);
    struct Mode {
        const char* name;
        std::optional<qint64> id;
        bool edit;
        bool profile;
    };
    // The profile passes id 0, which is still a filled optional: it waits for loaded data below
    // just as the edit mode does, while the create mode without an id skips that wait.
    for (const Mode& mode : {Mode{"create", std::nullopt, false, false}, Mode{"edit", mara, true, false},
                             Mode{"profile", 0, true, true}}) {
        for (const auto& [layout, width] : kLayouts) {
            Window shown(width);
            auto* page = shown.place(new AddEditContactPage(std::nullopt, mode.id, mode.edit, mode.profile));
            ASSERT_TRUE(processEventsUntil([page] { return page->mainSection() && page->mainSection()->isVisible(); }));
            if (mode.id) {
                // With an id the page has to show its data before the capture; a first name that
                // is no longer empty marks that point.
                auto* first = page->findChild<shared::EditTextRoundedWidget*>(QStringLiteral("field_first_name"));
                ASSERT_TRUE(processEventsUntil([first] { return !first->lineEdit()->text().isEmpty(); }));
            }
            ASSERT_TRUE(testing_support::settleAnimations());
            layout_checks::expectTidy(page);
            saveScreenshot(&shown.window, QStringLiteral("networking_contact_form_%1_%2").arg(mode.name, layout));
        }
    }
    await(contactsController().getUseCase<domain::DeleteContactUseCase>()->call(
        domain::DeleteContactUseCaseParams{mara}));
}

// The wizard's second page with its tour, after the first page saved a contact.
TEST_F(ContactFormGallery, TheWizardsSecondPageShowsItsTour) {
    // No step passed yet: the tour shows on the second page.
    OnboardingStateViewModel fresh;
    fresh.userId = QStringLiteral("1");
    for (const auto& [layout, width] : kLayouts) {
        // Set before the wizard is built and again for each width, so the second pass does not
        // depend on what the first one left in this shared state.
        nomenclatureController().onboardingState.set(fresh);
        Window shown(width);
        auto* wizard = shown.place(new AddContactPage());
        AddEditContactPage* form = wizard->contactForm();
        ASSERT_TRUE(processEventsUntil([form] { return form->mainSection() != nullptr; }));
        // Each width types its own last name and phone: 420 px gives Lind with the number ending
        // in 941, 1000 px gives Holm with 942, so the passes do not save the same contact.
        const QList<std::pair<QString, QString>> typed{
            {QStringLiteral("field_first_name"), QStringLiteral("Tove")},
            {QStringLiteral("field_last_name"), width < 900 ? QStringLiteral("Lind") : QStringLiteral("Holm")}};
        for (const auto& [name, text] : typed) {
            auto* edit = form->findChild<shared::EditTextRoundedWidget*>(name);
            QTest::mouseClick(edit->lineEdit(), Qt::LeftButton);
            QTest::keyClicks(edit->lineEdit(), text);
        }
        auto* phone = form->findChild<shared::PhoneNumberWidget*>(QStringLiteral("field_phone"));
        QTest::mouseClick(phone->input(), Qt::LeftButton);
        QTest::keyClicks(phone->input(), width < 900 ? QStringLiteral("+40722000941") : QStringLiteral("+40722000942"));
        ASSERT_TRUE(processEventsUntil([phone] { return phone->item()->e164.has_value(); }));
        click(wizard->buttons()->confirmButton());
        // Both conditions are needed: the page index alone does not tell that the slide is over,
        // and the second page is examined right after this.
        ASSERT_TRUE(processEventsUntil([wizard] { return wizard->currentPage.value() == 1 && !wizard->isSliding(); }));
        const qint64 id = wizard->savedContactId.value().value_or(0);
        AddNewRelationshipPage* second = wizard->relationshipPage();
        ASSERT_TRUE(processEventsUntil([second] { return second->tutorial() && second->tutorial()->isVisible(); }));
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectTidy(wizard->toolbar());
        saveScreenshot(&shown.window, QStringLiteral("networking_add_contact_tour_%1").arg(layout));
        if (second->tutorial()) second->tutorial()->close();
        await(contactsController().getUseCase<domain::DeleteContactUseCase>()->call(
            domain::DeleteContactUseCaseParams{id}));
    }
    // The state lives in the controller and outlasts the windows, so it is cleared for the tests
    // that follow.
    nomenclatureController().onboardingState.set(std::nullopt);
}

// The square crop over a landscape picture.
TEST_F(ContactFormGallery, TheCropDialogIsTidy) {
    QImage photo(1200, 800, QImage::Format_RGB32);
    // The gradient makes the position of the crop visible. Red runs from 40 to 189 (40 + 1199 / 8)
    // and green from 120 to 199 (120 + 799 / 10), so no channel passes 255.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(40 + x / 8, 120 + y / 10, 140));
    SquareCropDialog dialog(photo);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.zoomTo(150);
    layout_checks::expectTidy(&dialog);
    saveScreenshot(&dialog, QStringLiteral("networking_crop_dialog"));
}
