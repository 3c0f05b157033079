#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

// Wire records of the agent service's providers and models. Readers fail on
// a key holding a value of another JSON type; writers emit every key, null
// for an absent value.
namespace squad_data {

struct ProviderApiDto {
    std::optional<QString> providerKey;  // "key"
    std::optional<QString> label;
    bool requiresKey = false;   // "requires_key"; read, never stored
    bool defaultValue = false;  // "default"

    static ProviderApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ProviderApiDto&) const = default;
    QString toString() const;
};

// The provider list: "results" must be a list of objects.
struct ResponseProviderApiDto {
    QList<ProviderApiDto> results;

    static ResponseProviderApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ResponseProviderApiDto&) const = default;
    QString toString() const;
};

struct AiModelApiDto {
    std::optional<QString> modelId;  // "id"
    std::optional<QString> label;

    static AiModelApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const AiModelApiDto&) const = default;
    QString toString() const;
};

// One provider's model list: "results" must be a list of objects.
struct ResponseAiModelApiDto {
    QList<AiModelApiDto> results;

    static ResponseAiModelApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ResponseAiModelApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const ProviderApiDto& record, size_t seed = 0);
size_t qHash(const ResponseProviderApiDto& record, size_t seed = 0);
size_t qHash(const AiModelApiDto& record, size_t seed = 0);
size_t qHash(const ResponseAiModelApiDto& record, size_t seed = 0);

}  // namespace squad_data
