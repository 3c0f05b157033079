#pragma once

#include <functional>

#include <QWidget>

#include "shared/framework/auth_method_type.h"

class QLabel;

namespace shared {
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
    // Shows another method with the same action (the password/code switch).
    void setMethod(shared::AuthMethodType method);
    // The part that takes the keyboard focus.
    QWidget* pressTarget() const { return m_press; }

private:
    void retranslate();

    shared::AuthMethodType m_method;
    bool m_compact;
    QWidget* m_press = nullptr;
    QWidget* m_icon = nullptr;
    QLabel* m_text = nullptr;
    shared::ButtonWidget* m_button = nullptr;
};

struct SocialAuthSectionArgs {
    QList<shared::AuthMethodType> methods;
    std::function<void()> onLogIn;
    std::function<void()> onGoogle;
    std::function<void()> onMicrosoft;
    std::function<void()> onPasskey;
    bool codeMode = false;
    std::function<void()> onToggleCodeMode;
    bool isLoading = false;
};

// The sign-in methods of the selected organisation under the form: the
// primary button (password sign-in or code request), the password/code
// switch, and Google, Microsoft and passkey. It shows the methods it is given
// and reports presses; the page runs the sign-ins. The code mode, the busy
// state and the language change in place.
class SocialAuthSectionWidget : public QWidget {
    Q_OBJECT
public:
    using Args = SocialAuthSectionArgs;
    explicit SocialAuthSectionWidget(Args args, QWidget* parent = nullptr);

    // Null when the section has no primary button.
    shared::ButtonWidget* primaryButton() const { return m_primary; }
    QList<OauthButtonWidget*> methodButtons() const;
    bool hasDivider() const { return m_divider != nullptr; }
    // The parts that take the keyboard focus, top to bottom and left to right.
    QList<QWidget*> focusChain() const;

    void setCodeMode(bool codeMode);
    void setLoading(bool loading);

private:
    void syncPrimary();

    Args m_args;
    bool m_otpOnly = false;
    shared::ButtonWidget* m_primary = nullptr;
    OauthButtonWidget* m_toggle = nullptr;
    QWidget* m_divider = nullptr;
    QList<OauthButtonWidget*> m_buttons;
};

}  // namespace presentation
