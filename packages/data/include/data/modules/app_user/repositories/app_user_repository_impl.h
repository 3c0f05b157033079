#pragma once

#include <memory>

#include "data/modules/app_user/api/app_user_api_service.h"
#include "data/modules/app_user/local/app_user_local_source.h"
#include "domain/modules/app_user/repositories/app_user_repository.h"

namespace data {

// Its failures are not logged; a sync logs "syncAppUser " with how many of
// the organisation, job title and LinkedIn address came, never their texts.
class AppUserRepositoryImpl : public domain::AppUserRepository {
public:
    AppUserRepositoryImpl(std::shared_ptr<AppUserApiService> api, std::shared_ptr<AppUserLocalSource> local)
        : m_api(std::move(api)), m_local(std::move(local)) {}

    common::Stream<std::optional<domain::AppUserEntity>> streamAppUser() override;
    QCoro::Task<common::Result<common::Unit>> syncAppUser() override;
    // A user without a known id (0) is not sent anywhere: OtherFailure.
    QCoro::Task<common::Result<common::Unit>> updateAppUser(domain::AppUserEntity user) override;
    QCoro::Task<common::Result<QByteArray>> getShareLink() override;

private:
    std::shared_ptr<AppUserApiService> m_api;
    std::shared_ptr<AppUserLocalSource> m_local;
};

namespace AppUserEntityExtension {
// The body of an update: the editable fields, absent ones as null; "photo"
// null without a photo, left out for a stored photo (id 0), else its id;
// "address" always, with five nulls when there is none.
common::Json updateBody(const domain::AppUserEntity& user);
}  // namespace AppUserEntityExtension

}  // namespace data
