#pragma once

#include <optional>

#include "common/use_case.h"
#include "super_domain/repositories/device_manager_repository.h"

// The device manager's use cases: the account's sessions and the approving
// side of a QR sign-in. Each forwards one call to DeviceManagerRepository.
namespace super_domain {

struct ScanQrAuthParams {
    QString sessionId;
    QString nonce;
};

// Reads the QR sign-in that another device started.
class ScanQrAuthUseCase : public common::UseCase<ScanQrAuthResultEntity, ScanQrAuthParams> {
public:
    explicit ScanQrAuthUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<ScanQrAuthResultEntity>> call(ScanQrAuthParams params) override {
        return m_repository->scanQrAuth(params.sessionId, params.nonce);
    }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

struct AcceptQrAuthParams {
    QString sessionId;
    std::optional<qint64> organizationId;
};

// Approves a scanned QR sign-in for the current organisation.
class AcceptQrAuthUseCase : public common::UseCase<common::Unit, AcceptQrAuthParams> {
public:
    explicit AcceptQrAuthUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(AcceptQrAuthParams params) override {
        return m_repository->acceptQrAuth(params.organizationId, params.sessionId);
    }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

struct DenyQrAuthParams {
    QString sessionId;
};

// Refuses a scanned QR sign-in.
class DenyQrAuthUseCase : public common::UseCase<common::Unit, DenyQrAuthParams> {
public:
    explicit DenyQrAuthUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(DenyQrAuthParams params) override {
        return m_repository->denyQrAuth(params.sessionId);
    }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

struct RevokeSessionParams {
    QString sessionId;
};

// Ends one session of the account.
class RevokeSessionUseCase : public common::UseCase<common::Unit, RevokeSessionParams> {
public:
    explicit RevokeSessionUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(RevokeSessionParams params) override {
        return m_repository->revokeSession(params.sessionId);
    }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

// Ends every session of the account but the current one.
class RevokeAllSessionsUseCase : public common::UseCaseNoParams<common::Unit> {
public:
    explicit RevokeAllSessionsUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call() override { return m_repository->revokeAllSessions(); }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

// Replaces the stored sessions with the service's list.
class SyncAccountSessionsUseCase : public common::UseCaseNoParams<common::Unit> {
public:
    explicit SyncAccountSessionsUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call() override { return m_repository->syncActiveSessions(); }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

// The stored sessions now, then after every change.
class StreamAccountSessionUseCase : public common::UseCaseStreamNoEitherNoParams<QList<AccountSessionEntity>> {
public:
    explicit StreamAccountSessionUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    common::Stream<QList<AccountSessionEntity>> callStream() override { return m_repository->streamAccountSessions(); }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

}  // namespace super_domain
