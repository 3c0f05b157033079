/*
 * Reads organization pages, sign-in methods, integration settings and templates from JSON. Each
 * reader first checks that it got an object, then fills a record, handing nested objects to their
 * own readers. Missing lists are treated in two ways: an organization page may lack its results,
 * while organization info must have its methods.
 */
#include "super_data/dto/organization_dtos.h"

namespace super_data {

using common::Json;
namespace json = common::json;

OrganizationResponseApiDto OrganizationResponseApiDto::fromJson(const Json& j) {
    json::expectObject(j, "organizations page");
    OrganizationResponseApiDto r;
    r.count = json::optInt(j, "count");
    const Json& results = json::at(j, "results");
    if (!results.is_null()) {
        if (!results.is_array()) throw common::TypeError("results is not a list");
        // The list is created before the loop, so [] gives an empty list and null leaves the
        // optional unset.
        r.organizationList.emplace();
        for (const Json& o : results) r.organizationList->append(OrganizationApiDto::fromJson(o));
    }
    return r;
}

AuthMethodApiDto AuthMethodApiDto::fromJson(const Json& j) {
    json::expectObject(j, "auth method");
    // A method that doesn't state enabled counts as switched off.
    return {json::requireString(j, "method"), json::optBool(j, "enabled").value_or(false)};
}

OrganizationInfoApiDto OrganizationInfoApiDto::fromJson(const Json& j) {
    json::expectObject(j, "organization info");
    const Json& methods = json::at(j, "auth_methods");
    // Null is no array, so an answer without auth_methods throws instead of looking like an
    // organization with no methods.
    if (!methods.is_array()) throw common::TypeError("auth_methods is not a list");
    OrganizationInfoApiDto r;
    for (const Json& m : methods) r.authMethods << AuthMethodApiDto::fromJson(m);
    return r;
}

MobileAppDto MobileAppDto::fromJson(const Json& j) {
    json::expectObject(j, "mobile app");
    return {json::optString(j, "version_name"), json::optInt(j, "version_code"), json::optInt(j, "size"),
            json::optString(j, "download_url")};
}

IntegrationConfigDto IntegrationConfigDto::fromJson(const Json& j) {
    json::expectObject(j, "integration config");
    IntegrationConfigDto r;
    r.id = json::optInt(j, "id");
    r.isActive = json::optBool(j, "is_active").value_or(false);
    r.pipelineKind = json::optString(j, "pipeline_kind");
    const Json& app = json::at(j, "mobile_app");
    // An integration without an app keeps mobileApp unset. A present one must be an object, though
    // its fields may be missing.
    if (!app.is_null()) r.mobileApp = MobileAppDto::fromJson(app);
    return r;
}

TemplateApiDto TemplateApiDto::fromJson(const Json& j) {
    json::expectObject(j, "template");
    // Values go in by position; the keys id, title and type land in idTemplate, titleKey and
    // templateType, as toJson shows.
    return {json::optInt(j, "id"), json::optString(j, "title"), json::optString(j, "type"),
            json::optString(j, "subject"), json::optString(j, "body")};
}

Json TemplateApiDto::toJson() const {
    return {{"id", idTemplate}, {"title", titleKey}, {"type", templateType}, {"subject", subject}, {"body", body}};
}

}  // namespace super_data
