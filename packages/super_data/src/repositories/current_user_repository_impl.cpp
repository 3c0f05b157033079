/*
 * Moves the signed-in user's profile, applications, password and passkey data between the server,
 * the local store and the domain layer. getProfileFromApi writes the server's answer to the local
 * source, and the streams and getCurrentUser read from that source, so a fetched profile becomes
 * visible once it has been stored. Calls that go to the server run inside common::guarded and come
 * back as a Result, while store and token reads are plain tasks whose errors reach the awaiting
 * caller. updateProfile depends on a user stored earlier, because it takes the id from there.
 */
#include "super_data/repositories/current_user_repository_impl.h"

#include "common/logger.h"
#include "common/repository_guard.h"

namespace super_data {

using common::Json;
using common::Result;
using common::Unit;
using namespace super_domain;

// The logo belongs to the organisation and not to the user dto, so the caller passes it in
// separately.
CurrentUserBox toBox(const CurrentUserApiDto& user, std::optional<QString> logoUrl) {
    CurrentUserBox box;
    box.currentUserId = user.id;
    box.ssoId = user.ssoId;
    // A missing first name, last name or phone is stored as an empty string, so after this point
    // absent and empty can't be told apart.
    box.firstName = user.firstName.value_or(QString());
    box.lastName = user.lastName.value_or(QString());
    box.email = user.email;
    box.phone = user.phone.value_or(QString());
    // Without a photo both photo fields keep the defaults of the box, which the box test shows as
    // no photoId.
    if (user.photo) {
        box.photoPath = user.photo->file;
        box.photoId = user.photo->id;
    }
    box.logoUrl = std::move(logoUrl);
    box.jobTitle = user.position;
    return box;
}

// The domain is written into the row so that applications of several organisations can share one
// table and still be streamed per domain.
ApplicationBox toBox(const ApplicationApiDto& app, std::optional<QString> organizationDomain) {
    ApplicationBox box;
    box.appId = app.id;
    box.name = app.name;
    box.type = app.type.type;
    box.token = app.token;
    box.organizationDomain = std::move(organizationDomain);
    // The flag is stored inverted and dbToEntity inverts it back: showOnMobile true becomes
    // hiddenOnMobile false and is read as true again. Change both places together.
    box.hiddenOnMobile = !app.showOnMobile;
    return box;
}

CurrentUserEntity dbToEntity(const CurrentUserBox& user) {
    CurrentUserEntity e;
    e.id = user.currentUserId;
    e.ssoId = user.ssoId;
    e.firstName = user.firstName;
    e.lastName = user.lastName;
    e.email = user.email;
    e.phone = user.phone;
    e.logoUrl = user.logoUrl;
    e.jobTitle = user.jobTitle;
    // The attachment is built even for a user without a photo. Its id is then empty and its path
    // an empty string, so a filled attachment is no proof that a photo exists.
    e.photo = AttachmentEntity{user.photoId, QString(), user.photoPath.value_or(QString()), std::nullopt};
    return e;
}

ApplicationEntity dbToEntity(const ApplicationBox& app) {
    // The type is kept as text in the row and becomes an enum value on each read.
    return {app.appId, app.name, app.token, common::applicationTypeFromName(app.type), !app.hiddenOnMobile};
}

// Nested blocks that the answer lacks stay unset in the entity, so a consumer can tell a missing
// block from one with empty fields.
PasskeyRegisterEntity apiToEntity(const PasskeyRegisterApiDto& dto) {
    PasskeyRegisterEntity e;
    if (dto.rp) e.rp = RelyingPartyEntity{dto.rp->name, dto.rp->id};
    if (dto.user) e.user = PasskeyUserEntity{dto.user->id, dto.user->name, dto.user->displayName};
    e.challenge = dto.challenge;
    if (dto.pubKeyCredParams) {
        // The list is created before the loop so that an empty list from the server stays an empty
        // list and doesn't turn into an absent one.
        e.pubKeyCredParams.emplace();
        for (const auto& p : *dto.pubKeyCredParams) e.pubKeyCredParams->append(PublicKeyParamEntity{p.type, p.alg});
    }
    e.timeout = dto.timeout;
    e.excludeCredentials = dto.excludeCredentials;
    if (dto.authenticatorSelection)
        e.authenticatorSelection = AuthenticatorSelectionEntity{dto.authenticatorSelection->residentKey,
                                                                dto.authenticatorSelection->requireResidentKey,
                                                                dto.authenticatorSelection->userVerification};
    e.attestation = dto.attestation;
    return e;
}

// Returns the domain named in the answer, which can differ from the requested one. In the sync
// test asked.io is requested, the answer names b.io, and the applications are stored under b.io.
QCoro::Task<Result<std::optional<QString>>> CurrentUserRepositoryImpl::getProfileFromApi(QString domain) {
    // The lambda gets its own copies of the pointers and doesn't capture this, so the running
    // coroutine doesn't depend on the repository object staying alive.
    auto api = m_api;
    auto local = m_local;
    return common::guarded<std::optional<QString>>(
        QString::fromLatin1("get my profile"), [api, local, domain]() -> QCoro::Task<std::optional<QString>> {
            Json body = Json::object();
            body["domain_name"] = domain;
            const auto answer = co_await api->getProfile(std::move(body));
            std::optional<QString> logo;
            if (answer.organization && answer.organization->photo) logo = answer.organization->photo->file;
            // The user is saved before the applications. If the later write throws, the new user
            // row is already in place and the Result reports a failure.
            co_await local->setCurrentUser(toBox(answer.user, logo));
            QStringList apps;
            // The dto carries the application's token, so the log line is built from toLogString.
            // The sync test checks that no token text shows up in the log.
            for (const auto& app : answer.apps) apps << app.toLogString();
            common::consoleLog(QString::fromLatin1("get user apps [") + apps.join(QString::fromLatin1(", ")) + u']');
            const std::optional<QString> answerDomain =
                answer.organization ? std::optional<QString>(answer.organization->domainName) : std::nullopt;
            QList<ApplicationBox> boxes;
            for (const auto& app : answer.apps) boxes << toBox(app, answerDomain);
            // The domain is passed beside the list because an empty list has no row to carry it.
            // The call is made for an empty list too, so an answer without applications also
            // reaches the store.
            co_await local->setUserApplications(boxes, answerDomain);
            co_return answerDomain;
        });
}

QCoro::Task<Result<Unit>> CurrentUserRepositoryImpl::updateProfile(Json body) {
    auto api = m_api;
    auto local = m_local;
    return common::guarded<Unit>(QString::fromLatin1("updateProfile"), [api, local, body]() -> QCoro::Task<Unit> {
        const auto user = co_await local->getCurrentUser();
        // Without a stored user there is no id to send the change for.
        if (!user) throw std::runtime_error("no signed-in user is stored");
        // The id comes from the stored user, not from the caller. The stored row isn't written
        // here and keeps its old values until something saves the user again.
        co_await api->updateProfile(user->currentUserId, body);
        co_return common::unit;
    });
}

QCoro::Task<Result<Unit>> CurrentUserRepositoryImpl::changePassword(QString password, QString newPassword,
                                                                    QString confirmPassword) {
    auto api = m_api;
    // The default capture takes the api pointer and the three strings by value. No member is named
    // inside, so this isn't captured.
    return common::guarded<Unit>(QString(), [=]() -> QCoro::Task<Unit> {
        Json body = Json::object();
        body["password"] = password;
        body["new_password"] = newPassword;
        body["confirm_password"] = confirmPassword;
        co_await api->changePassword(std::move(body));
        co_return common::unit;
    });
}

// Tells the server and nothing more. Local data is cleared separately, the user through
// removeCurrentUser, so a failed request here doesn't by itself keep the user stored.
QCoro::Task<Result<Unit>> CurrentUserRepositoryImpl::logout() {
    auto api = m_api;
    return common::guarded<Unit>(QString::fromLatin1("on logout"), [api]() -> QCoro::Task<Unit> {
        co_await api->userLogout();
        co_return common::unit;
    });
}

common::Stream<std::optional<CurrentUserEntity>> CurrentUserRepositoryImpl::streamCurrentUser() {
    return common::mapStream<std::optional<CurrentUserEntity>>(
        m_local->streamCurrentUser(),
        [](const std::optional<CurrentUserBox>& user) -> std::optional<CurrentUserEntity> {
            // A missing user is passed on as an empty value, so listeners learn of a sign-out
            // through an event.
            if (!user) return std::nullopt;
            return dbToEntity(*user);
        });
}

common::Stream<QList<ApplicationEntity>> CurrentUserRepositoryImpl::streamApplications(QString domain) {
    return common::mapStream<QList<ApplicationEntity>>(m_local->streamUserApplications(domain),
                                                       [](const QList<ApplicationBox>& apps) {
                                                           QList<ApplicationEntity> out;
                                                           for (const auto& a : apps) out << dbToEntity(a);
                                                           return out;
                                                       });
}

// There is no guard here, so an error from the store is thrown to the caller instead of arriving
// as a Result. An empty value means that no user is stored.
QCoro::Task<std::optional<CurrentUserEntity>> CurrentUserRepositoryImpl::getCurrentUser() {
    auto local = m_local;
    const auto user = co_await local->getCurrentUser();
    if (!user) co_return std::nullopt;
    co_return dbToEntity(*user);
}

QCoro::Task<> CurrentUserRepositoryImpl::removeCurrentUser() { return m_local->removeCurrentUser(); }

QCoro::Task<std::optional<AccessToken>> CurrentUserRepositoryImpl::getAccessToken() {
    auto tokens = m_tokens;
    const auto access = co_await tokens->getAccessToken();
    const auto refresh = co_await tokens->getRefreshToken();
    // The returned AccessToken is default-constructed and acts as a sign that both tokens exist.
    // The token texts are not copied into it, and one token alone counts as none.
    if (access && refresh) co_return AccessToken{};
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> CurrentUserRepositoryImpl::getUserTokenId() {
    return m_preferences->getUserTokenId();
}

QCoro::Task<> CurrentUserRepositoryImpl::setUserTokenId(QString tokenId) {
    return m_preferences->setUserTokenId(std::move(tokenId));
}

// The domain is derived from the stored application rows, so it is empty after a profile whose
// answer had no organisation.
QCoro::Task<std::optional<QString>> CurrentUserRepositoryImpl::getCachedOrganizationDomain() {
    return m_local->getOrganizationDomainFromApps();
}

// First of two passkey steps: the server's answer supplies the challenge and options, and
// verifyRegisterPassKeyAuth later sends the created credential. Both go through m_mainApi, not
// through m_api like the profile calls.
QCoro::Task<Result<PasskeyRegisterEntity>> CurrentUserRepositoryImpl::initRegisterPassKeyAuth(QString name) {
    auto api = m_mainApi;
    return common::guarded<PasskeyRegisterEntity>(QString(), [api, name]() -> QCoro::Task<PasskeyRegisterEntity> {
        Json body = Json::object();
        body["platform"] = "mobile";
        body["name"] = name;
        const auto answer = co_await api->startRegisterPassKeyAuth(body);
        // The relying party and its id are both optional, so each is checked before use and the
        // text null is logged if either is missing.
        common::consoleLog(QString::fromLatin1("initRegisterPassKeyAuth ") +
                           (answer.rp && answer.rp->id ? *answer.rp->id : QString::fromLatin1("null")));
        co_return apiToEntity(answer);
    });
}

QCoro::Task<Result<Unit>> CurrentUserRepositoryImpl::verifyRegisterPassKeyAuth(QString credential, QString name) {
    auto api = m_mainApi;
    return common::guarded<Unit>(QString(), [api, credential, name]() -> QCoro::Task<Unit> {
        Json body = Json::object();
        body["platform"] = "mobile";
        // The credential arrives as JSON text and is parsed so that it is nested in the body as a
        // value and not as a quoted string. Parsing runs inside the guard, so an exception from it
        // ends in the Result.
        body["credential"] = common::parseJson(credential.toUtf8());
        body["name"] = name;
        const auto answer = co_await api->verifyRegisterPassKeyAuth(body);
        common::consoleLog(QString::fromLatin1("initRegisterPassKeyAuth ") + answer.toString());
        co_return common::unit;
    });
}

}  // namespace super_data
