/*
 * Declares the abstract interface through which the use cases reach the user's data. Calls that
 * can report a failure as a value return common::Result; the plain tasks and streams have no place
 * for one in their type. Arguments are taken by value, so a coroutine implementation owns its
 * copies across suspension points.
 */
#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/json.h"
#include "common/result.h"
#include "common/stream.h"
#include "super_domain/entities/application_entity.h"
#include "super_domain/entities/current_user_entity.h"
#include "super_domain/entities/passkey_register_entity.h"

namespace super_domain {

// The one road to the signed-in user: profile sync, changes, sign-out, the
// stored user and applications, and the passkey registration exchange.
class CurrentUserRepository {
public:
    virtual ~CurrentUserRepository() = default;

    // Gives the domain of the organisation in the answer, or none.
    virtual QCoro::Task<common::Result<std::optional<QString>>> getProfileFromApi(QString domain) = 0;
    // UpdateProfileUseCase::body() builds this JSON; its key and null rules live there.
    virtual QCoro::Task<common::Result<common::Unit>> updateProfile(common::Json body) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> changePassword(QString password, QString newPassword,
                                                                     QString confirmPassword) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> logout() = 0;
    // The element is optional, so a watcher must handle none as well as a user.
    virtual common::Stream<std::optional<CurrentUserEntity>> streamCurrentUser() = 0;
    virtual common::Stream<QList<ApplicationEntity>> streamApplications(QString domain) = 0;
    virtual QCoro::Task<std::optional<CurrentUserEntity>> getCurrentUser() = 0;
    virtual QCoro::Task<> removeCurrentUser() = 0;
    virtual QCoro::Task<std::optional<AccessToken>> getAccessToken() = 0;
    virtual QCoro::Task<std::optional<QString>> getUserTokenId() = 0;
    virtual QCoro::Task<> setUserTokenId(QString tokenId) = 0;
    virtual QCoro::Task<std::optional<QString>> getCachedOrganizationDomain() = 0;

    // First half of registration: the options given here are needed to create the credential that
    // verifyRegisterPassKeyAuth() takes.
    virtual QCoro::Task<common::Result<PasskeyRegisterEntity>> initRegisterPassKeyAuth(QString name) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> verifyRegisterPassKeyAuth(QString credential, QString name) = 0;
};

}  // namespace super_domain
