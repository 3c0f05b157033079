#include "presentation/sign_in/sign_in_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/logger.h"
#include "presentation/account/main_app_router.h"
#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/organization_field.h"
#include "presentation/sign_in/otp_sign_in_page.h"
#include "presentation/sign_in/sign_in_links.h"
#include "presentation/sign_in/social_auth_section_widget.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/base_page.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"
#include "shared/widgets/language/language_selection.h"

namespace presentation {

namespace units = shared::units;

using shared::AppColors;
using shared::AuthMethodType;
using shared::TextStyles;

namespace {

constexpr int kDesktopWidth = 900;
constexpr int kSideBySideWidth = 728;

const QStringList kLoadingIds = {QStringLiteral("login"), QStringLiteral("getOrganizations"),
                                 QStringLiteral("getSharableLink"), QStringLiteral("getProfile"),
                                 QStringLiteral("requestSignInOtpPendingId")};
const QStringList kOverlayIds = {QStringLiteral("initGoogleAuth"),
                                 QStringLiteral("googleSignIn"),
                                 QStringLiteral("entraSignIn"),
                                 QStringLiteral("initEntraIdAuth"),
                                 QStringLiteral("initAppleAuth"),
                                 QStringLiteral("initPasskeyAuth"),
                                 QStringLiteral("requestSignInLinkPendingId"),
                                 QStringLiteral("getAuthMethods")};

QLabel* text(const QString& t, const shared::TextStyle& style, QWidget* parent) {
    auto* l = new QLabel(t, parent);
    style.applyTo(l);
    l->setWordWrap(true);
    return l;
}

// The language button: the interface language, opening the language sheet.
QWidget* languageButton(QWidget* parent) {
    return new shared::SelectLanguageButtonWidget(
        interfaceLanguage(), [] { openLanguageSheet(); }, parent);
}

}  // namespace

SignInPage::SignInPage(SignInPageArgs args, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<SignInController>(); }), m_args(std::move(args)) {
    initState();
    auto* c = controller();
    c->initItems(m_args.email);
    // Redirect and QR sign-ins sync the profile in the controller; what is left is the workspace.
    c->onSignedIn = [] { common::detach(MainAppRouter::openSuperMainPage(), QStringLiteral("open the workspace")); };

    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_page = new shared::BasePage({.body = [holder](QWidget*) { return holder; },
                                   .pendingIds = kOverlayIds,
                                   .backgroundColor = AppColors::surface.s1,
                                   .bodyColor = AppColors::surface.s1},
                                  this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    m_body = holder;

    // Changes that come together rebuild the body once, on the next turn of the loop.
    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(0);
    connect(&m_rebuildTimer, &QTimer::timeout, this, [this] { rebuild(); });
    const auto queue = [this] { m_rebuildTimer.start(); };
    auto* bindings = new shared::BindingHolder(this);
    bindings->keep(c->organizations.listen([queue](const QList<SignInOrganization>&) { queue(); }, this));
    bindings->keep(c->authMethods.listen([queue](const std::optional<QList<AuthMethodType>>&) { queue(); }, this));
    bindings->keep(c->fields.listen([this](const int&) { refreshFields(); }, this));
    // A new interface language redraws the page in it.
    bindings->keep(shared::Translations::instance().locale().listen([queue](const QString&) { queue(); }, this));
    auto loading = std::make_shared<bool>(isLoading());
    bindings->keep(c->pendingIds.listen(
        [this, queue, loading](const QList<QString>&) {
            if (isLoading() == *loading) return;
            *loading = isLoading();
            queue();
        },
        this));

    m_desktop = width() >= kDesktopWidth;
    rebuild();
    if (m_args.email) c->findOrganizations(m_args.domainName);
}

SignInPage::~SignInPage() {
    delete m_qr;  // cancels its session while the controller still exists
    dispose();
}

bool SignInPage::allowFormMethod() const {
    const auto& methods = controller()->authMethods.value();
    return methods && methods->contains(AuthMethodType::form);
}

bool SignInPage::isLoading() const { return controller()->containPendingKeys(kLoadingIds); }

QString SignInPage::domainName() const {
    const auto selected = controller()->selectedOrganization();
    return selected ? selected->domainName : QString();
}

bool SignInPage::sideBySide() const { return width() / 2 - int(units::w(80)) >= kSideBySideWidth; }

QString SignInPage::descriptionKey() const {
    if (!controller()->hasOrganizations()) return QStringLiteral("begin_journey_description");
    return allowFormMethod() ? QStringLiteral("log_in_desc") : QStringLiteral("select_sign_in_method");
}

void SignInPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = width() >= kDesktopWidth;
    // The desktop layout also changes when the QR view moves beside the form or under it.
    if (desktop != m_desktop || (desktop && sideBySide() != m_sideBySide)) {
        m_desktop = desktop;
        rebuild();
    }
}

void SignInPage::refreshFields() {
    if (m_emailField) m_emailField->refresh();
    if (m_passwordField) m_passwordField->refresh();
}

void SignInPage::rebuild() {
    const bool emailFocused = m_emailField && m_emailField->isFocused();
    const bool passwordFocused = m_passwordField && m_passwordField->isFocused();
    if (!m_desktop && m_qr) delete m_qr;  // leaving the desktop layout ends the QR session
    if (m_qr) m_qr->setParent(nullptr);
    auto* layout = m_body->layout();
    while (auto* item = layout->takeAt(0)) {
        if (auto* w = item->widget()) w->deleteLater(), w->hide();
        delete item;
    }
    m_emailField = m_passwordField = nullptr;
    m_next = nullptr;
    m_section = nullptr;
    m_organizationPicker = m_help = m_back = nullptr;
    layout->addWidget(buildBody());
    if (emailFocused && m_emailField) m_emailField->lineEdit()->setFocus();
    if (passwordFocused && m_passwordField) m_passwordField->lineEdit()->setFocus();
}

QWidget* SignInPage::buildBody() { return m_desktop ? desktopLayout() : phoneLayout(); }

QWidget* SignInPage::buildForm(QWidget* parent) {
    auto* c = controller();
    auto* form = new QWidget(parent);
    auto* col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(units::h(12)));

    m_emailField = new shared::EditTextRoundedWidget(
        &c->emailItem, {.onChanged = [this](const QString&, const std::optional<QString>&) { onEmailChanged(); }},
        form);
    m_emailField->setObjectName(QStringLiteral("email_field"));
    c->emailItem.onSubmitted = [this] { onEmailSubmitted(); };
    col->addWidget(m_emailField);

    if (c->hasOrganizations()) {
        if (m_desktop) {
            m_organizationPicker = new DesktopOrganizationField(
                c, c->emailItem.text.value_or(QString()), [this] { onOrganizationSelected(); }, form);
        } else {
            auto* item = new shared::SelectableRoundedItemViewItem<SignInOrganization>;
            item->labelKey = QStringLiteral("organizations");
            item->hintKey = QStringLiteral("choose_organization");
            const auto selected = c->selectedOrganization();
            if (selected) item->text = selected->name;
            item->value = selected;
            item->rightIcon = shared::AppIcons::chevronDown({.color = AppColors::grey.s500, .width = units::h(18)});
            auto* field = new shared::SelectableFieldWidget(
                item,
                [this] {
                    shared::hideKeyboard(this);
                    openOrganizationPickerSheet(controller(), [this] { onOrganizationSelected(); });
                },
                form);
            connect(field, &QObject::destroyed, [item] { delete item; });
            m_organizationPicker = field;
        }
        m_organizationPicker->setObjectName(QStringLiteral("organization_picker"));
        col->addWidget(m_organizationPicker);
    }

    if (allowFormMethod() && !m_codeMode) {
        m_passwordField = new shared::EditTextRoundedWidget(&c->passwordItem, {}, form);
        m_passwordField->setObjectName(QStringLiteral("password_field"));
        col->addWidget(m_passwordField);
    }
    return form;
}

QWidget* SignInPage::phoneLayout() {
    auto* c = controller();
    auto* root = new QWidget;
    auto* col = new QVBoxLayout(root);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* bar = new shared::SimpleNavBarWidget(
        {.backgroundColorNavBar = AppColors::surface.s1, .onPressBackButton = [this] { onBack(); }}, root);
    m_back = bar->backButton();
    col->addWidget(bar);

    auto* scroll = new QScrollArea(root);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* cc = new QVBoxLayout(content);
    cc->setContentsMargins(int(units::w(16)), 0, int(units::w(16)), int(units::h(16)));
    cc->setSpacing(int(units::h(16)));
    cc->addSpacing(qMax(0, height() / 10 - 56));
    cc->addWidget(new shared::HeaderTextWidget(
        {.titleKey = QStringLiteral("log_in"), .subtitleKey = descriptionKey(), .textAlign = Qt::AlignLeft}, content));
    cc->addWidget(buildForm(content));
    if (c->authMethods.value()) cc->addWidget(buildSection(content));
    cc->addStretch(1);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    col->addWidget(scroll, 1);

    auto* bottom = new QWidget(root);
    auto* bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(int(units::w(16)), int(units::h(8)), int(units::w(16)), int(units::h(16)));
    bl->setSpacing(int(units::h(12)));
    if (c->authMethods.value()) bl->addWidget(buildHelpLink(bottom));
    if (!c->hasOrganizations()) {
        m_next = new shared::ButtonWidget(
            {.onPressed = [this] { onFindOrganizations(); }, .text = QStringLiteral("next"), .loading = isLoading()},
            bottom);
        m_next->setObjectName(QStringLiteral("next_button"));
        bl->addWidget(m_next);
    }
    col->addWidget(bottom);
    return root;
}

QWidget* SignInPage::desktopLayout() {
    auto* c = controller();
    auto* root = new QWidget;
    auto* row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(DesktopAuthBrandPanel::withWebPages(root), 1);

    QWidget* right = nullptr;
    auto* rc = desktopSide(
        root, [this] { onBack(); }, &right, languageButton(nullptr));
    m_back = right->findChild<shared::AppNavBarBackButton*>();

    auto* scroll = new QScrollArea(right);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    const int halfWidth = width() / 2 - int(units::w(80));
    m_sideBySide = sideBySide();
    auto* arrangement = m_sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(content))
                                     : static_cast<QBoxLayout*>(new QVBoxLayout(content));
    arrangement->setContentsMargins(0, int(units::h(24)), 0, int(units::h(24)));
    arrangement->setSpacing(int(units::w(48)));
    arrangement->setAlignment(Qt::AlignCenter);

    auto* column = new QWidget(content);
    column->setMaximumWidth(420);
    column->setMinimumWidth(qMin(360, qMax(260, halfWidth)));
    auto* fc = new QVBoxLayout(column);
    fc->setContentsMargins(0, 0, 0, 0);
    fc->setSpacing(int(units::h(12)));
    fc->addWidget(text(shared::tr(QStringLiteral("log_in")),
                       TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 32}), column));
    fc->addWidget(text(shared::tr(descriptionKey()),
                       TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 15}), column));
    fc->addSpacing(int(units::h(8)));
    fc->addWidget(buildForm(column));
    if (c->authMethods.value()) fc->addWidget(buildSection(column));
    if (!c->hasOrganizations()) {
        m_next = new shared::ButtonWidget(
            {.onPressed = [this] { onFindOrganizations(); }, .text = QStringLiteral("next"), .loading = isLoading()},
            column);
        m_next->setObjectName(QStringLiteral("next_button"));
        fc->addSpacing(int(units::h(8)));
        fc->addWidget(m_next);
    }
    if (c->authMethods.value()) {
        fc->addSpacing(int(units::h(8)));
        fc->addWidget(buildHelpLink(column));
    }
    fc->addStretch(1);
    arrangement->addWidget(column, 0, Qt::AlignTop);

    const auto selected = c->selectedOrganization();
    const std::optional<QString> domain = selected ? std::optional(selected->domainName) : std::nullopt;
    if (!m_qr) {
        m_qr = new DesktopQrSignIn(domain, [this](const auth_domain::QrLoginResultEntity& result) {
            common::detach(controller()->onQrSignedIn(result), QStringLiteral("finish the QR sign-in"));
        });
        m_qr->setObjectName(QStringLiteral("qr_sign_in"));
    }
    m_qr->setDomainName(domain);
    m_qr->setParent(content);
    arrangement->addWidget(m_qr, 0, Qt::AlignTop | Qt::AlignHCenter);
    m_qr->show();

    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    rc->addWidget(scroll, 1);
    row->addWidget(right, 1);
    return root;
}

SocialAuthSectionWidget* SignInPage::buildSection(QWidget* parent) {
    auto* c = controller();
    m_section = new SocialAuthSectionWidget(
        {.methods = *c->authMethods.value(),
         .onLogIn = [this] { onLoginUser(); },
         .onGoogle =
             [this] { controller()->initGoogleAuth([](const QString& url) { openWebsite(url); }, domainName()); },
         .onMicrosoft =
             [this] { controller()->initMicrosoft([](const QString& url) { openWebsite(url); }, domainName()); },
         .onPasskeySignedIn = [this] { onSignedIn(); },
         .codeMode = m_codeMode,
         .onToggleCodeMode =
             [this] {
                 m_codeMode = !m_codeMode;
                 rebuild();
             },
         .isLoading = isLoading(),
         .controller = c},
        parent);
    return m_section;
}

QWidget* SignInPage::buildHelpLink(QWidget* parent) {
    m_help = new shared::CustomRichTextWidget(
        shared::tr(allowFormMethod() ? QStringLiteral("can_t_sign_in") : QStringLiteral("auth_troubles")),
        {.markedStyle = TextStyles::bold.style({.color = AppColors::secondary.s3, .size = 14}),
         .onTapIndex =
             [this](int) {
                 if (allowFormMethod()) {
                     const QString email = controller()->emailItem.text.value_or(QString());
                     common::detach(MainAppRouter::openForgotPasswordPage(
                                        email.isEmpty() ? std::nullopt : std::optional<QString>(email)),
                                    QStringLiteral("open the forgotten-password page"));
                     return;
                 }
                 [](QString mail) -> QCoro::Task<> {
                     try {
                         co_await shared::UrlLauncherUtils::launchBasicUrl(QStringLiteral("mailto:") + mail);
                     } catch (const std::exception& e) {
                         common::consoleLog(QStringLiteral("_launchURL error ") + QString::fromUtf8(e.what()));
                     }
                 }(SignInLinks::supportMailbox());
             },
         .textAlign = Qt::AlignHCenter},
        parent);
    return m_help;
}

void SignInPage::onEmailChanged() {
    if (!controller()->hasOrganizations()) return;
    controller()->resetOrganizations();
    m_codeMode = false;
}

void SignInPage::onEmailSubmitted() {
    if (controller()->hasOrganizations()) {
        if (allowFormMethod() && !m_codeMode && m_passwordField) m_passwordField->lineEdit()->setFocus();
        return;
    }
    onFindOrganizations();
}

void SignInPage::onFindOrganizations() {
    if (isLoading()) return;
    shared::hideKeyboard(this);
    controller()->findOrganizations();
}

void SignInPage::onOrganizationSelected() {
    controller()->organizations.refresh();
    m_codeMode = false;
    controller()->loadAuthMethods();
}

void SignInPage::onLoginUser() {
    if (isLoading()) return;
    shared::hideKeyboard(this);
    auto* c = controller();
    // Without the password method the primary button always sends a code.
    if (m_codeMode || !allowFormMethod()) {
        const QString domain = domainName();
        c->sendOtpCode(domain, [this, domain](const auth_domain::OtpRequestEntity& request) {
            mainEntryAppController().startCountDownTimer();
            auto* page = new OtpSignInPage({.domainName = domain,
                                            .email = controller()->emailItem.text.value_or(QString()),
                                            .maskedDestination = request.maskedDestination.value_or(QString()),
                                            .otpAccessToken = request.otpAccessToken});
            common::detach(shared::AppRouter::pushSlideRightAny(page, {.pageName = "OtpSignInPage"}),
                           QStringLiteral("open the e-mail code page"));
        });
        return;
    }
    c->logIn(domainName(), [this] { onSignedIn(); });
}

void SignInPage::onSignedIn() {
    common::detach(currentUserController().syncMyProfile(), QStringLiteral("sync the profile"));
    common::detach(MainAppRouter::openSuperMainPage(), QStringLiteral("open the workspace"));
}

void SignInPage::onBack() {
    if (m_args.canGoBack) {
        shared::AppRouter::pop(this);
        return;
    }
    common::detach(MainAppRouter::openIncludedOnboardingPage(), QStringLiteral("open the onboarding page"));
}

bool SignInPage::openWebsite(const QString& address) {
    const QUrl url(address);
    // Links from the service are opened only over https.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        common::consoleLog(QStringLiteral("sign in: refused to open a link that is not https"));
        return false;
    }
    [](QUrl url) -> QCoro::Task<> {
        auto& launcher = shared::UrlLauncherUtils::launcher();
        if (co_await launcher.canLaunch(url)) co_await launcher.launch(url, shared::LaunchMode::externalApplication);
    }(url);
    return true;
}

}  // namespace presentation
