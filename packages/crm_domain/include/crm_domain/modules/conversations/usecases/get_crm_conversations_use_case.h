#pragma once

#include <optional>

#include "common/use_case.h"
#include "crm_domain/modules/conversations/repositories/crm_conversations_repository.h"

namespace crm_domain {

// The query of one inbox page; the texts of "scope" and "state" are the
// chats filter's own.
struct GetCrmConversationsUseCaseParams {
    std::optional<QString> scope;
    std::optional<QString> state;
    std::optional<QString> search;
    std::optional<qint64> page;  // none for the first
};

class GetCrmConversationsUseCase : public common::UseCase<CrmConversationsPageEntity, GetCrmConversationsUseCaseParams>,
                                   public common::RepositoryHolder<CrmConversationsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmConversationsPageEntity>> call(GetCrmConversationsUseCaseParams p) override {
        return m_repository->getConversations(std::move(p.scope), std::move(p.state), std::move(p.search), p.page);
    }
};

}  // namespace crm_domain
