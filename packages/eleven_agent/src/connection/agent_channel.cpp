/*
 * Makes conversation channels, each owned by its caller, through a factory function found in a
 * module that is loaded on demand.
 */
#include "eleven_agent/connection/agent_channel.h"

#include "common/on_demand_library.h"

namespace eleven_agent {

std::unique_ptr<IAgentChannel> createAgentChannel() {
    static common::OnDemandLibrary module(QStringLiteral("voice_agent_socket"));
    return std::unique_ptr<IAgentChannel>(module.function<CreateAgentChannel>(kCreateAgentChannel)());
}

}  // namespace eleven_agent
