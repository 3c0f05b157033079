#include "presentation/sign_in/otp_sign_in_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "auth_domain/usecases/request_otp_code_use_case.h"
#include "auth_domain/usecases/verify_otp_code_use_case.h"
#include "common/detach.h"
#include "presentation/account/main_app_router.h"
#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "presentation/sign_in/sign_in_links.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_page.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"
#include "shared/widgets/language/language_selection.h"

namespace presentation {

namespace units = shared::units;

using shared::AppColors;
using shared::TextStyles;

namespace {
constexpr int kCells = 6;
const QStringList kOverlayIds = {QStringLiteral("login"),
                                 QStringLiteral("getOrganizations"),
                                 QStringLiteral("getSharableLink"),
                                 QStringLiteral("getProfile"),
                                 QStringLiteral("confirmEmail"),
                                 QStringLiteral("requestSignInOtpPendingId"),
                                 QStringLiteral("verifyOtpCodePendingId"),
                                 QStringLiteral("requestSignInLinkPendingId")};
}  // namespace

void OtpSignInController::initCode(std::optional<QString> token) {
    // The same token authorises the check of the link in the e-mail.
    if (shared::Controllers::isRegistered<CurrentUserController>()) currentUserController().otpLinkToken.set(token);
    otpAccessToken.set(std::move(token));
    otpAccessToken.refresh();
}

void OtpSignInController::verifyCode(const QString& code, std::function<void()> onReject,
                                     std::function<void()> onSuccess) {
    if (!otpAccessToken.value()) return;
    launchUseCase<common::Unit, auth_domain::VerifyOtpCodeParams>(
        getUseCase<auth_domain::VerifyOtpCodeUseCase>(),
        auth_domain::VerifyOtpCodeParams{code, *otpAccessToken.value()}, {QStringLiteral("verifyOtpCodePendingId")},
        std::function([onReject, onSuccess](const common::Result<common::Unit>& result) {
            if (result.isRight()) {
                if (onSuccess) onSuccess();
            } else if (onReject) {
                onReject();
            }
        }));
}

void OtpSignInController::resendCode(const QString& domainName, const QString& email) {
    launchUseCase<auth_domain::OtpRequestEntity, auth_domain::RequestOtpCodeParams>(
        getUseCase<auth_domain::RequestOtpCodeUseCase>(), auth_domain::RequestOtpCodeParams{email, domainName},
        {QStringLiteral("requestSignInOtpPendingId")},
        std::function([this](const common::Result<auth_domain::OtpRequestEntity>& result) {
            if (result.isRight()) initCode(result.right().otpAccessToken);
        }));
}

OtpCodeInput::OtpCodeInput(bool large, std::function<void(const QString&)> onCompleted, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_large(large) {
    const int cell = int(units::h(large ? 56 : 46));
    const int gap = int(units::w(large ? 12 : 8));
    setFixedSize(kCells * cell + (kCells - 1) * gap, cell);
    // The line edit takes the keys; the cells are painted over it.
    m_edit->setGeometry(rect());
    m_edit->setStyleSheet(QStringLiteral("background: transparent; border: none; color: transparent;"));
    m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    m_edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, [this, onCompleted](const QString& typed) {
        // Blanks and hyphens between groups are dropped; only digits stay.
        QString digits = typed;
        digits.remove(QRegularExpression(QStringLiteral("[\\s-]")));
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        digits.truncate(kCells);
        if (digits != typed) {
            QSignalBlocker block(m_edit);
            m_edit->setText(digits);
        }
        update();
        if (digits.size() == kCells) {
            m_edit->clearFocus();
            if (onCompleted) onCompleted(digits);
        }
    });
}

QString OtpCodeInput::code() const { return m_edit->text(); }

void OtpCodeInput::clear() { m_edit->clear(); }

void OtpCodeInput::mousePressEvent(QMouseEvent*) { m_edit->setFocus(); }

void OtpCodeInput::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int cell = height();
    const int gap = kCells > 1 ? (width() - kCells * cell) / (kCells - 1) : 0;
    const QString code = m_edit->text();
    const int focused = m_edit->hasFocus() ? qMin(int(code.size()), kCells - 1) : -1;
    p.setFont(TextStyles::bold.style({.size = m_large ? 26.0 : 22.0}).font());
    for (int i = 0; i < kCells; ++i) {
        const QRectF r(i * (cell + gap) + 0.75, 0.75, cell - 1.5, cell - 1.5);
        const bool filled = i < code.size();
        p.setBrush(filled ? AppColors::secondary.s6 : QColor(Qt::white));
        p.setPen(
            QPen(i == focused ? AppColors::secondary.s2 : (filled ? AppColors::secondary.s1 : AppColors::border.s1),
                 i == focused ? 2 : 1));
        p.drawRoundedRect(r, 12, 12);
        if (filled) {
            p.setPen(AppColors::foreground.s1);
            p.drawText(r, Qt::AlignCenter, code.mid(i, 1));
        }
    }
}

OtpSignInPage::OtpSignInPage(OtpSignInPageArgs args, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<OtpSignInController>(); }), m_args(std::move(args)) {
    initState();
    mainEntryAppController().startCountDownTimer();
    controller()->initCode(m_args.otpAccessToken);

    m_holder = new QWidget;
    auto* hl = new QVBoxLayout(m_holder);
    hl->setContentsMargins(0, 0, 0, 0);
    auto* page = new shared::BasePage({.body = [this](QWidget*) { return m_holder; },
                                       .pendingIds = kOverlayIds,
                                       .resizeToAvoidBottomInset = false,
                                       .backgroundColor = AppColors::surface.s1,
                                       .bodyColor = AppColors::surface.s1},
                                      this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
    m_desktop = width() >= 900;
    rebuild();
    auto* holder = new shared::BindingHolder(this);
    holder->keep(
        mainEntryAppController().countdown.listen([this](const std::optional<int>&) { renderResend(); }, this));
    // A new interface language redraws the page in it (once for a burst of changes).
    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(0);
    connect(&m_rebuildTimer, &QTimer::timeout, this, [this] { rebuild(); });
    holder->keep(
        shared::Translations::instance().locale().listen([this](const QString&) { m_rebuildTimer.start(); }, this));
}

OtpSignInPage::~OtpSignInPage() { dispose(); }

void OtpSignInPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if ((width() >= 900) != m_desktop) {
        m_desktop = width() >= 900;
        rebuild();
    }
}

QString OtpSignInPage::resendShownText() const {
    const auto* label = m_resendHolder ? m_resendHolder->findChild<shared::CustomRichTextWidget*>() : nullptr;
    if (!label) return {};
    QString out;
    for (const auto& part : label->parts()) out += part.text;
    return out;
}

void OtpSignInPage::renderResend() {
    if (!m_resendHolder) return;
    qDeleteAll(m_resendHolder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    const std::optional<int> left = mainEntryAppController().countdown.value();
    QString argument = QStringLiteral("try again ");
    if (left) argument += QStringLiteral("(%1)").arg(*left, 2, 10, QLatin1Char('0'));
    const QString source = shared::tr(QStringLiteral("try_again_desc"), {argument});
    auto* label = new shared::CustomRichTextWidget(
        source,
        {.style = TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 14}),
         .markedStyle =
             TextStyles::bold.style({.color = left ? AppColors::grey.s500 : AppColors::secondary.s3, .size = 14}),
         .onTapIndex = [this](int) { onResend(); },
         .textAlign = Qt::AlignHCenter},
        m_resendHolder);
    m_resendHolder->layout()->addWidget(label);
}

QWidget* OtpSignInPage::resendSection(QWidget* parent) {
    m_resendHolder = new QWidget(parent);
    auto* l = new QVBoxLayout(m_resendHolder);
    l->setContentsMargins(0, 0, 0, 0);
    renderResend();
    return m_resendHolder;
}

void OtpSignInPage::rebuild() {
    const QString code = m_input ? m_input->code() : QString();
    auto* layout = m_holder->layout();
    while (auto* item = layout->takeAt(0)) {
        if (auto* w = item->widget()) w->hide(), w->deleteLater();
        delete item;
    }
    m_resendHolder = nullptr;
    auto* root = new QWidget;
    layout->addWidget(root);
    m_input = new OtpCodeInput(m_desktop, [this](const QString& c) { onVerify(c); });
    {
        QSignalBlocker block(m_input->lineEdit());
        m_input->lineEdit()->setText(code);
    }
    m_signIn = new shared::ButtonWidget(
        {.onPressed = [this] { onVerify(m_input->code()); }, .text = QStringLiteral("sign_in")});
    m_signIn->setObjectName(QStringLiteral("otp_sign_in"));
    auto* description = new QLabel(shared::tr(QStringLiteral("otp_sent_desc"), {m_args.maskedDestination}));
    description->setWordWrap(true);
    TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 15}).applyTo(description);

    if (!m_desktop) {
        auto* col = new QVBoxLayout(root);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(new shared::SimpleNavBarWidget({.backgroundColorNavBar = AppColors::surface.s1,
                                                       .onPressBackButton = [this] { shared::AppRouter::pop(this); }},
                                                      root));
        auto* body = new QVBoxLayout;
        body->setContentsMargins(int(units::w(16)), 0, int(units::w(16)), int(units::h(16)));
        body->setSpacing(int(units::h(16)));
        body->addStretch(1);
        body->addWidget(new shared::HeaderTextWidget(
            {.titleKey = QStringLiteral("enter_verification_code"), .textAlign = Qt::AlignLeft}, root));
        body->addWidget(description);
        body->addWidget(m_input, 0, Qt::AlignHCenter);
        body->addStretch(2);
        body->addWidget(resendSection(root));
        body->addWidget(m_signIn);
        col->addLayout(body, 1);
        return;
    }
    auto* row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(DesktopAuthBrandPanel::withWebPages(root), 1);
    QWidget* right = nullptr;
    auto* rc = desktopSide(
        root, [this] { shared::AppRouter::pop(this); }, &right,
        new shared::SelectLanguageButtonWidget(interfaceLanguage(), [] { openLanguageSheet(); }));
    // Centred, and scrolling when the window is too short for the column.
    auto* scroll = new QScrollArea(right);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* centred = new QVBoxLayout(content);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addStretch(1);
    auto* column = new QWidget(content);
    column->setMaximumWidth(420);
    auto* fc = new QVBoxLayout(column);
    fc->setContentsMargins(0, int(units::h(24)), 0, int(units::h(24)));
    fc->setSpacing(0);
    auto* title = new QLabel(shared::tr(QStringLiteral("enter_verification_code")), column);
    title->setWordWrap(true);
    TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 32}).applyTo(title);
    fc->addWidget(title);
    fc->addSpacing(8);
    fc->addWidget(description);
    fc->addSpacing(28);
    fc->addWidget(m_input, 0, Qt::AlignHCenter);
    fc->addSpacing(28);
    fc->addWidget(m_signIn);
    fc->addSpacing(20);
    fc->addWidget(resendSection(column));
    centred->addWidget(column, 0, Qt::AlignHCenter);
    centred->addStretch(2);
    scroll->setWidget(content);
    rc->addWidget(scroll, 1);
    row->addWidget(right, 1);
}

void OtpSignInPage::onVerify(const QString& code) {
    if (code.size() <= 5) return;
    shared::hideKeyboard(this);
    controller()->verifyCode(
        code,
        [] {
            shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(),
                                            shared::tr(QStringLiteral("no_organization_found")), true);
        },
        [] {
            common::detach(currentUserController().syncMyProfile(), QStringLiteral("sync the profile"));
            common::detach(MainAppRouter::openSuperMainPage(), QStringLiteral("open the workspace"));
        });
}

void OtpSignInPage::onResend() {
    m_input->clear();
    controller()->resendCode(m_args.domainName, m_args.email);
}

}  // namespace presentation
