/*
 * Turns the agent service's agent JSON into records and back. Each fromJson insists on an object
 * first, then reads the fields and descends into the nested records, from default agent to agent,
 * settings and voice. The toJson methods go the same way under the same wire keys and write an
 * absent nested record as null instead of leaving its key out.
 */
#include "squad_data/dto/agent_dtos.h"

#include "read_helpers.h"

namespace squad_data {

using common::Json;
namespace json = common::json;

VoiceSettingsApiDto VoiceSettingsApiDto::fromJson(const Json& j) {
    json::expectObject(j, "voice settings");
    // A missing flag reads as false, so absence is lost on the way back: an object with just
    // enabled set to true is written again with autoplay and input_enabled as false. The values
    // are positional and must follow the record's member order.
    return {json::optBool(j, "enabled").value_or(false), json::optBool(j, "autoplay").value_or(false),
            json::optBool(j, "input_enabled").value_or(false)};
}

Json VoiceSettingsApiDto::toJson() const {
    return Json{{"enabled", enabled}, {"autoplay", autoplay}, {"input_enabled", inputEnabled}};
}

AgentSettingsApiDto AgentSettingsApiDto::fromJson(const Json& j) {
    json::expectObject(j, "agent settings");
    return {read::nested<VoiceSettingsApiDto>(j, "voice")};
}

Json AgentSettingsApiDto::toJson() const { return Json{{"voice", read::nestedJson(voice)}}; }

AgentApiDto AgentApiDto::fromJson(const Json& j) {
    json::expectObject(j, "agent");
    // Most fields share one type, so setting them by name keeps a swapped pair from slipping
    // through. The wire's id and name become agentId and title.
    AgentApiDto dto;
    dto.agentId = json::optString(j, "id");
    dto.title = json::optString(j, "name");
    dto.description = json::optString(j, "description");
    dto.systemPrompt = json::optString(j, "system_prompt");
    dto.avatarUrl = json::optString(j, "avatar_url");
    dto.model = json::optString(j, "model");
    dto.application = json::optString(j, "application");
    dto.skillCount = json::optInt(j, "skill_count");
    dto.settings = read::nested<AgentSettingsApiDto>(j, "settings");
    dto.kind = json::optString(j, "kind");
    return dto;
}

// An exception from one element ends the whole read, so no partial list comes back; null is not an
// array and fails too.
QList<AgentApiDto> AgentApiDto::listFromJson(const Json& j) { return read::list<AgentApiDto>(j, "agent list"); }

Json AgentApiDto::toJson() const {
    return Json{{"id", agentId},
                {"name", title},
                {"description", description},
                {"system_prompt", systemPrompt},
                {"avatar_url", avatarUrl},
                {"model", model},
                {"application", application},
                {"skill_count", skillCount},
                {"settings", read::nestedJson(settings)},
                {"kind", kind}};
}

DefaultAgentApiDto DefaultAgentApiDto::fromJson(const Json& j) {
    json::expectObject(j, "default agent");
    return {read::nested<AgentApiDto>(j, "agent"), json::optString(j, "source"),
            json::optString(j, "workspace_agent_id"), json::optString(j, "personal_agent_id")};
}

Json DefaultAgentApiDto::toJson() const {
    return Json{{"agent", read::nestedJson(agent)},
                {"source", source},
                {"workspace_agent_id", workspaceAgentId},
                {"personal_agent_id", personalAgentId}};
}

}  // namespace squad_data
