#include "crm_data/modules/conversations/crm_conversations_repository_impl.h"

#include "crm_data/crm_guard.h"

namespace crm_data {

using crm_domain::CrmConversationsPageEntity;
using crm_domain::CrmMessagesPageEntity;

QCoro::Task<common::Result<CrmConversationsPageEntity>> CrmConversationsRepositoryImpl::getConversations(
    std::optional<QString> scope, std::optional<QString> state, std::optional<QString> search,
    std::optional<qint64> page) {
    return crmGuarded<CrmConversationsPageEntity>(
        QStringLiteral("getConversations"), CrmErrorLog::withoutBody,
        [api = m_api, scope, state, search, page]() -> QCoro::Task<CrmConversationsPageEntity> {
            const auto answer = co_await api->getConversations(scope, state, search, page);
            co_return answer.toEntity();
        });
}

QCoro::Task<common::Result<CrmMessagesPageEntity>> CrmConversationsRepositoryImpl::getMessages(
    QString channel, QString conversationId, std::optional<qint64> page) {
    return crmGuarded<CrmMessagesPageEntity>(
        QStringLiteral("getMessages"), CrmErrorLog::withoutBody,
        [api = m_api, channel, conversationId, page]() -> QCoro::Task<CrmMessagesPageEntity> {
            const auto answer = co_await api->getMessages(channel, conversationId, page);
            co_return answer.toEntity();
        });
}

}  // namespace crm_data
