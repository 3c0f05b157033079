/*
 * Reads and writes settings by handing each request to a shared UserSettingsRepository. The use
 * cases keep no state besides that pointer and return the repository's task directly, without
 * awaiting it. Their bases are the variants without a Result, so a caller gets a bare value or
 * nothing at all and has no failure value to check.
 */
#pragma once

#include <memory>
#include <optional>

#include "common/use_case.h"
#include "super_domain/repositories/user_settings_repository.h"

namespace super_domain {

using UserSettingsRepositoryPtr = std::shared_ptr<UserSettingsRepository>;

struct GetLanguageParams {
    QString userId;  // not used
};
struct SetLanguageParams {
    QString code;
    QString userId;
};
struct GetEnableBiometricsParams {
    QString userId;
};
// The flag starts as false, so params filled with only a userId ask for biometrics to be turned
// off.
struct SetEnableBiometricsParams {
    bool enabled = false;
    QString userId;
};
// The four passkey structs have the same single field but are distinct types, so named params made
// for one use case don't compile when passed to another.
struct GetPasskeyRegisteredUseCaseParams {
    QString userId;
};
struct GetPasskeyDismissedUseCaseParams {
    QString userId;
};
struct SetPasskeyRegisteredUseCaseParams {
    QString userId;
};
struct SetPasskeyDismissedUseCaseParams {
    QString userId;
};

class GetLanguageUseCase : public common::UseCaseNoEither<QString, GetLanguageParams> {
public:
    explicit GetLanguageUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    // The parameter is unnamed because nothing reads it: getLanguage() takes no user, so calls
    // with two different userIds ask the repository the same question.
    QCoro::Task<QString> call(GetLanguageParams) override { return m_repository->getLanguage(); }

private:
    UserSettingsRepositoryPtr m_repository;
};

class SetLanguageUseCase : public common::UseCaseNoEitherNoReturn<SetLanguageParams> {
public:
    explicit SetLanguageUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<> call(SetLanguageParams params) override {
        // Code first, user second; both are QString, so the compiler would not notice a swap.
        // params ends with this call while the returned task may still be running, so the
        // repository has to own whatever it needs after suspending.
        return m_repository->setLanguage(params.code, params.userId);
    }

private:
    UserSettingsRepositoryPtr m_repository;
};

// Onboarding has no flag of its own here: the answer is whether the repository reports the terms
// as accepted.
class GetOnboardingUseCase : public common::UseCaseNoEitherNoParams<bool> {
public:
    explicit GetOnboardingUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<bool> call() override { return m_repository->getAcceptedTerms(); }

private:
    UserSettingsRepositoryPtr m_repository;
};

class SetOnboardingUseCase : public common::UseCaseNoEitherNoParamsNoReturn {
public:
    explicit SetOnboardingUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    // setAcceptedTerms() takes no value, so this use case gives a caller no way to withdraw the
    // acceptance.
    QCoro::Task<> call() override { return m_repository->setAcceptedTerms(); }

private:
    UserSettingsRepositoryPtr m_repository;
};

class GetEnableBiometricsUseCase : public common::UseCaseNoEither<bool, GetEnableBiometricsParams> {
public:
    explicit GetEnableBiometricsUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<bool> call(GetEnableBiometricsParams params) override {
        return m_repository->getBiometricEnabled(params.userId);
    }

private:
    UserSettingsRepositoryPtr m_repository;
};

class SetEnableBiometricsUseCase : public common::UseCaseNoEitherNoReturn<SetEnableBiometricsParams> {
public:
    explicit SetEnableBiometricsUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<> call(SetEnableBiometricsParams params) override {
        return m_repository->setBiometricEnabled(params.enabled, params.userId);
    }

private:
    UserSettingsRepositoryPtr m_repository;
};

// The params type is the optional id itself rather than a struct. An absent id reaches the
// repository as std::nullopt, not as an empty string, so the answer without a user is decided
// there.
class GetTutorialsPassedUseCase : public common::UseCaseNoEither<bool, std::optional<QString>> {
public:
    explicit GetTutorialsPassedUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<bool> call(std::optional<QString> userId) override { return m_repository->getTutorialPassed(userId); }

private:
    UserSettingsRepositoryPtr m_repository;
};

// Registered and dismissed are read through separate repository calls and neither is derived from
// the other here, so a caller that needs both has to ask twice.
class GetPasskeyRegisteredUseCase : public common::UseCaseNoEither<bool, GetPasskeyRegisteredUseCaseParams> {
public:
    explicit GetPasskeyRegisteredUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<bool> call(GetPasskeyRegisteredUseCaseParams params) override {
        return m_repository->getPasskeyRegistered(params.userId);
    }

private:
    UserSettingsRepositoryPtr m_repository;
};

class GetPasskeyDismissedUseCase : public common::UseCaseNoEither<bool, GetPasskeyDismissedUseCaseParams> {
public:
    explicit GetPasskeyDismissedUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<bool> call(GetPasskeyDismissedUseCaseParams params) override {
        return m_repository->getPasskeyDismissed(params.userId);
    }

private:
    UserSettingsRepositoryPtr m_repository;
};

// Carries no bool, since the call itself states that the user has registered a passkey. It makes
// no call about the dismissed setting, which has its own use case below.
class SetPasskeyRegisteredUseCase : public common::UseCaseNoEitherNoReturn<SetPasskeyRegisteredUseCaseParams> {
public:
    explicit SetPasskeyRegisteredUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<> call(SetPasskeyRegisteredUseCaseParams params) override {
        return m_repository->setPasskeyRegistered(params.userId);
    }

private:
    UserSettingsRepositoryPtr m_repository;
};

class SetPasskeyDismissedUseCase : public common::UseCaseNoEitherNoReturn<SetPasskeyDismissedUseCaseParams> {
public:
    explicit SetPasskeyDismissedUseCase(UserSettingsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<> call(SetPasskeyDismissedUseCaseParams params) override {
        return m_repository->setPasskeyDismissed(params.userId);
    }

private:
    UserSettingsRepositoryPtr m_repository;
};

}  // namespace super_domain
