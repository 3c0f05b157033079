#pragma once

#include <optional>

#include <QTimer>
#include <QWidget>

#include "presentation/account/password_controllers.h"
#include "shared/framework/rx.h"
#include "shared/screens/base_state.h"

class QStackedWidget;

namespace shared {
class ButtonWidget;
class CustomRichTextWidget;
}  // namespace shared

namespace presentation {

// The 30-second wait before a code or reset e-mail may be asked for again.
// One for the application: it outlives the pages that start it. `seconds`
// is none during the first second and after the end, else 29 down to 1.
class ResendCountdown : public QObject {
    Q_OBJECT
public:
    static constexpr int kSeconds = 30;
    static ResendCountdown& instance();

    shared::Rx<std::optional<int>> seconds;
    bool isRunning() const { return m_timer.isActive(); }
    // Starts the countdown; a running one is left as it is.
    void start();

private:
    ResendCountdown();
    QTimer m_timer;
    int m_elapsed = 0;
};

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
