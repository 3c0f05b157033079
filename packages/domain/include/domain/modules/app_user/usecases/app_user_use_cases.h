#pragma once

#include "common/use_case.h"
#include "domain/modules/app_user/repositories/app_user_repository.h"

namespace domain {

struct UpdateAppUserParams {
    AppUserEntity user;
};

using AppUserValue = std::optional<AppUserEntity>;

// The stored user; a value equal to the one before is dropped, and each
// value is followed by (true, true, false).
class StreamAppUserUseCase : common::RepositoryHolder<AppUserRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<AppUserValue> callStream(std::function<void(bool, bool, bool)> sink);
};

// The sync's failure is dropped.
class SyncAppUserUseCase : public common::UseCaseNoEitherNoParamsNoReturn, common::RepositoryHolder<AppUserRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<> call() override;
};

class UpdateAppUserUseCase : public common::UseCase<common::Unit, UpdateAppUserParams>,
                             common::RepositoryHolder<AppUserRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<common::Unit>> call(UpdateAppUserParams params) override {
        return m_repository->updateAppUser(std::move(params.user));
    }
};

class GetShareLinkUseCase : public common::UseCaseNoParams<QByteArray>, common::RepositoryHolder<AppUserRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QByteArray>> call() override { return m_repository->getShareLink(); }
};

}  // namespace domain
