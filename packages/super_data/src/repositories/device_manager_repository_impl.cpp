/*
 * Handles sign-in by QR code and the list of the account's sessions. scanQrAuth returns what the
 * server knows about the waiting device, and acceptQrAuth or denyQrAuth then answers for a session
 * id. Revoking and syncing call the server first and change the local rows afterwards.
 * streamAccountSessions reads those rows, so a screen sees the effect through the store and not
 * through the returned Unit.
 */
#include "super_data/repositories/device_manager_repository_impl.h"

#include "common/repository_guard.h"

namespace super_data {

using common::guarded;
using common::Json;
using common::Result;
using common::Unit;
using super_domain::AccountSessionEntity;
using super_domain::ScanQrAuthResultEntity;

AccountSessionBox toBox(const AccountSessionApiDto& dto) {
    AccountSessionBox box;
    // Zero asks the store to assign a fresh row id, as the box test shows with 1 and then 2. The
    // server's own id is kept in sessionId, and that is the one to use in revoke calls.
    box.boxId = 0;
    box.sessionId = dto.id;
    box.deviceName = dto.deviceName;
    box.ipAddress = dto.ipAddress;
    box.lastUsedAt = dto.lastUsedAt;
    // A session that the server doesn't mark is treated as not being the current one.
    box.isCurrent = dto.isCurrent.value_or(false);
    box.kind = dto.kind;
    box.authMethod = dto.authMethod;
    box.createdAt = dto.createdAt;
    box.userAgent = dto.userAgent;
    return box;
}

AccountSessionEntity toEntity(const AccountSessionBox& box) {
    // The entity is filled by position, so this order must follow its declaration. The user agent
    // comes before the IP address here, unlike in the box code above, and swapping two fields of
    // the same type would still compile.
    return {box.sessionId,  box.deviceName, box.userAgent, box.ipAddress, box.createdAt,
            box.lastUsedAt, box.isCurrent,  box.kind,      box.authMethod};
}

ScanQrAuthResultEntity toEntity(const ScanQrAuthResponseApiDto& dto) {
    // The second slot is the web device, which stays empty unless the block below fills it.
    ScanQrAuthResultEntity entity{dto.status, std::nullopt, dto.organizationName, dto.expiresAt};
    if (dto.webDevice) {
        const auto& d = *dto.webDevice;
        entity.webDevice =
            super_domain::WebDeviceEntity{d.deviceName, d.ipAddress, d.city, d.countryCode, d.userAgentSummary};
    }
    return entity;
}

QCoro::Task<Result<ScanQrAuthResultEntity>> DeviceManagerRepositoryImpl::scanQrAuth(QString sessionId, QString nonce) {
    // The strings are copied into the lambda but m_api is reached through this, here and in the
    // other methods that call the server. The repository therefore has to stay alive until the
    // returned task has finished.
    return guarded<ScanQrAuthResultEntity>(QStringLiteral("scanQrAuth"),
                                           [=, this]() -> QCoro::Task<ScanQrAuthResultEntity> {
                                               Json body = {{"session_id", sessionId}, {"nonce", nonce}};
                                               co_return toEntity(co_await m_api->scanQrAuth(std::move(body)));
                                           });
}

QCoro::Task<Result<Unit>> DeviceManagerRepositoryImpl::acceptQrAuth(std::optional<qint64> organizationId,
                                                                    QString sessionId) {
    return guarded<Unit>(QStringLiteral("acceptQrAuth"), [=, this]() -> QCoro::Task<Unit> {
        Json body = {{"session_id", sessionId}};
        // The key is left out when no organisation was chosen. It is not sent as null, so the
        // server sees an absent field.
        if (organizationId) body["organization_id"] = *organizationId;
        co_await m_api->approveQrAuth(std::move(body));
        co_return common::unit;
    });
}

QCoro::Task<Result<Unit>> DeviceManagerRepositoryImpl::denyQrAuth(QString sessionId) {
    return guarded<Unit>(QStringLiteral("denyQrAuth"), [=, this]() -> QCoro::Task<Unit> {
        Json body = {{"session_id", sessionId}};
        co_await m_api->denyQrAuth(std::move(body));
        co_return common::unit;
    });
}

QCoro::Task<Result<Unit>> DeviceManagerRepositoryImpl::revokeSession(QString sessionId) {
    return guarded<Unit>(QStringLiteral("revokeSession"), [=, this]() -> QCoro::Task<Unit> {
        // The server goes first. If it refuses or can't be reached, the exception skips the local
        // step and the session stays in the list, which matches what is still active.
        co_await m_api->revokeSession(sessionId);
        co_await m_local->revokeSession(sessionId);
        co_return common::unit;
    });
}

QCoro::Task<Result<Unit>> DeviceManagerRepositoryImpl::revokeAllSessions() {
    return guarded<Unit>(QStringLiteral("revokeAllSessions"), [this]() -> QCoro::Task<Unit> {
        // Same order as in revokeSession: a failed request leaves the local rows as they were.
        co_await m_api->revokeAllSessions();
        co_await m_local->revokeAllSessions();
        co_return common::unit;
    });
}

QCoro::Task<Result<Unit>> DeviceManagerRepositoryImpl::syncActiveSessions() {
    return guarded<Unit>(QStringLiteral("syncActiveSessions"), [this]() -> QCoro::Task<Unit> {
        // An absent list and an empty list differ. Absent ends the sync without touching the store
        // and still counts as success, while an empty list goes on to syncUserSessions with no
        // rows.
        const auto answer = co_await m_api->getSessions();
        // Without a list the stored sessions stay as they are.
        if (!answer.results) co_return common::unit;
        QList<AccountSessionBox> sessions;
        sessions.reserve(answer.results->size());
        // Each row gets boxId 0 from toBox, so matching rows to sessions has to go by sessionId.
        for (const auto& dto : *answer.results) sessions.append(toBox(dto));
        // A store error reaches the caller: the old sessions stay and the
        // sync is not reported as done.
        co_await m_local->syncUserSessions(std::move(sessions));
        co_return common::unit;
    });
}

common::Stream<QList<AccountSessionEntity>> DeviceManagerRepositoryImpl::streamAccountSessions() {
    // Each event carries a complete list converted anew, so a listener can replace its list and
    // needn't merge.
    return common::mapStream<QList<AccountSessionEntity>>(m_local->streamUserSessions(),
                                                          [](const QList<AccountSessionBox>& rows) {
                                                              QList<AccountSessionEntity> out;
                                                              out.reserve(rows.size());
                                                              for (const auto& row : rows) out.append(toEntity(row));
                                                              return out;
                                                          });
}

}  // namespace super_data
