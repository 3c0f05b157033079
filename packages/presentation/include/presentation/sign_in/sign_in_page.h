#pragma once

#include <optional>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "presentation/sign_in/sign_in_controller.h"
#include "shared/screens/base_state.h"

namespace shared {
class BasePage;
class ButtonWidget;
class EditTextRoundedWidget;
}  // namespace shared

namespace presentation {

class DesktopQrSignIn;
class SocialAuthSectionWidget;

struct SignInPageArgs {
    std::optional<QString> domainName;  // the organisation to prefer
    std::optional<QString> email;       // put into the field and looked up at once
    bool canGoBack = false;             // pushed over another page: back pops it
};

// The sign-in page: the e-mail, then the organisation, then one of its
// sign-in methods. From 900 logical pixels wide it shows the brand panel and
// the QR sign-in beside the form.
class SignInPage : public QWidget, public shared::BaseState<SignInController> {
    Q_OBJECT
public:
    explicit SignInPage(SignInPageArgs args = {}, QWidget* parent = nullptr);
    ~SignInPage() override;

    bool codeMode() const { return m_codeMode; }
    bool isDesktop() const { return m_desktop; }
    bool allowFormMethod() const;
    bool isLoading() const;

    // The parts as shown now (null when not shown), for tests.
    shared::EditTextRoundedWidget* emailField() const { return m_emailField; }
    shared::EditTextRoundedWidget* passwordField() const { return m_passwordField; }
    shared::ButtonWidget* nextButton() const { return m_next; }
    SocialAuthSectionWidget* methodsSection() const { return m_section; }
    QWidget* organizationPicker() const { return m_organizationPicker; }
    DesktopQrSignIn* qrSignIn() const { return m_qr; }
    QWidget* helpLink() const { return m_help; }
    QWidget* backButton() const { return m_back; }

    // Opens an authorisation address in the browser: https only.
    static bool openWebsite(const QString& address);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildBody();
    QWidget* buildForm(QWidget* parent);
    SocialAuthSectionWidget* buildSection(QWidget* parent);
    QWidget* buildHelpLink(QWidget* parent);
    QWidget* phoneLayout();
    QWidget* desktopLayout();
    void refreshFields();
    QString domainName() const;
    QString descriptionKey() const;

    void onEmailChanged();
    void onEmailSubmitted();
    void onFindOrganizations();
    void onOrganizationSelected();
    void onLoginUser();
    void onBack();
    void onSignedIn();
    bool sideBySide() const;

    SignInPageArgs m_args;
    bool m_codeMode = false;
    bool m_desktop = false;
    // The desktop layout's QR view stands beside the form (else under it).
    bool m_sideBySide = false;
    QTimer m_rebuildTimer;
    shared::BasePage* m_page = nullptr;
    QPointer<QWidget> m_body;
    QPointer<DesktopQrSignIn> m_qr;
    shared::EditTextRoundedWidget* m_emailField = nullptr;
    shared::EditTextRoundedWidget* m_passwordField = nullptr;
    shared::ButtonWidget* m_next = nullptr;
    SocialAuthSectionWidget* m_section = nullptr;
    QWidget* m_organizationPicker = nullptr;
    QWidget* m_help = nullptr;
    QWidget* m_back = nullptr;
};

}  // namespace presentation
