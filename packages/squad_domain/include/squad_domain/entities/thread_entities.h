#pragma once

#include <optional>

#include <QString>

namespace squad_domain {

// An agent thread as the local thread list keeps it.
struct ThreadEntity {
    std::optional<QString> threadId;
    std::optional<QString> agentId;
    std::optional<QString> agentName;
    std::optional<QString> title;
    std::optional<QString> lastActivity;
    qint64 messages = 0;

    bool operator==(const ThreadEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ThreadEntity& record, size_t seed = 0);

// A message of an agent thread and an answer of a resumed chat: the agent
// service's thread reading is wired but not used by the program, so neither
// carries anything yet.
struct ChatMessageEntity {
    bool operator==(const ChatMessageEntity&) const = default;
};

struct ChatResponseEntity {
    bool operator==(const ChatResponseEntity&) const = default;
};

}  // namespace squad_domain
