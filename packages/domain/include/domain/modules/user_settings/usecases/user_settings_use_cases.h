#pragma once

#include "common/use_case.h"
#include "domain/modules/user_settings/repositories/user_settings_repository.h"

namespace domain {

class GetSummaryUseCase : public common::UseCaseNoParams<SummaryEntity>,
                          common::RepositoryHolder<UserSettingsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<SummaryEntity>> call() override { return m_repository->getSummary(); }
};

// The stored tutorial state of a user, by the user's integer id.
class GetTutorialsPassedUseCase : public common::UseCaseNoEither<std::optional<OnboardingStateEntity>, qint64>,
                                  common::RepositoryHolder<UserSettingsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<std::optional<OnboardingStateEntity>> call(qint64 userId) override {
        return m_repository->getTutorialPassed(userId);
    }
};

// Stores a user's tutorial state: the user's row updated, or a new one.
class SetTutorialsPassedUseCase : public common::UseCaseNoEitherNoReturn<OnboardingStateEntity>,
                                  common::RepositoryHolder<UserSettingsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<> call(OnboardingStateEntity state) override {
        return m_repository->setTutorialPassed(std::move(state));
    }
};

}  // namespace domain
