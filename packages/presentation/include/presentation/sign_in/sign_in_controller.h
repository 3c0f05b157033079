#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "auth_domain/entities/otp_request_entity.h"
#include "auth_domain/entities/qr_login_result_entity.h"
#include "presentation/sign_in/qr_sign_in_flow.h"
#include "shared/framework/auth_method_type.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace presentation {

// One organisation found for the e-mail, as the sign-in pickers list it.
struct SignInOrganization {
    qint64 id = 0;
    QString name;
    QString domainName;
    std::optional<QString> imageUrl;
    bool isSelected = false;

    bool operator==(const SignInOrganization&) const = default;
};

// The sign-in page's controller: the e-mail and password fields, the
// organisations of the e-mail, the selected organisation's sign-in methods,
// and every sign-in the page starts or finishes.
class SignInController : public shared::BaseGetXController {
    Q_OBJECT
public:
    SignInController();

    // The fields' records; after the controller writes an error key it
    // refreshes `fields`, which the page's fields follow.
    shared::EditTextViewItem emailItem;
    shared::EditTextViewItem passwordItem;
    shared::Rx<int> fields{0};

    std::optional<QString> socialState;
    shared::Rx<std::optional<QList<shared::AuthMethodType>>> authMethods{std::nullopt};
    shared::Rx<QList<SignInOrganization>> organizations;
    // What runs after a redirect or QR sign-in succeeded.
    std::function<void()> onSignedIn;
    // The desktop QR sign-in; an approval finishes through onQrSignedIn.
    QrSignInFlow* qrFlow() const { return m_qrFlow; }

    std::optional<SignInOrganization> selectedOrganization() const;
    bool hasOrganizations() const { return !organizations.value().isEmpty(); }
    // Selects the entry at `index` alone (out of range: nothing).
    void select(qsizetype index);

    void initItems(const std::optional<QString>& email);
    void findOrganizations(const std::optional<QString>& preferredDomain = std::nullopt);
    void resetOrganizations();
    void loadAuthMethods();
    bool validFields(const std::function<void()>& onValid, bool validatePassword = true);
    void logIn(const QString& domainName, std::function<void()> onDone);
    void sendOtpCode(const QString& domainName, std::function<void(const auth_domain::OtpRequestEntity&)> onSent);
    void initGoogleAuth(std::function<void(const QString&)> onAddress, const QString& domainName);
    void initMicrosoft(std::function<void(const QString&)> onAddress, const QString& domainName);
    void onNewEvent(const shared::EventViewModel& event) override;
    QCoro::Task<> onQrSignedIn(auth_domain::QrLoginResultEntity result);
    // The passkey sign-in: the service's challenge, the platform's assertion,
    // the service's check; `onSignedIn` runs after a successful check.
    QCoro::Task<> passkeySignIn(std::function<void()> onSignedIn);

    // The redirect address of social sign-in: the deep-link base address.
    static QString redirectAddress();

private:
    QrSignInFlow* m_qrFlow;

    void showNoOrganizations();
    void socialLogin(const QString& code, const QString& provider);
    template <class UseCase, class Params>
    void startSocial(const QString& pendingId, Params params, std::function<void(const QString&)> onAddress);
};

}  // namespace presentation
