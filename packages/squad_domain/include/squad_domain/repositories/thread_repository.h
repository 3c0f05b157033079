#pragma once

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "common/stream.h"
#include "squad_domain/entities/approvals_entity.h"
#include "squad_domain/entities/thread_entities.h"

namespace squad_domain {

struct GetThreadMessagesParams {
    QString threadId;
};

struct GetThreadOptionsParams {
    QString threadId;
};

struct StreamRecentChatsParams {
    qint64 page = 1;
};

struct SyncRecentChatsParams {
    qint64 page = 1;
};

// The agent service's threads. The program follows agent conversations
// through the chat service, so the reading operations of this repository
// give a failure saying they are not offered; the local thread list can be
// watched.
class ThreadRepository {
public:
    virtual ~ThreadRepository() = default;

    virtual QCoro::Task<common::Result<QList<ChatMessageEntity>>> getThreadMessages(GetThreadMessagesParams params) = 0;
    virtual QCoro::Task<common::Result<ApprovalsEntity>> getThreadOptions(GetThreadOptionsParams params) = 0;
    // The stored threads of one page of the thread list, in list order.
    virtual common::Stream<QList<ThreadEntity>> streamRecentChats(StreamRecentChatsParams params) = 0;
    virtual QCoro::Task<common::Result<bool>> syncRecentChats(SyncRecentChatsParams params) = 0;
};

}  // namespace squad_domain
