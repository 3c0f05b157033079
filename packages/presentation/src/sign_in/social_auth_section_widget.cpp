#include "presentation/sign_in/social_auth_section_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "auth_domain/platform/passkey_authenticator.h"
#include "auth_domain/usecases/init_passkey_auth_use_case.h"
#include "auth_domain/usecases/verify_passkey_auth_use_case.h"
#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_router.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace presentation {

namespace units = shared::units;

using shared::AppColors;
using shared::AuthMethodType;

namespace {

QString compactLabelKey(AuthMethodType m) {
    switch (m) {
        case AuthMethodType::otp: return QStringLiteral("auth_method_otp");
        case AuthMethodType::form: return QStringLiteral("auth_method_password");
        case AuthMethodType::google: return QStringLiteral("auth_method_google");
        case AuthMethodType::apple: return QStringLiteral("auth_method_apple");
        case AuthMethodType::microsoft: return QStringLiteral("auth_method_microsoft");
        case AuthMethodType::passkey: return QStringLiteral("auth_method_passkey");
    }
    return {};
}

std::optional<QString> fullTitleKey(AuthMethodType m) {
    switch (m) {
        case AuthMethodType::otp: return QStringLiteral("sign_in_otp");
        case AuthMethodType::form: return std::nullopt;
        case AuthMethodType::google: return QStringLiteral("sign_in_google");
        case AuthMethodType::apple: return QStringLiteral("sign_in_apple");
        case AuthMethodType::microsoft: return QStringLiteral("sign_in_microsoft");
        case AuthMethodType::passkey: return QStringLiteral("sign_in_passkey");
    }
    return std::nullopt;
}

// A white tile with a thin grey border and rounded corners.
class Tile : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { paintCard(this, units::r(12)); }
};

QWidget* dividerRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, int(units::h(24)), 0, int(units::h(24)));
    l->setSpacing(int(units::w(12)));
    auto line = [row] {
        auto* f = new QFrame(row);
        f->setFixedHeight(1);
        f->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.s1.name()));
        return f;
    };
    auto* text = new QLabel(shared::tr(QStringLiteral("or_key")), row);
    shared::TextStyles::regular.style({.color = AppColors::grey.s500, .size = 14}).applyTo(text);
    l->addWidget(line(), 1);
    l->addWidget(text);
    l->addWidget(line(), 1);
    return row;
}

}  // namespace

OauthButtonWidget::OauthButtonWidget(AuthMethodType method, std::function<void()> onTap, bool compact, QWidget* parent)
    : QWidget(parent), m_method(method), m_compact(compact) {
    setObjectName(QStringLiteral("oauth_") + shared::serverName(method));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, compact ? 0 : int(units::h(12)), 0, 0);
    if (compact) {
        auto* tile = new Tile;
        auto* l = new QVBoxLayout(tile);
        l->setContentsMargins(int(units::w(8)), int(units::h(12)), int(units::w(8)), int(units::h(12)));
        l->setSpacing(int(units::h(6)));
        auto* icon = shared::authMethodCompactIcon(method).widget(tile);
        l->addWidget(icon, 0, Qt::AlignHCenter);
        auto* text = new QLabel(shared::tr(compactLabelKey(method)), tile);
        text->setAlignment(Qt::AlignCenter);
        shared::TextStyles::medium.style({.color = AppColors::grey.s500, .size = 12}).applyTo(text);
        l->addWidget(text);
        outer->addWidget(new shared::BouncingWidget(tile, std::move(onTap)));
    } else {
        outer->addWidget(new shared::ButtonWidget({.onPressed = std::move(onTap),
                                                   .icon = shared::authMethodIcon(method),
                                                   .text = fullTitleKey(method),
                                                   .color = QColor(Qt::white),
                                                   .borderColor = AppColors::border.s1,
                                                   .textColor = AppColors::foreground.s1}));
    }
}

QString OauthButtonWidget::label() const {
    if (m_compact) return shared::tr(compactLabelKey(m_method));
    const auto key = fullTitleKey(m_method);
    return key ? shared::tr(*key) : QString();
}

SocialAuthSectionWidget::SocialAuthSectionWidget(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    const auto has = [this](AuthMethodType m) { return m_args.methods.contains(m); };
    const bool allowForm = has(AuthMethodType::form);
    const bool allowOtp = has(AuthMethodType::otp);

    // An organisation that allows the e-mail code but not the password gets a
    // primary button that sends the code; there is no password to switch to.
    const bool otpOnly = !allowForm && allowOtp;

    // Method entries in their fixed order.
    QList<std::pair<AuthMethodType, std::function<void()>>> entries;
    if (allowOtp && !otpOnly)
        entries.append({m_args.codeMode ? AuthMethodType::form : AuthMethodType::otp, m_args.onToggleCodeMode});
    // The page's controller lives as long as the page: a page closed within the
    // 400 ms takes the pending start with it.
    const auto later = [context = QPointer<QObject>(m_args.controller)](std::function<void()> f) {
        return [f, context] {
            if (context)
                QTimer::singleShot(400, context, [f] {
                    if (f) f();
                });
        };
    };
    if (has(AuthMethodType::google))
        entries.append({AuthMethodType::google, [go = later(m_args.onGoogle)] {
                            mainEntryAppController().pendingSocialSignIn.set(shared::NotificationType::googleSignIn);
                            go();
                        }});
    if (has(AuthMethodType::microsoft))
        entries.append({AuthMethodType::microsoft, [go = later(m_args.onMicrosoft)] {
                            mainEntryAppController().pendingSocialSignIn.set(shared::NotificationType::entraIdSignIn);
                            go();
                        }});
    if (has(AuthMethodType::passkey))
        entries.append({AuthMethodType::passkey, [controller = m_args.controller, done = m_args.onPasskeySignedIn] {
                            mainEntryAppController().pendingSocialSignIn.set(shared::NotificationType::passkey);
                            passkeySignIn(controller, done);
                        }});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto compactRow = [&] {
        auto* row = new QWidget(this);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(int(units::w(8)));
        for (const auto& [method, action] : entries) l->addWidget(new OauthButtonWidget(method, action, true, row), 1);
        layout->addWidget(row);
    };

    if (allowForm || otpOnly) {
        const bool sendsCode = m_args.codeMode || otpOnly;
        layout->addSpacing(int(units::h(12)));
        m_primary =
            new shared::ButtonWidget({.onPressed = m_args.onLogIn,
                                      .text = sendsCode ? QStringLiteral("send_code") : QStringLiteral("log_in"),
                                      .loading = m_args.isLoading},
                                     this);
        m_primary->setObjectName(QStringLiteral("primary_sign_in"));
        layout->addWidget(m_primary);
        if (!entries.isEmpty()) {
            m_divider = dividerRow(this);
            layout->addWidget(m_divider);
            // Without the password the other methods follow the rule of a section without it.
            if (allowForm || entries.size() >= 4)
                compactRow();
            else
                for (const auto& [method, action] : entries)
                    layout->addWidget(new OauthButtonWidget(method, action, false, this));
        }
    } else if (entries.size() >= 4) {
        layout->addSpacing(int(units::h(12)));
        compactRow();
    } else {
        for (const auto& [method, action] : entries)
            layout->addWidget(new OauthButtonWidget(method, action, false, this));
    }
}

QList<OauthButtonWidget*> SocialAuthSectionWidget::methodButtons() const { return findChildren<OauthButtonWidget*>(); }

namespace {
QCoro::Task<> runPasskeySignIn(QPointer<shared::BaseGetXController> controller, std::function<void()> onSignedIn) {
    auto& locator = common::ServiceLocator::instance();
    if (!controller) co_return;
    const QStringList initIds{QStringLiteral("initPasskeyAuth")};
    controller->addPendingIds(initIds);
    const auto challenge = co_await locator.get<auth_domain::InitPasskeyAuthUseCase>()->call({});
    if (!controller) co_return;
    controller->removePendingIds(initIds);
    if (challenge.isLeft()) {
        controller->handleResponse(challenge.left(), true);
        co_return;
    }
    common::consoleLog(QStringLiteral("passkey rpId: ") + challenge.right().relyingPartyId.value_or(QString()));
    std::shared_ptr<auth_domain::PasskeyAuthenticator> authenticator =
        locator.isRegistered<auth_domain::PasskeyAuthenticator>() ? locator.get<auth_domain::PasskeyAuthenticator>()
                                                                  : auth_domain::makePlatformPasskeyAuthenticator();
    QString credential;
    try {
        credential = co_await authenticator->authenticate(
            auth_domain::PasskeyAssertionRequest::fromChallenge(challenge.right()));
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("failed to auth ") + QString::fromUtf8(e.what()));
        shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(),
                                        shared::tr(QStringLiteral("no_passkey_registered")), true);
        co_return;
    }
    if (!controller) co_return;
    controller->launchUseCase<common::Unit, auth_domain::VerifyPasskeyAuthUseCaseParams>(
        locator.get<auth_domain::VerifyPasskeyAuthUseCase>(),
        auth_domain::VerifyPasskeyAuthUseCaseParams{challenge.right().challengeId, credential},
        {QStringLiteral("verifyPasskeyAuth")}, std::function([onSignedIn](const common::Result<common::Unit>& result) {
            if (result.isRight() && onSignedIn) onSignedIn();
        }));
}
}  // namespace

void SocialAuthSectionWidget::passkeySignIn(shared::BaseGetXController* controller, std::function<void()> onSignedIn) {
    common::detach(runPasskeySignIn(controller, std::move(onSignedIn)), QStringLiteral("passkey sign-in"));
}

}  // namespace presentation
