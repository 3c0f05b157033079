/*
 * Keeps the signed-in user and the user's applications as observable state and drives the rest of
 * the session from their changes. streamCurrentUser() subscribes to the user and starts the
 * application stream beside it; a changed application list first hands its tokens to the shared
 * AuthSession, then fills the observable list, then turns realtime on or off. Sign-in, profile,
 * template and biometric requests run as use cases that answer through callbacks. Coroutines that
 * touch members after a wait take a guard first and test it on resuming. Logout removes push
 * tokens and presence before it ends the session.
 */
#include "presentation/startup/current_user_controller.h"

#include <QStringList>
#include <stdexcept>

#include "auth_domain/usecases/init_passkey_auth_use_case.h"
#include "auth_domain/usecases/verify_otp_link_use_case.h"
#include "auth_domain/usecases/verify_passkey_auth_use_case.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "common/session/auth_session.h"
#include "notifications_domain/usecases/delete_call_push_token_use_case.h"
#include "notifications_domain/usecases/delete_device_token_use_case.h"
#include "presentation/startup/firebase_manager.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "super_domain/usecases/settings_use_cases.h"
#include "super_domain/usecases/template_use_cases.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace presentation {

using namespace super_domain;
using common::ApplicationType;
using common::Result;
using common::Unit;

namespace {
// Pending key of a running logout: logout() refuses a second call while it is set, and the use
// case's callback removes it.
const QString kLogout = QStringLiteral("logout");

QString exceptionText(std::exception_ptr error) { return common::exceptionText(error); }

// The session's applications and their tokens, when the session is wired.
std::shared_ptr<common::AuthSession> appSession() {
    // Callers test the returned pointer, so the controller also works where no session is
    // registered.
    auto& locator = common::ServiceLocator::instance();
    return locator.isRegistered<common::AuthSession>() ? locator.get<common::AuthSession>() : nullptr;
}
}  // namespace

CurrentUserController::CurrentUserController(QObject* parent) : BaseGetXController(parent) {}

CurrentUserController::~CurrentUserController() = default;

// Flattens missing texts to empty strings and a missing photo id to 0, so a view cannot tell an
// absent job title from an empty one. No user gives no model, which also clears currentUserModel.
std::optional<shared::CurrentUserModel> CurrentUserController::toModel(const std::optional<CurrentUserEntity>& user) {
    if (!user) return std::nullopt;
    shared::CurrentUserModel model;
    model.userId = int(user->id);
    model.ssoId = user->ssoId.value_or(QString());
    model.firstName = user->firstName;
    model.lastName = user->lastName;
    model.email = user->email;
    model.phone = user->phone;
    model.photo.photoId = int(user->photo.id.value_or(0));
    model.photo.file = user->photo.file;  // an empty text stands for none
    model.logoUrl = user->logoUrl.value_or(QString());
    model.jobTitle = user->jobTitle.value_or(QString());
    return model;
}

// A template without an id gets 0 and missing texts become empty, so the view item has no optional
// parts to test.
shared::TemplateViewItem CurrentUserController::toViewItem(const TemplateEntity& entity) {
    return shared::TemplateViewItem::fromTemplate(int(entity.id.value_or(0)), entity.titleKey.value_or(QString()),
                                                  entity.subject.value_or(QString()), entity.body.value_or(QString()),
                                                  entity.templateType.value_or(QString()));
}

// User 42 gives "42", no user gives an empty text. setSecureToken() and checkSecureToken() test
// for a user before they use it; getBiometricEnabledUser() passes the text on as it is.
QString CurrentUserController::userIdText() const {
    return currentUser.value() ? QString::number(currentUser.value()->id) : QString();
}

// Both observables are written together here, so the view model cannot drift from the entity. The
// entity goes first: whoever hears of the new model can already read the matching currentUser.
void CurrentUserController::setCurrentUserEntity(const std::optional<CurrentUserEntity>& user) {
    currentUser.set(user);
    currentUserModel.set(toModel(user));
}

// Reads the user once without subscribing; later changes arrive through streamCurrentUser().
QCoro::Task<> CurrentUserController::initCurrentUser() {
    auto alive = common::guard(this);
    const std::optional<CurrentUserEntity> user = co_await getUseCase<GetCurrentUserUseCase>()->call();
    // The controller may have been destroyed during the read, and setting the observables would
    // then touch freed members.
    if (!alive) co_return;
    setCurrentUserEntity(user);
}

void CurrentUserController::streamCurrentUser() {
    // A restart also forgets the last user seen, so the first value of the new stream is applied
    // even if it equals the last value of the old one.
    m_userSubscription.cancel();
    m_lastStreamedUser.reset();
    m_userSubscription = getUseCase<StreamCurrentUserUseCase>()->callStream().listen(
        [this](const std::optional<CurrentUserEntity>& user) {
            // A stream that repeats the same user stops here, which spares the listeners a
            // notification and the settings another biometric read.
            if (m_lastStreamedUser && *m_lastStreamedUser == user) return;
            m_lastStreamedUser = user;
            setCurrentUserEntity(user);
            // Called without a callback, for its closing refresh of currentUser: listeners hear of
            // the user again once the biometric setting has been read.
            getBiometricEnabledUser();
        },
        this);
    // Not awaited: the task goes on by itself, independent of when the first user arrives.
    streamApplications();
}

QCoro::Task<CurrentOrganization> CurrentUserController::getCurrentOrganization() {
    return getUseCase<GetCurrentOrganizationUseCase>()->call();
}

// Subscribes to the applications of the stored organisation. The old subscription is replaced
// after the organisation has been read, so the previous list keeps being delivered until then
// unless the caller cancels it, as switchOrganization() does.
QCoro::Task<> CurrentUserController::streamApplications() {
    auto alive = common::guard(this);
    // A later restart wins over one still reading the organisation.
    const int generation = ++m_applicationsGeneration;
    // A sign-in: until the applications are there, what needs one of their
    // tokens waits for it rather than going without (and being refused).
    if (const auto session = appSession(); session && session->apps().isEmpty()) session->forgetApps();
    const CurrentOrganization organization = co_await getCurrentOrganization();
    // With two calls in flight the counter goes from 1 to 2; the first resumes holding 1, sees 2
    // and stops, so the second alone subscribes. The guard is tested first because the counter is
    // itself a member.
    if (!alive || generation != m_applicationsGeneration) co_return;
    common::consoleLog(QStringLiteral("_streamApplications ") +
                       organization.domainName.value_or(QStringLiteral("null")));
    // The remembered list goes with the subscription. Otherwise a new organisation whose list
    // equals the old one would be dropped in onApplications(), and the step waiting in
    // m_afterApplicationsLoaded would not run.
    m_applicationsSubscription.cancel();
    m_lastApplications.reset();
    m_applicationsSubscription =
        getUseCase<StreamApplicationsUseCase>()
            ->callStream(StreamApplicationsParams{organization.domainName.value_or(QString())})
            .listen([this](const QList<ApplicationEntity>& list) { onApplications(list); }, this);
}

// Takes each list from the stream in a fixed order: drop repeats, update the session, publish the
// list, adjust realtime, then run the waiting step. Later steps rely on earlier ones having been
// done.
void CurrentUserController::onApplications(const QList<ApplicationEntity>& list) {
    if (m_lastApplications && *m_lastApplications == list) return;
    m_lastApplications = list;
    // The session holds the applications' tokens before anyone hears of the
    // new list, so that what a listener asks of an application carries its token.
    QList<common::App> apps;
    for (const ApplicationEntity& app : list) apps.push_back({common::applicationTypeValue(app.type), app.token});
    // An empty list while the sign-in waits for the applications is the
    // empty cache's: the requests go on waiting for the service's answer.
    if (const auto session = appSession(); session && (!apps.isEmpty() || session->appsKnown())) session->setApps(apps);
    // Set before hasChatApp() is asked below, since hasType() reads this observable and would
    // otherwise answer for the previous list.
    applications.assignAll(list);
    // An empty list leaves realtime as it is and does not use up the waiting step; both wait for a
    // list with entries.
    if (!list.isEmpty()) {
        if (hasChatApp())
            syncRealtimeWithCurrentUser();
        else
            stopRealtime();
        if (m_afterApplicationsLoaded) {
            // Moved out and cleared before the call, so the step runs once and may itself set a
            // new follow-up without having it wiped afterwards.
            auto step = std::move(m_afterApplicationsLoaded);
            m_afterApplicationsLoaded = nullptr;
            step();
        }
    }
}

// Follows the current user with the realtime connection. Every new list with a chat application
// leads here, so an active listener means the work is already done.
void CurrentUserController::syncRealtimeWithCurrentUser() {
    if (m_realtimeUserListener.isActive()) return;
    // The present user is applied directly; the listener below then deals with what differs from
    // it.
    applyRealtimeUser(currentUser.value());
    // A refresh of the same user is no new value.
    m_realtimeUserListener = currentUser.listen(
        [this](const std::optional<CurrentUserEntity>& user) {
            // getBiometricEnabledUser() refreshes currentUser without changing it; without this
            // comparison such a refresh would ask for another connect.
            if (user != m_lastRealtimeUser) applyRealtimeUser(user);
        },
        this);
}

// Connects by the user's ssoId, so a user without one is treated like no user and disconnects. The
// user is remembered in both cases, for the listener's comparison.
void CurrentUserController::applyRealtimeUser(const std::optional<CurrentUserEntity>& user) {
    m_lastRealtimeUser = user;
    if (!user || !user->ssoId) {
        getUseCase<websocket::DisconnectRealtimeUseCase>()->call();
        return;
    }
    getUseCase<websocket::ConnectRealtimeUseCase>()->call(websocket::ConnectRealtimeUseCaseParams{*user->ssoId});
}

void CurrentUserController::stopRealtime() {
    // Cancelled before the disconnect; a listener left behind would connect again at the next
    // change of user, although there is no chat application.
    m_realtimeUserListener.cancel();
    getUseCase<websocket::DisconnectRealtimeUseCase>()->call();
}

QCoro::Task<> CurrentUserController::reconnectRealtime() {
    const auto& user = currentUser.value();
    if (!user || !user->ssoId) co_return;
    // Copied because user refers into currentUser, which may change or go away while the
    // disconnect is awaited.
    const QString ssoId = *user->ssoId;
    // Taken before the wait, so nothing after it needs the controller; that is why this coroutine
    // has no guard.
    auto connect = getUseCase<websocket::ConnectRealtimeUseCase>();
    // Awaited, so that the new connection is not requested until the old one has been closed.
    co_await getUseCase<websocket::DisconnectRealtimeUseCase>()->call();
    co_await connect->call(websocket::ConnectRealtimeUseCaseParams{ssoId});
}

// Chains two use cases: the organisation is ensured first, and its text result is the parameter of
// the user sync. The returned task ends with the chain, and a failure on the way ends it just as
// success does, without telling the caller.
QCoro::Task<> CurrentUserController::syncMyProfile() {
    common::Completer<> done;
    // The sync ends when the last callback holding `finished` goes, whether it
    // ran or not: no callback runs once this controller is gone.
    std::shared_ptr<void> finished(nullptr, [done](void*) mutable { done.complete(); });
    streamApplications();
    // The marker is moved into the callback, leaving no copy in this frame. A copy kept here would
    // hold the count above zero while the frame waits for the completion that its release
    // triggers, and the task would never end.
    launchUseCaseNoParams<QString>(getUseCase<EnsureOrganizationUseCase>(), {},
                                   [this, finished = std::move(finished)](const Result<QString>& ensured) {
                                       // Returning drops the last copy of the marker, so a failed
                                       // first step completes the task as well.
                                       if (ensured.isLeft()) return;
                                       // The inner callback has an empty body; its purpose is to
                                       // hold the marker until the user sync is over.
                                       launchUseCase<Unit, SyncCurrentUserParams>(
                                           getUseCase<SyncCurrentUserUseCase>(), SyncCurrentUserParams{ensured.right()},
                                           {QStringLiteral("getProfile"), QStringLiteral("getApps")},
                                           [finished](const Result<Unit>&) {});
                                   });
    co_await done.future();
}

// The new organisation must already be stored when this is called, because streamApplications()
// reads it back through getCurrentOrganization().
QCoro::Task<> CurrentUserController::switchOrganization() {
    // Cancelled at once, so a late list of the old organisation cannot set off the step stored
    // below.
    m_applicationsSubscription.cancel();
    // Runs once, on the first list with entries. If that list has no chat application, no
    // organizationChanged event is sent, and whoever waits for it has to rely on a time-out.
    m_afterApplicationsLoaded = [this] {
        if (!hasChatApp()) return;
        reconnectRealtime();
        emitEvent(shared::EventViewModel(QStringLiteral("organizationChanged")));
    };
    // QCoro tasks start when called, so the sync is already under way here; it is returned for the
    // caller to await or to leave running.
    QCoro::Task<> sync = syncMyProfile();
    // syncMyProfile() has already started a read of the organisation. This call raises the
    // generation, so if both are still reading, this later one subscribes.
    streamApplications();
    return sync;
}

// Shows the domain first and replaces it with the organisation's display name once the list has
// arrived.
QCoro::Task<> CurrentUserController::loadWorkspaceName() {
    auto alive = common::guard(this);
    const CurrentOrganization organization = co_await getCurrentOrganization();
    if (!alive) co_return;
    // This value stays when the user has no email, the request fails or no entry matches.
    workspaceName.set(organization.domainName);
    const auto& user = currentUser.value();
    if (!user || user->email.isEmpty()) co_return;
    getOrganizations(user->email, [this, organization](const QList<OrganizationEntity>& list) {
        for (const OrganizationEntity& item : list) {
            // A stored id decides alone, and the domain counts just when there is no id. With
            // stored id 7 and domain "north", an entry with id 9 and domain "north" does not
            // match. With neither id nor domain nothing matches.
            const bool match = organization.organizationId
                                   ? item.id == *organization.organizationId
                                   : organization.domainName && item.domainName == *organization.domainName;
            if (match) {
                workspaceName.set(item.name);
                return;
            }
        }
    });
}

// onResult is called on success alone, so a caller must not depend on it to finish a wait or to
// learn of a failure.
void CurrentUserController::getOrganizations(const QString& email,
                                             std::function<void(const QList<OrganizationEntity>&)> onResult) {
    launchUseCase<QList<OrganizationEntity>, GetOrganizationsUseCaseParams>(
        getUseCase<GetOrganizationsUseCase>(), GetOrganizationsUseCaseParams{email},
        {QStringLiteral("getOrganizations")},
        [onResult = std::move(onResult)](const Result<QList<OrganizationEntity>>& result) {
            if (result.isRight() && onResult) onResult(result.right());
        });
}

void CurrentUserController::getSupportedTemplates() {
    launchUseCaseNoParams<QList<TemplateEntity>>(getUseCase<GetSupportedTemplatesUseCase>(), {},
                                                 [this](const Result<QList<TemplateEntity>>& result) {
                                                     // A failed request leaves the previous templates in
                                                     // place; a successful one replaces the whole list.
                                                     if (result.isLeft()) return;
                                                     QList<shared::TemplateViewItem> items;
                                                     for (const TemplateEntity& t : result.right())
                                                         items.push_back(toViewItem(t));
                                                     templates.assignAll(items);
                                                 });
}

void CurrentUserController::updateProfile(const shared::UpdateProfileModel& model) {
    UpdateProfileParams params;
    params.firstName = model.firstName;
    params.lastName = model.lastName;
    params.phone = model.phone;
    params.position = model.jobTitle;
    params.linkedinUrl = model.linkedin;
    params.birthDate = model.birthday;
    // Without a photo id the parameter keeps its default instead of being given a made-up id.
    if (model.photoId) params.photo = *model.photoId;
    // No callback is passed: currentUser is not touched here and takes on the changes through the
    // user stream or initCurrentUser().
    launchUseCase<Unit, UpdateProfileParams>(getUseCase<UpdateProfileUseCase>(), params, {}, {});
}

// True as soon as one application has one of the given types. Before the first list arrives the
// answer is false for every type.
bool CurrentUserController::hasType(std::initializer_list<ApplicationType> types) const {
    for (const ApplicationEntity& app : applications.value()) {
        for (ApplicationType type : types)
            if (app.type == type) return true;
    }
    return false;
}

bool CurrentUserController::hasChatApp() const { return hasType({ApplicationType::chat}); }
bool CurrentUserController::hasTmsApp() const { return hasType({ApplicationType::tms}); }
bool CurrentUserController::hasSquadApp() const { return hasType({ApplicationType::squad}); }
// Either of the two types is enough.
bool CurrentUserController::hasCrmApp() const { return hasType({ApplicationType::crm, ApplicationType::crmFinance}); }

// Passes on the enabled methods this client knows. On failure onResult is not called; when nothing
// is enabled or known it gets an empty list.
void CurrentUserController::getAuthMethods(const QString& domain,
                                           std::function<void(const QList<AuthMethodType>&)> onResult) {
    launchUseCase<QList<AuthMethodEntity>, GetAuthMethodsUseCaseParams>(
        getUseCase<GetAuthMethodsUseCase>(), GetAuthMethodsUseCaseParams{domain}, {QStringLiteral("getAuthMethods")},
        [onResult = std::move(onResult)](const Result<QList<AuthMethodEntity>>& result) {
            if (result.isLeft()) return;
            QStringList names;
            for (const AuthMethodEntity& method : result.right())
                if (method.enabled) names.push_back(method.authName);
            // The fixed order, whatever order the server gives; unknown names go.
            const QList<AuthMethodType> methods = shared::authMethodTypesFrom(names);
            // The log puts the enabled names beside the kept ones, so a name that appears on the
            // left alone is one the client does not know.
            QStringList kept;
            for (AuthMethodType type : methods) kept.push_back(shared::serverName(type));
            common::consoleLog(QStringLiteral("init methods [") + names.join(QStringLiteral(", ")) +
                               QStringLiteral("] | [") + kept.join(QStringLiteral(", ")) + QStringLiteral("]"));
            if (onResult) onResult(methods);
        });
}

// First of two steps: the caller uses the response to obtain a credential and comes back with it
// through verifyLoginPasskey(). A failure does not reach onResult.
void CurrentUserController::initPasskeysAuth(std::function<void(const auth_domain::PasskeyResponseEntity&)> onResult) {
    using auth_domain::InitPasskeyAuthUseCase;
    using auth_domain::InitPasskeyAuthUseCaseParams;
    using auth_domain::PasskeyResponseEntity;
    launchUseCase<PasskeyResponseEntity, InitPasskeyAuthUseCaseParams>(
        getUseCase<InitPasskeyAuthUseCase>(), InitPasskeyAuthUseCaseParams{}, {QStringLiteral("initPasskeyAuth")},
        [onResult = std::move(onResult)](const Result<PasskeyResponseEntity>& result) {
            if (result.isRight() && onResult) onResult(result.right());
        });
}

// onDone runs on success alone. Unlike verifyCodeOtpAuth(), this starts no profile sync, so that
// is left to the caller.
void CurrentUserController::verifyLoginPasskey(const std::optional<QString>& challengeId, const QString& credential,
                                               std::function<void()> onDone) {
    using auth_domain::VerifyPasskeyAuthUseCase;
    using auth_domain::VerifyPasskeyAuthUseCaseParams;
    launchUseCase<Unit, VerifyPasskeyAuthUseCaseParams>(
        getUseCase<VerifyPasskeyAuthUseCase>(), VerifyPasskeyAuthUseCaseParams{challengeId, credential},
        {QStringLiteral("verifyPasskeyAuth")}, [onDone = std::move(onDone)](const Result<Unit>& result) {
            if (result.isRight() && onDone) onDone();
        });
}

void CurrentUserController::verifyCodeOtpAuth(std::function<void()> onDone, const QString& token) {
    // Verification needs two tokens: the one from the link and the one kept in otpLinkToken. With
    // none kept, nothing is sent and onDone is not called.
    const auto& accessToken = otpLinkToken.value();
    if (!accessToken || accessToken->isEmpty()) return;
    using auth_domain::AccessTokenEntity;
    using auth_domain::VerifyOtpLinkParams;
    using auth_domain::VerifyOtpLinkUseCase;
    launchUseCase<AccessTokenEntity, VerifyOtpLinkParams>(
        getUseCase<VerifyOtpLinkUseCase>(), VerifyOtpLinkParams{token, *accessToken},
        {QStringLiteral("requestSignInLinkPendingId")},
        [this, onDone = std::move(onDone)](const Result<AccessTokenEntity>& result) {
            if (result.isLeft()) return;
            // Started but not awaited, so the profile and the applications may still be loading
            // when onDone runs.
            syncMyProfile();
            if (onDone) onDone();
        });
}

void CurrentUserController::getBiometricEnabledUser(std::function<void(bool)> onCallBack) {
    launchUseCaseNoEither<bool, GetEnableBiometricsParams>(
        getUseCase<GetEnableBiometricsUseCase>(), GetEnableBiometricsParams{userIdText()}, {},
        [this, onCallBack = std::move(onCallBack)](const bool& enabled) {
            // The callback comes before the refresh, so listeners woken by the refresh already see
            // whatever the callback has changed.
            if (onCallBack) onCallBack(enabled);
            currentUser.refresh();
        });
}

// Hands over nothing but the user's id as text, which is what checkSecureToken() compares the
// stored value with.
void CurrentUserController::setSecureToken() {
    if (!currentUser.value()) return;
    launchUseCaseNoEitherNoReturn<SetUserTokenIdParams>(getUseCase<SetUserTokenIdUseCase>(),
                                                        SetUserTokenIdParams{userIdText()}, {}, {});
}

void CurrentUserController::checkSecureToken(std::function<void(bool)> onCallBack) {
    if (!currentUser.value()) return;
    // Fixed at the time of asking, so the answer is compared with the user who asked even if
    // another has become current meanwhile.
    const QString userId = userIdText();
    launchUseCaseNoEither<std::optional<QString>, GetUserTokenIdParams>(
        getUseCase<GetUserTokenIdUseCase>(), GetUserTokenIdParams{userId}, {},
        [this, userId, onCallBack = std::move(onCallBack)](const std::optional<QString>& stored) {
            // For user 42 a stored "42" reports true and a stored "17" false. With nothing stored,
            // the id is stored now and the answer is true.
            if (!stored) {
                setSecureToken();
                checkSecureToken();
                if (onCallBack) onCallBack(true);
                return;
            }
            if (onCallBack) onCallBack(*stored == userId);
        });
}

QCoro::Task<> CurrentUserController::deletePushTokens() {
    // Both use cases are taken now (none when it is not registered): the
    // controller may be gone when a token arrives.
    const auto take = [this]<class UseCase>(UseCase*) -> std::shared_ptr<UseCase> {
        // getUseCase() throwing is turned into null, so a missing registration cannot stop the
        // other token from being deleted.
        try {
            return getUseCase<UseCase>();
        } catch (...) {
            return nullptr;
        }
    };
    // The null pointers carry just a type from which the template lambda deduces the use case;
    // they are never read.
    auto deleteDeviceToken = take(static_cast<notifications_domain::DeleteDeviceTokenUseCase*>(nullptr));
    auto deleteCallToken = take(static_cast<notifications_domain::DeleteCallPushTokenUseCase*>(nullptr));
    // The use case is a parameter and not a capture: a coroutine keeps its parameters in its own
    // frame, while captures stay in the lambda object.
    auto deviceToken = [](std::shared_ptr<notifications_domain::DeleteDeviceTokenUseCase> useCase) -> QCoro::Task<> {
        try {
            const std::optional<QString> token = co_await FirebaseManager::getToken();
            // A missing use case matters only if there is a token to delete. The exception goes to
            // the handler below, which logs it and lets the task end normally.
            if (token && !useCase) throw std::runtime_error("the device token's use case is not registered");
            if (token) co_await useCase->call(notifications_domain::DeleteDeviceTokenParams{*token});
        } catch (...) {
            common::consoleLog(QStringLiteral("deleteDeviceToken failed ") + exceptionText(std::current_exception()));
        }
    };
    auto callToken = [](std::shared_ptr<notifications_domain::DeleteCallPushTokenUseCase> useCase) -> QCoro::Task<> {
        try {
            std::optional<QString> token;
            // Failing to obtain the call token counts as having none and is not logged; failures
            // after that are.
            try {
                token = co_await FirebaseManager::getCallPushToken();
            } catch (...) {
            }
            if (token && !useCase) throw std::runtime_error("the call token's use case is not registered");
            if (token) co_await useCase->call(*token);
        } catch (...) {
            common::consoleLog(QStringLiteral("deleteCallPushToken failed ") + exceptionText(std::current_exception()));
        }
    };
    // Both tasks are started before either is awaited, so the two deletions can overlap.
    QCoro::Task<> first = deviceToken(std::move(deleteDeviceToken));
    QCoro::Task<> second = callToken(std::move(deleteCallToken));
    co_await std::move(first);
    co_await std::move(second);
}

// Signs the user out in two stages, clean-up and then the logout use case. With no user, or with a
// logout already running, it returns without calling onDone.
QCoro::Task<> CurrentUserController::logout(std::function<void()> onDone) {
    auto alive = common::guard(this);
    common::consoleLog(currentUser.value() ? QStringLiteral("signing the user out")
                                           : QStringLiteral("logout: no user"));
    if (!currentUser.value()) co_return;
    if (containPendingKey(kLogout)) co_return;
    addPendingIds({kLogout});
    // The clean-up runs while the session still holds its applications, which the callback below
    // forgets. An exception is logged and does not keep the user signed in.
    try {
        QCoro::Task<> tokens = deletePushTokens();
        // The presence hook may be unset, hence the optional. It is started before the token
        // deletion is awaited, so the two run side by side.
        std::optional<QCoro::Task<>> presence;
        if (sendAwayAndStop) presence.emplace(sendAwayAndStop());
        co_await std::move(tokens);
        if (presence) co_await std::move(*presence);
    } catch (...) {
        common::consoleLog(QStringLiteral("logout cleanup failed ") + exceptionText(std::current_exception()));
    }
    if (!alive) co_return;
    // The result is left unnamed because the local steps are the same whether the use case
    // succeeded or failed.
    launchUseCaseNoParams<Unit>(getUseCase<LogoutCurrentUserUseCase>(), {kLogout},
                                [this, onDone = std::move(onDone)](const Result<Unit>&) {
                                    // The next sign-in's applications are not these.
                                    if (const auto session = appSession()) session->forgetApps();
                                    mainEntryAppController().biometricRequired.set(true);
                                    // Removed before onDone, so the code called there no longer
                                    // sees a logout in progress.
                                    removePendingIds({kLogout});
                                    if (onDone) onDone();
                                });
}

}  // namespace presentation
