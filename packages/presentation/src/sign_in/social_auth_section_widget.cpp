#include "presentation/sign_in/social_auth_section_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "presentation/sign_in/desktop_auth_brand_panel.h"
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
    auto* text = new QLabel(row);
    shared::onLanguage(text, [text] { text->setText(shared::tr(QStringLiteral("or_key"))); });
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
        m_icon = shared::authMethodCompactIcon(method).widget(tile);
        l->addWidget(m_icon, 0, Qt::AlignHCenter);
        m_text = new QLabel(tile);
        m_text->setAlignment(Qt::AlignCenter);
        shared::TextStyles::medium.style({.color = AppColors::grey.s500, .size = 12}).applyTo(m_text);
        l->addWidget(m_text);
        m_press = new shared::BouncingWidget(tile, std::move(onTap));
        outer->addWidget(m_press);
    } else {
        m_button = new shared::ButtonWidget({.onPressed = std::move(onTap),
                                             .icon = shared::authMethodIcon(method),
                                             .text = fullTitleKey(method),
                                             .color = QColor(Qt::white),
                                             .borderColor = AppColors::border.s1,
                                             .textColor = AppColors::foreground.s1});
        m_press = m_button;
        outer->addWidget(m_button);
    }
    shared::onLanguage(this, [this] { retranslate(); });
}

void OauthButtonWidget::setMethod(AuthMethodType method) {
    if (method == m_method) return;
    m_method = method;
    setObjectName(QStringLiteral("oauth_") + shared::serverName(method));
    if (m_compact) {
        auto* tile = m_icon->parentWidget();
        auto* icon = shared::authMethodCompactIcon(method).widget(tile);
        static_cast<QVBoxLayout*>(tile->layout())->insertWidget(0, icon, 0, Qt::AlignHCenter);
        delete m_icon;
        m_icon = icon;
    } else {
        auto args = m_button->args();
        args.icon = shared::authMethodIcon(method);
        args.text = fullTitleKey(method);
        m_button->setArgs(args);
    }
    retranslate();
}

void OauthButtonWidget::retranslate() {
    if (m_compact)
        m_text->setText(shared::tr(compactLabelKey(m_method)));
    else
        m_button->setArgs(m_button->args());  // the button reads its key again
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
    m_otpOnly = !allowForm && allowOtp;

    // Method entries in their fixed order. The redirect and passkey sign-ins
    // start after the press has shown (400 ms); a section closed sooner takes
    // the pending start with it.
    const auto later = [this](std::function<void()> f) {
        return [this, f] {
            QTimer::singleShot(400, this, [f] {
                if (f) f();
            });
        };
    };
    QList<std::pair<AuthMethodType, std::function<void()>>> entries;
    const bool withToggle = allowOtp && !m_otpOnly;
    if (withToggle)
        entries.append({m_args.codeMode ? AuthMethodType::form : AuthMethodType::otp, [this] {
                            if (m_args.onToggleCodeMode) m_args.onToggleCodeMode();
                        }});
    if (has(AuthMethodType::google)) entries.append({AuthMethodType::google, later(m_args.onGoogle)});
    if (has(AuthMethodType::microsoft)) entries.append({AuthMethodType::microsoft, later(m_args.onMicrosoft)});
    if (has(AuthMethodType::passkey)) entries.append({AuthMethodType::passkey, m_args.onPasskey});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto add = [this](AuthMethodType method, std::function<void()> action, bool compact, QWidget* parent) {
        auto* button = new OauthButtonWidget(method, std::move(action), compact, parent);
        m_buttons << button;
        return button;
    };
    const auto compactRow = [&] {
        auto* row = new QWidget(this);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(int(units::w(8)));
        for (const auto& [method, action] : entries) l->addWidget(add(method, action, true, row), 1);
        layout->addWidget(row);
    };
    const auto fullColumn = [&] {
        for (const auto& [method, action] : entries) layout->addWidget(add(method, action, false, this));
    };

    if (allowForm || m_otpOnly) {
        layout->addSpacing(int(units::h(12)));
        m_primary = new shared::ButtonWidget({.onPressed = m_args.onLogIn, .loading = m_args.isLoading}, this);
        m_primary->setObjectName(QStringLiteral("primary_sign_in"));
        layout->addWidget(m_primary);
        syncPrimary();
        if (!entries.isEmpty()) {
            m_divider = dividerRow(this);
            layout->addWidget(m_divider);
            // Without the password the other methods follow the rule of a section without it.
            if (allowForm || entries.size() >= 4)
                compactRow();
            else
                fullColumn();
        }
    } else if (entries.size() >= 4) {
        layout->addSpacing(int(units::h(12)));
        compactRow();
    } else {
        fullColumn();
    }
    if (withToggle) m_toggle = m_buttons.first();
    shared::onLanguage(this, [this] { syncPrimary(); });
}

QList<OauthButtonWidget*> SocialAuthSectionWidget::methodButtons() const { return m_buttons; }

QList<QWidget*> SocialAuthSectionWidget::focusChain() const {
    QList<QWidget*> chain;
    if (m_primary) chain << m_primary->bouncing();
    for (auto* button : m_buttons) {
        auto* target = button->pressTarget();
        if (auto* full = qobject_cast<shared::ButtonWidget*>(target)) target = full->bouncing();
        chain << target;
    }
    return chain;
}

void SocialAuthSectionWidget::setCodeMode(bool codeMode) {
    if (codeMode == m_args.codeMode) return;
    m_args.codeMode = codeMode;
    if (m_toggle) m_toggle->setMethod(codeMode ? AuthMethodType::form : AuthMethodType::otp);
    syncPrimary();
}

void SocialAuthSectionWidget::setLoading(bool loading) {
    if (loading == m_args.isLoading) return;
    m_args.isLoading = loading;
    syncPrimary();
}

void SocialAuthSectionWidget::syncPrimary() {
    if (!m_primary) return;
    auto args = m_primary->args();
    const bool sendsCode = m_args.codeMode || m_otpOnly;
    args.text = sendsCode ? QStringLiteral("send_code") : QStringLiteral("log_in");
    args.loading = m_args.isLoading;
    m_primary->setArgs(args);
}

}  // namespace presentation
