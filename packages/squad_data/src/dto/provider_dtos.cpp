/*
 * Reads and writes the lists of model providers and of their models. Both lists arrive wrapped in
 * an object under results, and each element is read by its own record's fromJson.
 */
#include "squad_data/dto/provider_dtos.h"

#include "read_helpers.h"

namespace squad_data {

using common::Json;
namespace json = common::json;

ProviderApiDto ProviderApiDto::fromJson(const Json& j) {
    json::expectObject(j, "provider");
    // The wire key default cannot be a C++ member name, hence defaultValue. Both flags read as
    // false when missing.
    return {json::optString(j, "key"), json::optString(j, "label"), json::optBool(j, "requires_key").value_or(false),
            json::optBool(j, "default").value_or(false)};
}

Json ProviderApiDto::toJson() const {
    return Json{{"key", providerKey}, {"label", label}, {"requires_key", requiresKey}, {"default", defaultValue}};
}

ResponseProviderApiDto ResponseProviderApiDto::fromJson(const Json& j) {
    json::expectObject(j, "provider list");
    // Unlike a nested record, the list is not optional: an answer without results reads as null
    // there and fails with a type error saying that "results" should be a list.
    return {read::list<ProviderApiDto>(json::at(j, "results"), "\"results\"")};
}

Json ResponseProviderApiDto::toJson() const { return Json{{"results", read::listJson(results)}}; }

AiModelApiDto AiModelApiDto::fromJson(const Json& j) {
    json::expectObject(j, "model");
    return {json::optString(j, "id"), json::optString(j, "label")};
}

Json AiModelApiDto::toJson() const { return Json{{"id", modelId}, {"label", label}}; }

ResponseAiModelApiDto ResponseAiModelApiDto::fromJson(const Json& j) {
    json::expectObject(j, "model list");
    return {read::list<AiModelApiDto>(json::at(j, "results"), "\"results\"")};
}

Json ResponseAiModelApiDto::toJson() const { return Json{{"results", read::listJson(results)}}; }

}  // namespace squad_data
