#pragma once

#include <memory>

#include "crm_data/modules/conversations/sources/remote/crm_conversations_api_service.h"
#include "crm_domain/modules/conversations/repositories/crm_conversations_repository.h"

namespace crm_data {

// Each operation is one request in the CRM guard, logged without the body.
class CrmConversationsRepositoryImpl : public crm_domain::CrmConversationsRepository {
public:
    explicit CrmConversationsRepositoryImpl(std::shared_ptr<CrmConversationsApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<crm_domain::CrmConversationsPageEntity>> getConversations(
        std::optional<QString> scope, std::optional<QString> state, std::optional<QString> search,
        std::optional<qint64> page) override;
    QCoro::Task<common::Result<crm_domain::CrmMessagesPageEntity>> getMessages(QString channel, QString conversationId,
                                                                               std::optional<qint64> page) override;

private:
    std::shared_ptr<CrmConversationsApiService> m_api;
};

}  // namespace crm_data
