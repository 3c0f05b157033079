#pragma once

#include "common/use_case.h"
#include "squad_domain/repositories/chat_repository.h"
#include "squad_domain/usecases/repository_holder.h"

namespace squad_domain {

// Opens a voice session with an agent: where and with what to join its room.
class OpenVoiceSessionUseCase : public common::UseCase<VoiceSessionEntity, OpenVoiceSessionParams>,
                                RepositoryHolder<ChatRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<VoiceSessionEntity>> call(OpenVoiceSessionParams params) override {
        return m_repository->openVoiceSession(std::move(params));
    }
};

}  // namespace squad_domain
