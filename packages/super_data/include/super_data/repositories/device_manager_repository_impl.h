/*
 * Declares the repository for the account's sessions and for QR sign-in, over one REST service and
 * one local copy. Session rows go from the wire through toBox into the store and reach listeners
 * as entities through toEntity. syncActiveSessions reports only success or failure, so the
 * sessions themselves are read from streamAccountSessions.
 */
#pragma once

#include <memory>

#include "super_data/api/device_manager_api_service.h"
#include "super_data/local/device_manager_locale_source.h"
#include "super_domain/repositories/device_manager_repository.h"

namespace super_data {

class DeviceManagerRepositoryImpl : public super_domain::DeviceManagerRepository {
public:
    DeviceManagerRepositoryImpl(std::shared_ptr<DeviceManagerApiService> api,
                                std::shared_ptr<DeviceManagerLocaleSource> local)
        : m_api(std::move(api)), m_local(std::move(local)) {}

    QCoro::Task<common::Result<super_domain::ScanQrAuthResultEntity>> scanQrAuth(QString sessionId,
                                                                                 QString nonce) override;
    // The organisation may be none, but the session id is required; the nonce is needed only by
    // scanQrAuth.
    QCoro::Task<common::Result<common::Unit>> acceptQrAuth(std::optional<qint64> organizationId,
                                                           QString sessionId) override;
    QCoro::Task<common::Result<common::Unit>> denyQrAuth(QString sessionId) override;
    QCoro::Task<common::Result<common::Unit>> revokeSession(QString sessionId) override;
    QCoro::Task<common::Result<common::Unit>> revokeAllSessions() override;
    QCoro::Task<common::Result<common::Unit>> syncActiveSessions() override;
    // The local source behind this emits at once and again after commits that changed the rows, so
    // listeners need no new call after a sync.
    common::Stream<QList<super_domain::AccountSessionEntity>> streamAccountSessions() override;

private:
    std::shared_ptr<DeviceManagerApiService> m_api;
    std::shared_ptr<DeviceManagerLocaleSource> m_local;
};

// The stored row of a session from the service (row id 0: the store assigns
// one); the service's "is_current" decides the current one, a missing flag
// counts as not current.
AccountSessionBox toBox(const AccountSessionApiDto& dto);
super_domain::AccountSessionEntity toEntity(const AccountSessionBox& box);
// Goes from the wire straight to the domain: a scan result has no box type.
super_domain::ScanQrAuthResultEntity toEntity(const ScanQrAuthResponseApiDto& dto);

}  // namespace super_data
