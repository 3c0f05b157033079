/*
 * Forwards a session id and a nonce to DeviceManagerRepository and returns its task, whose Result
 * holds the scan's entity or a failure. Both values are QString, so only their order, id first,
 * tells them apart.
 */
#pragma once

#include "common/use_case.h"
#include "super_domain/repositories/device_manager_repository.h"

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
    QCoro::Task<common::Result<ScanQrAuthResultEntity>> call(ScanQrAuthParams params) override { return m_repository->scanQrAuth(params.sessionId, params.nonce); }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

}  // namespace super_domain
