/*
 * Forwards agent-run requests to the ChatRepository it was built with and hands back the
 * repository's own task or stream. Starting or resuming a run yields the run id that cancelling
 * takes, while resuming is keyed by an approval id. Nothing is checked or stored here, so results
 * and failures reach the caller unchanged.
 */
#pragma once

#include "common/use_case.h"
#include "squad_domain/repositories/chat_repository.h"
#include "squad_domain/usecases/repository_holder.h"

// Agent runs: start, resume with the user's answer, cancel; and the resumed
// chat as a stream, which the program does not use.
namespace squad_domain {

class StartAgentRunUseCase : public common::UseCase<AgentRunEntity, StartAgentRunParams>,
                             RepositoryHolder<ChatRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<AgentRunEntity>> call(StartAgentRunParams params) override {
        return m_repository->startRun(std::move(params));
    }
};

class ResumeAgentRunUseCase : public common::UseCase<AgentRunEntity, ResumeAgentRunParams>,
                              RepositoryHolder<ChatRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<AgentRunEntity>> call(ResumeAgentRunParams params) override {
        // An absent action is passed on as absent and an empty selection as empty; no default is
        // filled in here.
        return m_repository->resumeRun(std::move(params));
    }
};

class CancelRunUseCase : public common::UseCase<bool, CancelRunParams>, RepositoryHolder<ChatRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<bool>> call(CancelRunParams params) override {
        return m_repository->cancelRun(std::move(params.runId));
    }
};

class ResumeChatUseCase : public common::UseCaseStream<ChatResponseEntity, ResumeChatParams>,
                          RepositoryHolder<ChatRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // A failure arrives as an item of the stream, so a listener has to look inside each Result.
    common::Stream<common::Result<ChatResponseEntity>> callStream(ResumeChatParams params) override {
        return m_repository->resumeChat(std::move(params));
    }
};

}  // namespace squad_domain
