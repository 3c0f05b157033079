#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/screens/base_state.h"

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace shared {
class ButtonWidget;
class CustomRichTextWidget;
class SelectLanguageButtonWidget;
}  // namespace shared

namespace presentation {

// Holds the token of the latest code request and verifies codes with it.
class OtpSignInController : public shared::BaseGetXController {
    Q_OBJECT
public:
    shared::Rx<std::optional<QString>> otpAccessToken{std::nullopt};

    void initCode(std::optional<QString> token);
    void verifyCode(const QString& code, std::function<void()> onReject, std::function<void()> onSuccess);
    void resendCode(const QString& domainName, const QString& email);
};

// Six cells for the mailed code; typed or pasted blanks and hyphens are
// dropped, and the sixth digit verifies at once.
class OtpCodeInput : public QWidget {
    Q_OBJECT
public:
    explicit OtpCodeInput(bool large, std::function<void(const QString&)> onCompleted, QWidget* parent = nullptr);
    QString code() const;
    void clear();
    QLineEdit* lineEdit() const { return m_edit; }
    // The desktop's larger cells, or the phone's.
    void setLarge(bool large);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLineEdit* m_edit;
    bool m_large;
};

struct OtpSignInPageArgs {
    QString domainName;
    QString email;
    QString maskedDestination;
    std::optional<QString> otpAccessToken;
};

// Asks for the code mailed for the e-mail and organisation, verifies it and
// opens the workspace; a new code can be asked for. Built once: the layout,
// the language and the countdown change the parts in place.
class OtpSignInPage : public QWidget, public shared::BaseState<OtpSignInController> {
    Q_OBJECT
public:
    explicit OtpSignInPage(OtpSignInPageArgs args, QWidget* parent = nullptr);
    ~OtpSignInPage() override;

    OtpCodeInput* codeInput() const { return m_input; }
    shared::ButtonWidget* signInButton() const { return m_signIn; }
    QWidget* resendText() const;
    QString resendShownText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void applyLayout();
    void retranslate();
    void renderResend();
    void onVerify(const QString& code);
    void onResend();

    OtpSignInPageArgs m_args;
    bool m_desktop = false;
    AuthFrame m_frame;
    QWidget* m_side = nullptr;
    QWidget* m_column = nullptr;
    // Holds the column between two stretches: centred on the desktop, the
    // whole width on the phone.
    QBoxLayout* m_columnRow = nullptr;
    QBoxLayout* m_bottom = nullptr;
    QWidget* m_topStretch = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    shared::SelectLanguageButtonWidget* m_language = nullptr;
    OtpCodeInput* m_input = nullptr;
    shared::ButtonWidget* m_signIn = nullptr;
    shared::CustomRichTextWidget* m_resend = nullptr;
};

}  // namespace presentation
