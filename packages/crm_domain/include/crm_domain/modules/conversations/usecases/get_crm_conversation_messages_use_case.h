/*
 * Fetches one page of a conversation's messages, newest first, so later pages hold older messages.
 */
#pragma once

#include <optional>

#include "common/use_case.h"
#include "crm_domain/modules/conversations/repositories/crm_conversations_repository.h"

namespace crm_domain {

struct GetCrmConversationMessagesUseCaseParams {
    QString channel;             // the conversation's channelCode
    QString conversationId;      // the conversation's id
    std::optional<qint64> page;  // none for the first
};

class GetCrmConversationMessagesUseCase
    : public common::UseCase<CrmMessagesPageEntity, GetCrmConversationMessagesUseCaseParams>,
      public common::RepositoryHolder<CrmConversationsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmMessagesPageEntity>> call(GetCrmConversationMessagesUseCaseParams p) override {
        // To go on, pass the last page's `next` as `page`. Stop when it is none: passed on, none
        // would ask for the first page again.
        return m_repository->getMessages(std::move(p.channel), std::move(p.conversationId), p.page);
    }
};

}  // namespace crm_domain
