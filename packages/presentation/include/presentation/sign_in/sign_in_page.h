#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/sign_in_controller.h"
#include "shared/screens/base_state.h"

class QBoxLayout;
class QLabel;
class QScrollArea;

namespace shared {
class BasePage;
class ButtonWidget;
class CustomRichTextWidget;
class EditTextRoundedWidget;
class SelectableFieldWidget;
class SelectLanguageButtonWidget;
template <class T>
struct SelectableRoundedItemViewItem;
}  // namespace shared

namespace presentation {

class DesktopOrganizationField;
class RevealWidget;
class SocialAuthSectionWidget;

struct SignInPageArgs {
    std::optional<QString> domainName;  // the organisation to prefer
    std::optional<QString> email;       // put into the field and looked up at once
    bool canGoBack = false;             // pushed over another page: back pops it
};

// The sign-in page: the e-mail, then the organisation, then one of its
// sign-in methods. From 900 logical pixels wide it shows the brand panel and
// the QR sign-in beside the form.
//
// The page is built once: both layouts share one form, and a change of
// state, language or width shows, hides, restyles or retexts the parts in
// place (the fields keep their text, caret, selection and focus). Only the
// method buttons and the organisation drop-down are made again, when the
// methods or the organisations change.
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
    shared::EditTextRoundedWidget* passwordField() const;
    shared::ButtonWidget* nextButton() const;
    SocialAuthSectionWidget* methodsSection() const;
    QWidget* organizationPicker() const;
    DesktopQrSignIn* qrSignIn() const { return m_qr; }
    QWidget* helpLink() const;
    QWidget* backButton() const;
    QScrollArea* scrollArea() const { return m_scroll; }

    // Opens an authorisation address in the browser: https only.
    static bool openWebsite(const QString& address);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildSide();
    QWidget* buildColumn(QWidget* parent);
    QWidget* buildForm(QWidget* parent);
    QWidget* buildPhonePicker(QWidget* parent);
    shared::ButtonWidget* buildNextButton(QWidget* parent);
    shared::CustomRichTextWidget* buildHelpLink(QWidget* parent);
    void bindState();

    void applyLayout();
    void applyArrangement();
    void syncState();
    void syncLoading();
    void syncTexts();
    void retranslate();
    void rebuildSection();
    void rebuildDesktopPicker();
    void syncPhonePicker();
    void syncQr();
    void orderTabs();
    QString domainName() const;
    QString descriptionKey() const;
    bool sideBySide() const;

    void onEmailChanged();
    void onEmailSubmitted();
    void focusPassword();
    void onFindOrganizations();
    void onOrganizationSelected();
    void onToggleCodeMode();
    void onLoginUser();
    void onHelp();
    void onBack();
    void onSignedIn();

    SignInPageArgs m_args;
    bool m_codeMode = false;
    bool m_desktop = false;
    bool m_built = false;
    shared::BasePage* m_page = nullptr;

    // Both layouts.
    AuthFrame m_frame;
    QWidget* m_side = nullptr;
    QScrollArea* m_scroll = nullptr;
    QBoxLayout* m_arrangement = nullptr;
    QWidget* m_column = nullptr;
    QWidget* m_topGap = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    shared::EditTextRoundedWidget* m_emailField = nullptr;
    RevealWidget* m_pickerReveal = nullptr;
    QWidget* m_desktopPickerHolder = nullptr;
    DesktopOrganizationField* m_desktopPicker = nullptr;
    shared::SelectableFieldWidget* m_phonePicker = nullptr;
    shared::SelectableRoundedItemViewItem<SignInOrganization>* m_phonePickerItem = nullptr;
    shared::EditTextRoundedWidget* m_passwordField = nullptr;
    RevealWidget* m_passwordReveal = nullptr;
    RevealWidget* m_sectionReveal = nullptr;
    QWidget* m_sectionHolder = nullptr;
    SocialAuthSectionWidget* m_section = nullptr;

    // Phone only: the area under the scrolling.
    QWidget* m_bottom = nullptr;
    RevealWidget* m_phoneHelpReveal = nullptr;
    RevealWidget* m_phoneNextReveal = nullptr;
    shared::ButtonWidget* m_phoneNext = nullptr;
    shared::CustomRichTextWidget* m_phoneHelp = nullptr;

    // Desktop only: the language button, the tail of the column, the QR view.
    shared::SelectLanguageButtonWidget* m_language = nullptr;
    QWidget* m_desktopTail = nullptr;
    RevealWidget* m_desktopNextReveal = nullptr;
    RevealWidget* m_desktopHelpReveal = nullptr;
    shared::ButtonWidget* m_desktopNext = nullptr;
    shared::CustomRichTextWidget* m_desktopHelp = nullptr;
    QPointer<DesktopQrSignIn> m_qr;
};

}  // namespace presentation
