#pragma once

#include <QString>

namespace squad_domain {

// The identity of a started or resumed agent run: the run, and the agent
// conversation (the service's "thread") that it writes into. Neither is empty.
struct AgentRunEntity {
    QString runId;
    QString threadId;

    bool operator==(const AgentRunEntity&) const = default;
    QString toString() const;
};

size_t qHash(const AgentRunEntity& record, size_t seed = 0);

}  // namespace squad_domain
