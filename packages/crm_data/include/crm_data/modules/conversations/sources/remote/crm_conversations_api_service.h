#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/http/http_client.h"
#include "crm_data/models/crm_conversation_api_dto.h"
#include "crm_data/models/crm_message_api_dto.h"

namespace crm_data {

// The CRM's inbox, on a "crm_dio" client of its own. Each answer is a page,
// or a TypeError.
class CrmConversationsApiService {
public:
    explicit CrmConversationsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    const common::HttpClientPtr& client() const { return m_client; }

    // GET "integrations/conversations" with "scope", "state", "search" and
    // "page", each only when given (an empty search goes as one).
    QCoro::Task<CrmConversationsPageApiDto> getConversations(std::optional<QString> scope, std::optional<QString> state,
                                                             std::optional<QString> search, std::optional<qint64> page);
    // GET "integrations/<channel>/messages" with "identity", "ordering"
    // "-created_at" and "page" when given. The channel code comes from the
    // service, so it goes as one encoded path segment; one that cannot be
    // one ("", ".", "..") throws std::invalid_argument and nothing is sent.
    QCoro::Task<CrmMessagesPageApiDto> getMessages(QString channel, QString conversationId, std::optional<qint64> page);

private:
    common::HttpClientPtr m_client;
};

}  // namespace crm_data
