#pragma once

#include <functional>

#include <QWidget>

#include "shared/framework/auth_method_type.h"

namespace shared {
class BaseGetXController;
class ButtonWidget;
}  // namespace shared

namespace presentation {

// One sign-in method's button: a compact tile (icon over a short label) or a
// full-width outlined button.
class OauthButtonWidget : public QWidget {
    Q_OBJECT
public:
    OauthButtonWidget(shared::AuthMethodType method, std::function<void()> onTap, bool compact,
                      QWidget* parent = nullptr);
    shared::AuthMethodType method() const { return m_method; }
    bool isCompact() const { return m_compact; }
    QString label() const;

private:
    shared::AuthMethodType m_method;
    bool m_compact;
};

struct SocialAuthSectionArgs {
    QList<shared::AuthMethodType> methods;
    std::function<void()> onLogIn;
    std::function<void()> onGoogle;
    std::function<void()> onMicrosoft;
    std::function<void()> onPasskeySignedIn;
    bool codeMode = false;
    std::function<void()> onToggleCodeMode;
    bool isLoading = false;
    // Launches the passkey sign-in's service calls (their pending ids show busy).
    shared::BaseGetXController* controller = nullptr;
};

// The sign-in methods of the selected organisation under the form: the
// primary button (password sign-in or code request), the password/code
// switch, and Google, Microsoft and passkey.
class SocialAuthSectionWidget : public QWidget {
    Q_OBJECT
public:
    using Args = SocialAuthSectionArgs;
    explicit SocialAuthSectionWidget(Args args, QWidget* parent = nullptr);

    // Null when the section has no primary button.
    shared::ButtonWidget* primaryButton() const { return m_primary; }
    QList<OauthButtonWidget*> methodButtons() const;
    bool hasDivider() const { return m_divider != nullptr; }

    // The passkey sign-in: challenge, platform assertion, verification.
    static void passkeySignIn(shared::BaseGetXController* controller, std::function<void()> onSignedIn);

private:
    Args m_args;
    shared::ButtonWidget* m_primary = nullptr;
    QWidget* m_divider = nullptr;
};

}  // namespace presentation
