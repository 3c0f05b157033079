#pragma once

#include <memory>
#include <optional>

#include "squad_domain/repositories/chat_repository.h"

namespace squad_domain {

// Reads the approval request of an agent chat message's payload, on the
// spot and without a request; none when the payload holds no readable one.
// Never a failure.
class ParseApprovalPayloadUseCase {
public:
    explicit ParseApprovalPayloadUseCase(std::shared_ptr<ChatRepository> repository)
        : m_repository(std::move(repository)) {}
    std::optional<ApprovalsEntity> call(const common::Json& payload) { return m_repository->parseApproval(payload); }

private:
    std::shared_ptr<ChatRepository> m_repository;
};

}  // namespace squad_domain
