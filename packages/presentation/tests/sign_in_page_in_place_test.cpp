/*
 * Checks that the sign-in pages change in place: a new language, a busy state or another width
 * must keep the same widgets, with their text, caret and focus. The tests keep pointers to
 * widgets, make a change, wait until it shows, and compare the pointers and contents again.
 * Further tests walk the keyboard paths, the scrolling of short windows and the painting at full
 * animation speed. A width of 800 gives the phone layout and 1280 the desktop one. Loops over both
 * widths rebuild window and navigator at the end of each turn.
 */
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/organization_field.h"
#include "presentation/sign_in/otp_sign_in_page.h"
#include "presentation/sign_in/reveal_widget.h"
#include "presentation/sign_in/sign_in_page.h"
#include "presentation/sign_in/social_auth_section_widget.h"
#include "shared/framework/translations.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/language/language_selection.h"
#include "sign_in_fixture.h"
#include "testing/animations.h"

using namespace presentation;
using sign_in_test::kDemo;
using sign_in_test::kPassword;

namespace {

class SignInInPlaceTest : public sign_in_test::SignInFixture {
protected:
    // The locale belongs to the whole process, so it goes back to English before the base class
    // takes the window down, whatever the test chose.
    void TearDown() override {
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        SignInFixture::TearDown();
    }

    void resizeTo(QWidget* page, int width) {
        window->resize(width, window->height());
        navigator->setGeometry(window->rect());
        // The page follows the navigator's new size through events, so its width is waited for and
        // not assumed.
        ASSERT_TRUE(waitFor([&] { return page->width() == width; }));
    }

    // Looks the e-mail up and waits for the methods.
    void lookUp(SignInPage* page, const QString& email) {
        type(page->emailField(), email);
        tap(page->nextButton()->bouncing());
        ASSERT_TRUE(waitFor([&] { return page->methodsSection() != nullptr; }));
    }
};

// What a person has in the e-mail field at one moment.
struct Typing {
    // Compared by address: a new field with the same text, caret and focus would still count as a
    // loss.
    QLineEdit* line;
    QString text;
    int cursor;
    QString selected;
    bool focused;
    bool operator==(const Typing&) const = default;
};

Typing typingOf(SignInPage* page) {
    QLineEdit* line = page->emailField()->lineEdit();
    return {line, line->text(), line->cursorPosition(), line->selectedText(), line->hasFocus()};
}

// GoogleTest prints a failed comparison through this operator. It has to stand in the namespace of
// Typing to be found.
std::ostream& operator<<(std::ostream& out, const Typing& t) {
    return out << t.line << " '" << t.text.toStdString() << "' at " << t.cursor << " selecting '"
               << t.selected.toStdString() << "'" << (t.focused ? " focused" : " not focused");
}

}  // namespace

TEST_F(SignInInPlaceTest, TypingSurvivesTheLanguageTheBusyStateAndTheBreakpoint) {
    auto* page = show(new SignInPage, 800);
    ASSERT_FALSE(page->isDesktop());
    shared::EditTextRoundedWidget* field = page->emailField();
    type(field, QStringLiteral("demo@quorvel.test"));
    // The caret four from the end, the two characters before it selected.
    QLineEdit* line = field->lineEdit();
    // The address has 17 characters. Two steps left bring the caret to 15, and two more with Shift
    // bring it to 13, selecting characters 13 and 14, the "te" of "test".
    for (int i = 0; i < 2; ++i) QTest::keyClick(line, Qt::Key_Left);
    for (int i = 0; i < 2; ++i) QTest::keyClick(line, Qt::Key_Left, Qt::ShiftModifier);
    const Typing before = typingOf(page);
    ASSERT_EQ(before.selected, QStringLiteral("te"));
    ASSERT_TRUE(before.focused);

    // Each step pairs an action with the sign that the page has taken it in. Checking before that
    // sign would only see the old state.
    struct Change {
        const char* name;
        std::function<void()> make;
        std::function<bool()> done;
    };
    auto* c = page->controller();
    // This is the key the controller holds during a real lookup, so the page looks busy without
    // any request being sent.
    const QStringList busy{QStringLiteral("getOrganizations")};
    const QList<Change> changes = {
        {"language", [] { shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro")); },
         [&] { return page->findChild<shared::SelectLanguageButtonWidget*>()->shownText() == QStringLiteral("RO"); }},
        {"busy", [&] { c->addPendingIds(busy); }, [&] { return page->nextButton()->args().loading; }},
        {"idle", [&] { c->removePendingIds(busy); }, [&] { return !page->nextButton()->args().loading; }},
        {"desktop", [&] { resizeTo(page, 1280); }, [&] { return page->isDesktop() && page->qrSignIn(); }},
        {"phone", [&] { resizeTo(page, 800); }, [&] { return !page->isDesktop() && !page->qrSignIn(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        ASSERT_TRUE(waitFor(change.done));
        EXPECT_EQ(page->emailField(), field);
        // Always compared with the state before the first change, so small losses cannot add up
        // unseen. The language stays Romanian through the later steps, while busy and desktop are
        // each undone by the step after them.
        EXPECT_EQ(typingOf(page), before);
    }
    EXPECT_EQ(QApplication::focusWidget(), line);
}

TEST_F(SignInInPlaceTest, ThePasswordKeepsItsTextAcrossTheBreakpointAndTheLanguage) {
    auto* page = show(new SignInPage, 1280);
    lookUp(page, kDemo);
    shared::EditTextRoundedWidget* password = page->passwordField();
    ASSERT_NE(password, nullptr);
    type(password, QStringLiteral("half-typed"));
    // Kept to show later that the section was updated and not built again.
    QWidget* section = page->methodsSection();

    resizeTo(page, 800);
    // The language changes right after the resize, so the page has to cope with both changes in a
    // row.
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    ASSERT_TRUE(waitFor([&] { return !page->isDesktop(); }));
    EXPECT_EQ(page->passwordField(), password);
    EXPECT_EQ(password->lineEdit()->text(), QStringLiteral("half-typed"));
    EXPECT_TRUE(password->lineEdit()->hasFocus());
    EXPECT_EQ(page->methodsSection(), section) << "the same methods keep their buttons";
    // tr() is called after the switch, so the expected text is the Romanian one and a label left
    // in English would fail.
    EXPECT_EQ(page->methodsSection()->primaryButton()->shownText(), shared::tr(QStringLiteral("log_in")));
}

// ---- the keyboard

TEST_F(SignInInPlaceTest, EnterInThePasswordSignsIn) {
    auto* page = show(new SignInPage, 1280);
    lookUp(page, kDemo);
    QTest::keyClick(page->emailField()->lineEdit(), Qt::Key_Return);
    // The next keys go to the password's line edit directly, so this wait is what proves that
    // Enter moved the focus.
    ASSERT_TRUE(waitFor([&] { return page->passwordField()->lineEdit()->hasFocus(); }))
        << "Enter in the e-mail moves on to the password";
    QTest::keyClicks(page->passwordField()->lineEdit(), kPassword);
    QTest::keyClick(page->passwordField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return workspaceShown(); }));
    EXPECT_TRUE(accessToken());
}

TEST_F(SignInInPlaceTest, EnterInTheEmailSendsTheCodeWhenItIsTheLastField) {
    // Harbor allows only the e-mail code: the e-mail is the only field.
    auto* page = show(new SignInPage({.domainName = QStringLiteral("harbor"), .email = kDemo}), 1280);
    // The section alone does not tell which methods it offers, so the wait also asks for the
    // password method to be gone.
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() && !page->allowFormMethod(); }));
    EXPECT_EQ(page->passwordField(), nullptr);
    page->emailField()->lineEdit()->setFocus();
    QTest::keyClick(page->emailField()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return services.lastOtpCode(kDemo).has_value(); }));
}

TEST_F(SignInInPlaceTest, TabWalksThePartsInTheOrderTheyAreDrawn) {
    for (const int width : {800, 1280}) {
        SCOPED_TRACE(width);
        auto* page = show(new SignInPage({.email = kDemo}), width);
        ASSERT_TRUE(waitFor([&] { return page->methodsSection() && page->organizationPicker(); }));
        QWidget* start = page->emailField()->lineEdit();
        start->setFocus();
        QList<QWidget*> visited{start};
        // Twelve steps are an upper limit. The walk ends sooner when the focus is lost, comes back
        // to the e-mail or leaves the page.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (!now || now == start || !page->isAncestorOf(now)) break;
            visited << now;
        }
        auto* section = page->methodsSection();
        QList<QWidget*> expected{page->passwordField()->lineEdit(), section->primaryButton()->bouncing()};
        for (auto* tile : section->methodButtons()) expected << tile->pressTarget();
        qsizetype at = 0;
        for (QWidget* w : expected) {
            // The search goes on from just after the last match, so other stops may lie between
            // but the order must hold. With the password at 1, `at` becomes 2 and the log-in
            // button must be at 2 or later. A missing widget gives -1, which fails, and the max
            // keeps `at` where it was.
            const qsizetype found = visited.indexOf(w, at);
            EXPECT_GE(found, at) << "out of order: " << w->metaObject()->className();
            at = std::max(at, found + 1);
        }
        // Within the column every step goes down, or right along one row.
        for (qsizetype i = 1; i < visited.size(); ++i) {
            // Both corners are mapped to the page, since positions relative to different parents
            // cannot be compared.
            const QPoint a = visited[i - 1]->mapTo(page, QPoint(0, 0));
            const QPoint b = visited[i]->mapTo(page, QPoint(0, 0));
            // The limit is x = 600 at width 800 and x = 840 at 1280. Steps that begin or end
            // beyond it are not held to the rule.
            if (a.x() > width / 2 + 200 || b.x() > width / 2 + 200) continue;  // the QR view beside the form
            EXPECT_TRUE(b.y() > a.y() || (b.y() == a.y() && b.x() > a.x()))
                << visited[i - 1]->metaObject()->className() << " then " << visited[i]->metaObject()->className();
        }
        // Deleting the window takes the old navigator and page along, so the next width starts
        // from a new page. The router must be given the new navigator before the next show().
        window.reset();
        window = std::make_unique<QWidget>();
        navigator = new shared::Navigator(window.get());
        shared::AppRouter::setNavigator(navigator);
    }
}

TEST_F(SignInInPlaceTest, EscapeLeavesTheOrganisationSheet) {
    auto* page = show(new SignInPage({.email = kDemo}), 800);
    ASSERT_TRUE(waitFor([&] { return page->organizationPicker() != nullptr; }));
    // The picker is not itself the thing to press; the press wrapper inside it is.
    tap(page->organizationPicker()->findChild<shared::BouncingWidget*>());
    OrganizationPickerSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = window->findChild<OrganizationPickerSheet*>()) != nullptr; }));
    // Escape is sent to whichever widget has the focus, so there has to be one first.
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The sheet is searched for anew because the earlier pointer may be stale once it has closed.
    EXPECT_TRUE(waitFor([&] { return !window->findChild<OrganizationPickerSheet*>(); }));
    // Leaving by Escape must keep the earlier choice, northwind.
    EXPECT_EQ(page->controller()->selectedOrganization()->domainName, QStringLiteral("northwind"));
}

// ---- the look, for a person

TEST_F(SignInInPlaceTest, ShortWindowsScrollTheColumnWithTheThinBar) {
    for (const auto& [width, name] : {std::pair{800, "phone"}, std::pair{1280, "desktop"}}) {
        // The height of 520, against the fixture's usual 760, makes the column too tall for the
        // window.
        auto* page = show(new SignInPage({.email = kDemo}), width, 520);
        ASSERT_TRUE(waitFor([&] { return page->methodsSection() != nullptr; }));
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        ASSERT_TRUE(waitFor([&] { return bar->maximum() > 0 && bar->isVisible(); })) << name;
        // The revealed organisation field shows whole, not clipped by its reveal.
        QWidget* picker = page->organizationPicker();
        ASSERT_NE(picker, nullptr);
        RevealWidget* reveal = nullptr;
        // Goes up from the picker to the nearest reveal around it, the one that could cut it off.
        for (QWidget* w = picker; w && !reveal; w = w->parentWidget()) reveal = qobject_cast<RevealWidget*>(w);
        ASSERT_NE(reveal, nullptr);
        // Compares the picker's bottom edge, in the reveal's coordinates, with the reveal's
        // height: a picker at y = 10 that is 50 high needs a reveal of at least 60. It is polled
        // because the reveal may still be growing.
        EXPECT_TRUE(waitFor([&] { return picker->mapTo(reveal, QPoint(0, picker->height())).y() <= reveal->height(); }))
            << name << ": " << picker->mapTo(reveal, QPoint(0, picker->height())).y() << " > " << reveal->height();
        EXPECT_EQ(bar->width(), shared::ThinScrollBarStyle::kExtent);
        screenshot(window.get(), QStringLiteral("sign_in_scrolling_%1").arg(name));
        window.reset();
        window = std::make_unique<QWidget>();
        navigator = new shared::Navigator(window.get());
        shared::AppRouter::setNavigator(navigator);
    }
}

// The page fades in over the window, as at the program's start; the painter
// complains of nothing (the fixture fails the test on any complaint).
TEST_F(SignInInPlaceTest, FadingInAtFullSpeedPaintsCleanly) {
    // The fixture sets the scale to 0, which ends fades at once. Full speed is needed for the
    // frames in between to be painted at all.
    shared::motion::setDurationScale(1);
    for (const int width : {800, 1280}) {
        SCOPED_TRACE(width);
        auto* page = show(new SignInPage({.email = kDemo}), width);
        // The page carries a graphics effect while it fades in, so its absence marks the end of
        // the fade.
        ASSERT_TRUE(waitFor([&] { return page->methodsSection() && !page->graphicsEffect(); }));
        tap(page->methodsSection()->methodButtons().first()->pressTarget());
        ASSERT_TRUE(waitFor([&] { return page->codeMode(); }));
        // Without this wait the window would be deleted in the middle of the reveals and their
        // later frames never painted.
        EXPECT_TRUE(testing_support::settleAnimations()) << "the reveals run their course";
        window.reset();
        window = std::make_unique<QWidget>();
        navigator = new shared::Navigator(window.get());
        shared::AppRouter::setNavigator(navigator);
    }
    EXPECT_TRUE(painterWarnings.messages().isEmpty());
}

TEST_F(SignInInPlaceTest, TheCodePageKeepsTheTypedDigitsAcrossTheLanguageAndTheBreakpoint) {
    // The page is opened directly with a ready token, so no lookup or code request comes before
    // it.
    auto* page = show(new OtpSignInPage({.domainName = QStringLiteral("northwind"),
                                         .email = kDemo,
                                         .maskedDestination = QStringLiteral("d***@quorvel.test"),
                                         .otpAccessToken = QStringLiteral("token")}),
                      800);
    OtpCodeInput* input = page->codeInput();
    QLineEdit* line = input->lineEdit();
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("123"));
    const auto title = [page] { return page->findChild<QLabel*>(QStringLiteral("otp_title"))->text(); };
    const QString english = title();
    QWidget* resend = page->resendText();

    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    // The test only asks that the title differs from the English one, so it does not depend on the
    // wording of the translation.
    ASSERT_TRUE(waitFor([&] { return title() != english; }));
    // Measured while the page is still in its phone layout, as the same input is compared again
    // after the resize.
    const int phoneCells = input->height();
    resizeTo(page, 1280);
    EXPECT_EQ(page->codeInput(), input);
    EXPECT_EQ(page->resendText(), resend);
    EXPECT_EQ(line->text(), QStringLiteral("123"));
    // The caret must still stand behind the third digit, so that typing could go on with the
    // fourth.
    EXPECT_EQ(line->cursorPosition(), 3);
    EXPECT_TRUE(line->hasFocus());
    EXPECT_GT(input->height(), phoneCells) << "the desktop's larger cells";
    screenshot(window.get(), "sign_in_otp_in_place_desktop");
}
