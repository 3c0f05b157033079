/*
 * Converts login session and QR sign-in records between JSON and typed objects. A list reader
 * hands each element to the session reader, which passes nested organization and application
 * objects to their own readers; the writers walk the same tree back. Most leaf fields are read as
 * optional, so the strictness lies in the shape checks and in the nested records. The functions
 * share no state and can run in any order.
 */
#include "super_data/dto/account_session_dtos.h"

#include "record_json.h"

namespace super_data {

using common::Json;
namespace json = common::json;

AccountSessionApiDto AccountSessionApiDto::fromJson(const Json& j) {
    json::expectObject(j, "account session");
    AccountSessionApiDto dto;
    dto.id = json::optString(j, "id");
    dto.deviceName = json::optString(j, "device_name");
    dto.userAgent = json::optString(j, "user_agent");
    dto.ipAddress = json::optString(j, "ip_address");
    dto.city = json::optString(j, "city");
    dto.countryCode = json::optString(j, "country_code");
    dto.createdAt = json::optString(j, "created_at");
    dto.lastUsedAt = json::optString(j, "last_used_at");
    dto.expiresAt = json::optString(j, "expires_at");
    dto.isCurrent = json::optBool(j, "is_current");
    dto.trustedDeviceId = json::optString(j, "trusted_device_id");
    // A null organization gives an empty optional, but one that is present must satisfy its own
    // reader, which requires id, name and domain_name. The application below follows the same
    // pattern with its own required fields.
    dto.organization = optRecord<OrganizationApiDto>(j, "organization");
    dto.kind = json::optString(j, "kind");
    dto.application = optRecord<ApplicationApiDto>(j, "application");
    dto.authMethod = json::optString(j, "auth_method");
    return dto;
}

Json AccountSessionApiDto::toJson() const {
    return Json{{"id", id},
                {"device_name", deviceName},
                {"user_agent", userAgent},
                {"ip_address", ipAddress},
                {"city", city},
                {"country_code", countryCode},
                {"created_at", createdAt},
                {"last_used_at", lastUsedAt},
                {"expires_at", expiresAt},
                {"is_current", isCurrent},
                {"trusted_device_id", trustedDeviceId},
                {"organization", recordJson(organization)},
                {"kind", kind},
                {"application", recordJson(application)},
                {"auth_method", authMethod}};
}

ResponseAccountSessionDto ResponseAccountSessionDto::fromJson(const Json& j) {
    json::expectObject(j, "session list");
    ResponseAccountSessionDto dto;
    const Json& results = json::at(j, "results");
    // Null results leave the optional empty, which stays distinct from an empty list: null is
    // written back as null, and [] as [].
    if (results.is_null()) return dto;
    if (!results.is_array()) throw common::TypeError("\"results\" is not a list");
    QList<AccountSessionApiDto> list;
    // An exception from one element leaves the function, so the caller gets the whole list or none
    // of it.
    for (const Json& item : results) list.append(AccountSessionApiDto::fromJson(item));
    dto.results = std::move(list);
    return dto;
}

Json ResponseAccountSessionDto::toJson() const {
    if (!results) return Json{{"results", nullptr}};
    Json list = Json::array();
    for (const auto& item : *results) list.push_back(item.toJson());
    return Json{{"results", std::move(list)}};
}

WebDeviceApiDto WebDeviceApiDto::fromJson(const Json& j) {
    json::expectObject(j, "web device");
    // The values are matched to the members by position. They all come from the same kind of read,
    // so swapping two of them would still compile and put, say, the city into the address.
    return {json::optString(j, "device_name"), json::optString(j, "ip_address"), json::optString(j, "city"),
            json::optString(j, "country_code"), json::optString(j, "user_agent_summary")};
}

Json WebDeviceApiDto::toJson() const {
    return Json{{"device_name", deviceName},
                {"ip_address", ipAddress},
                {"city", city},
                {"country_code", countryCode},
                {"user_agent_summary", userAgentSummary}};
}

ScanQrAuthResponseApiDto ScanQrAuthResponseApiDto::fromJson(const Json& j) {
    json::expectObject(j, "QR scan");
    ScanQrAuthResponseApiDto dto;
    dto.status = json::optString(j, "status");
    // The device is optional here, so an answer that carries a status without a web_device is
    // still read.
    dto.webDevice = optRecord<WebDeviceApiDto>(j, "web_device");
    dto.organizationName = json::optString(j, "organization_name");
    dto.expiresAt = json::optString(j, "expires_at");
    return dto;
}

Json ScanQrAuthResponseApiDto::toJson() const {
    return Json{{"status", status},
                {"web_device", recordJson(webDevice)},
                {"organization_name", organizationName},
                {"expires_at", expiresAt}};
}

}  // namespace super_data
