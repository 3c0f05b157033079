/*
 * Declares the repository that joins the REST services, the local store, the token storage and the
 * token-id source behind one domain interface. Data changes type on its way: wire DTOs become
 * boxes through toBox, boxes become domain entities through dbToEntity, and the passkey reply has
 * no box and goes straight to an entity through apiToEntity. The profile, password, logout and
 * passkey operations answer with a Result; the streams and plain getters give a value or none,
 * with no place for a failure.
 */
#pragma once

#include <memory>

#include "common/storage/auth_local_source.h"
#include "super_data/api/current_user_api_service.h"
#include "super_data/local/current_user_local_source.h"
#include "super_domain/repositories/current_user_repository.h"

namespace super_data {

// Wire user to stored user; `logoUrl` is the file of the organisation's photo.
CurrentUserBox toBox(const CurrentUserApiDto& user, std::optional<QString> logoUrl);
// The local source replaces and streams applications by domain, so the domain given here has to
// match the one used there; none marks an application without an organisation.
ApplicationBox toBox(const ApplicationApiDto& app, std::optional<QString> organizationDomain);
super_domain::CurrentUserEntity dbToEntity(const CurrentUserBox& user);
// The object store holds no application token, so the entity can carry one only if the box came
// through the local source, which puts it back on reading.
super_domain::ApplicationEntity dbToEntity(const ApplicationBox& app);
super_domain::PasskeyRegisterEntity apiToEntity(const PasskeyRegisterApiDto& dto);

class CurrentUserRepositoryImpl : public super_domain::CurrentUserRepository {
public:
    CurrentUserRepositoryImpl(std::shared_ptr<CurrentUserApiService> api,
                              std::shared_ptr<MainCurrentUserApiService> mainApi,
                              std::shared_ptr<CurrentUserLocalSource> local,
                              std::shared_ptr<common::AuthLocalSource> tokens,
                              std::shared_ptr<SharedPreferencesSource> preferences)
        : m_api(std::move(api)),
          m_mainApi(std::move(mainApi)),
          m_local(std::move(local)),
          m_tokens(std::move(tokens)),
          m_preferences(std::move(preferences)) {}

    // Success and presence are separate here: the Result can succeed and still hold none, so
    // callers check both levels.
    QCoro::Task<common::Result<std::optional<QString>>> getProfileFromApi(QString domain) override;
    QCoro::Task<common::Result<common::Unit>> updateProfile(common::Json body) override;
    QCoro::Task<common::Result<common::Unit>> changePassword(QString password, QString newPassword,
                                                             QString confirmPassword) override;
    QCoro::Task<common::Result<common::Unit>> logout() override;
    common::Stream<std::optional<super_domain::CurrentUserEntity>> streamCurrentUser() override;
    common::Stream<QList<super_domain::ApplicationEntity>> streamApplications(QString domain) override;
    QCoro::Task<std::optional<super_domain::CurrentUserEntity>> getCurrentUser() override;
    QCoro::Task<> removeCurrentUser() override;
    QCoro::Task<std::optional<super_domain::AccessToken>> getAccessToken() override;
    QCoro::Task<std::optional<QString>> getUserTokenId() override;
    QCoro::Task<> setUserTokenId(QString tokenId) override;
    QCoro::Task<std::optional<QString>> getCachedOrganizationDomain() override;
    QCoro::Task<common::Result<super_domain::PasskeyRegisterEntity>> initRegisterPassKeyAuth(QString name) override;
    QCoro::Task<common::Result<common::Unit>> verifyRegisterPassKeyAuth(QString credential, QString name) override;

private:
    std::shared_ptr<CurrentUserApiService> m_api;
    // Carries the two passkey requests, start and verify; the profile, password and logout
    // requests belong to CurrentUserApiService.
    std::shared_ptr<MainCurrentUserApiService> m_mainApi;
    std::shared_ptr<CurrentUserLocalSource> m_local;
    std::shared_ptr<common::AuthLocalSource> m_tokens;
    std::shared_ptr<SharedPreferencesSource> m_preferences;
};

}  // namespace super_data
