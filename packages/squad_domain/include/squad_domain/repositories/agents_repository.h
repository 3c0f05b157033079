#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "common/stream.h"
#include "squad_domain/entities/agent_entity.h"

namespace squad_domain {

// The AI agents of the agent service and their local copy. Failures come
// back as values.
class AgentsRepository {
public:
    virtual ~AgentsRepository() = default;

    // One agent, read afresh; the local copy does not change.
    virtual QCoro::Task<common::Result<AgentEntity>> getAgent(QString agentId) = 0;
    // Replaces the local copy with the service's list, in one transaction.
    virtual QCoro::Task<common::Result<common::Unit>> syncAgents() = 0;
    // The local copy: at once for every new listener, then after every
    // change, in the order of the last sync.
    virtual common::Stream<QList<AgentEntity>> streamAgents() = 0;
    // The user's default agent; none when the service names none.
    virtual QCoro::Task<common::Result<std::optional<DefaultAgentEntity>>> getDefaultAgent() = 0;
};

}  // namespace squad_domain
