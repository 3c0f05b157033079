#pragma once

#include <memory>
#include <optional>

#include "common/use_case.h"
#include "office_domain/repositories/office_repository.h"

// The only ways from the office's screens and its knock service to its data.
namespace office_domain {

class OfficeRepositoryUser {
protected:
    explicit OfficeRepositoryUser(std::shared_ptr<OfficeRepository> repository) : m_repository(std::move(repository)) {}
    std::shared_ptr<OfficeRepository> m_repository;
};

// The lobby: of the wanted floor of the office shown, or of another office.
class GetOfficeLobbyUseCase : public common::UseCase<OfficeLobbyEntity, std::optional<QString>>, OfficeRepositoryUser {
public:
    explicit GetOfficeLobbyUseCase(std::shared_ptr<OfficeRepository> repository)
        : OfficeRepositoryUser(std::move(repository)) {}
    // The wanted floor; none forgets the floor asked for before.
    QCoro::Task<common::Result<OfficeLobbyEntity>> call(std::optional<QString> floorId = std::nullopt) override {
        return m_repository->getLobby(std::move(floorId), std::nullopt);
    }
    // Switches to another office; the wanted floor is forgotten.
    QCoro::Task<common::Result<OfficeLobbyEntity>> ofOffice(QString officeId) {
        return m_repository->getLobby(std::nullopt, std::move(officeId));
    }
    void reset() { m_repository->reset(); }
};

class KnockUseCase : public common::UseCase<OfficeKnockEntity, QString>, OfficeRepositoryUser {
public:
    explicit KnockUseCase(std::shared_ptr<OfficeRepository> repository) : OfficeRepositoryUser(std::move(repository)) {}
    QCoro::Task<common::Result<OfficeKnockEntity>> call(QString roomId) override {
        return m_repository->knock(std::move(roomId));
    }
};

class CancelKnockUseCase : public common::UseCaseNoReturn<OfficeKnockEntity>, OfficeRepositoryUser {
public:
    explicit CancelKnockUseCase(std::shared_ptr<OfficeRepository> repository)
        : OfficeRepositoryUser(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(OfficeKnockEntity knock) override {
        return m_repository->cancelKnock(knock.id, knock.roomId);
    }
};

struct AnswerKnockUseCaseParams {
    QString roomId;
    bool admit = false;
    // None: the waiting knock the latest lobby found on the room.
    std::optional<QString> knockId;
};

class AnswerKnockUseCase : public common::UseCase<OfficeLobbyEntity, AnswerKnockUseCaseParams>, OfficeRepositoryUser {
public:
    explicit AnswerKnockUseCase(std::shared_ptr<OfficeRepository> repository)
        : OfficeRepositoryUser(std::move(repository)) {}
    QCoro::Task<common::Result<OfficeLobbyEntity>> call(AnswerKnockUseCaseParams params) override {
        return m_repository->answerKnock(std::move(params.roomId), params.admit, std::move(params.knockId));
    }
};

struct JoinRoomUseCaseParams {
    QString roomId;
    bool video = false;
};

class JoinRoomUseCase : public common::UseCase<OfficeRoomJoinEntity, JoinRoomUseCaseParams>, OfficeRepositoryUser {
public:
    explicit JoinRoomUseCase(std::shared_ptr<OfficeRepository> repository)
        : OfficeRepositoryUser(std::move(repository)) {}
    QCoro::Task<common::Result<OfficeRoomJoinEntity>> call(JoinRoomUseCaseParams params) override {
        return m_repository->joinRoom(std::move(params.roomId), params.video);
    }
};

// Synchronous: the knock event of a realtime frame, or none.
class ParseKnockEventUseCase : OfficeRepositoryUser {
public:
    explicit ParseKnockEventUseCase(std::shared_ptr<OfficeRepository> repository)
        : OfficeRepositoryUser(std::move(repository)) {}
    std::optional<OfficeKnockEventEntity> call(const common::Json& frame) const {
        return m_repository->parseKnockEvent(frame);
    }
};

}  // namespace office_domain
