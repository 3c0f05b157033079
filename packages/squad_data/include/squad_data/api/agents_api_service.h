#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "squad_data/dto/agent_dtos.h"

namespace squad_data {

// The agent service's agent endpoints, on a "squad_dio" client. An answer
// without a body fails the call.
class AgentsApiService {
public:
    explicit AgentsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    QCoro::Task<QList<AgentApiDto>> getAgents();
    // `id` goes out as one path segment; the empty text, "." and ".." are refused.
    QCoro::Task<AgentApiDto> getAgent(QString id);
    QCoro::Task<DefaultAgentApiDto> getDefaultAgent();

private:
    common::HttpClientPtr m_client;
};

// The agent service on the client without an application token
// ("common_squad_dio"). The program sends nothing through it.
class CommonAgentsApiService {
public:
    explicit CommonAgentsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

private:
    common::HttpClientPtr m_client;
};

}  // namespace squad_data
