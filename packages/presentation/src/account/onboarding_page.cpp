#include "presentation/account/onboarding_page.h"

#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/logger.h"
#include "presentation/account/account_widgets.h"
#include "presentation/account/main_app_router.h"
#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "presentation/sign_in/sign_in_links.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/language/language_selection.h"

namespace presentation {

using namespace shared;

namespace {

// A holder for the terms check box in one of the layouts.
QWidget* termsSlot() {
    auto* slot = new QWidget;
    column(slot);
    return slot;
}

}  // namespace

OnboardingPage::OnboardingPage(QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<OnboardingController>(); }) {
    initState();
    m_terms.items.append(CheckBoxViewItem{.title = QStringLiteral("terms_conditions_description"),
                                          .checkedIcon = AppIcons::squareBrandCheckedIcon()});
    m_stack = new QStackedWidget(this);
    column(this)->addWidget(m_stack);
    // Both layouts join the stack while they are empty, the one shown first:
    // a stack lays out what it shows, and asks every page it holds for its
    // size. Each layout is built the first time it is shown, so that the
    // page is laid out once, at its size, with only what it shows.
    m_desktop = isDesktopLayout(this);
    m_phone = new QWidget;
    m_desktopHolder = new QWidget;
    m_stack->addWidget(m_desktop ? m_desktopHolder : m_phone);
    m_stack->addWidget(m_desktop ? m_phone : m_desktopHolder);
    // The one terms check box; it moves to the slot of the layout shown.
    const auto openLink = [](int index) {
        const bool cookies = index == 0;
        common::detach(MainAppRouter::openWebViewPage(
                           cookies ? SignInLinks::cookiesUrl() : SignInLinks::privacyPolicyUrl(),
                           shared::tr(cookies ? QStringLiteral("cookies_notice") : QStringLiteral("privacy_policy"))),
                       QStringLiteral("open a web page"));
    };
    m_checkBox = new CheckBoxWidget(&m_terms, {.onChanged = [this](bool) { refreshStart(); }, .onLinkTap = openLink});
    m_checkBox->setObjectName(QStringLiteral("terms_check_box"));
    applyLayout();
    shared::bind<bool>(controller()->termsAccepted, this, [this](const bool&) { syncTerms(); });
    shared::onLanguage(this, [this] { retranslate(); });
    common::detach(controller()->loadTermsAccepted(), QStringLiteral("read the terms acceptance"));
}

OnboardingPage::~OnboardingPage() { dispose(); }

void OnboardingPage::buildPhone() {
    QWidget* body = m_phone;
    auto* layout = column(body);
    const int margin = qRound(units::w(24));
    layout->setContentsMargins(margin, margin, margin, margin);
    m_language = new shared::SelectLanguageButtonWidget(
        interfaceLanguage(), [] { openLanguageSheet(); }, body);
    layout->addWidget(m_language, 0, Qt::AlignRight);
    layout->addStretch(1);
    m_logo = new shared::VectorIconWidget(AppIcons::logoMark({.width = width() / 3.0}), body);
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);
    layout->addSpacing(qRound(units::h(24)));
    m_pitch = new QLabel(shared::tr(QStringLiteral("app_description")), body);
    m_pitch->setWordWrap(true);
    m_pitch->setAlignment(Qt::AlignHCenter);
    TextStyles::black.style({.color = AppColors::foreground.s1, .size = 36}).applyTo(m_pitch);
    layout->addWidget(m_pitch);
    layout->addStretch(1);
    m_phoneTermsSlot = termsSlot();
    layout->addWidget(m_phoneTermsSlot);
    m_phoneTermsSlot->setVisible(!controller()->termsAccepted());
    m_next = new ButtonWidget({.onPressed = [this] { start(); }, .text = QStringLiteral("next"), .enabled = canStart()},
                              body);
    layout->addWidget(m_next);
}

void OnboardingPage::buildDesktop() {
    m_desktopTermsSlot = termsSlot();
    m_desktopView = new DesktopWelcomeView(
        m_desktopTermsSlot, canStart(), [this] { start(); }, m_desktopHolder);
    column(m_desktopHolder)->addWidget(m_desktopView);
    // Shown or hidden once it is in the view: a widget without a parent would show as a window.
    m_desktopTermsSlot->setVisible(!controller()->termsAccepted());
}

QWidget* OnboardingPage::termsCheckBox() const { return controller()->termsAccepted() ? nullptr : m_checkBox; }

QWidget* OnboardingPage::startButton() const {
    return m_desktop ? m_desktopView->startButton() : static_cast<QWidget*>(m_next);
}

QWidget* OnboardingPage::languageButton() const { return m_desktop ? nullptr : m_language; }

QWidget* OnboardingPage::logo() const { return m_desktop ? nullptr : m_logo; }

QWidget* OnboardingPage::pitch() const { return m_desktop ? nullptr : m_pitch; }

void OnboardingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isDesktopLayout(this) != m_desktop) {
        m_desktop = !m_desktop;
        applyLayout();
    }
    // The phone layout's logo is a third of the page's width.
    if (m_logo) m_logo->setIcon(AppIcons::logoMark({.width = width() / 3.0}));
}

void OnboardingPage::applyLayout() {
    if (m_desktop && !m_desktopView) buildDesktop();
    if (!m_desktop && !m_next) buildPhone();
    // The one check box moves to the layout shown, with its tick and its focus.
    QWidget* slot = m_desktop ? m_desktopTermsSlot : m_phoneTermsSlot;
    if (m_checkBox->parentWidget() != slot) {
        const bool focused = m_checkBox->isAncestorOf(QApplication::focusWidget());
        QWidget* focusedRow = focused ? QApplication::focusWidget() : nullptr;
        slot->layout()->addWidget(m_checkBox);
        if (focusedRow) focusedRow->setFocus(Qt::OtherFocusReason);
    }
    m_stack->setCurrentWidget(m_desktop ? m_desktopHolder : m_phone);
}

void OnboardingPage::syncTerms() {
    // Accepted on this device before: nothing to tick.
    const bool accepted = controller()->termsAccepted();
    // Showing a part lays it out: only a change is applied.
    for (QWidget* slot : {m_phoneTermsSlot, m_desktopTermsSlot})
        if (slot && slot->isHidden() != accepted) slot->setVisible(!accepted);
    refreshStart();
}

void OnboardingPage::retranslate() {
    m_checkBox->refresh();
    if (!m_next) return;  // the phone layout is not built yet
    m_language->setLanguage(interfaceLanguage());
    m_pitch->setText(shared::tr(QStringLiteral("app_description")));
    // A button reads its translation key again when its arguments are set.
    m_next->setArgs(m_next->args());
}

void OnboardingPage::refreshStart() {
    if (m_desktopView) m_desktopView->setCanStart(canStart());
    if (!m_next || m_next->args().enabled == canStart()) return;
    auto args = m_next->args();
    args.enabled = canStart();
    m_next->setArgs(args);
}

void OnboardingPage::start() {
    if (!canStart()) return;
    controller()->acceptTerms();
    common::detach(MainAppRouter::openSignInPage(), QStringLiteral("open the sign-in page"));
}

}  // namespace presentation
