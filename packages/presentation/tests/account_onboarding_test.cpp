/*
 * Tests the welcome page: its terms check box, its two layouts and its language sheet. The page
 * learns through a use case whether the terms were accepted, and a tick or a stored acceptance
 * enables the start, which stores the acceptance and leads to sign-in. The tests hold on to widget
 * pointers to show that language changes and resizes alter the page in place. An application-wide
 * event filter catches parts that appear as windows of their own. Acceptance is kept in a local
 * struct the fake use cases point to, so that struct must outlive the page's calls.
 */
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QScopeGuard>

#include "account_fixture.h"
#include "presentation/account/onboarding_page.h"
#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/sign_in_page.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_module.h"
#include "shared/widgets/images/custom_rich_text_widget.h"
#include "shared/widgets/language/language_selection.h"
#include "super_domain/usecases/settings_use_cases.h"
#include "testing/layout_checks.h"

using namespace account_test;
using namespace presentation;

namespace {

// Windows shown while it lives, other than the test's own: a part of the page
// shown before it has a parent shows as a window of its own.
class StrayWindows : public QObject {
public:
    // Installed on the application, the filter sees the events of other objects before they do,
    // including those of widgets created later.
    explicit StrayWindows(QWidget* own) : m_own(own) { qApp->installEventFilter(this); }
    ~StrayWindows() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The widget check has to come before the cast, which is valid for widgets only. The
        // test's own window is left out because it is meant to show.
        if (event->type() == QEvent::Show && watched->isWidgetType() && watched != m_own &&
            static_cast<QWidget*>(watched)->isWindow())
            shown << QString::fromLatin1(watched->metaObject()->className());
        // Lets the event through: true would swallow it and change the very behaviour being
        // watched.
        return false;
    }

private:
    // Used for comparison only and not owned.
    QWidget* m_own;
};

// The stored acceptance of the terms.
struct Terms {
    // What the page reads when it asks; storing the acceptance turns it true.
    bool accepted = false;
    // Counts the writes, so a test can tell one from several.
    int stored = 0;
};

class OnboardingPageTest : public AccountTest {
protected:
    // Registers fakes for reading and storing the acceptance, both working on the caller's
    // `terms`. They keep a bare pointer, so a test that opens a page per round calls this again
    // with that round's struct before opening it.
    void useTerms(Terms* terms) {
        // The base class gets a null repository, which is never reached because call() is
        // replaced.
        struct Get : super_domain::GetOnboardingUseCase {
            Terms* terms;
            explicit Get(Terms* t) : GetOnboardingUseCase(nullptr), terms(t) {}
            QCoro::Task<bool> call() override { co_return terms->accepted; }
        };
        struct Set : super_domain::SetOnboardingUseCase {
            Terms* terms;
            explicit Set(Terms* t) : SetOnboardingUseCase(nullptr), terms(t) {}
            QCoro::Task<> call() override {
                terms->accepted = true;
                ++terms->stored;
                co_return;
            }
        };
        auto& locator = common::ServiceLocator::instance();
        locator.registerSingleton<super_domain::GetOnboardingUseCase>(std::make_shared<Get>(terms));
        locator.registerSingleton<super_domain::SetOnboardingUseCase>(std::make_shared<Set>(terms));
    }
    OnboardingPage* open(int width) {
        openWindow(width);
        auto* page = new OnboardingPage;
        shared::AppRouter::pushSlideRightAny(page, {.pageName = "onboarding"});
        settle();
        return page;
    }
    // Needs a page that still shows the check box: once the terms are accepted termsCheckBox() is
    // null and there is no row to give.
    static QWidget* firstRow(OnboardingPage* page) {
        return static_cast<shared::CheckBoxWidget*>(page->termsCheckBox())->rows().first();
    }
};

// Made in the window, the page picks its layout from the window's width,
// builds only that one and lays nothing out until it is shown: then each part
// once, at the page's size.
TEST_F(OnboardingPageTest, MadeInTheWindowThePageIsLaidOutOnlyWhenShown) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        SCOPED_TRACE(width);
        Terms terms;
        useTerms(&terms);
        shared::Navigator* navigator = openWindow(width);
        // Created after the window is shown and before the page is built, so it watches the
        // construction itself.
        StrayWindows strays(m_window.get());
        // With the navigator as parent the page can tell its width at once: 420 gives the phone
        // layout and 1200 the desktop one.
        auto* page = new OnboardingPage(navigator);
        EXPECT_TRUE(strays.shown.isEmpty()) << strays.shown.join(", ").toStdString();
        const bool desktop = width >= 900;
        EXPECT_EQ(page->isDesktop(), desktop);
        // Only the layout shown is built; the other waits for the breakpoint.
        EXPECT_EQ(page->findChildren<DesktopWelcomeView*>().size(), desktop ? 1 : 0);
        EXPECT_EQ(page->findChildren<shared::SelectLanguageButtonWidget*>().size(), desktop ? 0 : 1);
        // The parts whose layout has placed its items, by class and size.
        const auto laidOut = [page] {
            QStringList done;
            for (QWidget* part : page->findChildren<QWidget*>()) {
                const QLayout* layout = part->layout();
                // A layout's rectangle stays empty until it has placed its items, so a filled one
                // marks a part as laid out.
                if (layout && !layout->geometry().isEmpty())
                    done << QStringLiteral("%1 %2x%3")
                                .arg(QString::fromLatin1(part->metaObject()->className()))
                                .arg(layout->geometry().width())
                                .arg(layout->geometry().height());
            }
            return done;
        };
        // Comparing the lists, not just their sizes, makes a failure print which parts were laid
        // out too early.
        EXPECT_EQ(laidOut(), QStringList()) << "nothing is laid out before the page is shown";

        shared::AppRouter::pushSlideRightAny(page, {.pageName = "onboarding"});
        settle();
        EXPECT_FALSE(laidOut().isEmpty());
        // The height is the default of openWindow().
        EXPECT_EQ(page->size(), QSize(width, 800));
        EXPECT_TRUE(page->startButton()->isVisible());
    }
}

TEST_F(OnboardingPageTest, TermsGateTheStartInBothLayouts) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        Terms terms;
        useTerms(&terms);
        auto* page = open(width);
        ASSERT_NE(page->termsCheckBox(), nullptr);
        EXPECT_FALSE(page->canStart());
        saveScreenshot(m_window.get(), width < 900 ? "account_onboarding_phone" : "account_onboarding_desktop");

        // A tick enables the start, an untick disables it again.
        click(firstRow(page));
        EXPECT_TRUE(page->canStart());
        click(firstRow(page));  // a check box row has no press burst
        EXPECT_FALSE(page->canStart());
        click(firstRow(page));
        ASSERT_TRUE(page->canStart());

        // A ButtonWidget takes its presses through the wrapper inside it; any other kind of start
        // button is clicked itself.
        if (auto* button = qobject_cast<shared::ButtonWidget*>(page->startButton()))
            click(button->bouncing());
        else
            click(page->startButton());
        EXPECT_TRUE(waitFor([&] { return m_navigator->routeNames().size() == 2; }));
        settle();
        // One write in all, although the box was clicked three times: ticking alone does not store
        // the acceptance.
        EXPECT_EQ(terms.stored, 1);
        EXPECT_EQ(m_navigator->routeNames(), (QStringList{"onboarding", "sign_in"}));
        // Back from the sign-in page: the same page in the same state.
        m_navigator->pop();
        ASSERT_TRUE(waitFor([&] { return m_navigator->depth() == 1; }));
        // The page stayed in the navigator beneath the sign-in page, so its tick is still there.
        EXPECT_TRUE(page->canStart());
        m_navigator->pop();
        EXPECT_TRUE(waitFor([&] { return m_navigator->depth() == 0; }));
    }
}

TEST_F(OnboardingPageTest, AcceptedTermsShowNoCheckBox) {
    Terms terms{.accepted = true};
    useTerms(&terms);
    auto* page = open(kPhoneWidth);
    // The stored acceptance is read by a coroutine, so the box may go only after the page has
    // opened.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->termsCheckBox() == nullptr; }));
    EXPECT_TRUE(page->canStart());
}

// The phone layout's logo is a third of the page's width, also after a resize.
TEST_F(OnboardingPageTest, ThePhoneLogoIsAThirdOfThePageWidth) {
    Terms terms;
    useTerms(&terms);
    auto* page = open(kPhoneWidth);
    ASSERT_NE(page->logo(), nullptr);
    // At the phone width this is 420 / 3 = 140; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(page->logo()->sizeHint().width(), page->width() / 3.0, 2.0);
    m_window->resize(600, 800);
    // No layout ties the navigator to the window, so it has to be resized by hand as well.
    m_navigator->setGeometry(0, 0, 600, 800);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->width() == 600; }));
    // 600 is still below the breakpoint of 900, so the phone layout stays and its logo grows to
    // 600 / 3 = 200.
    EXPECT_NEAR(page->logo()->sizeHint().width(), 200.0, 2.0);
}

// The words a check-box row shows, its marked parts included.
QString rowText(QWidget* row) {
    // The row must hold a rich text; its parts are joined because links and plain words are kept
    // apart.
    QString text;
    for (const auto& part : row->findChild<shared::CustomRichTextWidget*>()->parts()) text += part.text;
    return text;
}

// A new language, the stored acceptance and the breakpoint change the page in
// place: the same widgets stay, with the tick and the focus a person gave them.
TEST_F(OnboardingPageTest, TheLanguageTheBreakpointAndTheStoredAcceptanceChangeThePageInPlace) {
    Terms terms;
    useTerms(&terms);
    auto* page = open(kPhoneWidth);
    // This pointer and those taken below are compared later: equal addresses show that a widget
    // was kept and not rebuilt.
    QWidget* checkBox = page->termsCheckBox();
    ASSERT_NE(checkBox, nullptr);
    QWidget* row = firstRow(page);
    click(row);
    ASSERT_TRUE(page->canStart());
    // The click gave the row the focus as well as the tick, and both have to survive the changes
    // below.
    ASSERT_TRUE(row->hasFocus());
    QWidget* language = page->languageButton();
    QWidget* next = page->startButton();
    QWidget* pitch = page->pitch();
    const QString englishTerms = rowText(row);
    const QString englishPitch = static_cast<QLabel*>(pitch)->text();
    const auto resizeTo = [&](int width) {
        // A new watcher for each resize, so windows counted for one do not show up in the next.
        StrayWindows strays(m_window.get());
        m_window->resize(width, 800);
        m_navigator->setGeometry(0, 0, width, 800);
        ASSERT_TRUE(waitFor([&] { return page->width() == width; }));
        EXPECT_TRUE(strays.shown.isEmpty())
            << "the layout built for the breakpoint shows in the page, not " << strays.shown.join(", ").toStdString();
    };
    // Run after each change: same box, same row, and the focus and tick still in place.
    const auto keptAsTheyWere = [&] {
        EXPECT_EQ(page->termsCheckBox(), checkBox);
        EXPECT_EQ(firstRow(page), row);
        EXPECT_TRUE(row->hasFocus());
        EXPECT_TRUE(page->canStart()) << "the tick stays";
    };

    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    // Checked straight after setLocale with no event loop in between, so the page has to update
    // its texts at once.
    EXPECT_EQ(static_cast<shared::SelectLanguageButtonWidget*>(language)->shownText(), "RO");
    // Two checks on the pitch: it differs from the English text, and it is the right one. The
    // second alone would also pass if the translation were missing and both languages gave the
    // same words.
    EXPECT_NE(static_cast<QLabel*>(pitch)->text(), englishPitch);
    EXPECT_EQ(static_cast<QLabel*>(pitch)->text(), shared::tr(QStringLiteral("app_description")));
    EXPECT_NE(rowText(row), englishTerms);
    EXPECT_EQ(static_cast<shared::ButtonWidget*>(next)->shownText(), shared::tr(QStringLiteral("next")));
    keptAsTheyWere();

    resizeTo(kDesktopWidth);
    ASSERT_TRUE(page->isDesktop());
    // The desktop layout has a start button of its own, and the phone's is hidden but kept. The
    // check box is shared, so the same one must now be visible in the other layout.
    EXPECT_NE(page->startButton(), next);
    EXPECT_TRUE(checkBox->isVisible());
    EXPECT_TRUE(page->startButton()->isVisible());
    EXPECT_FALSE(next->isVisible());
    EXPECT_TRUE(page->isAncestorOf(checkBox) && checkBox->isVisibleTo(page));
    QStringList shown;
    for (auto* label : page->findChildren<QLabel*>())
        if (label->isVisible()) shown << label->text();
    EXPECT_TRUE(shown.contains(shared::tr(QStringLiteral("app_description"))));
    EXPECT_TRUE(shown.contains(shared::tr(QStringLiteral("log_in")))) << shown.join(" | ").toStdString();
    // The start shows its new words whole.
    auto* startText = page->startButton()->findChild<QLabel*>();
    ASSERT_NE(startText, nullptr);
    // The button gets its final width when the event loop runs the layout, so this waits until the
    // label is at least as wide as its text needs.
    ASSERT_TRUE(waitFor([&] { return startText->width() >= startText->sizeHint().width(); }))
        << startText->width() << " < " << startText->sizeHint().width();
    keptAsTheyWere();

    resizeTo(kPhoneWidth);
    ASSERT_FALSE(page->isDesktop());
    // Going back finds the phone's earlier widgets again, which shows that the layout was hidden
    // and not built anew.
    EXPECT_EQ(page->languageButton(), language);
    EXPECT_EQ(page->startButton(), next);
    EXPECT_EQ(page->pitch(), pitch);
    EXPECT_TRUE(next->isVisible());
    keptAsTheyWere();

    // Accepted on this device: the check box goes, the start stays open.
    row->clearFocus();
    click(row);  // untick: only the stored acceptance opens the start now
    ASSERT_FALSE(page->canStart());
    // Sets the controller's value directly, as if the acceptance had been read from the device.
    // The checks below follow without a wait.
    page->controller()->termsAccepted.set(true);
    EXPECT_EQ(page->termsCheckBox(), nullptr);
    // The old pointer is still used here, so the page may hide the box but must not delete it on
    // the spot.
    EXPECT_FALSE(checkBox->isVisible());
    EXPECT_TRUE(page->canStart());
    // canStart() is the page's own answer; this checks that the button itself was enabled too.
    EXPECT_TRUE(static_cast<shared::ButtonWidget*>(next)->args().enabled);
    EXPECT_EQ(page->startButton(), next);
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

// The welcome page and its language sheet in Romanian, in both layouts:
// nothing cut off or overlapping, every text a word of the language.
TEST_F(OnboardingPageTest, TheWelcomePageAndItsLanguageSheetInRomanianAreTidy) {
    shared::Controllers::put(std::make_unique<shared::MainSuperAppController>(), {}, true);
    // Runs the coroutine to its end before any page is opened, so the page does not meet
    // dependencies that are still being set up.
    testing_support::await(RootBinding::dependencies());
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    // Restores English on every way out, including an ASSERT that ends the test early.
    const auto english =
        qScopeGuard([] { shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); });
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        SCOPED_TRACE(width);
        const QString layout = width < 900 ? QStringLiteral("phone") : QStringLiteral("desktop");
        Terms terms;
        useTerms(&terms);
        auto* page = open(width);
        layout_checks::expectTidy(page);
        // The ticked box is a second state to check, with the start enabled.
        click(firstRow(page));
        settle();
        layout_checks::expectTidy(page);
        saveScreenshot(m_window.get(), QStringLiteral("account_onboarding_ro_") + layout);

        if (page->isDesktop()) continue;  // the desktop's language button is the sign-in page's
        auto* button = qobject_cast<shared::SelectLanguageButtonWidget*>(page->languageButton());
        ASSERT_NE(button, nullptr);
        click(button->tapTarget());
        shared::LanguageSheet* sheet = nullptr;
        // The lambda also stores the sheet it finds. The null test comes first, so isVisible() is
        // not called before there is a sheet.
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return (sheet = m_window->findChild<shared::LanguageSheet*>()) && sheet->isVisible(); }));
        settle();
        layout_checks::expectTidy(sheet);
        saveScreenshot(m_window.get(), QStringLiteral("language_sheet_ro_") + layout);
        // The sheet object must be gone, not just hidden, before the test moves on to another
        // window.
        QTest::keyClick(sheet, Qt::Key_Escape);
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return !m_window->findChild<shared::LanguageSheet*>(); }));
    }
}

// Tab walks the parts in the order they are drawn, in both layouts.
TEST_F(OnboardingPageTest, TabFollowsTheDrawnOrder) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        SCOPED_TRACE(width);
        Terms terms;
        useTerms(&terms);
        auto* page = open(width);
        click(firstRow(page));  // ticked: the start takes the focus too
        testing_support::flushEvents();
        // The expected order is the language button, the check-box row and the start on the phone,
        // and the row and the start on the desktop.
        QList<QWidget*> expected;
        if (!page->isDesktop()) expected << page->languageButton()->findChild<shared::BouncingWidget*>();
        expected << firstRow(page);
        auto* start = page->startButton();
        expected << (qobject_cast<shared::ButtonWidget*>(start) ? static_cast<shared::ButtonWidget*>(start)->bouncing()
                                                                : start);
        // Drops a part whose press wrapper was not found. The next check then makes sure that at
        // least one Tab step is left to test.
        expected.removeAll(nullptr);
        ASSERT_GE(expected.size(), 2);
        expected.first()->setFocus(Qt::TabFocusReason);
        // Focus may arrive only with the event loop, and the first Tab has to start from a known
        // widget.
        ASSERT_TRUE(waitFor([&] { return expected.first()->hasFocus(); }));
        for (qsizetype i = 1; i < expected.size(); ++i) {
            // The key goes to whichever widget has the focus now, so each step continues from
            // where the last one really ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), expected.at(i))
                << "step " << i << ": " << QApplication::focusWidget()->metaObject()->className();
        }
    }
}

// The language button opens the language sheet; the chosen language is
// stored for the device and the page's texts follow it.
TEST_F(OnboardingPageTest, TheLanguageSheetSwitchesAndStoresTheLanguage) {
    Terms terms;
    useTerms(&terms);
    // Records the codes it is given and stores nothing on the device.
    struct Store : super_domain::SetLanguageUseCase {
        QStringList codes;
        Store() : SetLanguageUseCase(nullptr) {}
        QCoro::Task<> call(super_domain::SetLanguageParams params) override {
            codes << params.code;
            co_return;
        }
    };
    // Kept by the test as well as by the locator, so the recorded codes can be read later. It is
    // registered before the root dependencies and the page are set up.
    auto store = std::make_shared<Store>();
    common::ServiceLocator::instance().registerSingleton<super_domain::SetLanguageUseCase>(store);
    shared::Controllers::put(std::make_unique<shared::MainSuperAppController>(), {}, true);
    testing_support::await(RootBinding::dependencies());

    auto* page = open(kPhoneWidth);
    auto* button = qobject_cast<shared::SelectLanguageButtonWidget*>(page->languageButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->shownText(), "EN");
    // The press wrapper is inside the button, so the click goes to its tap target.
    click(button->tapTarget());
    shared::LanguageSheet* sheet = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return (sheet = m_window->findChild<shared::LanguageSheet*>()) && sheet->isVisible(); }));
    // The sheet opens with the current language marked.
    EXPECT_TRUE(sheet->isMarked(QStringLiteral("en")));
    settle();
    click(sheet->rows().at(1));  // Romanian

    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !store->codes.isEmpty(); }));
    // Exactly one code: a choice is stored once.
    EXPECT_EQ(store->codes, QStringList{"ro"});
    EXPECT_EQ(shared::Translations::instance().locale().value(), "ro");
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        // The button is asked for again on each try, so the check does not depend on the page
        // keeping the same one.
        auto* shown = qobject_cast<shared::SelectLanguageButtonWidget*>(page->languageButton());
        return shown && shown->shownText() == "RO";
    }));
    // The cast relies on the phone layout, whose start is a ButtonWidget.
    EXPECT_NE(static_cast<shared::ButtonWidget*>(page->startButton())->shownText(), "Next");
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

}  // namespace
