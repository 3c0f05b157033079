/*
 * Converts the current user answer, with its user, organization and pinned applications, between
 * JSON and typed objects. The response reader goes down through the nested readers, and an
 * exception in one of them ends the whole read. Photos come in through two paths: a strict one for
 * organizations and a tolerant one for users that also takes a bare id. The writers use the same
 * keys as the readers.
 */
#include "super_data/dto/current_user_dtos.h"

#include "common/logger.h"

namespace super_data {

using common::Json;
namespace json = common::json;

namespace {
// Organization images are null or a full object with id and file. A bare id is refused here,
// unlike in photoDynamicFromJson.
std::optional<PhotoApiDto> optPhoto(const Json& j, const char* key) {
    const Json& v = json::at(j, key);
    if (v.is_null()) return std::nullopt;
    return PhotoApiDto::fromJson(v);
}
Json photoJson(const std::optional<PhotoApiDto>& p) { return p ? p->toJson() : Json(nullptr); }
}  // namespace

PhotoApiDto PhotoApiDto::fromJson(const Json& j) {
    json::expectObject(j, "photo");
    return {json::requireInt(j, "id"), json::requireString(j, "file")};
}

Json PhotoApiDto::toJson() const { return {{"id", id}, {"file", file}}; }

// Accepts three shapes for a photo and throws on others. {"id": 17, "file": "a.png"} keeps both
// values, 17 gives id 17 with an empty file, and null gives no photo.
std::optional<PhotoApiDto> photoDynamicFromJson(const Json& object, const char* key) {
    const Json& v = json::at(object, key);
    common::consoleLog(QStringLiteral("photoDynamicFromJson ") +
                       (v.is_object() ? QStringLiteral("true") : QStringLiteral("false")));
    if (v.is_object()) return PhotoApiDto::fromJson(v);
    // An id without a file still counts as a photo, so callers must check for an empty file before
    // using it. Written back, it becomes an object with an empty file, not a bare number.
    if (v.is_number_integer()) return PhotoApiDto{v.get<qint64>(), QString()};
    if (v.is_null()) return std::nullopt;
    throw common::TypeError("photo is neither a map, an id nor null");
}

OrganizationApiDto OrganizationApiDto::fromJson(const Json& j) {
    json::expectObject(j, "organization");
    return {json::requireInt(j, "id"), json::requireString(j, "name"), json::requireString(j, "domain_name"),
            optPhoto(j, "logo"), optPhoto(j, "photo")};
}

Json OrganizationApiDto::toJson() const {
    return {{"id", id},
            {"name", name},
            {"domain_name", domainName},
            {"logo", photoJson(image)},
            {"photo", photoJson(photo)}};
}

CurrentUserApiDto CurrentUserApiDto::fromJson(const Json& j) {
    json::expectObject(j, "user");
    CurrentUserApiDto u;
    u.id = json::requireInt(j, "id");
    u.ssoId = json::optString(j, "sso_id");
    u.firstName = json::optString(j, "first_name");
    u.lastName = json::optString(j, "last_name");
    // Together with id, the email is read as required; the name, phone and position fields may be
    // missing.
    u.email = json::requireString(j, "email");
    u.phone = json::optString(j, "phone");
    u.photo = photoDynamicFromJson(j, "photo");
    u.position = json::optString(j, "position");
    return u;
}

Json CurrentUserApiDto::toJson() const {
    return {{"id", id},       {"sso_id", ssoId}, {"first_name", firstName},   {"last_name", lastName},
            {"email", email}, {"phone", phone},  {"photo", photoJson(photo)}, {"position", position}};
}

ApplicationInstanceTypeApiDto ApplicationInstanceTypeApiDto::fromJson(const Json& j) {
    json::expectObject(j, "instance type");
    return {json::requireString(j, "type")};
}

Json ApplicationInstanceTypeApiDto::toJson() const { return {{"type", type}}; }

ApplicationApiDto ApplicationApiDto::fromJson(const Json& j) {
    json::expectObject(j, "application");
    // An application that doesn't say show_on_mobile is taken as shown, so only an explicit false
    // hides it.
    return {json::requireInt(j, "id"), json::requireString(j, "name"),
            ApplicationInstanceTypeApiDto::fromJson(json::requireObject(j, "instance_type")),
            json::requireString(j, "token"), json::optBool(j, "show_on_mobile").value_or(true)};
}

Json ApplicationApiDto::toJson() const {
    return {{"id", id},
            {"name", name},
            {"instance_type", type.toJson()},
            {"token", token},
            {"show_on_mobile", showOnMobile}};
}

// Leaves the token out, so this text suits logs where the output of toJson, which includes it,
// would not.
QString ApplicationApiDto::toLogString() const {
    return QStringLiteral("ApplicationApiDto(id: %1, name: %2, type: %3, showOnMobile: %4)")
        .arg(QString::number(id), name, type.type, showOnMobile ? QStringLiteral("true") : QStringLiteral("false"));
}

CurrentUserResponseApiDtoDto CurrentUserResponseApiDtoDto::fromJson(const Json& j) {
    json::expectObject(j, "current user response");
    CurrentUserResponseApiDtoDto r;
    r.user = CurrentUserApiDto::fromJson(json::requireObject(j, "user"));
    const Json& apps = json::at(j, "pinned_applications");
    // The list is mandatory: null fails this check too, while [] passes and gives no applications.
    // The organization below may be null.
    if (!apps.is_array()) throw common::TypeError("pinned_applications is not a list");
    for (const Json& app : apps) r.apps << ApplicationApiDto::fromJson(app);
    const Json& organization = json::at(j, "organization");
    if (!organization.is_null()) r.organization = OrganizationApiDto::fromJson(organization);
    return r;
}

Json CurrentUserResponseApiDtoDto::toJson() const {
    Json apps = Json::array();
    for (const auto& a : this->apps) apps.push_back(a.toJson());
    return {{"user", user.toJson()},
            {"pinned_applications", apps},
            {"organization", organization ? organization->toJson() : Json(nullptr)}};
}

}  // namespace super_data
