#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/result.h"
#include "crm_domain/modules/conversations/entities/crm_conversation_entities.h"
#include "crm_domain/modules/conversations/entities/crm_message_entities.h"

namespace crm_domain {

// The CRM's inbox, read only. Failures come back as values.
class CrmConversationsRepository {
public:
    virtual ~CrmConversationsRepository() = default;

    // One page of the inbox; what is absent is not asked for, an empty
    // search is. The first page without a number.
    virtual QCoro::Task<common::Result<CrmConversationsPageEntity>> getConversations(std::optional<QString> scope,
                                                                                     std::optional<QString> state,
                                                                                     std::optional<QString> search,
                                                                                     std::optional<qint64> page) = 0;
    // One page of a conversation's messages, newest first: `channel` is the
    // conversation's channelCode, `conversationId` its id.
    virtual QCoro::Task<common::Result<CrmMessagesPageEntity>> getMessages(QString channel, QString conversationId,
                                                                           std::optional<qint64> page) = 0;
};

}  // namespace crm_domain
