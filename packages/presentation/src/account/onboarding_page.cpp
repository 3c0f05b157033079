#include "presentation/account/onboarding_page.h"

#include <QLabel>
#include <QResizeEvent>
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

OnboardingPage::OnboardingPage(QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<OnboardingController>(); }) {
    initState();
    m_terms.items.append(CheckBoxViewItem{.title = QStringLiteral("terms_conditions_description"),
                                          .checkedIcon = AppIcons::squareBrandCheckedIcon()});
    column(this);
    auto* holder = new BindingHolder(this);
    holder->keep(controller()->termsAccepted.listen([this](const bool&) { build(); }, this));
    holder->keep(Translations::instance().locale().listen([this](const QString&) { build(); }, this));
    build();
    common::detach(controller()->loadTermsAccepted(), QStringLiteral("read the terms acceptance"));
}

OnboardingPage::~OnboardingPage() { dispose(); }

void OnboardingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isDesktopLayout(this) != m_desktop) {
        build();
        return;
    }
    // The phone layout's logo is a third of the page's width.
    if (m_logo) m_logo->setIcon(AppIcons::logoMark({.width = width() / 3.0}));
}

void OnboardingPage::build() {
    m_desktop = isDesktopLayout(this);
    if (m_body) m_body->deleteLater();
    const auto openLink = [](int index) {
        const bool cookies = index == 0;
        common::detach(MainAppRouter::openWebViewPage(
                           cookies ? SignInLinks::cookiesUrl() : SignInLinks::privacyPolicyUrl(),
                           shared::tr(cookies ? QStringLiteral("cookies_notice") : QStringLiteral("privacy_policy"))),
                       QStringLiteral("open a web page"));
    };
    m_checkBox = nullptr;
    if (!controller()->termsAccepted())
        m_checkBox =
            new CheckBoxWidget(&m_terms, {.onChanged = [this](bool) { refreshStart(); }, .onLinkTap = openLink});

    if (m_desktop) {
        auto* view = new DesktopWelcomeView(m_checkBox, canStart(), [this] { start(); });
        m_start = view->startButton();
        m_language = nullptr;
        m_logo = nullptr;
        m_body = view;
    } else {
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        const int margin = qRound(units::w(24));
        layout->setContentsMargins(margin, margin, margin, margin);
        auto* language = new shared::SelectLanguageButtonWidget(interfaceLanguage(), [] { openLanguageSheet(); });
        m_language = language;
        layout->addWidget(language, 0, Qt::AlignRight);
        layout->addStretch(1);
        m_logo = new shared::VectorIconWidget(AppIcons::logoMark({.width = width() / 3.0}));
        layout->addWidget(m_logo, 0, Qt::AlignHCenter);
        layout->addSpacing(qRound(units::h(24)));
        auto* pitch = new QLabel(shared::tr(QStringLiteral("app_description")));
        pitch->setWordWrap(true);
        pitch->setAlignment(Qt::AlignHCenter);
        TextStyles::black.style({.color = AppColors::foreground.s1, .size = 36}).applyTo(pitch);
        layout->addWidget(pitch);
        layout->addStretch(1);
        if (m_checkBox) layout->addWidget(m_checkBox);
        auto* next =
            new ButtonWidget({.onPressed = [this] { start(); }, .text = QStringLiteral("next"), .enabled = canStart()});
        m_start = next;
        layout->addWidget(next);
        m_body = body;
    }
    layout()->addWidget(m_body);
}

void OnboardingPage::refreshStart() {
    if (auto* view = qobject_cast<DesktopWelcomeView*>(m_body.data())) {
        view->setCanStart(canStart());
    } else if (auto* next = qobject_cast<ButtonWidget*>(m_start.data())) {
        auto args = next->args();
        args.enabled = canStart();
        next->setArgs(args);
    }
}

void OnboardingPage::start() {
    if (!canStart()) return;
    controller()->acceptTerms();
    common::detach(MainAppRouter::openSignInPage(), QStringLiteral("open the sign-in page"));
}

}  // namespace presentation
