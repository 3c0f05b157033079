#pragma once

#include <memory>
#include <optional>

#include "office_data/api/office_api_service.h"
#include "office_data/lobby/lobby_mapper.h"
#include "office_domain/repositories/office_repository.h"

namespace office_data {

// The office repository on the chat service. It remembers, until reset(),
// the user's SSO id, the workspace's offices (by position), the office shown
// and the floor asked for last, and the knocks waiting on the private offices
// of the floor shown. Every operation but reset and parseKnockEvent runs in
// one guard: an HTTP error is logged as "office api error <path> <status>"
// and becomes a ServerFailure with the decoded error body and the status (0
// without an answer); anything else is logged as "office error <error> " and
// becomes an OtherFailure. Logs carry no headers or bodies.
class OfficeRepositoryImpl : public office_domain::OfficeRepository {
public:
    explicit OfficeRepositoryImpl(std::shared_ptr<OfficeApiService> service) : m_service(std::move(service)) {}

    QCoro::Task<common::Result<office_domain::OfficeLobbyEntity>> getLobby(std::optional<QString> floorId,
                                                                           std::optional<QString> officeId) override;
    void reset() override;
    QCoro::Task<common::Result<office_domain::OfficeKnockEntity>> knock(QString roomId) override;
    QCoro::Task<common::Result<common::Unit>> cancelKnock(QString knockId, QString roomId) override;
    QCoro::Task<common::Result<office_domain::OfficeLobbyEntity>> answerKnock(QString roomId, bool admit,
                                                                              std::optional<QString> knockId) override;
    QCoro::Task<common::Result<office_domain::OfficeRoomJoinEntity>> joinRoom(QString roomId, bool video) override;
    std::optional<office_domain::OfficeKnockEventEntity> parseKnockEvent(const common::Json& frame) const override;

    const KnockMap& knockMap() const { return m_knockMap; }

private:
    QCoro::Task<office_domain::OfficeLobbyEntity> loadLobby();

    std::shared_ptr<OfficeApiService> m_service;
    std::optional<QString> m_ownSsoId;
    std::optional<QString> m_officeId;
    std::optional<QString> m_floorId;
    KnockMap m_knockMap;
    std::optional<QList<OfficeApiDto>> m_offices;
    quint64 m_session = 0;  // counts the resets: a load begun before one fails
};

// The knock of a wire record: its state by name (waiting when absent or
// unknown) and its knocker when the record names one with an SSO id.
office_domain::OfficeKnockEntity toEntity(const OfficeKnockApiDto& dto);

}  // namespace office_data
