/*
 * Holds the state of the sign-in page and runs its requests: an e-mail is looked up to a list of
 * organisations, the selected one leads to its sign-in methods, and a password, an e-mailed code,
 * a social provider, a passkey or an approved QR code completes the sign-in. Form errors live on
 * emailItem and passwordItem, and fields.refresh() tells the view to read them again. A null
 * authMethods means the methods are not known yet. Answers can arrive late, so findOrganizations
 * and loadAuthMethods first compare them with the present e-mail or selection.
 */
#include "presentation/sign_in/sign_in_controller.h"

#include "auth_domain/platform/passkey_authenticator.h"
#include "auth_domain/usecases/init_entra_id_auth_use_case.h"
#include "auth_domain/usecases/init_google_auth_use_case.h"
#include "auth_domain/usecases/init_passkey_auth_use_case.h"
#include "auth_domain/usecases/login_use_case.h"
#include "auth_domain/usecases/request_otp_code_use_case.h"
#include "auth_domain/usecases/social_login_use_case.h"
#include "auth_domain/usecases/verify_passkey_auth_use_case.h"
#include "common/detach.h"
#include "common/guard.h"
#include "common/http/api_hosts.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/deep_link.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/framework/view_models.h"
#include "shared/icons/app_icons.h"
#include "shared/patterns/app_regex.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "super_domain/usecases/organization_use_cases.h"

namespace presentation {

namespace units = shared::units;

using shared::AuthMethodType;

SignInController::SignInController() : m_qrFlow(new QrSignInFlow(this)) {
    // The flow reports an approval through a plain callback, while onQrSignedIn is a coroutine; it
    // takes the result by value, so the reference given here need not outlive this call.
    m_qrFlow->onApproved = [this](const auth_domain::QrLoginResultEntity& result) {
        common::detach(onQrSignedIn(result), QStringLiteral("finish the QR sign-in"));
    };
    emailItem.labelKey = QStringLiteral("email");
    emailItem.hintKey = QStringLiteral("email_hint");
    emailItem.rightIcon = shared::AppIcons::smsIcon({.color = shared::AppColors::secondary.s2, .width = units::w(18)});
    emailItem.keyboardType = shared::TextInputType::emailAddress;
    passwordItem.labelKey = QStringLiteral("password");
    passwordItem.hintKey = QStringLiteral("password");
    passwordItem.type = shared::EditTextType::password;
    passwordItem.textInputAction = shared::TextInputAction::done;
}

// One source for the redirect address: the start of a social sign-in and the later code exchange
// in socialLogin both send it, and OAuth expects the two to be identical.
QString SignInController::redirectAddress() { return common::ApiUrl::hosts().deepLink; }

// Hands out a copy, so a caller can keep it over an asynchronous step and compare it later, as
// loadAuthMethods does. An empty list gives nullopt.
std::optional<SignInOrganization> SignInController::selectedOrganization() const {
    for (const auto& o : organizations.value())
        if (o.isSelected) return o;
    return std::nullopt;
}

// Marks one entry and clears the mark on the rest: index 1 of three gives false, true, false. An
// index outside the list changes nothing. The sign-in methods are not loaded here; loadAuthMethods
// has to run afterwards to match the new selection.
void SignInController::select(qsizetype index) {
    if (index < 0 || index >= organizations.value().size()) return;
    organizations.update([index](QList<SignInOrganization>& list) {
        for (qsizetype i = 0; i < list.size(); ++i) list[i].isSelected = i == index;
    });
}

// A null e-mail leaves the field as it is, whereas an empty string counts as a value and is
// written.
void SignInController::initItems(const std::optional<QString>& email) {
    if (!email) return;
    emailItem.text = *email;
    fields.refresh();
}

// Checks the e-mail, and the password when asked, before acting on either, so both errors can show
// at once. onValid runs synchronously, and only when the checks pass; the return value says
// whether they did.
bool SignInController::validFields(const std::function<void()>& onValid, bool validatePassword) {
    bool emailValid = false;
    const QString email = emailItem.text.value_or(QString());
    if (email.isEmpty())
        emailItem.errorMessageKey = QStringLiteral("field_required");
    else if (!shared::AppRegex::matches(shared::AppRegex::emailValidation(), email))
        emailItem.errorMessageKey = QStringLiteral("invalid_email");
    else
        emailValid = true;

    bool passwordValid = true;
    if (validatePassword && passwordItem.text.value_or(QString()).isEmpty()) {
        passwordItem.errorMessageKey = QStringLiteral("field_required");
        passwordValid = false;
    }
    if (emailValid && passwordValid) {
        if (onValid) onValid();
        return true;
    }
    fields.refresh();
    return false;
}

void SignInController::showNoOrganizations() {
    emailItem.errorMessageKey = QStringLiteral("no_organization_for_email");
    fields.refresh();
}

// Looks up the organisations for the typed e-mail, marks one and goes on to its sign-in methods.
// The password is not checked, as this step comes before it is asked for.
void SignInController::findOrganizations(const std::optional<QString>& preferredDomain) {
    validFields(
        [this, preferredDomain] {
            const QString email = emailItem.text.value_or(QString());
            launchUseCase<QList<super_domain::OrganizationEntity>, super_domain::GetOrganizationsUseCaseParams>(
                getUseCase<super_domain::GetOrganizationsUseCase>(), super_domain::GetOrganizationsUseCaseParams{email},
                {QStringLiteral("getOrganizations")},
                std::function([this, email,
                               preferredDomain](const common::Result<QList<super_domain::OrganizationEntity>>& result) {
                    if (emailItem.text.value_or(QString()) != email) return;  // the e-mail changed meanwhile
                    // A failed request and an empty answer end the same way. Past this point the
                    // list has at least one entry, which makes index 0 a valid default.
                    if (result.isLeft() || result.right().isEmpty()) {
                        showNoOrganizations();
                        return;
                    }
                    const auto& list = result.right();
                    // With domains a, b, c and b preferred, chosen becomes 1; with no preference,
                    // or one that is not in the list, it stays 0.
                    qsizetype chosen = 0;
                    for (qsizetype i = 0; i < list.size(); ++i)
                        if (preferredDomain && list[i].domainName == *preferredDomain) {
                            chosen = i;
                            break;
                        }
                    QList<SignInOrganization> items;
                    for (qsizetype i = 0; i < list.size(); ++i)
                        items << SignInOrganization{list[i].id, list[i].name, list[i].domainName, list[i].imageUrl,
                                                    i == chosen};
                    // The list goes in before loadAuthMethods, which reads the selected entry back
                    // from it.
                    organizations.set(items);
                    loadAuthMethods();
                }),
                false);
        },
        false);
}

// Takes the page back to the e-mail step: with the organisation gone, its methods and the typed
// password no longer apply. The e-mail itself is kept, since the page calls this while it is being
// edited.
void SignInController::resetOrganizations() {
    organizations.set({});
    authMethods.set(std::nullopt);
    passwordItem.text = std::nullopt;
    fields.refresh();
}

// Works in two steps: the selected organisation goes to SetOrganizationUseCase, and after that its
// methods are asked for by domain name. Without a selection nothing happens.
void SignInController::loadAuthMethods() {
    const auto organization = selectedOrganization();
    if (!organization) return;
    // Clearing first takes the former organisation's methods off the page while the new ones load.
    authMethods.set(std::nullopt);
    launchUseCaseNoEitherNoReturn<super_domain::SetOrganizationUseCaseParams>(
        getUseCase<super_domain::SetOrganizationUseCase>(),
        super_domain::SetOrganizationUseCaseParams{organization->domainName, organization->id}, {},
        [this, organization, alive = common::guard(this)] {
            if (!alive) return;
            currentUserController().getAuthMethods(
                organization->domainName, [this, organization, alive](const QList<AuthMethodType>& methods) {
                    // An answer for an organisation no longer selected is dropped.
                    if (!alive || selectedOrganization() != organization) return;
                    // The answer is copied before the passkey is added: [form] becomes [form,
                    // passkey], and an empty answer still gives one method.
                    authMethods.set(QList<AuthMethodType>(methods) << AuthMethodType::passkey);  // always offered
                });
        });
}

// Signs in with the password. onDone runs only after a successful login, and the member onSignedIn
// is not called here, so what follows is up to the caller.
void SignInController::logIn(const QString& domainName, std::function<void()> onDone) {
    validFields([this, domainName, onDone = std::move(onDone)] {
        launchUseCase<common::Unit, auth_domain::LoginParams>(
            getUseCase<auth_domain::LoginUseCase>(),
            auth_domain::LoginParams{emailItem.text.value_or(QString()), passwordItem.text.value_or(QString()),
                                     domainName},
            {QStringLiteral("login")}, std::function([onDone](const common::Result<common::Unit>& result) {
                if (result.isRight() && onDone) onDone();
            }));
    });
}

// Requests a one-time code by e-mail. The password is not validated because the request does not
// carry it, and onSent runs only on success.
void SignInController::sendOtpCode(const QString& domainName,
                                   std::function<void(const auth_domain::OtpRequestEntity&)> onSent) {
    validFields(
        [this, domainName, onSent = std::move(onSent)] {
            launchUseCase<auth_domain::OtpRequestEntity, auth_domain::RequestOtpCodeParams>(
                getUseCase<auth_domain::RequestOtpCodeUseCase>(),
                auth_domain::RequestOtpCodeParams{emailItem.text.value_or(QString()), domainName},
                {QStringLiteral("requestSignInOtpPendingId")},
                std::function([onSent](const common::Result<auth_domain::OtpRequestEntity>& result) {
                    if (result.isRight() && onSent) onSent(result.right());
                }));
        },
        false);
}

// Shared first half of a social sign-in. The caller names UseCase and Params is deduced from the
// argument, so the providers differ just in use case, parameters and pending id.
template <class UseCase, class Params>
void SignInController::startSocial(const QString& pendingId, Params params,
                                   std::function<void(const QString&)> onAddress) {
    launchUseCase<auth_domain::SocialProviderEntity, Params>(
        getUseCase<UseCase>(), std::move(params), {pendingId},
        std::function([this, onAddress](const common::Result<auth_domain::SocialProviderEntity>& result) {
            if (result.isLeft()) return;
            // The state is stored before the address is handed out, so it is in place when the
            // browser comes back. A later start overwrites it, and a return is then checked
            // against the newer one.
            socialState = result.right().state;
            // A missing address arrives as an empty string, which the page's openWebsite refuses.
            if (onAddress) onAddress(result.right().authUrl.value_or(QString()));
        }));
}

void SignInController::initGoogleAuth(std::function<void(const QString&)> onAddress, const QString& domainName) {
    startSocial<auth_domain::InitGoogleAuthUseCase>(
        QStringLiteral("initGoogleAuth"), auth_domain::InitGoogleAuthUseCaseParams{domainName, redirectAddress()},
        std::move(onAddress));
}

void SignInController::initMicrosoft(std::function<void(const QString&)> onAddress, const QString& domainName) {
    common::consoleLog(QStringLiteral("init microsoft ") + domainName);
    startSocial<auth_domain::InitEntraIdAuthUseCase>(
        QStringLiteral("initEntraIdAuth"), auth_domain::InitEntraIdAuthUseCaseParams{domainName, redirectAddress()},
        std::move(onAddress));
}

// Second half of a social sign-in, entered when the browser's return arrives as an event.
void SignInController::onNewEvent(const shared::EventViewModel& event) {
    if (event.name != QLatin1String("socialLogin")) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so an
    // unexpected payload ends quietly at the check below.
    const auto* item = std::any_cast<DeepLinkItem>(&event.data);
    const auto* back = item ? item->payloadAs<SocialSignInReturn>() : nullptr;
    if (!back) return;
    // Only the return of the sign-in this page started is finished: a code
    // whose state differs from the kept one came from somewhere else.
    if (!back->stateMatches(socialState)) {
        common::consoleLog(QStringLiteral("social sign-in: the returned state does not match, ignored"));
        shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), QStringLiteral("social_sign_in_refused"),
                                        true);
        return;
    }
    QString provider = back->provider;
    // A return that names no provider counts as Entra ID, so one from Google has to carry its
    // name.
    if (provider.isEmpty()) provider = QStringLiteral("entraid");
    socialLogin(back->code, provider);
}

// Sends the returned code with the kept state. Both providers run under the pending id
// googleSignIn here. The profile sync is started but not awaited, so onSignedIn does not wait for
// it.
void SignInController::socialLogin(const QString& code, const QString& provider) {
    launchUseCase<common::Unit, auth_domain::SocialLoginUseCaseParams>(
        getUseCase<auth_domain::SocialLoginUseCase>(),
        auth_domain::SocialLoginUseCaseParams{code, socialState.value_or(QString()), redirectAddress(), provider},
        {QStringLiteral("googleSignIn")}, std::function([this](const common::Result<common::Unit>& result) {
            if (result.isLeft()) return;
            common::detach(currentUserController().syncMyProfile(), QStringLiteral("sync the profile"));
            if (onSignedIn) onSignedIn();
        }));
}

// Finishes a sign-in approved by QR: sets the organisation if its domain is known, waits for the
// profile, then reports. The guard is read after each wait before a member is touched, since the
// controller can be gone by then.
QCoro::Task<> SignInController::onQrSignedIn(auth_domain::QrLoginResultEntity result) {
    auto alive = common::guard(this);
    // The domain must belong to the approved organisation: the result's own
    // domain, else the selected organisation's only when it is that organisation.
    std::optional<QString> domain = result.approvedDomainName;
    // If organisation A was approved while B is selected and the result has no domain, domain
    // stays empty and no organisation is set; taking B's domain would pair it with A's id. A
    // result without an id takes the selected domain.
    if (!domain) {
        if (const auto selected = selectedOrganization();
            selected && (!result.approvedOrganizationId || *result.approvedOrganizationId == selected->id))
            domain = selected->domainName;
    }
    if (domain) {
        co_await getUseCase<super_domain::SetOrganizationUseCase>()->call(
            super_domain::SetOrganizationUseCaseParams{*domain, result.approvedOrganizationId});
        if (!alive) co_return;
    }
    co_await currentUserController().syncMyProfile();
    if (!alive) co_return;
    if (onSignedIn) onSignedIn();
}

// Fetches a challenge, lets the authenticator answer it and sends the credential back with the
// challenge id. The parameter onSignedIn hides the member of that name, so success is reported to
// this call's caller.
QCoro::Task<> SignInController::passkeySignIn(std::function<void()> onSignedIn) {
    auto alive = common::guard(this);
    const QStringList initIds{QStringLiteral("initPasskeyAuth")};
    // The use case is awaited directly, not through launchUseCase, so its pending id is added and
    // removed by hand. The removal stands before the error check so that a failed request clears
    // it too.
    addPendingIds(initIds);
    const auto challenge = co_await getUseCase<auth_domain::InitPasskeyAuthUseCase>()->call({});
    if (!alive) co_return;
    removePendingIds(initIds);
    if (challenge.isLeft()) {
        handleResponse(challenge.left(), true);
        co_return;
    }
    common::consoleLog(QStringLiteral("passkey rpId: ") + challenge.right().relyingPartyId.value_or(QString()));
    auto& locator = common::ServiceLocator::instance();
    // An authenticator registered in the locator takes precedence over the platform's own.
    std::shared_ptr<auth_domain::PasskeyAuthenticator> authenticator =
        locator.isRegistered<auth_domain::PasskeyAuthenticator>() ? locator.get<auth_domain::PasskeyAuthenticator>()
                                                                  : auth_domain::makePlatformPasskeyAuthenticator();
    QString credential;
    // Whatever std::exception the authenticator throws, the user sees the same message and the
    // details go to the log. Logging needs no member, so it can stand before the guard check.
    try {
        credential = co_await authenticator->authenticate(
            auth_domain::PasskeyAssertionRequest::fromChallenge(challenge.right()));
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("failed to auth ") + QString::fromUtf8(e.what()));
        if (!alive) co_return;
        shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(),
                                        shared::tr(QStringLiteral("no_passkey_registered")), true);
        co_return;
    }
    if (!alive) co_return;
    launchUseCase<common::Unit, auth_domain::VerifyPasskeyAuthUseCaseParams>(
        getUseCase<auth_domain::VerifyPasskeyAuthUseCase>(),
        auth_domain::VerifyPasskeyAuthUseCaseParams{challenge.right().challengeId, credential},
        {QStringLiteral("verifyPasskeyAuth")}, std::function([onSignedIn](const common::Result<common::Unit>& result) {
            if (result.isRight() && onSignedIn) onSignedIn();
        }));
}

}  // namespace presentation
