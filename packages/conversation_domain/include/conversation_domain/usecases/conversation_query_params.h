#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "conversation_domain/entities/conversation_kind.h"
#include "conversation_domain/entities/shared_items_entity.h"

// The parameters of the operations that read chat data. Plain records: the
// use case reads their fields and hands them to the repository.
namespace conversation_domain {

// A tab of one kind passes that kind; the "all" tab no kind and `agents`
// true; the meetings list no kind, `meeting` true and `agents` false; a
// search the typed text, no kind and `agents` true.
struct GetConversationsUseCaseParams {
    std::optional<QString> search;
    QList<ConversationKind> kinds;
    std::optional<bool> meeting;
    bool agents = false;
    qint64 limit = 50;
    std::optional<QString> cursor;  // the page cursor
};

struct GetAgentConversationsParams {
    std::optional<QString> agentId;
    qint64 limit = 20;
    std::optional<QString> cursor;
};

struct GetConversationUseCaseParams {
    QString id;
};

struct GetConversationMembersUseCaseParams {
    QString conversationId;
};

// Without `beforeSeq` the newest page is asked for.
struct GetMessagesUseCaseParams {
    QString conversationId;
    qint64 limit = 50;
    std::optional<qint64> beforeSeq;
};

// `seq` is the sequence number of the thread's root message.
struct GetThreadUseCaseParams {
    QString conversationId;
    qint64 seq = 0;
    qint64 limit = 50;
    std::optional<qint64> page;
    std::optional<qint64> beforeSeq;
    std::optional<qint64> afterSeq;
};

struct GetSharedItemsUseCaseParams {
    QString conversationId;
    SharedItemsTab tab = SharedItemsTab::media;
    std::optional<QString> cursor;
    qint64 limit = 50;
};

// No kind: the "all" list.
struct GetCachedConversationsUseCaseParams {
    std::optional<ConversationKind> kind;
};

struct GetCachedMessagesUseCaseParams {
    QString conversationId;
};

}  // namespace conversation_domain
