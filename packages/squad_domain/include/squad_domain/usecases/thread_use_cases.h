/*
 * Hands thread requests to the ThreadRepository and returns its task or stream as it is. The
 * task-based calls deliver a Result, in which a refusal comes back as a value; the stream of
 * recent chats delivers bare lists and has no place for a failure.
 */
#pragma once

#include "common/use_case.h"
#include "squad_domain/repositories/thread_repository.h"
#include "squad_domain/usecases/repository_holder.h"

// The agent service's threads (see ThreadRepository): wired, not used by the
// program.
namespace squad_domain {

class GetThreadMessagesUseCase : public common::UseCase<QList<ChatMessageEntity>, GetThreadMessagesParams>,
                                 RepositoryHolder<ThreadRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QList<ChatMessageEntity>>> call(GetThreadMessagesParams params) override {
        return m_repository->getThreadMessages(std::move(params));
    }
};

class GetThreadOptionsUseCase : public common::UseCase<ApprovalsEntity, GetThreadOptionsParams>,
                                RepositoryHolder<ThreadRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // The answer is an ApprovalsEntity, the same type that a chat message's approval payload is
    // read into.
    QCoro::Task<common::Result<ApprovalsEntity>> call(GetThreadOptionsParams params) override {
        return m_repository->getThreadOptions(std::move(params));
    }
};

class StreamRecentChatsUseCase : public common::UseCaseStreamNoEither<QList<ThreadEntity>, StreamRecentChatsParams>,
                                 RepositoryHolder<ThreadRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<QList<ThreadEntity>> callStream(StreamRecentChatsParams params) override {
        // Copied rather than moved: the params hold just a page number, for which a move would
        // gain nothing.
        return m_repository->streamRecentChats(params);
    }
};

class SyncRecentChatsUseCase : public common::UseCase<bool, SyncRecentChatsParams>, RepositoryHolder<ThreadRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<bool>> call(SyncRecentChatsParams params) override {
        return m_repository->syncRecentChats(params);
    }
};

}  // namespace squad_domain
