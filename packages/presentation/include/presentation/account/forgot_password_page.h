#pragma once

#include <optional>

#include <QWidget>

#include "presentation/account/password_controllers.h"
#include "shared/screens/base_state.h"

class QStackedWidget;

namespace shared {
class ButtonWidget;
class CustomRichTextWidget;
}  // namespace shared

namespace presentation {

// Asks for an e-mail address and has password-reset instructions sent to it,
// then shows the confirmation with "try again" and "open e-mail app".
class ForgotPasswordPage : public QWidget, public shared::BaseState<ForgotPasswordController> {
    Q_OBJECT
public:
    explicit ForgotPasswordPage(std::optional<QString> email, QWidget* parent = nullptr);
    ~ForgotPasswordPage() override;

    shared::ButtonWidget* button() const { return m_button; }
    shared::CustomRichTextWidget* tryAgain() const { return m_tryAgain; }
    bool showsConfirmation() const;
    // The web-mail inbox opened when no e-mail application opens (a setting).
    static QString webMailInboxUrl();

private:
    void showState(bool sent);
    void showTryAgain();

    QStackedWidget* m_states = nullptr;
    QWidget* m_tryAgainRow = nullptr;
    shared::CustomRichTextWidget* m_tryAgain = nullptr;
    shared::ButtonWidget* m_button = nullptr;
};

}  // namespace presentation
