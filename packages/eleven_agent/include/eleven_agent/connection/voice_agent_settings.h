#pragma once

#include <QString>
#include <QUrl>

namespace eleven_agent {

// Where the voice agent is and which one it is. None of it is built in: the
// address, the agent id and the conversation signature (a credential, never
// logged) come from the JSON file named in QUORVEL_HOSTS_FILE (keys
// "voiceAgent", "voiceAgentId", "voiceAgentSignature") and then from the
// environment (QUORVEL_VOICE_AGENT, QUORVEL_VOICE_AGENT_ID,
// QUORVEL_VOICE_AGENT_SIGNATURE).
struct VoiceAgentSettings {
    // "wss://host[:port]"; the conversation path is added to it.
    QString address;
    QString agentId;
    QString signature;

    bool isComplete() const { return !address.isEmpty() && !agentId.isEmpty() && !signature.isEmpty(); }
    // address + "/v1/convai/conversation?agent_id=…&conversation_signature=…".
    QUrl conversationUrl() const;

    static VoiceAgentSettings fromSettings();
    // The settings in use: read at first use unless replaced, for as long as
    // the service locator's wiring (a reset locator reads them again).
    static const VoiceAgentSettings& current();
    static void setCurrent(const VoiceAgentSettings& settings);
};

}  // namespace eleven_agent
