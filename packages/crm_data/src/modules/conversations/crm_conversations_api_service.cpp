#include "crm_data/modules/conversations/sources/remote/crm_conversations_api_service.h"

#include "common/http/path_segment.h"
#include "crm_data/crm_query.h"

namespace crm_data {

QCoro::Task<CrmConversationsPageApiDto> CrmConversationsApiService::getConversations(std::optional<QString> scope,
                                                                                     std::optional<QString> state,
                                                                                     std::optional<QString> search,
                                                                                     std::optional<qint64> page) {
    const auto response =
        co_await m_client->get(QStringLiteral("integrations/conversations"), CrmQuery()
                                                                                 .text(QStringLiteral("scope"), scope)
                                                                                 .text(QStringLiteral("state"), state)
                                                                                 .text(QStringLiteral("search"), search)
                                                                                 .number(QStringLiteral("page"), page));
    co_return CrmConversationsPageApiDto::fromJson(response.data);
}

QCoro::Task<CrmMessagesPageApiDto> CrmConversationsApiService::getMessages(QString channel, QString conversationId,
                                                                           std::optional<qint64> page) {
    const QString path = QStringLiteral("integrations/") + common::pathSegment(channel) + QStringLiteral("/messages");
    const auto response =
        co_await m_client->get(path, CrmQuery()
                                         .text(QStringLiteral("identity"), conversationId)
                                         .text(QStringLiteral("ordering"), QStringLiteral("-created_at"))
                                         .number(QStringLiteral("page"), page));
    co_return CrmMessagesPageApiDto::fromJson(response.data);
}

}  // namespace crm_data
