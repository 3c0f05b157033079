#pragma once

#include <optional>

#include <QString>

#include "common/json.h"

// Wire records of the agent service's agents. Every key is optional (missing
// and null read the same); a key holding a value of another JSON type fails
// the reading. Writers emit the same keys in the same order, null for an
// absent value.
namespace squad_data {

struct VoiceSettingsApiDto {
    bool enabled = false;
    bool autoplay = false;
    bool inputEnabled = false;  // "input_enabled"

    static VoiceSettingsApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const VoiceSettingsApiDto&) const = default;
    QString toString() const;
};

struct AgentSettingsApiDto {
    std::optional<VoiceSettingsApiDto> voice;

    static AgentSettingsApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const AgentSettingsApiDto&) const = default;
    QString toString() const;
};

struct AgentApiDto {
    std::optional<QString> agentId;  // "id"
    std::optional<QString> title;    // "name"
    std::optional<QString> description;
    std::optional<QString> systemPrompt;  // "system_prompt"
    std::optional<QString> avatarUrl;     // "avatar_url"
    std::optional<QString> model;
    std::optional<QString> application;
    std::optional<qint64> skillCount;  // "skill_count"; a fraction is cut off
    std::optional<AgentSettingsApiDto> settings;
    std::optional<QString> kind;

    static AgentApiDto fromJson(const common::Json& json);
    // A JSON list of agent objects.
    static QList<AgentApiDto> listFromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const AgentApiDto&) const = default;
    QString toString() const;
};

struct DefaultAgentApiDto {
    std::optional<AgentApiDto> agent;
    std::optional<QString> source;
    std::optional<QString> workspaceAgentId;  // "workspace_agent_id"
    std::optional<QString> personalAgentId;   // "personal_agent_id"

    static DefaultAgentApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const DefaultAgentApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const VoiceSettingsApiDto& record, size_t seed = 0);
size_t qHash(const AgentSettingsApiDto& record, size_t seed = 0);
size_t qHash(const AgentApiDto& record, size_t seed = 0);
size_t qHash(const DefaultAgentApiDto& record, size_t seed = 0);

}  // namespace squad_data
