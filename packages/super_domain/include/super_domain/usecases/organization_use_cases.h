/*
 * Wraps organisation lookup, sign-in methods, the CRM check and the choice of the current
 * organisation as separate use cases. Apart from EnsureOrganizationUseCase, each forwards one call
 * to OrganizationsRepository and returns its task unchanged. Setting, reading and ensuring the
 * current organisation work on the same stored choice, so they should share one repository.
 */
#pragma once

#include <memory>

#include "common/use_case.h"
#include "super_domain/repositories/current_user_repository.h"
#include "super_domain/repositories/organizations_repository.h"

namespace super_domain {

using OrganizationsRepositoryPtr = std::shared_ptr<OrganizationsRepository>;

struct GetOrganizationsUseCaseParams {
    QString email;
};
struct GetAuthMethodsUseCaseParams {
    QString domainName;
};
struct SetOrganizationUseCaseParams {
    QString domainName;
    // None is allowed when just the domain name is known; it is forwarded as it is.
    std::optional<qint64> organizationId;
};
// The token may be none, and that too is passed to the repository without a check here.
struct ValidateCrmIntegrationParams {
    std::optional<QString> token;
};

class GetOrganizationsUseCase : public common::UseCase<QList<OrganizationEntity>, GetOrganizationsUseCaseParams> {
public:
    explicit GetOrganizationsUseCase(OrganizationsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QList<OrganizationEntity>>> call(GetOrganizationsUseCaseParams params) override {
        return m_repository->getAllOrganizations(params.email);
    }

private:
    OrganizationsRepositoryPtr m_repository;
};

// Each field of the answer may be none on its own, so a known domain name does not imply a known
// id. Errors of the credential store are thrown to the awaiting caller, as there is no Result to
// hold them.
class GetCurrentOrganizationUseCase : public common::UseCaseNoEitherNoParams<CurrentOrganization> {
public:
    explicit GetCurrentOrganizationUseCase(OrganizationsRepositoryPtr repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<CurrentOrganization> call() override { return m_repository->getCurrentOrganization(); }

private:
    OrganizationsRepositoryPtr m_repository;
};

// Await the returned task before reading the current organisation back, or the read may run before
// the change is stored.
class SetOrganizationUseCase : public common::UseCaseNoEitherNoReturn<SetOrganizationUseCaseParams> {
public:
    explicit SetOrganizationUseCase(OrganizationsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<> call(SetOrganizationUseCaseParams params) override {
        return m_repository->setCurrentOrganization(params.domainName, params.organizationId);
    }

private:
    OrganizationsRepositoryPtr m_repository;
};

// Makes sure an organisation is current: the stored one, else the one of the
// stored applications; fails with "Organization domain not available".
class EnsureOrganizationUseCase : public common::UseCaseNoParams<QString> {
public:
    EnsureOrganizationUseCase(OrganizationsRepositoryPtr organizations,
                              std::shared_ptr<CurrentUserRepository> currentUser)
        : m_organizations(std::move(organizations)), m_currentUser(std::move(currentUser)) {}
    // Finding no domain is a failed Result and not a success with an empty text, so callers can
    // test the Result alone.
    QCoro::Task<common::Result<QString>> call() override;

private:
    OrganizationsRepositoryPtr m_organizations;
    // Serves the fallback: the stored applications are reached through this repository, as
    // OrganizationsRepository has no call for them.
    std::shared_ptr<CurrentUserRepository> m_currentUser;
};

// Entries carry their own enabled flag, so a method being in the list does not mean that it can be
// used.
class GetAuthMethodsUseCase : public common::UseCase<QList<AuthMethodEntity>, GetAuthMethodsUseCaseParams> {
public:
    explicit GetAuthMethodsUseCase(OrganizationsRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QList<AuthMethodEntity>>> call(GetAuthMethodsUseCaseParams params) override {
        return m_repository->getAuthMethods(params.domainName);
    }

private:
    OrganizationsRepositoryPtr m_repository;
};

// A successful Result means that the check was answered; whether the integration is on is told by
// isActive, which starts as false.
class ValidateCrmIntegrationUseCase : public common::UseCase<CrmIntegrationEntity, ValidateCrmIntegrationParams> {
public:
    explicit ValidateCrmIntegrationUseCase(OrganizationsRepositoryPtr repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<CrmIntegrationEntity>> call(ValidateCrmIntegrationParams params) override {
        return m_repository->validateCrmIntegration(params.token);
    }

private:
    OrganizationsRepositoryPtr m_repository;
};

}  // namespace super_domain
