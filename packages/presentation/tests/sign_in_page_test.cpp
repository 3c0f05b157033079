#include <QApplication>
#include <QLabel>

#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

#include "auth_domain/usecases/wait_qr_login_use_case.h"
#include "code_scanner/qr_code_view.h"
#include "shared/framework/translations.h"

#include "presentation/account/organization_dropdown.h"
#include "presentation/account/selectable_vertical_list_widget.h"
#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/organization_field.h"
#include "presentation/sign_in/otp_sign_in_page.h"
#include "presentation/sign_in/sign_in_page.h"
#include "presentation/sign_in/social_auth_section_widget.h"
#include "shared/framework/url_launcher.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/language/language_selection.h"
#include "sign_in_fixture.h"
#include "testing/layout_checks.h"

using namespace presentation;
using shared::AuthMethodType;
using sign_in_test::kDemo;
using sign_in_test::kPassword;

namespace {

// One window width to run the suite at. The name ends up both in the screenshot names and in the
// test names, so it has to be unique and made of letters, digits or underscores.
struct Layout {
    const char* name;
    int width;
};
// The two widths lie on either side of the 900 at which the page changes its layout: 800 gives the
// phone form, 1280 the desktop form.
const Layout kLayouts[] = {{"phone", 800}, {"desktop", 1280}};

class SignInPageTest : public sign_in_test::SignInFixture, public ::testing::WithParamInterface<Layout> {
protected:
    // Builds the page at the width of the current parameter. The pointer returned does not own the
    // page, which goes when the window is reset.
    SignInPage* open(SignInPageArgs args = {}) { return show(new SignInPage(std::move(args)), GetParam().width); }
    // Keeps the two layouts from sharing a picture: shot("otp") gives sign_in_otp_phone in one run
    // and sign_in_otp_desktop in the other.
    QString shot(const char* what) const { return QStringLiteral("sign_in_%1_%2").arg(what, GetParam().name); }

    // Types the e-mail, presses "next" and waits for the methods.
    void lookUp(SignInPage* page, const QString& email) {
        type(page->emailField(), email);
        ASSERT_NE(page->nextButton(), nullptr);
        tap(page->nextButton()->bouncing());
        // The section exists only after the methods have been answered, so its presence marks the
        // end of the look-up. Callers may use methodsSection() from here on.
        ASSERT_TRUE(waitFor([&] { return page->methodsSection() != nullptr; }));
    }

    // Lists the methods of the tiles in the order shown, without the primary button. The section
    // must exist, so callers wait for it or test it first in the same condition.
    static QList<AuthMethodType> tiles(SignInPage* page) {
        QList<AuthMethodType> out;
        for (auto* b : page->methodsSection()->methodButtons()) out << b->method();
        return out;
    }
};

TEST_P(SignInPageTest, LayoutFollowsTheWindowWidth) {
    auto* page = open();
    // 800 is below 900 and must give the phone layout, 1280 must give the desktop one. The QR
    // sign-in has to be present in exactly the desktop case.
    EXPECT_EQ(page->isDesktop(), GetParam().width >= 900);
    EXPECT_EQ(page->qrSignIn() != nullptr, page->isDesktop());
    // Neither the password nor the methods may show before an address has been looked up.
    EXPECT_EQ(page->passwordField(), nullptr);
    EXPECT_EQ(page->methodsSection(), nullptr);
    screenshot(window.get(), shot("email"));
}

TEST_P(SignInPageTest, MethodButtonsFollowTheSelectedOrganisation) {
    auto* page = open();
    lookUp(page, kDemo);
    // Northwind allows password, code, Google and Microsoft; passkey is always offered.
    ASSERT_NE(page->passwordField(), nullptr);
    ASSERT_NE(page->methodsSection()->primaryButton(), nullptr);
    // With a password allowed, the primary button stands for the password sign-in. That is why the
    // form method is missing from the tiles checked below: five methods are on offer, one is the
    // button and four are tiles.
    EXPECT_EQ(page->methodsSection()->primaryButton()->shownText(), shared::tr("log_in"));
    EXPECT_TRUE(page->methodsSection()->hasDivider());
    EXPECT_EQ(tiles(page),
              (QList{AuthMethodType::otp, AuthMethodType::google, AuthMethodType::microsoft, AuthMethodType::passkey}));
    // The "next" button belongs to the e-mail step alone and has to be gone once the methods show.
    EXPECT_EQ(page->nextButton(), nullptr);
    ASSERT_NE(page->organizationPicker(), nullptr);
    screenshot(window.get(), shot("methods"));
    {
        // The empty password field is one even fill behind its hint.
        auto* field = page->passwordField();
        // The colours are compared inside the grabbed picture, one point 2 pixels below the
        // input's top edge and one 4 pixels above it. An input painting a background of its own
        // would make them differ.
        const QImage image = field->grab().toImage();
        QWidget* input = field->lineEdit();
        const QPoint inside = input->mapTo(field, QPoint(input->width() / 2, 2));    // right of the hint
        const QPoint padding = input->mapTo(field, QPoint(input->width() / 2, -4));  // the field's fill above the input
        // mapTo answers in logical pixels while the image is addressed in device pixels, hence the
        // factor. At a ratio of 2 the point (100, 10) is read at (200, 20).
        EXPECT_EQ(image.pixelColor(inside * image.devicePixelRatio()).name(),
                  image.pixelColor(padding * image.devicePixelRatio()).name());
    }

    // The code switch collapses the password and turns the primary button into a code request.
    tap(page->methodsSection()->methodButtons().first()->findChild<shared::BouncingWidget*>());
    // The section is tested along with the mode because the next lines read its buttons.
    ASSERT_TRUE(waitFor([&] { return page->codeMode() && page->methodsSection(); }));
    EXPECT_EQ(page->passwordField(), nullptr);
    EXPECT_EQ(page->methodsSection()->primaryButton()->shownText(), shared::tr("send_code"));
    // The first tile was the code and is now the password form, so the same place leads back.
    EXPECT_EQ(page->methodsSection()->methodButtons().first()->method(), AuthMethodType::form);
    screenshot(window.get(), shot("code_mode"));

    // Harbor allows only the e-mail code: one button sends it.
    auto* c = page->controller();
    // The index counts from 0, so 1 is the second organisation. The test works on the controller
    // directly here, and it asks for the methods itself after the selection; the picker's own path
    // has tests further down.
    c->select(1);
    c->loadAuthMethods();
    // A section from the former organisation would satisfy a plain presence test, so the wait asks
    // for the exact tiles of the new one.
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() && tiles(page) == QList{AuthMethodType::passkey}; }));
    // Two methods are allowed but one tile is shown: the code has become the primary button, which
    // leaves the passkey.
    EXPECT_EQ(*c->authMethods.value(), (QList{AuthMethodType::otp, AuthMethodType::passkey}));
    ASSERT_NE(page->methodsSection()->primaryButton(), nullptr);
    EXPECT_EQ(page->methodsSection()->primaryButton()->shownText(), shared::tr("send_code"));
    EXPECT_EQ(tiles(page), QList{AuthMethodType::passkey});
    EXPECT_EQ(page->passwordField(), nullptr);
    screenshot(window.get(), shot("code_only"));
}

TEST_P(SignInPageTest, PasswordSignInOpensTheWorkspace) {
    auto* page = open();
    lookUp(page, QStringLiteral("lee+ops@quorvel.test"));  // a "+" address is accepted
    type(page->passwordField(), QStringLiteral("wrong-password"));
    tap(page->methodsSection()->primaryButton()->bouncing());
    // A refused password opens nothing that could be waited for, so the test watches the "login"
    // key leave the pending set. This relies on the press starting the call at once, since the
    // condition would also hold before any call.
    ASSERT_TRUE(waitFor([&] { return !page->controller()->containPendingKeys({QStringLiteral("login")}); }));
    EXPECT_FALSE(workspaceShown());
    EXPECT_FALSE(accessToken());

    // The rejected text is removed first, so that the field holds the right password alone.
    page->passwordField()->lineEdit()->clear();
    type(page->passwordField(), kPassword);
    tap(page->methodsSection()->primaryButton()->bouncing());
    ASSERT_TRUE(waitFor([&] { return workspaceShown(); }));
    EXPECT_TRUE(accessToken());
}

// Each step has the keys as it shows: what a person types first lands in the
// e-mail, and after Enter in the password; none of it is lost.
TEST_P(SignInPageTest, EachStepFocusesItsFieldWhenItShows) {
    auto* page = open();
    // Types into whatever has the focus and never clicks a field, because a click would give it
    // the focus and hide a step that fails to do so.
    const auto typeIntoFocus = [](const QString& text) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "nothing has the keyboard focus";
        QTest::keyClicks(focused, text);
    };
    typeIntoFocus(kDemo);
    EXPECT_EQ(page->emailField()->lineEdit()->text(), kDemo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Waiting for the field alone would be too early: the keys must already be with it, or the
    // next letters would go elsewhere.
    ASSERT_TRUE(waitFor([&] { return page->passwordField() && page->passwordField()->lineEdit()->hasFocus(); }));
    typeIntoFocus(QStringLiteral("abc"));
    EXPECT_EQ(page->passwordField()->lineEdit()->text(), QStringLiteral("abc"));
    // The address must be unchanged after the second typing, which shows that "abc" went to the
    // password alone.
    EXPECT_EQ(page->emailField()->lineEdit()->text(), kDemo);
}

TEST_P(SignInPageTest, EditingTheEmailGoesBackToTheEmailStep) {
    auto* page = open();
    lookUp(page, kDemo);
    // Gives the password some text first, so that the last check has something to see dropped.
    type(page->passwordField(), QStringLiteral("abc"));
    type(page->emailField(), QStringLiteral("x"));
    ASSERT_TRUE(waitFor([&] { return page->nextButton() != nullptr; }));
    EXPECT_EQ(page->methodsSection(), nullptr);
    EXPECT_EQ(page->organizationPicker(), nullptr);
    EXPECT_EQ(page->passwordField(), nullptr);
    // The controller must forget the password too, not merely hide its field; otherwise "abc"
    // would be kept for a different address.
    EXPECT_FALSE(page->controller()->passwordItem.text.has_value());
}

TEST_P(SignInPageTest, UnknownOrMalformedAddressesStayOnTheEmailStep) {
    auto* page = open();
    type(page->emailField(), QStringLiteral("nobody@quorvel.test"));
    tap(page->nextButton()->bouncing());
    // A well-formed address that belongs to no organisation gets its error with the server's
    // answer. The optional is read on the next line only after this wait has seen a value in it.
    ASSERT_TRUE(waitFor([&] { return page->controller()->emailItem.errorMessageKey.has_value(); }));
    EXPECT_EQ(*page->controller()->emailItem.errorMessageKey, "no_organization_for_email");
    screenshot(window.get(), shot("no_organization"));
}

TEST_P(SignInPageTest, OrganisationOnlyWithCodeSignsInThroughTheCodePage) {
    // With an address passed in, the look-up starts without typing or a press on "next". The
    // domain name picks the organisation; a page given the address alone starts with northwind, as
    // the drop-down test shows.
    auto* page = open({.domainName = QStringLiteral("harbor"), .email = kDemo});
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() && page->methodsSection()->primaryButton(); }));
    EXPECT_EQ(page->controller()->selectedOrganization()->domainName, QStringLiteral("harbor"));
    tap(page->methodsSection()->primaryButton()->bouncing());
    OtpSignInPage* otp = nullptr;
    // The assignment inside the condition keeps the page found, so that the test can use it
    // afterwards. The search starts at the window, since the code page is not a part of the
    // sign-in page.
    ASSERT_TRUE(waitFor([&] { return (otp = window->findChild<OtpSignInPage*>()) != nullptr; }));
    const auto code = services.lastOtpCode(kDemo);
    ASSERT_TRUE(code);
    // The resend countdown of the start-up controller: none in its first second, then 29 down.
    EXPECT_TRUE(waitFor([&] {
        // Two values are accepted because the condition is polled and could miss one that shows
        // for a second.
        return otp->resendShownText().contains(QStringLiteral("(29)")) ||
               otp->resendShownText().contains(QStringLiteral("(28)"));
    })) << otp->resendShownText().toStdString();
    screenshot(window.get(), shot("otp"));

    // Five digits do nothing; the sixth verifies. Pasted groups lose their blank.
    // The code boxes have the keys as the page shows.
    ASSERT_TRUE(waitFor([&] { return otp->codeInput()->lineEdit()->hasFocus(); }));
    // For a code of 123456 this types "123 45". The input must hold 12345 afterwards, and the last
    // digit typed below completes it without another press.
    QTest::keyClicks(QApplication::focusWidget(), code->left(3) + " " + code->mid(3, 2));
    tap(otp->signInButton()->bouncing());
    // A press calls at once: a check would be under way now, or asked already.
    testing_support::flushEvents();
    EXPECT_FALSE(otp->controller()->containPendingKey(QStringLiteral("verifyOtpCodePendingId")));
    // An empty request list covers the case where a check had already come and gone, which the
    // pending key alone could not show.
    EXPECT_TRUE(services.server().requestsTo(QStringLiteral("/core/authorization/token/otp/verify/")).isEmpty());
    EXPECT_FALSE(workspaceShown());
    EXPECT_EQ(otp->codeInput()->code(), code->left(5));
    QTest::keyClicks(otp->codeInput()->lineEdit(), code->right(1));
    ASSERT_TRUE(waitFor([&] { return workspaceShown(); }));
    EXPECT_TRUE(accessToken());
}

// Each step in Romanian: the e-mail, the methods, the code mode and the code
// page pass the layout checks and show words of the language.
TEST_P(SignInPageTest, EachStepInRomanianIsTidy) {
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    // Translations is a single shared object, so the locale would carry over into later tests. The
    // guard also runs when a failed ASSERT leaves the test early.
    const auto english =
        qScopeGuard([] { shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); });
    // Events are flushed before the check so that pending layout work is done and the final
    // geometry is measured. The trace adds the step's name to a failure, as four steps share this
    // code.
    const auto tidy = [this](QWidget* page, const char* what) {
        SCOPED_TRACE(what);
        testing_support::flushEvents();
        layout_checks::expectTidy(page);
        screenshot(window.get(), shot(what) + QStringLiteral("_ro"));
    };
    auto* page = open();
    tidy(page, "email");
    lookUp(page, kDemo);
    tidy(page, "methods");
    tap(page->methodsSection()->methodButtons().first()->findChild<shared::BouncingWidget*>());
    ASSERT_TRUE(waitFor([&] { return page->codeMode() && page->methodsSection(); }));
    tidy(page, "code_mode");

    auto* c = page->controller();
    c->select(1);  // Harbor: the e-mail code alone
    c->loadAuthMethods();
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() && tiles(page) == QList{AuthMethodType::passkey}; }));
    tap(page->methodsSection()->primaryButton()->bouncing());
    OtpSignInPage* otp = nullptr;
    ASSERT_TRUE(waitFor([&] { return (otp = window->findChild<OtpSignInPage*>()) && otp->isVisible(); }));
    // "(2" matches the countdown from 29 down to 20, so the resend text is checked with its number
    // in place.
    ASSERT_TRUE(waitFor([&] { return otp->resendShownText().contains(QStringLiteral("(2")); }));
    tidy(otp, "otp");
}

// The program's end closes every controller before the windows go: the page
// then goes without reaching its controller (the sanitizer sees a stale read).
TEST_P(SignInPageTest, APageThatOutlivesItsControllerAtTheProgramsEndGoesWithoutIt) {
    auto* page = open();
    // A QPointer turns null when its object is destroyed. Checking it before the shutdown makes
    // the null found afterwards proof that the controller was deleted.
    QPointer<SignInController> controller = page->controller();
    ASSERT_TRUE(controller);
    shared::Controllers::shutdown();
    ASSERT_FALSE(controller);
    EXPECT_EQ(page->controller(), nullptr);
    // The page is destroyed here, after its controller, which is the order this test is about.
    window.reset();
}

// Names the runs by layout, for example
// Layouts/SignInPageTest.PasswordSignInOpensTheWorkspace/phone, instead of by a bare index.
INSTANTIATE_TEST_SUITE_P(Layouts, SignInPageTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- desktop only: the QR sign-in and the organisation drop-down

using SignInDesktopTest = sign_in_test::SignInFixture;

// Walks one QR view through its stages in a row: showing, scanned, started over, denied, new code,
// approved. Each part needs the stage left by the one before, so their order matters.
TEST_F(SignInDesktopTest, QrStagesAgainstTheStandIn) {
    auto* page = show(new SignInPage, 1280);
    auto* qr = page->qrSignIn();
    ASSERT_NE(qr, nullptr);
    ASSERT_TRUE(waitFor([&] { return qr->stage() == DesktopQrSignIn::Stage::showing; }));
    const auto first = services.latestQrSession();
    ASSERT_TRUE(first);
    EXPECT_EQ(qr->session()->qrSessionId, first->id);
    // The smallest standard QR symbol has 21 modules a side, so a count above 20 means that a real
    // code is held.
    EXPECT_GT(qr->codeView()->moduleCount(), 20);
    screenshot(window.get(), "sign_in_qr_showing_desktop");

    ASSERT_TRUE(services.scanQr(first->id));
    ASSERT_TRUE(waitFor([&] { return qr->stage() == DesktopQrSignIn::Stage::scanned; }));
    // Read straight after the stage change without a wait, so the code has to be dimmed together
    // with it.
    EXPECT_DOUBLE_EQ(qr->codeView()->opacity(), 0.15);
    EXPECT_TRUE(qr->resetLink()->isVisible());
    screenshot(window.get(), "sign_in_qr_scanned_desktop");

    // Start over: the scanned session is cancelled and a new one shown.
    tap(qr->resetLink());
    // The session is tested for null before its id is read, because the condition runs again and
    // again while one session is replaced by the next. The id must differ, or the scanned code
    // could pass for the new one.
    ASSERT_TRUE(waitFor([&] {
        return qr->stage() == DesktopQrSignIn::Stage::showing && qr->session() &&
               qr->session()->qrSessionId != first->id;
    }));
    EXPECT_TRUE(waitFor([&] { return services.qrSession(first->id)->status == QStringLiteral("canceled"); }));

    // Denied: polling stops with the note and the new-code button.
    const QString second = qr->session()->qrSessionId;
    ASSERT_TRUE(services.denyQr(second));
    ASSERT_TRUE(waitFor([&] { return qr->stage() == DesktopQrSignIn::Stage::denied; }));
    EXPECT_EQ(qr->note()->text(), shared::tr("qr_sign_in_denied"));
    screenshot(window.get(), "sign_in_qr_denied_desktop");
    tap(qr->newCodeButton());
    ASSERT_TRUE(waitFor([&] { return qr->stage() == DesktopQrSignIn::Stage::showing; }));

    // Approved for Harbor: the organisation of the approval becomes current and the workspace opens.
    ASSERT_TRUE(services.approveQr(qr->session()->qrSessionId, kDemo, 2));
    ASSERT_TRUE(waitFor([&] { return workspaceShown(); }));
    EXPECT_TRUE(accessToken());
    EXPECT_EQ(storage->entries().value(QStringLiteral("organization")), QStringLiteral("harbor"));
    EXPECT_EQ(storage->entries().value(QStringLiteral("organization_id")), QStringLiteral("2"));
}

TEST_F(SignInDesktopTest, LeavingThePageCancelsTheShownCode) {
    auto* page = show(new SignInPage, 1280);
    ASSERT_TRUE(waitFor([&] { return page->qrSignIn()->stage() == DesktopQrSignIn::Stage::showing; }));
    // The id is copied before the window goes, since the session is reached through the page.
    const QString id = page->qrSignIn()->session()->qrSessionId;
    window.reset();
    EXPECT_TRUE(waitFor([&] { return services.qrSession(id)->status == QStringLiteral("canceled"); }));
}

// Between two polls the loop waits on a timer of its own flow: when the page
// goes, the loop ends at once instead of sleeping out the interval, before
// the page's going returns (as it must when the page goes while the program
// quits, and no event is delivered any more).
TEST_F(SignInDesktopTest, LeavingThePageEndsThePollLoopWaitingBetweenPolls) {
    services.setQrTimes(60, 120);
    // Each poll is answered with "scanned" at once, which never ends the sign-in. The loop
    // therefore goes on to wait for its next poll, the state this test needs.
    services.server().on("POST", QStringLiteral("/core/authorization/qr/wait/"),
                         testing_support::FakeReply::json(200, common::Json{{"status", "scanned"}}));
    auto* page = show(new SignInPage, 1280);
    // Scanned: the first poll has been answered and the loop waits a minute.
    ASSERT_TRUE(waitFor([&] { return page->qrSignIn()->stage() == DesktopQrSignIn::Stage::scanned; }));
    // The loop holds the use case while it runs; the locator lets go of it here.
    std::weak_ptr<auth_domain::WaitQrLoginUseCase> polling =
        common::ServiceLocator::instance().get<auth_domain::WaitQrLoginUseCase>();
    window.reset();
    common::ServiceLocator::instance().reset();
    // Checked without waitFor on purpose: the loop must have let go by the time the reset
    // returned, with no event handled in between.
    EXPECT_TRUE(polling.expired());
}

TEST_F(SignInDesktopTest, OrganisationDropDownSwitchesTheMethods) {
    auto* page = show(new SignInPage({.email = kDemo}), 1280);
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() != nullptr; }));
    // The cast also checks the layout, as the desktop page must offer the drop-down kind of
    // picker.
    auto* field = qobject_cast<DesktopOrganizationField*>(page->organizationPicker());
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(page->allowFormMethod());

    tap(field->field());
    ASSERT_TRUE(field->dropdown()->isOpen());
    ASSERT_EQ(field->dropdown()->optionRows().size(), 2);
    screenshot(window.get(), "sign_in_organization_dropdown_desktop");
    tap(field->dropdown()->optionRows().at(0));  // already chosen: nothing changes
    testing_support::flushEvents();
    // A new look-up of the methods would have dropped the known ones at once.
    EXPECT_TRUE(page->controller()->authMethods.value().has_value());
    EXPECT_TRUE(page->allowFormMethod());
    EXPECT_EQ(page->controller()->selectedOrganization()->domainName, QStringLiteral("northwind"));

    // The page is asked for its picker again rather than relying on the earlier pointer.
    field = qobject_cast<DesktopOrganizationField*>(page->organizationPicker());
    tap(field->field());
    ASSERT_TRUE(field->dropdown()->isOpen());
    tap(field->dropdown()->optionRows().at(1));
    // The second organisation does not allow the password, so the form method going away shows
    // that its methods have replaced the former ones.
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() && !page->allowFormMethod(); }));
    EXPECT_EQ(page->controller()->selectedOrganization()->domainName, QStringLiteral("harbor"));
    // The choice is also written to storage, before any sign-in has taken place.
    EXPECT_EQ(storage->entries().value(QStringLiteral("organization")), QStringLiteral("harbor"));
}

TEST_F(SignInDesktopTest, PhonePickerSheetSelectsAnOrganisation) {
    // At 800 the same picker opens a sheet instead of a drop-down, so this test belongs to the
    // phone layout despite the suite's name.
    auto* page = show(new SignInPage({.email = kDemo}), 800);
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() != nullptr; }));
    tap(page->organizationPicker()->findChild<shared::BouncingWidget*>());
    OrganizationPickerSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = window->findChild<OrganizationPickerSheet*>()) != nullptr; }));
    EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("drag_handle")), nullptr);
    screenshot(window.get(), "sign_in_organization_sheet_phone");
    ASSERT_EQ(sheet->list()->rows().size(), 2);
    tap(sheet->list()->rows().at(1)->tapTarget());
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() && !page->allowFormMethod(); }));
    EXPECT_EQ(page->controller()->selectedOrganization()->domainName, QStringLiteral("harbor"));

    // A long list scrolls inside a sheet no taller than the window; its last entry can be chosen.
    QList<SignInOrganization> many;
    // Makes 30 entries with the ids 100 to 129 and the domains org0 to org29, enough to overflow
    // the sheet.
    for (int i = 0; i < 30; ++i)
        many << SignInOrganization{100 + i, QStringLiteral("Organisation %1").arg(i), QStringLiteral("org%1").arg(i),
                                   std::nullopt, i == 0};
    page->controller()->organizations.set(many);
    // The sheet still open must be gone before another is opened, or the search below could find
    // the old one.
    ASSERT_TRUE(waitFor([&] { return !window->findChild<OrganizationPickerSheet*>(); }));
    openOrganizationPickerSheet(page->controller(), {});
    ASSERT_TRUE(waitFor([&] { return (sheet = window->findChild<OrganizationPickerSheet*>()) != nullptr; }));
    EXPECT_TRUE(waitFor([&] { return sheet->isVisible() && sheet->height() <= window->height(); }));
    auto* scroll = sheet->findChild<QScrollArea*>(QStringLiteral("organization_scroll"));
    ASSERT_NE(scroll, nullptr);
    // A maximum above 0 means that the content is taller than the view, so the list really
    // scrolls.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    QWidget* last = sheet->list()->rows().last()->tapTarget();
    // The last row lies at the far end of the scrolled list and is brought into view before the
    // tap.
    scroll->ensureWidgetVisible(last);
    tap(last);
    ASSERT_TRUE(
        waitFor([&] { return page->controller()->selectedOrganization()->domainName == QStringLiteral("org29"); }));
}

// A language chosen on the page redraws it, the QR view included, at once.
TEST_F(SignInDesktopTest, ANewInterfaceLanguageRedrawsThePage) {
    auto* page = show(new SignInPage({.email = kDemo}), 1280);
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() != nullptr; }));
    // Taken before the switch, because tr answers in the language current at the time of the call.
    const QString englishTitle = shared::tr(QStringLiteral("qr_sign_in_title"));
    shared::Translations::instance().setLocale(QStringLiteral("de"), QStringLiteral("ro"));
    // Follows the first change directly, so the page has to end up with the later of the two: the
    // button must read RO, not DE.
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    const auto guard =
        qScopeGuard([] { shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); });
    const QString romanianTitle = shared::tr(QStringLiteral("qr_sign_in_title"));
    const QString romanianLogIn = shared::tr(QStringLiteral("log_in"));
    ASSERT_NE(englishTitle, romanianTitle);
    // Looks for a visible label with exactly this text. The labels are searched anew on each call,
    // so ones rebuilt by the redraw are found as well.
    const auto shown = [&](const QString& text) {
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text) return true;
        return false;
    };
    EXPECT_TRUE(waitFor([&] {
        auto* button = page->findChild<shared::SelectLanguageButtonWidget*>();
        return shown(romanianTitle) && shown(romanianLogIn) && button && button->shownText() == QStringLiteral("RO");
    }));
    // The new title could stand beside a leftover of the old one, so its absence is checked too.
    EXPECT_FALSE(shown(englishTitle));
    EXPECT_EQ(page->controller()->emailItem.text, kDemo) << "the typed e-mail stays";
}

TEST(SignInLinks, AuthorisationAddressesOpenOnlyOverHttps) {
    // Stands in for the system's launcher and records addresses instead of opening them. It agrees
    // to everything, so a refusal can only come from openWebsite itself.
    struct Recorder : shared::UrlLauncher {
        QList<QUrl> opened;
        QCoro::Task<bool> canLaunch(const QUrl&) override { co_return true; }
        QCoro::Task<bool> launch(const QUrl& url, shared::LaunchMode) override {
            opened << url;
            co_return true;
        }
    };
    auto recorder = std::make_shared<Recorder>();
    shared::UrlLauncherUtils::setLauncher(recorder);
    EXPECT_FALSE(SignInPage::openWebsite(QStringLiteral("http://accounts.example.com/auth")));
    EXPECT_FALSE(SignInPage::openWebsite(QStringLiteral("javascript:alert(1)")));
    // An empty address has no scheme and is refused like the plain http and javascript ones.
    EXPECT_FALSE(SignInPage::openWebsite(QString()));
    EXPECT_TRUE(SignInPage::openWebsite(QStringLiteral("https://accounts.example.com/auth?state=1")));
    // openWebsite answers at once while the launch runs as a coroutine, so the recorded address is
    // waited for, up to 2000 milliseconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->opened.size() == 1; }, 2000));
    EXPECT_EQ(recorder->opened.first().host(), QStringLiteral("accounts.example.com"));
    // The launcher is set for the whole process; without this line the recorder would stay in
    // place for later tests.
    shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
}

}  // namespace
