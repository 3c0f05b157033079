#include "account_fixture.h"
#include "presentation/account/onboarding_page.h"
#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/sign_in_page.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_module.h"
#include "shared/widgets/language/language_selection.h"
#include "super_domain/usecases/settings_use_cases.h"

using namespace account_test;
using namespace presentation;

namespace {

// The stored acceptance of the terms.
struct Terms {
    bool accepted = false;
    int stored = 0;
};

class OnboardingPageTest : public AccountTest {
protected:
    void useTerms(Terms* terms) {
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
    static QWidget* firstRow(OnboardingPage* page) {
        return static_cast<shared::CheckBoxWidget*>(page->termsCheckBox())->rows().first();
    }
};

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

        if (auto* button = qobject_cast<shared::ButtonWidget*>(page->startButton()))
            click(button->bouncing());
        else
            click(page->startButton());
        EXPECT_TRUE(waitFor([&] { return m_navigator->routeNames().size() == 2; }));
        settle();
        EXPECT_EQ(terms.stored, 1);
        EXPECT_EQ(m_navigator->routeNames(), (QStringList{"onboarding", "sign_in"}));
        // Back from the sign-in page: the same page in the same state.
        m_navigator->pop();
        ASSERT_TRUE(waitFor([&] { return m_navigator->depth() == 1; }));
        EXPECT_TRUE(page->canStart());
        m_navigator->pop();
        EXPECT_TRUE(waitFor([&] { return m_navigator->depth() == 0; }));
    }
}

TEST_F(OnboardingPageTest, AcceptedTermsShowNoCheckBox) {
    Terms terms{.accepted = true};
    useTerms(&terms);
    auto* page = open(kPhoneWidth);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->termsCheckBox() == nullptr; }));
    EXPECT_TRUE(page->canStart());
}

// The phone layout's logo is a third of the page's width, also after a resize.
TEST_F(OnboardingPageTest, ThePhoneLogoIsAThirdOfThePageWidth) {
    Terms terms;
    useTerms(&terms);
    auto* page = open(kPhoneWidth);
    ASSERT_NE(page->logo(), nullptr);
    EXPECT_NEAR(page->logo()->sizeHint().width(), page->width() / 3.0, 2.0);
    m_window->resize(600, 800);
    m_navigator->setGeometry(0, 0, 600, 800);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->width() == 600; }));
    EXPECT_NEAR(page->logo()->sizeHint().width(), 200.0, 2.0);
}

// The language button opens the language sheet; the chosen language is
// stored for the device and the page's texts follow it.
TEST_F(OnboardingPageTest, TheLanguageSheetSwitchesAndStoresTheLanguage) {
    Terms terms;
    useTerms(&terms);
    struct Store : super_domain::SetLanguageUseCase {
        QStringList codes;
        Store() : SetLanguageUseCase(nullptr) {}
        QCoro::Task<> call(super_domain::SetLanguageParams params) override {
            codes << params.code;
            co_return;
        }
    };
    auto store = std::make_shared<Store>();
    common::ServiceLocator::instance().registerSingleton<super_domain::SetLanguageUseCase>(store);
    shared::Controllers::put(std::make_unique<shared::MainSuperAppController>(), {}, true);
    testing_support::await(RootBinding::dependencies());

    auto* page = open(kPhoneWidth);
    auto* button = qobject_cast<shared::SelectLanguageButtonWidget*>(page->languageButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->shownText(), "EN");
    click(button->tapTarget());
    shared::LanguageSheet* sheet = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return (sheet = m_window->findChild<shared::LanguageSheet*>()) && sheet->isVisible(); }));
    EXPECT_TRUE(sheet->isMarked(QStringLiteral("en")));
    settle();
    click(sheet->rows().at(1));  // Romanian

    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !store->codes.isEmpty(); }));
    EXPECT_EQ(store->codes, QStringList{"ro"});
    EXPECT_EQ(shared::Translations::instance().locale().value(), "ro");
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        auto* shown = qobject_cast<shared::SelectLanguageButtonWidget*>(page->languageButton());
        return shown && shown->shownText() == "RO";
    }));
    EXPECT_NE(static_cast<shared::ButtonWidget*>(page->startButton())->shownText(), "Next");
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

}  // namespace
