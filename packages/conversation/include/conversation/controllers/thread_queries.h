#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/result.h"
#include "common/stream.h"
#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_domain/entities/member_entity.h"
#include "conversation_domain/entities/message_entity.h"

namespace conversation {

// What the thread controller reads from the chat service and the chat cache,
// one operation per query use case of the chat domain (GetMessagesUseCase,
// GetCachedMessagesUseCase, GetThreadUseCase, GetConversationUseCase,
// WatchConversationUseCase, GetPinnedMessagesUseCase,
// GetConversationMembersUseCase). The chat module registers the
// implementation that calls them; the controller takes it from the service
// locator.
class ThreadQueries {
public:
    virtual ~ThreadQueries() = default;

    // A page of messages before `beforeSeq`, or the newest page without it.
    virtual QCoro::Task<common::Result<conversation_domain::MessagesPageEntity>> getMessages(
        QString conversationId, std::optional<qint64> beforeSeq, qint64 limit) = 0;
    // The cached newest page in stored order; empty without a cache. Never fails.
    virtual QCoro::Task<QList<conversation_domain::MessageEntity>> getCachedMessages(QString conversationId) = 0;
    virtual QCoro::Task<common::Result<conversation_domain::ThreadPageEntity>> getThread(
        QString conversationId, qint64 postSeq, std::optional<qint64> beforeSeq, qint64 limit) = 0;
    virtual QCoro::Task<common::Result<conversation_domain::ConversationEntity>> getConversation(QString id) = 0;
    // The cached conversation of that id on every change.
    virtual common::Stream<conversation_domain::ConversationEntity> watchConversation(QString id) = 0;
    virtual QCoro::Task<common::Result<QList<conversation_domain::MessageEntity>>> getPinnedMessages(QString id) = 0;
    virtual QCoro::Task<common::Result<QList<conversation_domain::ConversationMemberEntity>>> getConversationMembers(
        QString id) = 0;
};

}  // namespace conversation
