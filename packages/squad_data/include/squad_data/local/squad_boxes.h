#pragma once

#include <optional>

#include <QString>

#include "store/links.h"
#include "store/schema.h"

// The records of the agent store "obx-squad": cached agents, model providers
// with their models, and the agent threads with the entries of the paged
// thread list. A record put with the id 0 gets the next free id, written
// back into it; one put with an id that is not stored yet is stored under
// that id. Optional fields are stored unset when empty and read back unset.
namespace squad_data {

struct AgentBox {
    qint64 dbId = 0;
    std::optional<QString> agentId;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> systemPrompt;
    std::optional<QString> avatarUrl;
    std::optional<QString> model;
    std::optional<QString> application;
    std::optional<qint64> skillCount;
    std::optional<bool> voiceEnabled;
    std::optional<QString> kind;

    bool operator==(const AgentBox&) const = default;
};

struct AiModelBox {
    qint64 dbId = 0;
    std::optional<QString> modelId;  // the model's id at the agent service
    std::optional<QString> label;

    bool operator==(const AiModelBox&) const = default;
};

// A provider's models are links of their own: taking a model out of the list
// and putting the provider keeps the model's record.
struct ProviderBox {
    qint64 dbId = 0;
    std::optional<QString> providerKey;
    std::optional<QString> label;
    bool defaultValue = false;
    store::ToMany<AiModelBox> models;

    bool operator==(const ProviderBox&) const = default;
};

struct ThreadBox {
    qint64 dbId = 0;
    std::optional<QString> threadId;
    std::optional<QString> agentId;
    std::optional<QString> agentName;
    std::optional<QString> title;
    std::optional<QString> lastActivity;
    qint64 messages = 0;

    bool operator==(const ThreadBox&) const = default;
};

// One entry of a page of the thread list; its thread is stored as the
// indexed column "threadId".
struct ThreadsListBox {
    qint64 generatedId = 0;
    qint64 page = 0;
    qint64 order = 0;
    store::ToOne<ThreadBox> thread;

    bool operator==(const ThreadsListBox&) const = default;
};

const store::EntitySchema<AgentBox>& agentBoxSchema();
const store::EntitySchema<AiModelBox>& aiModelBoxSchema();
const store::EntitySchema<ProviderBox>& providerBoxSchema();
const store::EntitySchema<ThreadBox>& threadBoxSchema();
const store::EntitySchema<ThreadsListBox>& threadsListBoxSchema();

}  // namespace squad_data
