/*
 * Passes agent requests to the AgentsRepository: two calls read agents, one refreshes the local
 * copy and one watches that copy. Sync and stream meet only in the repository, so a sync's own
 * result tells just success or failure, and the new list reaches listeners through the stream.
 */
#pragma once

#include "common/use_case.h"
#include "squad_domain/repositories/agents_repository.h"
#include "squad_domain/usecases/repository_holder.h"

// The agents: one read afresh, the default one, the sync of the local copy
// and the stream of that copy.
namespace squad_domain {

struct GetAgentParams {
    QString agentId;
};

// Carries nothing the sync uses.
struct SyncAgentsParams {};

class GetAgentUseCase : public common::UseCase<AgentEntity, GetAgentParams>, RepositoryHolder<AgentsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<AgentEntity>> call(GetAgentParams params) override {
        return m_repository->getAgent(std::move(params.agentId));
    }
};

class GetDefaultAgentUseCase : public common::UseCaseNoParams<std::optional<DefaultAgentEntity>>,
                               RepositoryHolder<AgentsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<std::optional<DefaultAgentEntity>>> call() override {
        // A success may still hold no agent: callers have to check the Result first and then the
        // optional inside it.
        return m_repository->getDefaultAgent();
    }
};

class SyncAgentsUseCase : public common::UseCase<common::Unit, SyncAgentsParams>, RepositoryHolder<AgentsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // The parameter stays unnamed because it has no fields to pass on.
    QCoro::Task<common::Result<common::Unit>> call(SyncAgentsParams) override { return m_repository->syncAgents(); }
};

class StreamAgentsUseCase : public common::UseCaseStreamNoEitherNoParams<QList<AgentEntity>>,
                            RepositoryHolder<AgentsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<QList<AgentEntity>> callStream() override { return m_repository->streamAgents(); }
};

}  // namespace squad_domain
