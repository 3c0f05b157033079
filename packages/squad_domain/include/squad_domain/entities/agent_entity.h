#pragma once

#include <optional>

#include <QString>

namespace squad_domain {

// An AI agent as the rest of the program sees it.
struct AgentEntity {
    QString agentId;  // the agent service's id; empty when it sent none
    QString title;    // the agent's name; empty when the service sent none
    std::optional<QString> description;
    std::optional<QString> systemPrompt;
    std::optional<QString> avatarUrl;
    QString model;  // empty when the service sent none
    std::optional<QString> application;
    qint64 skillCount = 0;
    bool voiceEnabled = false;
    std::optional<QString> kind;  // as the service names it

    bool operator==(const AgentEntity&) const = default;
    QString toString() const;
};

size_t qHash(const AgentEntity& record, size_t seed = 0);

// The signed-in user's default agent and where the default comes from.
struct DefaultAgentEntity {
    AgentEntity agent;
    std::optional<QString> source;
    std::optional<QString> workspaceAgentId;
    std::optional<QString> personalAgentId;

    bool operator==(const DefaultAgentEntity&) const = default;
    QString toString() const;
};

size_t qHash(const DefaultAgentEntity& record, size_t seed = 0);

}  // namespace squad_domain
