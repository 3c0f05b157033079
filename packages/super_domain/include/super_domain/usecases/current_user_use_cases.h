/*
 * Wraps the calls of CurrentUserRepository in one small class per action, so that callers depend
 * on an action and its parameter struct and not on the repository. Most classes forward a single
 * call and return its task or stream unchanged; profile sync, profile update and sign-out have
 * their bodies elsewhere. The objects keep no state of their own beyond shared pointers, so what
 * one of them stores is seen by the others that share the same repository.
 */
#pragma once

#include <memory>
#include <optional>

#include "common/storage/auth_local_source.h"
#include "common/use_case.h"
#include "super_domain/repositories/current_user_repository.h"

namespace super_domain {

using CurrentUserRepositoryPtr = std::shared_ptr<CurrentUserRepository>;

struct SyncCurrentUserParams {
    QString domain;
};
struct StreamApplicationsParams {
    QString domain;
};
// A field left as none is still sent, as null, except for the photo. Setting just the phone
// therefore sends that phone and null for the other five texts, so a caller should fill in the
// values it wants to keep.
struct UpdateProfileParams {
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    std::optional<QString> position;
    std::optional<QString> linkedinUrl;
    std::optional<QString> birthDate;
    // Both none and 0 leave "photo" out of the body, so 0 cannot be used to send an empty picture.
    std::optional<qint64> photo;
};
struct ChangePasswordParams {
    QString password;
    QString newPassword;
    QString confirmPassword;
};
struct GetUserTokenIdParams {
    QString userId;  // carried, not used
};
struct SetUserTokenIdParams {
    QString tokenId;
};

// Success carries just a Unit; the user itself is read through GetCurrentUserUseCase or watched
// through StreamCurrentUserUseCase.
class SyncCurrentUserUseCase : public common::UseCase<common::Unit, SyncCurrentUserParams> {
public:
    explicit SyncCurrentUserUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(SyncCurrentUserParams params) override;

private:
    CurrentUserRepositoryPtr m_repository;
};

// Watches the user over time, where GetCurrentUserUseCase reads once.
class StreamCurrentUserUseCase : public common::UseCaseStreamNoEitherNoParams<std::optional<CurrentUserEntity>> {
public:
    explicit StreamCurrentUserUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    common::Stream<std::optional<CurrentUserEntity>> callStream() override { return m_repository->streamCurrentUser(); }

private:
    CurrentUserRepositoryPtr m_repository;
};

// Watches the applications of the domain named in the parameters; another domain needs another
// stream.
class StreamApplicationsUseCase
    : public common::UseCaseStreamNoEither<QList<ApplicationEntity>, StreamApplicationsParams> {
public:
    explicit StreamApplicationsUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    common::Stream<QList<ApplicationEntity>> callStream(StreamApplicationsParams params) override {
        return m_repository->streamApplications(params.domain);
    }

private:
    CurrentUserRepositoryPtr m_repository;
};

class GetCurrentUserUseCase : public common::UseCaseNoEitherNoParams<std::optional<CurrentUserEntity>> {
public:
    explicit GetCurrentUserUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<std::optional<CurrentUserEntity>> call() override { return m_repository->getCurrentUser(); }

private:
    CurrentUserRepositoryPtr m_repository;
};

class UpdateProfileUseCase : public common::UseCase<common::Unit, UpdateProfileParams> {
public:
    explicit UpdateProfileUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(UpdateProfileParams params) override;
    // The body sent: the six profile keys always (null for none), "photo" only
    // for a picture id other than 0.
    static common::Json body(const UpdateProfileParams& params);

private:
    CurrentUserRepositoryPtr m_repository;
};

class ChangePasswordUseCase : public common::UseCase<common::Unit, ChangePasswordParams> {
public:
    explicit ChangePasswordUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(ChangePasswordParams params) override {
        // All three are QString, so the compiler would not notice a swapped order. The
        // confirmation is passed on as given and is not compared with the new password here.
        return m_repository->changePassword(params.password, params.newPassword, params.confirmPassword);
    }

private:
    CurrentUserRepositoryPtr m_repository;
};

// Signs out: tells the server, then removes the stored applications and user,
// then the two tokens. Every step runs whatever the earlier ones did; the
// server's failure is the result, and an error of a local step is thrown
// after all steps have run.
class LogoutCurrentUserUseCase : public common::UseCaseNoParams<common::Unit> {
public:
    // Takes the token store separately because CurrentUserRepository can remove the user but has
    // no call that removes the tokens.
    LogoutCurrentUserUseCase(CurrentUserRepositoryPtr repository, std::shared_ptr<common::AuthLocalSource> tokens)
        : m_repository(std::move(repository)), m_tokens(std::move(tokens)) {}
    // A caller has to handle both outcomes: a failed Result from the server, and an exception from
    // local storage. In either case the remaining steps have already been tried.
    QCoro::Task<common::Result<common::Unit>> call() override;

private:
    CurrentUserRepositoryPtr m_repository;
    std::shared_ptr<common::AuthLocalSource> m_tokens;
};

class GetUserTokenIdUseCase : public common::UseCaseNoEither<std::optional<QString>, GetUserTokenIdParams> {
public:
    explicit GetUserTokenIdUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    // The parameter is left unnamed because it is ignored: two different userId values ask the
    // repository for the same stored id.
    QCoro::Task<std::optional<QString>> call(GetUserTokenIdParams) override { return m_repository->getUserTokenId(); }

private:
    CurrentUserRepositoryPtr m_repository;
};

// There is no Result to check, so an error thrown while storing the id shows up when the returned
// task is awaited.
class SetUserTokenIdUseCase : public common::UseCaseNoEitherNoReturn<SetUserTokenIdParams> {
public:
    explicit SetUserTokenIdUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<> call(SetUserTokenIdParams params) override { return m_repository->setUserTokenId(params.tokenId); }

private:
    CurrentUserRepositoryPtr m_repository;
};

// AccessToken has no fields, so the answer is a yes or no: a value when the tokens are stored,
// none otherwise. It cannot be used to sign a request.
class GetUserAccessTokensUseCase : public common::UseCaseNoEitherNoParams<std::optional<AccessToken>> {
public:
    explicit GetUserAccessTokensUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<std::optional<AccessToken>> call() override { return m_repository->getAccessToken(); }

private:
    CurrentUserRepositoryPtr m_repository;
};

}  // namespace super_domain
