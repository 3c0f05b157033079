/*
 * Wraps the chat repository's reads, its cache and its stored preferences in use-case classes,
 * nearly all of which share one small base that holds the repository. Reads from the service
 * answer a Result that may be a failure, cache and preference reads answer plain values, and
 * watching answers a stream. A screen can show the cached lists and messages first and then run
 * the matching fetch, which also refreshes the cache. Clearing that cache is the one step here
 * that affects every user's data.
 */
#pragma once

#include <memory>

#include "common/use_case.h"
#include "conversation_domain/repositories/conversation_repository.h"
#include "conversation_domain/usecases/conversation_query_params.h"

// The read side of the chat: each use case hands its parameters to one
// operation of the ConversationRepository and its answer back unchanged.
namespace conversation_domain {

// The base of the use cases below: the repository they hand their call to.
class ConversationQuery {
public:
    // The derived classes inherit this constructor through their using declarations, so each is
    // built from a repository alone. The pointer must not be null, because repository()
    // dereferences it unchecked.
    explicit ConversationQuery(std::shared_ptr<ConversationRepository> repository)
        : m_repository(std::move(repository)) {}

protected:
    // The method is const but hands out a mutable repository, since a const shared_ptr does not
    // make its target const. WatchConversationUseCase::call relies on this: it is const and calls
    // a non-const operation.
    ConversationRepository& repository() const { return *m_repository; }

private:
    // Shared with the other use cases built from the same pointer, and private so that derived
    // classes reach it only through repository().
    std::shared_ptr<ConversationRepository> m_repository;
};

// ConversationQuery has no access specifier in the base list, which for a class means private
// inheritance. Callers see only the UseCase interface and cannot reach the repository through the
// base.
class GetConversationsUseCase : public common::UseCase<ConversationsPageEntity, GetConversationsUseCaseParams>,
                                ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<common::Result<ConversationsPageEntity>> call(GetConversationsUseCaseParams params) override {
        // The argument order follows the repository and not the parameter record. The cursor and
        // the search text have the same type, so swapping them would still compile and send the
        // typed text as a page cursor.
        return repository().getConversations(std::move(params.cursor), params.agents, std::move(params.kinds),
                                             params.limit, params.meeting, std::move(params.search));
    }
};

class GetAgentConversationsUseCase : public common::UseCase<ConversationsPageEntity, GetAgentConversationsParams>,
                                     ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<common::Result<ConversationsPageEntity>> call(GetAgentConversationsParams params) override {
        // The agent id and the cursor are both optional strings, so only their order tells them
        // apart. The default limit is 20 here, against 50 for the general conversation list.
        return repository().getAgentConversations(std::move(params.agentId), std::move(params.cursor), params.limit);
    }
};

class GetConversationUseCase : public common::UseCase<ConversationEntity, GetConversationUseCaseParams>,
                               ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    // A successful fetch also stores the conversation in the chat cache, the same cache that
    // WatchConversationUseCase observes.
    QCoro::Task<common::Result<ConversationEntity>> call(GetConversationUseCaseParams params) override {
        return repository().getConversation(std::move(params.id));
    }
};

class GetConversationMembersUseCase
    : public common::UseCase<QList<ConversationMemberEntity>, GetConversationMembersUseCaseParams>,
      ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<common::Result<QList<ConversationMemberEntity>>> call(
        GetConversationMembersUseCaseParams params) override {
        // There is no cursor or limit to pass: the repository follows the pages itself and the
        // caller gets one list, which may take several requests to gather.
        return repository().getMembers(std::move(params.conversationId));
    }
};

class GetMessagesUseCase : public common::UseCase<MessagesPageEntity, GetMessagesUseCaseParams>, ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<common::Result<MessagesPageEntity>> call(GetMessagesUseCaseParams params) override {
        // With beforeSeq 120 and limit 50 this asks for a page of 50 older than number 120. Only a
        // fetch of the newest page, without beforeSeq, goes into the cache that
        // GetCachedMessagesUseCase reads.
        return repository().getMessages(std::move(params.conversationId), params.beforeSeq, params.limit);
    }
};

class GetThreadUseCase : public common::UseCase<ThreadPageEntity, GetThreadUseCaseParams>, ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<common::Result<ThreadPageEntity>> call(GetThreadUseCaseParams params) override {
        // page, beforeSeq and afterSeq share one type, so a mix-up among them would compile.
        // Nothing here checks how they are combined, and a seq left unset goes out as 0.
        return repository().getThread(std::move(params.conversationId), params.seq, params.page, params.beforeSeq,
                                      params.limit, params.afterSeq);
    }
};

// Takes the conversation id itself.
class GetPinnedMessagesUseCase : public common::UseCase<QList<MessageEntity>, QString>, ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<common::Result<QList<MessageEntity>>> call(QString conversationId) override {
        return repository().getPinnedMessages(std::move(conversationId));
    }
};

class GetSharedItemsUseCase : public common::UseCase<SharedItemsPageEntity, GetSharedItemsUseCaseParams>,
                              ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<common::Result<SharedItemsPageEntity>> call(GetSharedItemsUseCaseParams params) override {
        // The limit goes before the tab, the reverse of their order of use in the record, where
        // the tab is named first and defaults to media.
        return repository().getSharedItems(std::move(params.conversationId), std::move(params.cursor), params.limit,
                                           params.tab);
    }
};

class GetUnreadSummaryUseCase : public common::UseCaseNoParams<UnreadSummaryEntity>, ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<common::Result<UnreadSummaryEntity>> call() override { return repository().getUnreadSummary(); }
};

// None when the user has no status in force.
class GetMyStatusUseCase : public common::UseCaseNoParams<std::optional<MemberStatusEntity>>, ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    // The two layers differ: a failed Result means the status could not be read, while a
    // successful one holding no value means that none is set.
    QCoro::Task<common::Result<std::optional<MemberStatusEntity>>> call() override {
        return repository().getMyStatus();
    }
};

class GetAutoNotesUseCase : public common::UseCaseNoParams<AutoNotesMode>, ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<common::Result<AutoNotesMode>> call() override { return repository().getAutoNotes(); }
};

// The cached conversation as it changes (see ConversationRepository::watchConversation).
class WatchConversationUseCase : ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    // Returns the stream directly, without a task to await, which is why this class stands outside
    // the UseCase family.
    common::Stream<ConversationEntity> call(QString conversationId) const {
        return repository().watchConversation(std::move(conversationId));
    }
};

class GetCachedConversationsUseCase
    : public common::UseCaseNoEither<QList<ConversationEntity>, GetCachedConversationsUseCaseParams>,
      ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<QList<ConversationEntity>> call(GetCachedConversationsUseCaseParams params) override {
        // Takes at most one kind, unlike the fetch, which accepts a list. With kind group it reads
        // the cached first page of the group list; with no kind, that of the "all" list.
        return repository().getCachedConversations(params.kind);
    }
};

class GetCachedMessagesUseCase : public common::UseCaseNoEither<QList<MessageEntity>, GetCachedMessagesUseCaseParams>,
                                 ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    // The answer is a bare list because this read cannot fail, so a caller has no error branch to
    // handle.
    QCoro::Task<QList<MessageEntity>> call(GetCachedMessagesUseCaseParams params) override {
        return repository().getCachedMessages(std::move(params.conversationId));
    }
};

// Empties the chat cache of every user; run at sign-out.
class ClearCachedConversationsUseCase : public common::UseCaseNoEitherNoParamsNoReturn, ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    // The task carries no Result, so a store error can only surface as an exception when the task
    // is awaited. The sign-out code that awaits it has to be ready for that.
    QCoro::Task<> call() override { return repository().clearCachedConversations(); }
};

// ---- Preferences ------------------------------------------------------------------

// The conversation list's tab ids in display order; empty when none are kept.
class GetConversationTabOrderUseCase : public common::UseCaseNoEitherNoParams<QStringList>, ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<QStringList> call() override { return repository().getTabOrder(); }
};

class SaveConversationTabOrderUseCase : public common::UseCaseNoEitherNoReturn<QStringList>, ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    // The list is passed on as given, with no check here for duplicate or unknown tab ids.
    // GetConversationTabOrderUseCase reads the kept order back.
    QCoro::Task<> call(QStringList order) override { return repository().saveTabOrder(std::move(order)); }
};

class GetRecentSearchesUseCase : public common::UseCaseNoEitherNoParams<QStringList>, ConversationQuery {
public:
    using ConversationQuery::ConversationQuery;
    QCoro::Task<QStringList> call() override { return repository().getRecentSearches(); }
};

// Registered for the conversation list's search, which does not keep its
// searches yet: it holds nothing and keeps nothing.
class SaveRecentSearchesUseCase : public common::UseCaseNoEitherNoReturn<QStringList> {
public:
    QCoro::Task<> call(QStringList) override { co_return; }
};

}  // namespace conversation_domain
