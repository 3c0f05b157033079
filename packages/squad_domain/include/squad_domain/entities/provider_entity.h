#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace squad_domain {

// One language model that a provider offers.
struct AiModelEntity {
    std::optional<QString> modelId;  // the model's id at the agent service
    std::optional<QString> label;

    bool operator==(const AiModelEntity&) const = default;
    QString toString() const;
};

size_t qHash(const AiModelEntity& record, size_t seed = 0);

// A model provider as it is stored locally, with its models in the order of
// their last sync.
struct ProviderEntity {
    std::optional<QString> providerKey;
    std::optional<QString> label;
    bool defaultValue = false;  // the default provider
    QList<AiModelEntity> models;

    bool operator==(const ProviderEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ProviderEntity& record, size_t seed = 0);

}  // namespace squad_domain
