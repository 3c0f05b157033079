/*
 * Supplies the voice agent's address, id and signature and builds the conversation's URL from
 * them. current() fills the wiring's slot from the host settings when it is still empty, and
 * setCurrent() overwrites that slot, so later calls see the replacement.
 */
#include "eleven_agent/connection/voice_agent_settings.h"

#include <optional>

#include <QUrlQuery>

#include "common/http/api_hosts.h"
#include "common/service_locator.h"

namespace eleven_agent {

namespace {

// The settings of the service locator's wiring: read at their first use
// unless replaced; a reset locator reads them anew.
struct WiredSettings {
    std::optional<VoiceAgentSettings> settings;
};

std::optional<VoiceAgentSettings>& overridden() { return common::wiringState<WiredSettings>()->settings; }

struct Member {
    const char* key;
    const char* variable;
    QString VoiceAgentSettings::*field;
};
// Each row ties a settings key and a variable name to the member it fills, and fromSettings()
// walks the rows.
const Member kMembers[] = {
    {"voiceAgent", "QUORVEL_VOICE_AGENT", &VoiceAgentSettings::address},
    {"voiceAgentId", "QUORVEL_VOICE_AGENT_ID", &VoiceAgentSettings::agentId},
    {"voiceAgentSignature", "QUORVEL_VOICE_AGENT_SIGNATURE", &VoiceAgentSettings::signature},
};

}  // namespace

QUrl VoiceAgentSettings::conversationUrl() const {
    QUrl url(address);
    // Trailing slashes are cut so that the join has exactly one: an address path of /api or /api//
    // both become /api/v1/convai/conversation.
    QString path = url.path();
    while (path.endsWith(u'/')) path.chop(1);
    url.setPath(path + QStringLiteral("/v1/convai/conversation"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("agent_id"), agentId);
    query.addQueryItem(QStringLiteral("conversation_signature"), signature);
    url.setQuery(query);
    return url;
}

VoiceAgentSettings VoiceAgentSettings::fromSettings() {
    VoiceAgentSettings settings;
    // A value found nowhere becomes an empty string here, not an error; connect() tests
    // isComplete() before it uses the settings.
    for (const auto& m : kMembers) settings.*m.field = common::hostsSetting(m.key, m.variable).value_or(QString());
    return settings;
}

// The reference points into the wiring's slot, so a later setCurrent() changes what its holder
// reads.
const VoiceAgentSettings& VoiceAgentSettings::current() {
    auto& settings = overridden();
    if (!settings) settings = fromSettings();
    return *settings;
}

void VoiceAgentSettings::setCurrent(const VoiceAgentSettings& settings) { overridden() = settings; }

}  // namespace eleven_agent
